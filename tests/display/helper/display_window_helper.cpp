// Shows a pattern the way a program does, for the window tests: the machine comes from the
// environment (GLYF_DISPLAY, GLYF_SCALE, GLYF_KEYS), the screen enters the mode named by the
// argument ("101" or "13"), sets the pattern's palette and draws the pattern, and every key
// that GetKey returns is printed in hex until Escape. Then the screen returns to text mode,
// "text" is printed, and once standard input ends one more key is read (in text mode) and
// printed.
#include <cstdio>
#include <cstring>
#include <string>

#include <glyf/machine/pc.h>
#include <glyf/platform/keys.h>
#include <glyf/screen/startup.h>
#include <glyf/vesa/vesa_screen.h>
#include "pattern_card.h"

int main(int argc, char** argv) {
  using namespace glyf;
  const test::PatternMode& m =
      argc > 1 && std::strcmp(argv[1], "13") == 0 ? test::kPattern13 : test::kPattern101;
  machine::ThePc();
  LibraryStartup();
  VesaScreen screen;
  if (!screen.SetMode(m.mode)) {
    std::printf("mode %Xh cannot be set\n", unsigned(m.mode));
    return 1;
  }
  for (int i = 0; i < 256; ++i) {
    std::array<uint8_t, 3> dac = test::PatternDac(i);
    screen.SetPaletteEntry(uint8_t(i), dac[0], dac[1], dac[2]);
  }
  for (uint32_t y = 0; y < m.height; ++y)
    for (uint32_t x = 0; x < m.width; ++x)
      screen.PutPixel(int16_t(x), int16_t(y), test::PatternIndex(x, y, m));

  std::string line;
  for (;;) {
    uint8_t c = GetKey();
    char hex[4];
    std::snprintf(hex, sizeof hex, "%02x", c);
    line += line.empty() ? "" : " ";
    line += hex;
    if (c == 27) break;
  }
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);

  screen.Destroy();
  std::printf("text\n");
  std::fflush(stdout);
  while (std::fgetc(stdin) != EOF) {
  }
  std::printf("%02x\n", GetKey());
  return 0;
}
