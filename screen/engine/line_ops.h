// RawLine over an access: the Bresenham walk of screen/line_walk.h on linear offsets (x
// steps +-1, y steps +-width) when both endpoints lie in the drawable area, else the same
// walk on coordinates writing only the pixels that fall inside (callers such as Line clip
// first; the test only guards callers that do not).
#pragma once

#include <cstdint>

#include <glyf/screen/engine/device_clip.h>

namespace glyf {

template <class W>
void DrawRawLine(const Screen& s, W& w, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                 uint8_t value) {
  RawLinePlan plan;
  if (!PlanRawLine(s, x1, y1, x2, y2, plan)) return;
  const PixelBox box = plan.box;
  w.Open(RowOffset(s, box.left, box.top), RowOffset(s, box.right, box.bottom));
  if (plan.inside) {
    w.Walk(plan.walk, RowOffset(s, uint16_t(x1), uint16_t(y1)), s.width, value);
  } else {
    auto pen = w.MakePen();
    plan.walk.WalkPoints(x1, y1, [&](GridPoint p) {
      if (p.x >= box.left && p.x <= box.right && p.y >= box.top && p.y <= box.bottom)
        pen.Put(RowOffset(s, uint16_t(p.x), uint16_t(p.y)), value);
    });
  }
  w.Finish();
}

}  // namespace glyf
