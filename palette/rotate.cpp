/*
 * Turns a band of palette entries by reading it whole, permuting a copy and writing that back.
 */
#include <glyf/palette/rotate.h>

#include <glyf/palette/palette_range.h>

namespace glyf {

void RotatePalette(Screen& screen, uint8_t first, uint8_t last, int16_t step) {
  if (first >= last) return;
  const int32_t count = last - first + 1;
  // The remainder keeps the sign of step: with count 8, step -3 gives -3, then 5.
  const int32_t shift = ((step % count) + count) % count;
  if (shift == 0) return;
  Palette before{}, after{};
  GetPaletteRange(screen, before, first, last);
  for (int32_t k = 0; k < count; ++k) {
    const int32_t from = first + (k - shift + count) % count;
    const int32_t to = first + k;
    for (int c = 0; c < 3; ++c)
      after[3 * to + c] = before[3 * from + c];
  }
  SetPaletteRange(screen, after, first, last);
}

}  // namespace glyf
