/*
 * Copies palette entries to and from a screen, one call per entry.
 */
#include <glyf/palette/palette_range.h>

namespace glyf {

void SetPaletteRange(Screen& screen, const Palette& palette, uint8_t first, uint8_t last) {
  // An int index can pass 255; a uint8_t would wrap to 0 and loop forever.
  for (int i = first; i <= last; ++i)
    screen.SetPaletteEntry(uint8_t(i), palette[3 * i], palette[3 * i + 1], palette[3 * i + 2]);
}

void GetPaletteRange(Screen& screen, Palette& palette, uint8_t first, uint8_t last) {
  for (int i = first; i <= last; ++i)
    screen.GetPaletteEntry(uint8_t(i), palette[3 * i], palette[3 * i + 1], palette[3 * i + 2]);
}

}  // namespace glyf
