#include <glyf/screen/screen.h>
#include <glyf/screen/shape_math.h>

namespace glyf {

namespace {

constexpr double kOneSixth = 0.16666666666674246;

// The power-form terms of one coordinate of a uniform cubic B-spline span, formed in
// 16-bit arithmetic.
struct SpanTerms {
  double a, b, c, d;
  SpanTerms(int32_t p0, int32_t p1, int32_t p2, int32_t p3)
      : a(static_cast<int16_t>(p0 + 4 * p1 + p2)),
        b(static_cast<int16_t>(3 * p2 - 3 * p0)),
        c(static_cast<int16_t>(3 * p0 - 6 * p1 + 3 * p2)),
        d(static_cast<int16_t>(-p0 + 3 * p1 - 3 * p2 + p3)) {}
  int16_t At(double t) const {
    const double t2 = t * t;
    const double t3 = t2 * t;
    return Nearest((((d * t3 + c * t2) + b * t) + a) * kOneSixth);
  }
};

}  // namespace

// BSpline: each four consecutive points give one span of steps lines, t growing by
// repeated addition of 1/steps. Steps counts as a signed 16-bit value (32768 or more draws
// no lines). A line that would start and end on the previous line's end is not drawn:
// that pixel is already there, and many steps over a short span then cost no drawing.
void Screen::BSpline(uint16_t count, const Point* points, uint16_t steps, int32_t colour) {
  if (count < 4 || count > 16383 || steps == 0 || points == nullptr) return;
  const double dt = 1.0 / steps;
  const int32_t pieces = steps <= INT16_MAX ? steps : 0;

  for (uint32_t i = 3; i < count; ++i) {
    const Point* p = &points[i - 3];
    const SpanTerms xs(p[0].x, p[1].x, p[2].x, p[3].x);
    const SpanTerms ys(p[0].y, p[1].y, p[2].y, p[3].y);
    double t = 0;
    int16_t px = xs.At(t), py = ys.At(t);
    t += dt;
    for (int32_t j = 1; j <= pieces; ++j) {
      const int16_t qx = xs.At(t), qy = ys.At(t);
      if (j == 1 || qx != px || qy != py) Line(px, py, qx, qy, colour);
      t += dt;
      px = qx;
      py = qy;
    }
  }
}

}  // namespace glyf
