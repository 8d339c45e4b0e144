#include <glyf/screen/screen.h>

namespace glyf {

// Polygon: one point is a pixel, two a single line, more a closed outline of lines.
void Screen::Polygon(uint16_t count, const Point* points, int32_t colour) {
  if (count == 0 || points == nullptr) return;
  if (count == 1) {
    PutPixel(points[0].x, points[0].y, colour);
    return;
  }
  if (count == 2) {
    Line(points[0].x, points[0].y, points[1].x, points[1].y, colour);
    return;
  }
  for (uint32_t i = 0; i < count; ++i) {
    const Point& from = points[i];
    const Point& to = points[(i + 1) % count];
    Line(from.x, from.y, to.x, to.y, colour);
  }
}

}  // namespace glyf
