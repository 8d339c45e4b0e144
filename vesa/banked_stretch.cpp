// StretchRect into banked video memory: the nearest-sample scaled copy of the Screen
// version (16.16 fixed-point steps, the destination clipped without moving the source
// start), each destination row written left to right through window A and split at a
// bank end. Destination pixels whose sample falls outside the source's drawable area keep
// their values, a source that plain offsets cannot reach is not read, and a destination
// rectangle wholly right of or below the surface draws nothing (the plan of
// screen/transfer_plans.h, shared with that version).
#include <algorithm>

#include <glyf/screen/stretch_columns.h>
#include <glyf/screen/transfer_plans.h>
#include <glyf/vesa/bank_window.h>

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
  const uint32_t first = rows[top] + uint32_t(plan.left);
  // A source that owns its block cannot share memory with the window: each row is sampled
  // once into a buffer through the column table and copied in (split at a bank end), and a
  // row that samples the same source row as the one before is the same buffer again.
  StretchColumns table;
  uint8_t buffer[StretchColumns::kChunk];
  for (uint32_t chunk = 0; chunk < count; chunk += StretchColumns::kChunk) {
    const uint32_t n = std::min<uint32_t>(count - chunk, StretchColumns::kChunk);
    table.Fill(firstX, xStep, int32_t(chunk), int32_t(n), sourceMaxX);
    const bool buffered = source.kind == OwnBuffer && table.allInside;
    int32_t previous = -1;
    uint32_t line = first + chunk;
    uint32_t rowSum = uint32_t(plan.sy1) << 16;
    for (int32_t j = 0; j <= bottom - top; ++j, rowSum += uint32_t(yStep), line += width) {
      const int32_t sy = int32_t(rowSum) >> 16;
      if (sy < 0 || sy > sourceMaxY) continue;
      const uint8_t* sample = from + (source.rows[sy] - source.rows[0]);
      if (buffered) {
        if (sy != previous) table.Sample(sample, buffer);
        previous = sy;
        writer.Copy(line, buffer, n);
        continue;
      }
      for (uint32_t k = 0; k < n;) {
        // The part of the row in one bank.
        const uint32_t at = (line + k) & 0xFFFF;
        const uint32_t piece = std::min(n - k, kWindowBytes - at);
        if (uint8_t* out = writer.Window((line + k) >> 16))
          for (uint32_t i = 0; i < piece; ++i)
            if (table.column[k + i] >= 0) out[at + i] = sample[table.column[k + i]];
        k += piece;
      }
    }
  }
  writer.Finish();
}

}  // namespace glyf
