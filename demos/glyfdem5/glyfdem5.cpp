// glyfdem5: the whole 256-code set of a DPF font (left) and a BLF font (right) in a
// 16 x 16 grid each, then one line in both fonts, on a 640 x 480 screen.
#include <cstdint>

#include <glyf/fonts/blf_font.h>
#include <glyf/fonts/dpf_font.h>
#include <glyf/platform/keys.h>
#include <glyf/vesa/vesa_screen.h>
#include "demos/common/demo_support.h"

using namespace glyf;
using namespace glyf::demo;

namespace {

constexpr const char* kMakerLine = "glyf project: see README.md";

// The screen of this program, holding a DPF font and a BLF font.
class DemoScreen : public VesaScreen {
 public:
  DemoScreen() {
    if (!blf.Load("WC2.BLF")) Fail("Error loading font");
    if (!dpf.Load("COURIER.DPF")) Fail("Error loading font");
    if (!SetMode(0x101)) Fail("Error setting video mode");
    SetPalette(*this, kGreys);
  }

  void Run() {
    dpf.SetColor(15);
    uint8_t codes[16];
    uint8_t next = 0;
    for (int16_t i = 0; i < 16; ++i) {
      for (uint8_t& c : codes)
        c = next++;
      ByteString row(codes, sizeof codes);
      // The DPF rows are h + 2 apart from row 0; the BLF rows h' apart from row 2.
      dpf.DrawText(0, int16_t((dpf.TextHeight("M") + 2) * i), row);
      blf.DrawText(300, int16_t(blf.TextHeight("M") * i + 2), row);
    }
    dpf.SetColor(12);
    dpf.DrawText(0, 300, kMakerLine);
    const uint8_t at = 0x40;
    blf.DrawText(0, int16_t(300 + 2 + dpf.TextHeight(ByteString(&at, 1))), kMakerLine);
    GetKey();
  }

  // Returns to text mode, then destroys the BLF font, then the DPF font.
  void Destroy() override {
    VesaScreen::Destroy();
    blf.Destroy();
    dpf.Destroy();
  }

 private:
  DpfFont dpf{*this};
  BlfFont blf{*this};
};

}  // namespace

int main() {
  DescribeKeys(kAnyKeyEnds);
  DemoScreen screen;
  screen.Run();
  screen.Destroy();
  return 0;
}
