// glyfdem3: a three-shade BMF font on an 800 x 600 screen, shown in three colour sets by
// changing its colour map.
#include <cstdint>

#include <glyf/fonts/bmf_font.h>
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
    if (!font.Load("VORN.BMF")) Fail("Error loading font");
    if (!SetMode(0x103)) Fail("Error setting video mode");
    SetPalette(*this, kColourSets);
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

  // Returns to text mode, then destroys the font.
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
  DescribeKeys(kAnyKeyEnds);
  DemoScreen screen;
  screen.Run();
  screen.Destroy();
  return 0;
}
