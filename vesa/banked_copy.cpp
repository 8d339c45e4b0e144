// CopyRect and CopyScreen into banked video memory: rows of a memory surface (or of a
// screen with a linear frame buffer) written through window A as WriteVideoRow writes them. A
// source that itself draws through the banked window (selector SelA000) is refused: one window
// cannot show two places of video memory at once.
//
// CopyRect clips as the Screen version does (the plan of screen/transfer_plans.h), to
// this surface and to the source's drawable area, and draws nothing for an empty or
// reversed rectangle (x2 < x1 or y2 < y1) or one that lies wholly off the surface.
#include <glyf/platform/runtime.h>
#include <glyf/screen/startup.h>
#include <glyf/screen/transfer_plans.h>
#include <glyf/vesa/bank_window.h>

namespace glyf {

namespace {

// Writes h rows of w bytes from the source's pixel (sx, sy) on to this screen's pixel
// (dx, dy), both rectangles inside their drawable areas. The source is resolved once;
// rows without gaps on both sides move as one run, split at every bank end.
void WriteRows(VesaScreen& target, const Screen& source, uint16_t sx, uint16_t sy, uint16_t dx,
               uint16_t dy, uint16_t w, uint16_t h) {
  const uint64_t first = uint64_t(source.baseOffset) + source.rows[sy] + sx;
  const uint64_t count = uint64_t(source.rows[sy + h - 1]) - source.rows[sy] + w;
  if (!SelectorValid(source.selector) || first + count - 1 > SegmentLimit(source.selector)) {
    // A source its selector does not wholly reach: row by row, each row checked.
    for (uint16_t i = 0; i < h; ++i)
      target.WriteVideoRow(LargePtr{source.PixelOffset(sx, uint16_t(sy + i)), source.selector}, dx,
                           uint16_t(dy + i), w);
    return;
  }
  const uint8_t* from = ReadBytes(source.selector, uint32_t(first), uint32_t(count));
  WindowWriter writer(target);
  if (source.width == w && target.width == w) {
    writer.Copy(target.rows[dy] + dx, from, uint32_t(w) * h);
  } else {
    for (uint32_t i = 0; i < h; ++i)
      writer.Copy(target.rows[dy + i] + dx, from + size_t(i) * source.width, w);
  }
  writer.Finish();
}

}  // namespace

void VesaScreen::CopyRect(int16_t x, int16_t y, Screen& source, int16_t x1, int16_t y1, int16_t x2,
                          int16_t y2) {
  if (!Banked()) return Screen::CopyRect(x, y, source, x1, y1, x2, y2);
  if (source.selector == SelA000) return;
  // The banked rules: 16-bit right and bottom sums, nothing for a rectangle still past them,
  // and no source row beyond the row table.
  CopyPlan plan;
  if (!PlanCopyRect(*this, source, x, y, x1, y1, x2, y2, kBankedCopyRect, plan)) return;
  WriteRows(*this, source, uint16_t(plan.sx), uint16_t(plan.sy), uint16_t(plan.dx),
            uint16_t(plan.dy), uint16_t(plan.w), uint16_t(plan.h));
}

void VesaScreen::CopyScreen(Screen& source) {
  if (source.selector == 0 || source.selector == SelA000) return;
  if (!Banked()) return Screen::CopyScreen(source);
  const CopyPlan plan = PlanCopyScreen(*this, source);
  WriteRows(*this, source, 0, 0, 0, 0, uint16_t(plan.w), uint16_t(plan.h));
}

}  // namespace glyf
