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
    int32_t err = FirstError();
    plot(at);
    Run(at, err, uint32_t(steps), majorStep, minorStep, plot, plot);
  }

  /// The error term before the first step.
  int32_t FirstError() const { return minor2 - steps; }

  /// One step from at with error term err (both carried to the next step).
  template <class Position, class MajorStep, class MinorStep>
  void Step(Position& at, int32_t& err, MajorStep majorStep, MinorStep minorStep) const {
    if (err >= 0) {
      at += minorStep;
      err -= major2;
    }
    at += majorStep;
    err += minor2;
  }

  /// count steps from at with error term err, plotting the pixel each step reaches: through
  /// afterMinor when the step moved along the minor axis too, else through afterMajor. at and
  /// err are carried, so a walk may be taken in runs.
  template <class Position, class MajorStep, class MinorStep, class PlotMinor, class PlotMajor>
  void Run(Position& at, int32_t& err, uint32_t count, MajorStep majorStep, MinorStep minorStep,
           PlotMinor&& afterMinor, PlotMajor&& afterMajor) const {
    for (uint32_t i = 0; i < count; ++i) {
      if (err >= 0) {
        at += minorStep;
        at += majorStep;
        err += minor2 - major2;
        afterMinor(at);
      } else {
        at += majorStep;
        err += minor2;
        afterMajor(at);
      }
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

/// The offset changes of a walk's steps over rows pitch bytes apart, as unsigned values (a
/// step back wraps around).
struct OffsetSteps {
  uint32_t major;  ///< a step along the major axis
  uint32_t minor;  ///< a step along the minor axis
};

/// The offset steps of walk over rows pitch bytes apart.
inline OffsetSteps OffsetStepsOf(const LineWalk& walk, uint32_t pitch) {
  const uint32_t column = uint32_t(walk.xStep), row = uint32_t(walk.yStep) * pitch;
  return walk.xMajor ? OffsetSteps{column, row} : OffsetSteps{row, column};
}

// Rows whose pitch is a multiple of 1024 bytes fall into at most four sets of a first-level
// cache indexed by address bits 6-11 (a 4096-byte period); a pitch of 2048 into two, 4096
// into one. A walk that reaches a new row at nearly every step then keeps more distinct
// lines in the store queue than those sets have ways: the lines fetched for later stores
// evict those of earlier stores before they are written, and each pixel waits for a fetch
// from the next level (measured: 8 to 9 ns a pixel at pitch 2048 against 1 ns at 640).
// Storing the first pixel of each row several times (the same value) fills the queue with
// fewer distinct lines, and the pixels go out at about 1.5 ns each.

/// How many times a walk over rows pitch bytes apart stores the first pixel of each row.
inline uint32_t RowStoresFor(uint32_t pitch) {
#if defined(__OPTIMIZE_SIZE__)
  // Built for size (the browser pages): once, so that each walk keeps one form.
  static_cast<void>(pitch);
  return 1;
#else
  if (pitch % 4096 == 0) return 8;
  if (pitch % 1024 == 0) return 4;
  return 1;
#endif
}

/// Stores value at p kTimes times (see RowStoresFor); volatile, so that the compiler keeps
/// every store.
template <uint32_t kTimes>
inline void StoreTimes(uint8_t* p, uint8_t value) {
  if constexpr (kTimes == 1) {
    *p = value;
  } else {
    volatile uint8_t* v = p;
    for (uint32_t k = 0; k < kTimes; ++k)
      *v = value;
  }
}

/// count steps of walk from index at of bytes with error term err (both carried), storing
/// value at each pixel a step reaches: kRowStores times where the step reaches a new row,
/// once elsewhere. Every pixel reached must lie in bytes.
template <uint32_t kRowStores>
void StoreWalkRun(const LineWalk& walk, uint8_t* bytes, uint32_t& at, int32_t& err, uint32_t count,
                  OffsetSteps steps, uint8_t value) {
  auto once = [bytes, value](uint32_t i) { bytes[i] = value; };
  auto newRow = [bytes, value](uint32_t i) { StoreTimes<kRowStores>(bytes + i, value); };
  if (walk.xMajor)
    walk.Run(at, err, count, steps.major, steps.minor, newRow, once);
  else
    walk.Run(at, err, count, steps.major, steps.minor, newRow, newRow);
}

/// Stores value at every pixel of walk from index at of bytes, rows pitch bytes apart.
/// Every pixel must lie in bytes.
inline void StoreWalk(const LineWalk& walk, uint8_t* bytes, uint32_t at, uint32_t pitch,
                      uint8_t value) {
  const OffsetSteps steps = OffsetStepsOf(walk, pitch);
  int32_t err = walk.FirstError();
  const uint32_t count = uint32_t(walk.steps);
  switch (RowStoresFor(pitch)) {
    case 8:
      bytes[at] = value;
      return StoreWalkRun<8>(walk, bytes, at, err, count, steps, value);
    case 4:
      bytes[at] = value;
      return StoreWalkRun<4>(walk, bytes, at, err, count, steps, value);
    default:
      bytes[at] = value;
      return StoreWalkRun<1>(walk, bytes, at, err, count, steps, value);
  }
}

}  // namespace glyf
