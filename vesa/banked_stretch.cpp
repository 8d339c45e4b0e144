// StretchRect into banked video memory: the nearest-sample scaled copy of the Screen
// version (16.16 fixed-point steps, the destination clipped without moving the source
// start), each destination row written left to right through window A and split at a
// bank end. Destination pixels whose sample falls outside the source's drawable area keep
// their values, a source that plain offsets cannot reach is not read, and a destination
// rectangle wholly right of or below the surface draws nothing.
#include <algorithm>
#include <utility>

#include "screen/surface_memory.h"
#include "vesa/bank_window.h"

namespace glyf {

void VesaScreen::StretchRect(int16_t dx1, int16_t dy1, int16_t dx2, int16_t dy2, Screen& source,
                             int16_t sx1, int16_t sy1, int16_t sx2, int16_t sy2) {
  if (!Banked()) return Screen::StretchRect(dx1, dy1, dx2, dy2, source, sx1, sy1, sx2, sy2);
  if (!SurfaceWithinLimit(source)) return;
  if (uint16_t(dx1) >= uint16_t(dx2)) std::swap(dx1, dx2);  // unsigned comparisons
  if (uint16_t(dy1) >= uint16_t(dy2)) std::swap(dy1, dy2);
  if (uint16_t(sx1) >= uint16_t(sx2)) std::swap(sx1, sx2);
  if (uint16_t(sy1) >= uint16_t(sy2)) std::swap(sy1, sy2);

  const int32_t dw = int32_t(dx2) - dx1 + 1;
  if (dw <= 0) return;
  const int32_t xStep = int32_t(uint32_t(int32_t(sx2) - sx1 + 1) * 65536u) / dw;
  const int32_t dh = int32_t(dy2) - dy1 + 1;
  if (dh <= 0) return;
  const int32_t yStep = int32_t(uint32_t(int32_t(sy2) - sy1 + 1) * 65536u) / dh;

  const int32_t left = dx1 < 0 ? 0 : dx1, top = dy1 < 0 ? 0 : dy1;
  const int32_t right = dx2 >= int32_t(maxX) ? int32_t(maxX) : dx2;
  const int32_t bottom = dy2 >= int32_t(maxY) ? int32_t(maxY) : dy2;
  if (right < left || bottom < top) return;  // wholly right of or below the surface

  const uint8_t* from = SurfaceBytes(source, 0, 0, source.maxX, source.maxY, PixelAccess::Read);
  const int32_t sourceMaxX = source.maxX, sourceMaxY = source.maxY;
  const uint32_t count = uint32_t(right - left + 1);
  WindowWriter writer(*this);
  uint32_t line = rows[top] + uint32_t(left);
  uint32_t rowSum = uint32_t(int32_t(sy1)) << 16;
  for (int32_t j = 0; j <= bottom - top; ++j, rowSum += uint32_t(yStep), line += width) {
    const int32_t sy = int32_t(rowSum) >> 16;
    if (sy < 0 || sy > sourceMaxY) continue;
    const uint8_t* sample = from + (source.rows[sy] - source.rows[0]);
    uint32_t colSum = 0;
    for (uint32_t k = 0; k < count;) {
      // The part of the row in one bank.
      const uint32_t at = (line + k) & 0xFFFF;
      const uint32_t piece = std::min(count - k, kWindowBytes - at);
      uint8_t* out = writer.Window((line + k) >> 16);
      for (uint32_t i = 0; i < piece; ++i, colSum += uint32_t(xStep)) {
        const int32_t sx = sx1 + (int32_t(colSum) >> 16);
        if (out && sx >= 0 && sx <= sourceMaxX) out[at + i] = sample[sx];
      }
      k += piece;
    }
  }
  writer.Finish();
}

}  // namespace glyf
