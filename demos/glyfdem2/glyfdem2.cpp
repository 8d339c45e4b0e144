// glyfdem2: a BLF font on an 800 x 600 screen: at a fixed place, centred, one line below
// another by the font's height, and at the nine justified places.
#include <cstdint>

#include "fonts/blf_font.h"
#include "platform/files.h"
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
    {1, 1, "This is text is centered"},   {2, 1, "Right center justification"},
    {0, 0, "Left bottom justification"},  {1, 0, "Center bottom justification"},
    {2, 0, "Right bottom justification"},
};

[[noreturn]] void Fail(const char* message) {
  WriteLine(message);
  ExitProgram(0);
}

// The screen of this program, holding its font.
class DemoScreen : public VesaScreen {
 public:
  DemoScreen() {
    if (!font.Load("WC2.BLF")) Fail("Error loading font");
    if (!SetMode(0x103)) Fail("Error setting video mode");
    SetPaletteEntry(252, 0, 0, 0);
    SetPaletteEntry(253, 31, 31, 31);
    SetPaletteEntry(254, 53, 53, 53);
    SetPaletteEntry(255, 63, 63, 63);
  }

  void Run() {
    font.DrawText(100, 100, "Standard text drawing at (100,100)");
    font.DrawCentered(400, "Centered text starting at y=400");
    uint16_t t = font.TextHeight("|");
    font.DrawCentered(int16_t(400 + t), "Text placed below previous line using TextHeight()");
    for (const Justified& j : kTexts)
      font.DrawJustified(j.horizontal, j.vertical, j.text);
    GetKey();
  }

  // Text mode first, then the font.
  void Destroy() override {
    VesaScreen::Destroy();
    font.Destroy();
  }

 private:
  BlfFont font{*this};
};

}  // namespace

int main() {
  DemoScreen screen;
  screen.Run();
  screen.Destroy();
  return 0;
}
