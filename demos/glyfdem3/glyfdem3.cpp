// glyfdem3: a three-shade BMF font on an 800 x 600 screen, shown in three colour sets by
// changing its colour map.
#include <cstdint>

#include "fonts/bmf_font.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "vesa/vesa_screen.h"

using namespace glyf;

namespace {

// Three colour sets of three shades each: entries 1-3, 4-6 and 7-9.
struct Entry {
  uint8_t index, red, green, blue;
};
constexpr Entry kPalette[] = {
    {1, 0, 25, 19},  {2, 0, 41, 40}, {3, 0, 63, 54}, {4, 25, 25, 19}, {5, 40, 41, 40},
    {6, 63, 63, 54}, {7, 25, 0, 0},  {8, 40, 0, 0},  {9, 63, 0, 0},
};

constexpr const char* kCreditYear = "Shaded by glyffont in 2026";
constexpr const char* kCreditAuthor = "Glyphs: DejaVu fonts team";

[[noreturn]] void Fail(const char* message) {
  WriteLine(message);
  ExitProgram(0);
}

// Colour set n (1 to 3) draws pixel values 1 to 3 in entries 3n - 2 to 3n.
void UseColourSet(BmfFont& font, uint8_t set) {
  for (uint8_t i = 1; i <= 3; ++i)
    font.SetColorMapEntry(i, uint8_t(i + 3 * (set - 1)));
}

// The screen of this program, holding its font.
class DemoScreen : public VesaScreen {
 public:
  DemoScreen() {
    if (!font.Load("VORN.BMF")) Fail("Error loading font");
    if (!SetMode(0x103)) Fail("Error setting video mode");
    for (const Entry& e : kPalette)
      SetPaletteEntry(e.index, e.red, e.green, e.blue);
  }

  void Run() {
    font.DrawCentered(400, "Centered text starting at y=400");
    font.DrawCentered(int16_t(400 + Height() + 5),
                      "Text placed below previous line using TextHeight()");
    UseColourSet(font, 2);
    font.DrawCentered(int16_t(400 + 2 * Height() + 10),
                      "Multi-coloured text in a different colour");
    UseColourSet(font, 1);
    font.DrawText(400, 200, "'Vorn' proportional");
    UseColourSet(font, 2);
    font.DrawText(450, int16_t(200 + Height()), kCreditYear);
    UseColourSet(font, 3);
    font.DrawText(430, int16_t(200 + 2 * Height()), kCreditAuthor);
    GetKey();
  }

  // Text mode first, then the font.
  void Destroy() override {
    VesaScreen::Destroy();
    font.Destroy();
  }

 private:
  uint16_t Height() const { return font.TextHeight("|"); }

  BmfFont font{*this};
};

}  // namespace

int main() {
  DemoScreen screen;
  screen.Run();
  screen.Destroy();
  return 0;
}
