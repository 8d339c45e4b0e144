// Shows a pattern card's display the way a program does, for the window tests: the machine
// comes from the environment (GLYF_DISPLAY, GLYF_SCALE, GLYF_KEYS), the card enters the mode
// named by the argument ("101" or "13"), and every key that GetKey returns is printed in hex
// until Escape. Then the card returns to text mode, "text" is printed, and once standard
// input ends one more key is read (in text mode) and printed.
#include <cstdio>
#include <cstring>
#include <string>

#include "machine/display/presenter.h"
#include "machine/pc.h"
#include "pattern_card.h"
#include "platform/keys.h"
#include "screen/startup.h"

int main(int argc, char** argv) {
  const bool mode13 = argc > 1 && std::strcmp(argv[1], "13") == 0;
  machine::Pc& pc = machine::ThePc();
  glyf::LibraryStartup();
  glyf::test::PatternCard& card =
      glyf::test::InstallPatternCard(pc, mode13 ? glyf::test::kPattern13 : glyf::test::kPattern101);
  pc.presenter().ModeChanged();

  std::string line;
  for (;;) {
    uint8_t c = glyf::GetKey();
    char hex[4];
    std::snprintf(hex, sizeof hex, "%02x", c);
    line += line.empty() ? "" : " ";
    line += hex;
    if (c == 27) break;
  }
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);

  card.graphics = false;
  pc.presenter().ModeChanged();
  std::printf("text\n");
  std::fflush(stdout);
  while (std::fgetc(stdin) != EOF) {
  }
  std::printf("%02x\n", glyf::GetKey());
  return 0;
}
