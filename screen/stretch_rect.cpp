// StretchRect: a nearest-sample scaled copy of a source rectangle into a destination
// rectangle, with 16.16 fixed-point steps.
//
// The source rectangle is not bounded by the caller's obligation alone: destination pixels
// whose sample falls outside the source's drawable area are left unchanged, and a source
// whose drawable area its selector does not reach (video memory seen through a window) is
// not read at all. The steps and the clipping are the plan of screen/transfer_plans.h,
// which the banked version shares.
#include <algorithm>
#include <cstring>

#include <glyf/screen/stretch_columns.h>
#include <glyf/screen/surface_memory.h>
#include <glyf/screen/transfer_plans.h>

namespace glyf {

void Screen::StretchRect(int16_t dx1, int16_t dy1, int16_t dx2, int16_t dy2, Screen& source,
                         int16_t sx1, int16_t sy1, int16_t sx2, int16_t sy2) {
  StretchPlan plan;
  if (!PlanStretchRect(*this, source, dx1, dy1, dx2, dy2, sx1, sy1, sx2, sy2, plan)) return;
  // The plan's values as locals, which the pixel loops keep in registers.
  const int32_t left = plan.left, top = plan.top, right = plan.right, bottom = plan.bottom;
  const int32_t firstX = plan.sx1, xStep = plan.xStep, yStep = plan.yStep;
  const uint8_t* from = plan.source;
  uint8_t* to = SurfaceBytes(*this, uint16_t(left), uint16_t(top), uint16_t(right),
                             uint16_t(bottom), PixelAccess::Write);
  const int32_t sourceMaxX = source.maxX, sourceMaxY = source.maxY;
  const int32_t columns = right - left + 1;
  // Writing a row could change the source where the two share memory: then the rows are
  // sampled anew each time, never copied from the row before.
  const size_t sourceSpan = size_t(source.rows[source.maxY] - source.rows[0]) + source.maxX + 1;
  const size_t destSpan = size_t(rows[bottom] - rows[top]) + size_t(columns);
  const bool disjoint = to + destSpan <= from || from + sourceSpan <= to;
  StretchColumns table;
  for (int32_t chunk = 0; chunk < columns; chunk += StretchColumns::kChunk) {
    const int32_t n = std::min(columns - chunk, StretchColumns::kChunk);
    table.Fill(firstX, xStep, chunk, n, sourceMaxX);
    int32_t previous = -1;  // source row of the last row drawn
    const uint8_t* previousOut = nullptr;
    uint32_t rowSum = uint32_t(plan.sy1) << 16;
    for (int32_t j = 0; j <= bottom - top; ++j, rowSum += uint32_t(yStep)) {
      const int32_t sy = int32_t(rowSum) >> 16;
      if (sy < 0 || sy > sourceMaxY) continue;
      uint8_t* out = to + size_t(j) * width + size_t(chunk);
      if (sy == previous && table.allInside && disjoint)
        std::memcpy(out, previousOut, size_t(n));
      else
        table.Sample(from + (source.rows[sy] - source.rows[0]), out);
      previous = sy;
      previousOut = out;
    }
  }
}

}  // namespace glyf
