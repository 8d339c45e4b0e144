// glyfdem4: a one-colour BMF font and a three-shade BMF font on an 800 x 600 screen; the
// three-shade font is shown in three colour sets by changing its colour map.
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

// The screen of this program, holding a one-colour font (A) and a three-shade font (B).
class DemoScreen : public VesaScreen {
 public:
  DemoScreen() {
    if (!fontA.Load("VORNMC.BMF")) Fail("Error loading font");
    if (!fontB.Load("VORN3D.BMF")) Fail("Error loading font");
    if (!SetMode(0x103)) Fail("Error setting video mode");
    for (const Entry& e : kPalette)
      SetPaletteEntry(e.index, e.red, e.green, e.blue);
  }

  void Run() {
    uint16_t tA = fontA.TextHeight("|");
    fontA.SetColor(15);
    fontA.DrawCentered(400, "Centered text using one font");
    fontB.DrawCentered(int16_t(400 + tA + 5), "Centered text using another font");
    UseColourSet(fontB, 2);
    uint16_t tB = fontB.TextHeight("|");
    tA = fontA.TextHeight("|");
    fontB.DrawCentered(int16_t(400 + tA + tB + 10), "Multi-coloured text in a different colour");
    UseColourSet(fontB, 1);
    fontB.DrawText(300, 200, "'Vorn-3d' & 'Vorn-Micro' proportional");
    fontA.DrawText(450, 220, kCreditYear);
    UseColourSet(fontB, 3);
    fontB.DrawText(430, 230, kCreditAuthor);
    GetKey();
  }

  // Text mode first, then font A, then font B.
  void Destroy() override {
    VesaScreen::Destroy();
    fontA.Destroy();
    fontB.Destroy();
  }

 private:
  BmfFont fontA{*this};
  BmfFont fontB{*this};
};

}  // namespace

int main() {
  DemoScreen screen;
  screen.Run();
  screen.Destroy();
  return 0;
}
