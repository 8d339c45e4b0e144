#include <glyf/screen/screen.h>

namespace glyf {

namespace {

// 32-bit signed arithmetic that wraps like the machine's registers.
int32_t Mul(int32_t a, int32_t b) {
  return static_cast<int32_t>(uint32_t(a) * uint32_t(b));
}
int32_t Add(int32_t a, int32_t b) {
  return static_cast<int32_t>(uint32_t(a) + uint32_t(b));
}

// One coordinate of the curve in 16.16 fixed point: p(k) = p0 + ((a*k + b)*k >> 16).
struct QuadTerms {
  int32_t a, b;
  int16_t p0;
  QuadTerms(int16_t p0, int16_t control, int16_t p2, int32_t n) : p0(p0) {
    // Each 16-bit difference is sign-extended, then shifted (wrapping in 32 bits).
    const int16_t toControl = static_cast<int16_t>(control - p0);
    const int16_t bend = static_cast<int16_t>(p2 - 2 * control + p0);
    b = Mul(toControl, 1 << 17) / n;
    a = Mul(bend, 1 << 16) / (n * n);
  }
  int16_t At(int32_t k) const {
    return static_cast<int16_t>(p0 + (Mul(Add(Mul(a, k), b), k) >> 16));
  }
};

}  // namespace

// QuadCurve: the quadratic curve from (x0,y0) to (x2,y2) through (x1,y1) at its middle,
// drawn from its end back to its start as 2 to 128 lines.
void Screen::QuadCurve(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                       uint16_t steps, int32_t colour) {
  // The control point, 16-bit; halving is an arithmetic shift (floor).
  const int16_t cx = static_cast<int16_t>(2 * x1 - (static_cast<int16_t>(x0 + x2) >> 1));
  const int16_t cy = static_cast<int16_t>(2 * y1 - (static_cast<int16_t>(y0 + y2) >> 1));
  const int32_t n = steps < 2 ? 2 : steps > 128 ? 128 : steps;
  const QuadTerms xs(x0, cx, x2, n);
  const QuadTerms ys(y0, cy, y2, n);

  int16_t px = x2, py = y2;
  for (int32_t k = n - 1; k >= 1; --k) {
    const int16_t qx = xs.At(k), qy = ys.At(k);
    Line(px, py, qx, qy, colour);
    px = qx;
    py = qy;
  }
  Line(px, py, x0, y0, colour);
}

}  // namespace glyf
