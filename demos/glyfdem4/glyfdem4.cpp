// glyfdem4: a one-colour BMF font and a three-shade BMF font on an 800 x 600 screen; the
// three-shade font is shown in three colour sets by changing its colour map.
#include <cstdint>

#include <glyf/fonts/bmf_font.h>
#include <glyf/platform/keys.h>
#include <glyf/vesa/vesa_screen.h>
#include "demos/common/demo_support.h"

using namespace glyf;
using namespace glyf::demo;

namespace {

// The screen of this program, holding a one-colour font (A) and a three-shade font (B).
class DemoScreen : public VesaScreen {
 public:
  DemoScreen() {
    if (!fontA.Load("VORNMC.BMF")) Fail("Error loading font");
    if (!fontB.Load("VORN3D.BMF")) Fail("Error loading font");
    if (!SetMode(0x103)) Fail("Error setting video mode");
    SetPalette(*this, kColourSets);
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

  // Returns to text mode, then destroys font A, then font B.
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
  DescribeKeys(kAnyKeyEnds);
  DemoScreen screen;
  screen.Run();
  screen.Destroy();
  return 0;
}
