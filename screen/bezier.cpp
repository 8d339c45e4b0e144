#include <glyf/screen/screen.h>
#include <glyf/screen/shape_math.h>

namespace glyf {

// Bezier: a cubic curve in power form, drawn as steps lines (at most 128). The
// coefficients are formed in 16-bit arithmetic, and t grows by repeated addition of 1/steps.
void Screen::Bezier(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                    int16_t x3, int16_t y3, uint16_t steps, int32_t colour) {
  if (steps == 0) return;
  if (steps > 128) steps = 128;
  const double dt = 1.0 / steps;

  // 16-bit wrap-around: the 32-bit expression truncated to 16 bits.
  auto coefficients = [](int32_t p0, int32_t p1, int32_t p2, int32_t p3, double& a, double& b,
                         double& c) {
    a = static_cast<int16_t>(3 * p1 - 3 * p0);
    b = static_cast<int16_t>(3 * p0 - 6 * p1 + 3 * p2);
    c = static_cast<int16_t>(-p0 + 3 * p1 - 3 * p2 + p3);
  };
  double ax, bx, cx, ay, by, cy;
  coefficients(x0, x1, x2, x3, ax, bx, cx);
  coefficients(y0, y1, y2, y3, ay, by, cy);

  int16_t px = x0, py = y0;
  double t = dt;
  for (uint16_t i = 0; i < steps; ++i) {
    const double t2 = t * t;
    const double t3 = t2 * t;
    const int16_t qx = Nearest(((cx * t3 + bx * t2) + ax * t) + x0);
    const int16_t qy = Nearest(((cy * t3 + by * t2) + ay * t) + y0);
    Line(px, py, qx, qy, colour);
    t += dt;
    px = qx;
    py = qy;
  }
}

}  // namespace glyf
