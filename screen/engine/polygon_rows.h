// The rows of a filled polygon, produced top to bottom as they are painted. Each edge is cut
// into parts whose pixels follow one rule from row to row: a fixed run (a row), one pixel
// per row (a column, or an edge steeper than 45 degrees), or one run per row (a flatter
// edge); a part is an end of the edge as RasterizeEdge walks it, from that end to the pixel
// where the other end's pixels take over. A cursor steps each part a row at a time, and a
// row's span is the union of the runs of the parts on it: the pixels are exactly those
// RasterizeEdge records, the rows those FillPolygon paints from the span table.
//
// The walk's pixels in closed form. Take one end of an edge (at major offset k = 0), its
// major length dx >= 1 and minor length dy <= dx (the axes exchanged for a steep edge): the
// pixel k steps from that end lies floor((2*k*dy + dx - t) / (2*dx)) steps across, the exact
// k*dy/dx rounded to nearest. Only a tie (k*dy/dx ending in one half) depends on t, which is
// how the walk's pairs of steps decide it: 0 (rounded away from the end) for a slope below
// one half; for a slope of one half or more, 1 (rounded toward the end) at even k and 0 at
// odd k, except that the end with the larger major coordinate (E) rounds its last pixel
// toward itself when (dx - 1) & 3 is 3. The walk's passes reach k = 0 .. 2*p + min(r, 2)
// from the other end (S) and k = 0 .. 2*p + (r == 3) from E, with p = (dx - 1) >> 2 and
// r = (dx - 1) & 3.
#pragma once

#include <cstdint>

#include <glyf/screen/engine/wide_fill.h>
#include <glyf/screen/screen.h>

namespace glyf {

// One part of an edge between rows top and bottom, stepped by a count: each row subtracts
// countStep from count and adds valueStep to value; when count falls below 0 it gets
// modulus back and value gets carryStep too. Steep parts (kAcross, one pixel per row) step
// the pixel's x; flat parts (kAlong, a run per row) step the cut after the row's run (the
// first x of the next row's run, or one past it, whichever way the runs go), prev being
// the cut before it. These follow the closed form above, the count counting down the
// remainder of its division: at count == tieCount the exact position lies halfway, and the
// tie rule (ties at even k, and at k == towardAt, rounded toward the end) moves value by
// tieShift.
struct EdgeCursor {
  // kAlongRight: the runs move right from row to row (value > prev), kAlongLeft: left.
  enum Kind : int32_t { kFixed, kAcross, kAlongRight, kAlongLeft };
  int32_t kind;
  int32_t top, bottom;  // the rows of the part, top <= bottom
  int32_t value, prev;  // see above
  int32_t count, countStep, modulus, valueStep, carryStep, tieCount, tieShift;
  int32_t low, high;  // the part's columns (kFixed: the run on every row)
  int32_t evenToward, towardAt;
  int32_t k, kStep;    // kAcross: the pixel's k from its end on row top, and its step
  int32_t base, sign;  // kAlong: the k of a cut is sign * (cut - base)
};

/// The most edges FillPolygon draws through cursors; polygons with more use the span table.
constexpr int kCursorEdges = 16;

/// The parts of a polygon's edges.
struct PolygonParts {
  EdgeCursor parts[2 * kCursorEdges];  ///< the cursors, each at its top row
  uint8_t order[2 * kCursorEdges];     ///< the parts' numbers by top row
  int32_t count;                       ///< parts in use
  int32_t top, bottom;                 ///< the polygon's rows
  bool inside;                         ///< every point in columns 0..maxX
};

/// Cuts every edge of the polygon into parts; false (nothing written that matters) when the
/// polygon is not one for cursors: no points, more than kCursorEdges points, a point on a
/// row outside 0..maxY (or outside the span table's rows), all points beyond one column end,
/// or no span table (then FillPolygon's span path decides what is drawn).
bool MakePolygonParts(const Screen& s, uint16_t count, const Point* points, PolygonParts& out);

/// Cuts the edge (x1,y1)-(x2,y2) into one or two parts at out; returns how many.
int32_t MakeEdgeParts(int16_t x1, int16_t y1, int16_t x2, int16_t y2, EdgeCursor* out);

// The tie rule: a tie rounds toward the part's end at k.
GLYF_INLINE bool TiesToward(const EdgeCursor& c, int32_t k) {
  return (c.evenToward && (k & 1) == 0) || k == c.towardAt;
}

/// The run of a cursor of a known kind on its row y (left <= right), and the cursor moved
/// to the row below.
template <int32_t kKind>
GLYF_INLINE void StepEdgeCursorOf(EdgeCursor& c, int32_t y, int32_t& left, int32_t& right) {
  if constexpr (kKind == EdgeCursor::kFixed) {
    left = c.low;
    right = c.high;
    return;
  } else {
    int32_t value = c.value;
    if (c.count == c.tieCount) [[unlikely]] {
      const int32_t k =
          kKind == EdgeCursor::kAcross ? c.k + c.kStep * (y - c.top) : c.sign * (value - c.base);
      if (TiesToward(c, k)) value += c.tieShift;
    }
    if constexpr (kKind == EdgeCursor::kAcross) {
      left = right = value;
    } else {
      // Within the part's columns: its first and last rows end at its ends.
      const int32_t a = c.prev < value ? c.prev : value, b = (c.prev < value ? value : c.prev) - 1;
      left = a > c.low ? a : c.low;
      right = b < c.high ? b : c.high;
      c.prev = value;
    }
    // The carry as a mask, not a branch: its pattern follows the slope.
    const int32_t count = c.count - c.countStep;
    const int32_t carry = count >> 31;
    c.count = count + (c.modulus & carry);
    c.value += c.valueStep + (c.carryStep & carry);
  }
}

/// The run of the cursor's row y (left <= right), and the cursor moved to the row below.
inline void StepEdgeCursor(EdgeCursor& c, int32_t y, int32_t& left, int32_t& right) {
  if (c.kind == EdgeCursor::kAcross)
    return StepEdgeCursorOf<EdgeCursor::kAcross>(c, y, left, right);
  if (c.kind != EdgeCursor::kFixed)
    return StepEdgeCursorOf<EdgeCursor::kAlongRight>(c, y, left, right);
  StepEdgeCursorOf<EdgeCursor::kFixed>(c, y, left, right);
}

/// A cursor of a known kind held in locals for a run of rows (the compiler keeps such
/// locals in registers, where the fields of a cursor in memory would be loaded and stored
/// back every row).
template <int32_t kKind>
class HeldCursor {
 public:
  GLYF_INLINE explicit HeldCursor(const EdgeCursor& c)
      : c_(c),
        value_(c.value),
        prev_(c.prev),
        count_(c.count),
        countStep_(c.countStep),
        modulus_(c.modulus),
        valueStep_(c.valueStep),
        carryStep_(c.carryStep),
        tieCount_(c.tieCount) {}

  /// As StepEdgeCursorOf, for a row that is not the last of a kAlong... part (whose run
  /// the part's columns may cut).
  GLYF_INLINE void Step(int32_t y, int32_t& left, int32_t& right) {
    int32_t value = value_;
    if (count_ == tieCount_) [[unlikely]] {
      const int32_t k = kKind == EdgeCursor::kAcross ? c_.k + c_.kStep * (y - c_.top)
                                                     : c_.sign * (value - c_.base);
      if (TiesToward(c_, k)) value += c_.tieShift;
    }
    if constexpr (kKind == EdgeCursor::kAcross) {
      left = right = value;
    } else if constexpr (kKind == EdgeCursor::kAlongRight) {
      left = prev_;
      right = value - 1;
      prev_ = value;
    } else {
      left = value;
      right = prev_ - 1;
      prev_ = value;
    }
    // Both outcomes computed, one chosen (conditional moves on the count's sign).
    const int32_t count = count_ - countStep_, next = value_ + valueStep_;
    const bool carry = count < 0;
    count_ = carry ? count + modulus_ : count;
    value_ = carry ? next + carryStep_ : next;
  }

  /// Writes the position back into the cursor.
  GLYF_INLINE void Store(EdgeCursor& c) const {
    c.value = value_;
    c.prev = prev_;
    c.count = count_;
  }

 private:
  const EdgeCursor& c_;  // the rarely needed fields
  int32_t value_, prev_, count_;
  const int32_t countStep_, modulus_, valueStep_, carryStep_, tieCount_;
};

}  // namespace glyf
