// RawLine: a Bresenham line that walks pixel addresses, both endpoints drawn.
//
// Callers (Line, after clipping) pass endpoints inside the drawable area; the walk then
// stays in the endpoints' bounding box and needs no tests. When a caller passes an
// endpoint outside, the same walk runs in coordinates and only its pixels inside the
// drawable area are written. The walk itself (screen/line_walk.h) is shared with the
// banked version.
#include <cstddef>
#include <cstdint>

#include <glyf/screen/line_walk.h>
#include <glyf/screen/surface_memory.h>

namespace glyf {

void Screen::RawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int32_t colour) {
  if (selector == 0) return;
  const uint8_t value = ColourByte(colour);
  const LineWalk walk(x1, y1, x2, y2);

  // The part of the drawable area the line's bounding box covers.
  int32_t left = x1 < x2 ? x1 : x2, right = x1 < x2 ? x2 : x1;
  int32_t top = y1 < y2 ? y1 : y2, bottom = y1 < y2 ? y2 : y1;
  if (left < 0) left = 0;
  if (top < 0) top = 0;
  if (right > int32_t(maxX)) right = maxX;
  if (bottom > int32_t(maxY)) bottom = maxY;
  if (left > right || top > bottom) return;
  uint8_t* box = SurfaceBytes(*this, uint16_t(left), uint16_t(top), uint16_t(right),
                              uint16_t(bottom), PixelAccess::Write);
  const ptrdiff_t pitch = width;

  if (InsideArea(*this, x1, y1) && InsideArea(*this, x2, y2)) {
    // Address walk: x steps are +-1, y steps +-width.
    const ptrdiff_t xStep = walk.xStep, yStep = walk.yStep * pitch;
    walk.Walk(ptrdiff_t((y1 - top) * pitch + (x1 - left)), walk.xMajor ? xStep : yStep,
              walk.xMajor ? yStep : xStep, [&](ptrdiff_t at) { box[at] = value; });
    return;
  }

  // The same walk in coordinates, writing only the pixels that fall inside.
  walk.WalkPoints(x1, y1, [&](GridPoint p) {
    if (p.x >= left && p.x <= right && p.y >= top && p.y <= bottom)
      box[(p.y - top) * pitch + (p.x - left)] = value;
  });
}

}  // namespace glyf
