// glyfdem1: a BLF font drawn at the nine justified places of a 640 x 480 screen.
// It tests neither the mode set nor the font load: without the font the screen stays blank.
#include <glyf/fonts/blf_font.h>
#include <glyf/platform/keys.h>
#include <glyf/vesa/vesa_screen.h>
#include "demos/common/demo_support.h"

using namespace glyf;
using namespace glyf::demo;

int main() {
  DescribeKeys(kAnyKeyEnds);
  VesaScreen screen;
  screen.ApplyMode(0x101);
  SetPalette(screen, kGreys);
  BlfFont font(screen);
  font.Load("WC2.BLF");
  for (const Justified& j : JustifiedTexts("This text is centered").texts)
    font.DrawJustified(j.horizontal, j.vertical, j.text);
  font.Destroy();
  GetKey();
  screen.Destroy();
  return 0;
}
