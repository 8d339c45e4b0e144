// glyfdem1: a BLF font drawn at the nine justified places of a 640 x 480 screen.
// It tests neither the mode set nor the font load: without the font the screen stays blank.
#include <cstdint>

#include "fonts/blf_font.h"
#include "platform/keys.h"
#include "vesa/vesa_screen.h"

using namespace glyf;

namespace {

struct Justified {
  uint8_t horizontal;  // 0 left, 1 centred, 2 right
  uint8_t vertical;    // 0 bottom, 1 centred, 2 top
  const char* text;
};

constexpr Justified kTexts[] = {
    {0, 2, "Left Top justification"},     {1, 2, "Center Top justification"},
    {2, 2, "Right Top justification"},    {0, 1, "Left center justification"},
    {1, 1, "This text is centered"},      {2, 1, "Right center justification"},
    {0, 0, "Left bottom justification"},  {1, 0, "Center bottom justification"},
    {2, 0, "Right bottom justification"},
};

// Four greys, dark to white, for the font's glyph colours 252 to 255.
void SetGreys(Screen& screen) {
  screen.SetPaletteEntry(252, 0, 0, 0);
  screen.SetPaletteEntry(253, 31, 31, 31);
  screen.SetPaletteEntry(254, 53, 53, 53);
  screen.SetPaletteEntry(255, 63, 63, 63);
}

}  // namespace

int main() {
  VesaScreen screen;
  screen.ApplyMode(0x101);
  SetGreys(screen);
  BlfFont font(screen);
  font.Load("WC2.BLF");
  for (const Justified& j : kTexts)
    font.DrawJustified(j.horizontal, j.vertical, j.text);
  font.Destroy();
  GetKey();
  screen.Destroy();
  return 0;
}
