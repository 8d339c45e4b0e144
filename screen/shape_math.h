// Small arithmetic helpers shared by the outline and filled shapes.
#pragma once

#include <cstdint>

namespace glyf {

/// True when a coordinate computed in 32 bits is one that the device operations can take.
inline bool IsCoordinate(int32_t v) {
  return v >= INT16_MIN && v <= INT16_MAX;
}

/// A 32-bit coordinate limited to the int16 range (the device runs clip it further).
inline int16_t LimitCoordinate(int32_t v) {
  return static_cast<int16_t>(v < INT16_MIN ? INT16_MIN : v > INT16_MAX ? INT16_MAX : v);
}

/// v rounded to the nearest integer, halves away from zero, kept to its low 16 bits as a
/// 16-bit variable keeps it. Truncates, then steps away from zero when the dropped part is
/// a half or more (exact: the difference of v and its truncation is representable). The
/// curves only pass values of a few times 32768 here.
inline int16_t Nearest(double v) {
  int64_t n = static_cast<int64_t>(v);
  const double rest = v - static_cast<double>(n);
  if (rest >= 0.5) {
    ++n;
  } else if (rest <= -0.5) {
    --n;
  }
  return static_cast<int16_t>(n);
}

/// One step of the circle stepping from (x, y) with decision d, in 32 bits: y falls when
/// d + y > 0, then x grows when x > d (the test uses d as y's move left it).
inline void CircleStep(int32_t& x, int32_t& y, int32_t& d) {
  if (d + y > 0) {
    --y;
    d -= 2 * y + 1;
  }
  if (x > d) {
    ++x;
    d += 2 * x + 1;
  }
}

/// The stepping of Circle and FillCircle, in 32 bits: plot(x, y) for each step, x growing
/// from 0, y falling from radius to 0 (nothing for a negative radius).
template <class Plot>
void CircleSteps(int32_t radius, Plot&& plot) {
  int32_t x = 0;
  int32_t y = radius;
  int32_t d = 2 - 2 * y;
  while (y >= 0) {
    plot(x, y);
    CircleStep(x, y, d);
  }
}

}  // namespace glyf
