// StretchRect: a nearest-sample scaled copy of a source rectangle into a destination
// rectangle, with 16.16 fixed-point steps.
//
// The source rectangle is not bounded by the caller's obligation alone: destination pixels
// whose sample falls outside the source's drawable area are left unchanged, and a source
// whose drawable area its selector does not reach (video memory seen through a window) is
// not read at all.
#include <utility>

#include "screen/surface_memory.h"

namespace glyf {

void Screen::StretchRect(int16_t dx1, int16_t dy1, int16_t dx2, int16_t dy2, Screen& source,
                         int16_t sx1, int16_t sy1, int16_t sx2, int16_t sy2) {
  if (selector == 0 || !SurfaceWithinLimit(source)) return;
  // Corners ordered as unsigned 16-bit values.
  if (uint16_t(dx1) >= uint16_t(dx2)) std::swap(dx1, dx2);
  if (uint16_t(dy1) >= uint16_t(dy2)) std::swap(dy1, dy2);
  if (uint16_t(sx1) >= uint16_t(sx2)) std::swap(sx1, sx2);
  if (uint16_t(sy1) >= uint16_t(sy2)) std::swap(sy1, sy2);

  const int32_t dw = int32_t(dx2) - dx1 + 1;
  if (dw <= 0) return;
  // 32-bit products (they wrap as 32-bit registers would) and truncating division.
  const int32_t xStep = int32_t(uint32_t(int32_t(sx2) - sx1 + 1) * 65536u) / dw;
  const int32_t dh = int32_t(dy2) - dy1 + 1;
  if (dh <= 0) return;
  const int32_t yStep = int32_t(uint32_t(int32_t(sy2) - sy1 + 1) * 65536u) / dh;

  // Clip the destination; the first drawn pixel still takes source pixel (sx1, sy1).
  int32_t left = dx1 < 0 ? 0 : dx1, top = dy1 < 0 ? 0 : dy1;
  int32_t right = dx2 >= int32_t(maxX) ? int32_t(maxX) : dx2;
  int32_t bottom = dy2 >= int32_t(maxY) ? int32_t(maxY) : dy2;
  if (right < left || bottom < top) return;

  const uint8_t* from = SurfaceBytes(source, 0, 0, source.maxX, source.maxY, PixelAccess::Read);
  uint8_t* to = SurfaceBytes(*this, uint16_t(left), uint16_t(top), uint16_t(right),
                             uint16_t(bottom), PixelAccess::Write);
  const int32_t sourceMaxX = source.maxX, sourceMaxY = source.maxY;
  uint32_t rowSum = uint32_t(int32_t(sy1)) << 16;
  for (int32_t j = 0; j <= bottom - top; ++j, rowSum += uint32_t(yStep)) {
    const int32_t sy = int32_t(rowSum) >> 16;
    if (sy < 0 || sy > sourceMaxY) continue;
    const uint8_t* line = from + (source.rows[sy] - source.rows[0]);
    uint8_t* out = to + size_t(j) * width;
    uint32_t colSum = 0;
    for (int32_t k = 0; k <= right - left; ++k, colSum += uint32_t(xStep)) {
      const int32_t sx = sx1 + (int32_t(colSum) >> 16);
      if (sx >= 0 && sx <= sourceMaxX) out[k] = line[sx];
    }
  }
}

}  // namespace glyf
