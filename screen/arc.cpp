#include <cmath>

#include <glyf/screen/screen.h>
#include <glyf/screen/shape_math.h>

namespace glyf {

namespace {
constexpr double kDegreesPerRadian = 57.29577951307874;
}  // namespace

// Arc: walks one octant of a midpoint circle and plots each of the eight symmetric pixels
// whose angle (0 at the top, growing counter-clockwise on the screen) lies between the
// two angles. The stepping runs in 32 bits, so radii beyond the 16-bit range of its
// decision variable still give the true circle; pixels beyond the int16 range are skipped.
void Screen::Arc(int16_t cx, int16_t cy, uint16_t radius, uint16_t startAngle, uint16_t endAngle,
                 int32_t colour) {
  if (radius == 0) {
    PutPixel(cx, cy, colour);
    return;
  }
  uint16_t a1 = startAngle % 361;
  uint16_t a2 = endAngle % 361;
  if (a1 > a2) {
    const uint16_t t = a1;
    a1 = a2;
    a2 = t;
  }
  const double from = a1;
  const double to = a2;
  auto visit = [&](double angle, int32_t x, int32_t y) {
    if (from <= angle && angle <= to && IsCoordinate(x) && IsCoordinate(y))
      PutPixel(static_cast<int16_t>(x), static_cast<int16_t>(y), colour);
  };

  int32_t x = 0;
  int32_t y = radius;
  int32_t d = 3 - 2 * y;
  while (x <= y) {
    const double theta = std::atan(double(x) / double(y)) * kDegreesPerRadian;
    visit(theta, cx - x, cy - y);
    visit(90 - theta, cx - y, cy - x);
    visit(90 + theta, cx - y, cy + x);
    visit(180 - theta, cx - x, cy + y);
    visit(180 + theta, cx + x, cy + y);
    visit(270 - theta, cx + y, cy + x);
    visit(270 + theta, cx + y, cy - x);
    visit(360 - theta, cx + x, cy - y);
    if (d < 0) {
      d += 4 * x + 6;
    } else {
      d += 4 * (x - y) + 10;
      --y;
    }
    ++x;
  }
}

}  // namespace glyf
