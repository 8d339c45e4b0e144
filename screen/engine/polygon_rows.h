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
#include <glyf/screen/span_table.h>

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
  int32_t tops[2 * kCursorEdges + 1];  ///< their top rows in that order, then INT32_MAX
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

#if GLYF_WIDE_FILLS
// Sixteen rows of a part at once, for the bands of processors with 64-byte vectors (compiled
// only into the functions built for them, as FillWide is): lane i holds the cursor as it
// stands before row y + i. A leap of k rows (k <= 16) moves lanes at once: count falls by r,
// the part of k * countStep below modulus, and value moves by v, k * valueStep and one
// carryStep for each modulus taken out of it; where count then falls below 0 it gets modulus
// back and value carryStep once more, as a row's step does (countStep < modulus, so each row
// carries at most once).
#define GLYF_LANES GLYF_WIDE_TARGET inline __attribute__((always_inline))

/// The rows of a vector of lanes.
constexpr int32_t kLaneRows = 16;
/// The fewest rows of a band stepped in lanes (the lanes' setup costs about a dozen rows'
/// steps; stepped beside the stores, the rows of a shorter band cost less).
constexpr int32_t kLaneBandRows = 2 * kLaneRows;

template <int32_t kKind>
class LaneCursor {
 public:
  /// Lanes for rows y .. y + 15 from the cursor standing at row y.
  GLYF_LANES LaneCursor(const EdgeCursor& c) : c_(c) {
    count_ = _mm512_set1_epi32(c.count);
    value_ = _mm512_set1_epi32(c.value);
    modulus_ = _mm512_set1_epi32(c.modulus);
    carry_ = _mm512_set1_epi32(c.carryStep);
    // Lane i leaps by the rows of each bit of i: 1, 2, 4 and 8 (the lanes of masks AAAAh,
    // CCCCh, F0F0h and FF00h), the leap doubled after each.
    int32_t r = c.countStep, v = c.valueStep;
    constexpr __mmask16 kBits[4] = {0xAAAA, 0xCCCC, 0xF0F0, 0xFF00};
    for (const __mmask16 on : kBits) {
      Leap(on, _mm512_set1_epi32(r), _mm512_set1_epi32(v));
      r *= 2;
      v *= 2;
      const bool over = r >= c.modulus;
      r -= over ? c.modulus : 0;
      v += over ? c.carryStep : 0;
    }
    leapR_ = _mm512_set1_epi32(r);  // sixteen rows
    leapV_ = _mm512_set1_epi32(v);
  }

  /// The runs of rows y .. y + 15 (left <= right in each lane).
  GLYF_LANES void Runs(int32_t y, __m512i& left, __m512i& right) {
    __m512i value = value_;
    // A tie (count == tieCount) rounds toward the part's end where TiesToward says so.
    if (const __mmask16 tie = _mm512_cmpeq_epi32_mask(count_, _mm512_set1_epi32(c_.tieCount)))
        [[unlikely]] {
      __m512i k;
      if constexpr (kKind == EdgeCursor::kAcross) {
        const __m512i lane = _mm512_set_epi32(15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
        k = _mm512_add_epi32(_mm512_set1_epi32(c_.k + c_.kStep * (y - c_.top)),
                             _mm512_mullo_epi32(lane, _mm512_set1_epi32(c_.kStep)));
      } else {
        k = _mm512_mullo_epi32(_mm512_sub_epi32(value_, _mm512_set1_epi32(c_.base)),
                               _mm512_set1_epi32(c_.sign));
      }
      const __mmask16 even = c_.evenToward ? _mm512_testn_epi32_mask(k, _mm512_set1_epi32(1)) : 0;
      const __mmask16 at = _mm512_cmpeq_epi32_mask(k, _mm512_set1_epi32(c_.towardAt));
      value =
          _mm512_mask_add_epi32(value, tie & (even | at), value, _mm512_set1_epi32(c_.tieShift));
    }
    if constexpr (kKind == EdgeCursor::kAcross) {
      left = right = value;
    } else {
      // Lane i's cut before its run is lane i - 1's cut after it; lane 0's is prev.
      const __m512i prev = _mm512_alignr_epi32(value, _mm512_set1_epi32(c_.prev), 15);
      const __m512i one = _mm512_set1_epi32(1);
      if constexpr (kKind == EdgeCursor::kAlongRight) {
        left = prev;
        right = _mm512_sub_epi32(value, one);
      } else {
        left = value;
        right = _mm512_sub_epi32(prev, one);
      }
      cuts_ = value;
    }
  }

  /// The lanes moved to the next sixteen rows (after Runs, whose last cut opens them).
  GLYF_LANES void Advance(EdgeCursor& c) {
    if constexpr (kKind != EdgeCursor::kAcross) c.prev = Lane(cuts_, 15);
    Leap(0xFFFF, leapR_, leapV_);
  }

  /// Writes the cursor as it stands after the first rows (1 .. 16) of the lanes, after Runs.
  GLYF_LANES void Store(EdgeCursor& c, int32_t rows) {
    if constexpr (kKind != EdgeCursor::kAcross) c.prev = Lane(cuts_, rows - 1);
    if (rows == 16) {
      Leap(0xFFFF, leapR_, leapV_);
      rows = 0;
    }
    c.count = Lane(count_, rows);
    c.value = Lane(value_, rows);
  }

 private:
  // Lanes on leap by r and v.
  GLYF_LANES void Leap(__mmask16 on, __m512i r, __m512i v) {
    const __m512i count = _mm512_mask_sub_epi32(count_, on, count_, r);
    const __mmask16 below = _mm512_mask_cmplt_epi32_mask(on, count, _mm512_setzero_si512());
    count_ = _mm512_mask_add_epi32(count, below, count, modulus_);
    value_ = _mm512_mask_add_epi32(value_, on, value_, v);
    value_ = _mm512_mask_add_epi32(value_, below, value_, carry_);
  }
  GLYF_LANES static int32_t Lane(__m512i v, int32_t i) {
    return _mm_cvtsi128_si32(
        _mm512_castsi512_si128(_mm512_permutexvar_epi32(_mm512_set1_epi32(i), v)));
  }

  const EdgeCursor& c_;  // the fields that do not move, and prev between blocks
  __m512i count_, value_, modulus_, carry_, leapR_, leapV_;
  __m512i cuts_;  // kAlong...: each lane's cut after its run, from Runs
};

/// Lane 0 of a vector of SpanEntry words, and the lanes moved down one (lane 0 the next).
GLYF_LANES int32_t NextLane(__m512i& spans) {
  const int32_t span = _mm_cvtsi128_si32(_mm512_castsi512_si128(spans));
  spans = _mm512_alignr_epi32(spans, spans, 1);
  return span;
}

/// The rows y .. last of a band of parts a and b (both reaching row last, neither ending
/// there unless a kAcross part), sixteen at a time: their spans into table as HeldCursor
/// steps would give them, then rows.Block(y, count, spans) for each block of rows, with
/// their SpanEntry words in the lanes of a register (reading the table back would wait for
/// its stores to leave the store queue behind the pixel stores of the rows before), and the
/// cursors moved past row last.
template <int32_t kA, int32_t kB, class Rows>
GLYF_LANES void LaneSpans(EdgeCursor& ca, EdgeCursor& cb, SpanEntry* table, int32_t y, int32_t last,
                          Rows& rows) {
  LaneCursor<kA> a(ca);
  LaneCursor<kB> b(cb);
  for (;;) {
    __m512i l1, r1, l2, r2;
    a.Runs(y, l1, r1);
    b.Runs(y, l2, r2);
    // SpanEntry{left, right} in each 32-bit lane (little-endian): right in the high half.
    __m512i spans = _mm512_mask_blend_epi16(0xAAAAAAAA, _mm512_min_epi32(l1, l2),
                                            _mm512_slli_epi32(_mm512_max_epi32(r1, r2), 16));
    const int32_t count = last - y + 1 < kLaneRows ? last - y + 1 : kLaneRows;
    _mm512_mask_storeu_epi32(table + y, __mmask16((1u << count) - 1), spans);
    rows.Block(y, count, spans);
    if (count < kLaneRows || y + kLaneRows > last) {
      a.Store(ca, count);
      b.Store(cb, count);
      return;
    }
    a.Advance(ca);
    b.Advance(cb);
    y += kLaneRows;
  }
}
#endif

}  // namespace glyf
