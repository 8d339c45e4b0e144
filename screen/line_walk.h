// The Bresenham walk of RawLine, shared by the memory-surface and banked versions.
//
// The walk takes max(|dx|, |dy|) steps after the first pixel; every step moves along the
// major axis, and also along the minor axis when the error term is not negative. The error
// term is kept in 32 bits: for |dx| and |dy| below 16384 it takes the values a 16-bit term
// would, and wider surfaces still get their line. A walk runs over any position type: pixel
// addresses (x steps +-1, y steps +-pitch) when both endpoints are inside the drawable area,
// or coordinates (GridPoint) when one is not and each pixel must be tested.
#pragma once

#include <cstdint>
#include <cstdlib>

#include <glyf/screen/screen.h>

namespace glyf {

// A position on the surface's grid, for walks that test each pixel, and its steps along
// one axis (a walk on the grid moves one coordinate per step).

/// A step of a grid walk along x.
struct XStep {
  int32_t dx;  ///< -1 or +1
};
/// A step of a grid walk along y.
struct YStep {
  int32_t dy;  ///< -1 or +1
};
/// A position of a grid walk.
struct GridPoint {
  int32_t x;  ///< column
  int32_t y;  ///< row
  /// Moves along x.
  GridPoint& operator+=(XStep step) {
    x += step.dx;
    return *this;
  }
  /// Moves along y.
  GridPoint& operator+=(YStep step) {
    y += step.dy;
    return *this;
  }
};

/// True when (x, y) lies in columns 0..maxX and rows 0..maxY.
inline bool InsideArea(const Screen& s, int32_t x, int32_t y) {
  return x >= 0 && y >= 0 && x <= s.maxX && y <= s.maxY;
}

/// The Bresenham walk of the line from (x1, y1) to (x2, y2).
struct LineWalk {
  /// A walk of no steps, set up later.
  LineWalk() = default;
  /// Sets the walk up for the two endpoints.
  LineWalk(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    const int32_t dx = int32_t(x2) - x1, dy = int32_t(y2) - y1;
    const int32_t adx = std::abs(dx), ady = std::abs(dy);
    const int32_t a = 2 * adx, b = 2 * ady;
    xStep = dx < 0 ? -1 : 1;
    yStep = dy < 0 ? -1 : 1;
    xMajor = a > b;
    steps = xMajor ? adx : ady;
    major2 = xMajor ? a : b;
    minor2 = xMajor ? b : a;
  }

  /// Calls plot(at) for each pixel of the line from the first endpoint's position at, moving
  /// by majorStep every step and by minorStep as well when the error term says so.
  template <class Position, class MajorStep, class MinorStep, class Plot>
  void Walk(Position at, MajorStep majorStep, MinorStep minorStep, Plot&& plot) const {
    int32_t err = minor2 - steps;
    for (int32_t i = 0;; ++i) {
      plot(at);
      if (i == steps) break;
      if (err >= 0) {
        at += minorStep;
        err -= major2;
      }
      at += majorStep;
      err += minor2;
    }
  }

  /// The walk in coordinates from (x1, y1): plot(GridPoint) for each pixel.
  template <class Plot>
  void WalkPoints(int32_t x1, int32_t y1, Plot&& plot) const {
    if (xMajor)
      Walk(GridPoint{x1, y1}, XStep{xStep}, YStep{yStep}, plot);
    else
      Walk(GridPoint{x1, y1}, YStep{yStep}, XStep{xStep}, plot);
  }

  bool xMajor = false;  ///< |dx| > |dy|: x is the major axis
  int32_t xStep = 1;    ///< +-1 towards the second endpoint's column
  int32_t yStep = 1;    ///< +-1 towards the second endpoint's row
  int32_t steps = 0;    ///< steps after the first pixel: the major extent
  int32_t major2 = 0;   ///< twice the major extent
  int32_t minor2 = 0;   ///< twice the minor extent
};

}  // namespace glyf
