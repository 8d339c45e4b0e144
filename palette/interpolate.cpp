/*
 * Blends two palettes component by component, in signed arithmetic so that falling values work
 * too.
 */
#include <glyf/palette/interpolate.h>

namespace glyf {

void Interpolate(const Palette& from, const Palette& to, uint8_t position, Palette& out,
                 uint8_t first, uint8_t last) {
  const int32_t pos = position > kFullPosition ? kFullPosition : position;
  // Entries 2 to 3 are bytes 6 to 11.
  for (int i = 3 * first; i < 3 * (last + 1); ++i) {
    const int32_t a = from[i], b = to[i];
    out[i] = uint8_t(a + (b - a) * pos / kFullPosition);
  }
}

}  // namespace glyf
