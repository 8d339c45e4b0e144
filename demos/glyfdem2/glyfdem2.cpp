// glyfdem2: a BLF font on an 800 x 600 screen: at a fixed place, centred, one line below
// another by the font's height, and at the nine justified places.
#include <cstdint>

#include <glyf/fonts/blf_font.h>
#include <glyf/platform/keys.h>
#include <glyf/vesa/vesa_screen.h>
#include "demos/common/demo_support.h"

using namespace glyf;
using namespace glyf::demo;

namespace {

// The screen of this program, holding its font.
class DemoScreen : public VesaScreen {
 public:
  DemoScreen() {
    if (!font.Load("WC2.BLF")) Fail("Error loading font");
    if (!SetMode(0x103)) Fail("Error setting video mode");
    SetPalette(*this, kGreys);
  }

  void Run() {
    font.DrawText(100, 100, "Standard text drawing at (100,100)");
    font.DrawCentered(400, "Centered text starting at y=400");
    uint16_t t = font.TextHeight("|");
    font.DrawCentered(int16_t(400 + t), "Text placed below previous line using TextHeight()");
    for (const Justified& j : JustifiedTexts("This is text is centered").texts)
      font.DrawJustified(j.horizontal, j.vertical, j.text);
    GetKey();
  }

  // Returns to text mode, then destroys the font.
  void Destroy() override {
    VesaScreen::Destroy();
    font.Destroy();
  }

 private:
  BlfFont font{*this};
};

}  // namespace

int main() {
  DescribeKeys(kAnyKeyEnds);
  DemoScreen screen;
  screen.Run();
  screen.Destroy();
  return 0;
}
