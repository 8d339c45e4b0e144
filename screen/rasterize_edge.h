// The edge rasteriser of the filled polygons: a symmetric double-step line generator that
// walks an edge from both ends toward the middle, two pixels per step at each end, and
// widens the row spans of SpanTable with every pixel instead of plotting it.
#pragma once

#include <cstdint>
#include <utility>

#if defined(__OPTIMIZE_SIZE__)
/// The walk's small steps: left to the compiler in builds optimised for size.
#define GLYF_WALK_STEP
#else
/// The walk's small steps: always inlined where speed counts.
#define GLYF_WALK_STEP __attribute__((always_inline))
#endif

namespace glyf {

/// The axis flag of the edge in progress: false while x is its major axis (rows are the
/// minor coordinate), true when the axes were exchanged because it is steeper than 45
/// degrees. Set by the edge generator, read by RecordSpanPoint.
extern bool EdgeAxesExchanged;

/// Widens the SpanTable entry of the point's row to include its x; (major, minor) are
/// read through the axis flag. A point on a row outside the table is ignored.
void RecordSpanPoint(int16_t major, int16_t minor);

/// Records every pixel of the edge (x1,y1)-(x2,y2), both ends included, into SpanTable:
/// one pixel per major coordinate. An edge with an end on a row outside 0..4095 records
/// nothing (callers clip edges to the drawable rows first).
void RasterizeEdge(int16_t x1, int16_t y1, int16_t x2, int16_t y2);

/// The generator behind RasterizeEdge and WalkEdge, the pixels of its two ends told apart:
/// fromStart(major, minor) for the pixels reached from the start S (major coordinates
/// growing from call to call; also the rows of a vertical edge), fromEnd(major, minor) for
/// those reached from the end E (major coordinates falling). The pixels, and the order of
/// all calls, are WalkEdge's.
template <typename FromStart, typename FromEnd>
void WalkEdgeEnds(int16_t x1, int16_t y1, int16_t x2, int16_t y2, FromStart&& fromStart,
                  FromEnd&& fromEnd) {
  EdgeAxesExchanged = false;
  int32_t ax = x1, ay = y1, bx = x2, by = y2;
  auto putStart = [&fromStart](int32_t major, int32_t minor) GLYF_WALK_STEP {
    fromStart(static_cast<int16_t>(major), static_cast<int16_t>(minor));
  };
  auto putEnd = [&fromEnd](int32_t major, int32_t minor) GLYF_WALK_STEP {
    fromEnd(static_cast<int16_t>(major), static_cast<int16_t>(minor));
  };

  if (ax == bx) {  // vertical: rows in ascending order
    const int32_t last = ay < by ? by : ay;
    for (int32_t y = ay < by ? ay : by; y <= last; ++y)
      putStart(ax, y);
    return;
  }

  int32_t dx = bx - ax;
  int32_t dy = by - ay;
  const int32_t step = ((dx >= 0) == (dy >= 0)) ? 1 : -1;  // a zero difference is positive
  if (dx < 0) dx = -dx;
  if (dy < 0) dy = -dy;
  if (dy > dx) {
    std::swap(ax, ay);
    std::swap(bx, by);
    std::swap(dx, dy);
    EdgeAxesExchanged = true;
  }

  // S = (sa, sb) is the end with the smaller major coordinate, E = (ea, eb) the other.
  int32_t sa = ax, sb = ay, ea = bx, eb = by;
  if (ax > bx) {
    sa = bx;
    sb = by;
    ea = ax;
    eb = ay;
  }
  const int32_t passes = (dx - 1) >> 2;  // dx >= 1 here
  const int32_t rem = (dx - 1) & 3;
  putStart(sa, sb);
  putEnd(ea, eb);

  // The three two-pixel patterns at each end: straight-straight, straight-diagonal,
  // diagonal-straight (the fourth, diagonal-diagonal, is written out where it is used).
  auto straightStraight = [&]() GLYF_WALK_STEP {
    putStart(sa, sb);
    ++sa;
    putStart(sa, sb);
    putEnd(ea, eb);
    --ea;
    putEnd(ea, eb);
  };
  auto straightDiagonal = [&]() GLYF_WALK_STEP {
    putStart(sa, sb);
    ++sa;
    sb += step;
    putStart(sa, sb);
    putEnd(ea, eb);
    --ea;
    eb -= step;
    putEnd(ea, eb);
  };
  auto diagonalStraight = [&]() GLYF_WALK_STEP {
    sb += step;
    putStart(sa, sb);
    ++sa;
    putStart(sa, sb);
    eb -= step;
    putEnd(ea, eb);
    --ea;
    putEnd(ea, eb);
  };

  if (4 * dy - 2 * dx < 0) {  // slope below one half
    const int32_t c = 2 * dy;
    int32_t d = 4 * dy - dx;
    for (int32_t i = 0; i < passes; ++i) {
      ++sa;
      --ea;
      if (d < 0) {
        straightStraight();
        d += 4 * dy;
      } else if (d < c) {
        straightDiagonal();
        d += 4 * dy - 2 * dx;
      } else {
        diagonalStraight();
        d += 4 * dy - 2 * dx;
      }
    }
    if (rem > 0) {
      if (d < 0) {
        putStart(sa + 1, sb);
        if (rem > 1) putStart(sa + 2, sb);
        if (rem > 2) putEnd(ea - 1, eb);
      } else if (d < c) {
        putStart(sa + 1, sb);
        if (rem > 1) putStart(sa + 2, sb + step);
        if (rem > 2) putEnd(ea - 1, eb);
      } else {
        putStart(sa + 1, sb + step);
        if (rem > 1) putStart(sa + 2, sb + step);
        if (rem > 2) putEnd(ea - 1, eb - step);
      }
    }
  } else {  // slope from one half to one
    const int32_t c = 2 * (dy - dx);
    int32_t d = 4 * dy - 3 * dx;
    for (int32_t i = 0; i < passes; ++i) {
      ++sa;
      --ea;
      if (d > 0) {
        sb += step;
        putStart(sa, sb);
        ++sa;
        sb += step;
        putStart(sa, sb);
        eb -= step;
        putEnd(ea, eb);
        --ea;
        eb -= step;
        putEnd(ea, eb);
        d += 4 * (dy - dx);
      } else if (d < c) {
        straightDiagonal();
        d += 4 * dy - 2 * dx;
      } else {
        diagonalStraight();
        d += 4 * dy - 2 * dx;
      }
    }
    if (rem > 0) {
      if (d > 0) {
        putStart(sa + 1, sb + step);
        if (rem > 1) putStart(sa + 2, sb + 2 * step);
        if (rem > 2) putEnd(ea - 1, eb - step);
      } else if (d < c) {
        putStart(sa + 1, sb);
        if (rem > 1) putStart(sa + 2, sb + step);
        if (rem > 2) putEnd(ea - 1, eb);
      } else {
        putStart(sa + 1, sb + step);
        if (rem > 1) putStart(sa + 2, sb + step);
        if (rem > 2) putEnd(ea - 1, d > c ? eb - step : eb);
      }
    }
  }
}

/// The generator behind RasterizeEdge: sets EdgeAxesExchanged for the edge, then calls
/// record(major, minor) once for each of its pixels, dx + 1 calls for a non-vertical edge.
/// The arithmetic is 32-bit: it gives the 16-bit results wherever those do not overflow,
/// and keeps every pixel of wider edges between the edge's ends, where 16 bits would wrap.
template <typename Record>
void WalkEdge(int16_t x1, int16_t y1, int16_t x2, int16_t y2, Record&& record) {
  WalkEdgeEnds(x1, y1, x2, y2, record, record);
}

}  // namespace glyf
