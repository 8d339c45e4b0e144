// StretchRect into banked video memory: the nearest-sample scaled copy of the Screen
// version (16.16 fixed-point steps, the destination clipped without moving the source
// start), each destination row written left to right through window A and split at a
// bank end. Destination pixels whose sample falls outside the source's drawable area keep
// their values, a source that plain offsets cannot reach is not read, and a destination
// rectangle wholly right of or below the surface draws nothing (the plan of
// screen/transfer_plans.h, shared with that version).
#include <algorithm>

#include "screen/transfer_plans.h"
#include "vesa/bank_window.h"

namespace glyf {

void VesaScreen::StretchRect(int16_t dx1, int16_t dy1, int16_t dx2, int16_t dy2, Screen& source,
                             int16_t sx1, int16_t sy1, int16_t sx2, int16_t sy2) {
  if (!Banked()) return Screen::StretchRect(dx1, dy1, dx2, dy2, source, sx1, sy1, sx2, sy2);
  StretchPlan plan;
  if (!PlanStretchRect(*this, source, dx1, dy1, dx2, dy2, sx1, sy1, sx2, sy2, plan)) return;
  // The plan's values as locals, which the pixel loops keep in registers.
  const int32_t top = plan.top, bottom = plan.bottom;
  const int32_t firstX = plan.sx1, xStep = plan.xStep, yStep = plan.yStep;
  const uint8_t* from = plan.source;
  const int32_t sourceMaxX = source.maxX, sourceMaxY = source.maxY;
  const uint32_t count = uint32_t(plan.right - plan.left + 1);
  WindowWriter writer(*this);
  uint32_t line = rows[top] + uint32_t(plan.left);
  uint32_t rowSum = uint32_t(plan.sy1) << 16;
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
        const int32_t sx = firstX + (int32_t(colSum) >> 16);
        if (out && sx >= 0 && sx <= sourceMaxX) out[at + i] = sample[sx];
      }
      k += piece;
    }
  }
  writer.Finish();
}

}  // namespace glyf
