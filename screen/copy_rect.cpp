// CopyRect and CopyScreen: copy rows of another surface into this one.
//
// A source that draws through the banked video window (selector SelA000) is read with the
// video screen's row reader, when one is installed; without it nothing is copied. The
// source rectangle of CopyRect is clipped to the source's drawable area as well as to this
// surface, so a rectangle partly off the source copies its part on the source only (the
// plan of screen/transfer_plans.h, shared with the banked version).
#include <cstring>

#include <glyf/screen/startup.h>
#include <glyf/screen/surface_memory.h>
#include <glyf/screen/transfer_plans.h>

namespace glyf {

namespace {

// Copies h rows of w pixels from source (sx, sy) to target (dx, dy); every range inside.
void CopyRows(Screen& target, int32_t dx, int32_t dy, Screen& source, int32_t sx, int32_t sy,
              int32_t w, int32_t h) {
  if (source.selector == SelA000) {
    if (!ReadVideoRowOf) return;
    for (int32_t i = 0; i < h; ++i)
      ReadVideoRowOf(source, uint16_t(sx), uint16_t(sy + i),
                     LargePtr{target.PixelOffset(uint16_t(dx), uint16_t(dy + i)), target.selector},
                     uint16_t(w));
    return;
  }
  const uint8_t* from = SurfaceBytes(source, uint16_t(sx), uint16_t(sy), uint16_t(sx + w - 1),
                                     uint16_t(sy + h - 1), PixelAccess::Read);
  uint8_t* to = SurfaceBytes(target, uint16_t(dx), uint16_t(dy), uint16_t(dx + w - 1),
                             uint16_t(dy + h - 1), PixelAccess::Write);
  if (source.width == uint32_t(w) && target.width == uint32_t(w)) {
    std::memmove(to, from, size_t(w) * uint32_t(h));  // rows without gaps: one copy
    return;
  }
  // Rows in ascending order, each moved whole, as MoveLarge moves them.
  for (int32_t i = 0; i < h; ++i)
    std::memmove(to + size_t(i) * target.width, from + size_t(i) * source.width, size_t(w));
}

}  // namespace

void Screen::CopyRect(int16_t x, int16_t y, Screen& source, int16_t x1, int16_t y1, int16_t x2,
                      int16_t y2) {
  CopyPlan plan;
  if (!PlanCopyRect(*this, source, x, y, x1, y1, x2, y2, kScreenCopyRect, plan)) return;
  CopyRows(*this, plan.dx, plan.dy, source, plan.sx, plan.sy, plan.w, plan.h);
}

void Screen::CopyScreen(Screen& source) {
  if (source.selector == 0 || selector == 0) return;
  const CopyPlan plan = PlanCopyScreen(*this, source);
  CopyRows(*this, 0, 0, source, 0, 0, plan.w, plan.h);
}

}  // namespace glyf
