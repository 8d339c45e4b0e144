/*
 * Copies palettes between pictures and screens one entry at a time, converting each channel's
 * depth, so colours taken from a screen return to it as the same 6-bit values.
 */
#include <glyf/images/palette_depth.h>

namespace glyf {

void ShowPicturePalette(Screen& screen, const PicturePalette& palette) {
  // A count of 300 is cut to 256, so uint8_t(i) cannot wrap round to entry 0; screen entries from
  // count upwards are not set.
  const uint16_t count = palette.count > 256 ? 256 : palette.count;
  for (uint16_t i = 0; i < count; ++i) {
    const uint8_t* c = palette.colours[i];
    screen.SetPaletteEntry(uint8_t(i), NarrowToDac(c[0]), NarrowToDac(c[1]), NarrowToDac(c[2]));
  }
}

void PaletteFromScreen(Screen& screen, PicturePalette& palette) {
  palette = PicturePalette{};
  palette.count = 256;
  for (int i = 0; i < 256; ++i) {
    uint8_t r, g, b;
    screen.GetPaletteEntry(uint8_t(i), r, g, b);
    palette.colours[i][0] = WidenFromDac(r);
    palette.colours[i][1] = WidenFromDac(g);
    palette.colours[i][2] = WidenFromDac(b);
  }
}

}  // namespace glyf
