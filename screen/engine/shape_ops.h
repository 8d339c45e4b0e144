// The pixel work of generic operations, for a screen whose device operations are the
// library's own (see OwnDevice in screen/engine/device_engine.h): each gives exactly the
// pixels that the generic operation's calls of PutPixel would give, clipped as PutPixel
// clips (coordinates as unsigned 16-bit values against maxX and maxY), but reaches them
// through an access directly.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include <glyf/screen/engine/device_clip.h>
#include <glyf/screen/engine/device_engine.h>
#include <glyf/screen/engine/wide_fill.h>
#include <glyf/screen/shape_math.h>

#if GLYF_WIDE_FILLS
#include <immintrin.h>
#endif

namespace glyf {

// Circle's pixels. When the outline's box (x up to radius + 1 either side of cx, y up to
// radius) lies in the drawable area, no point needs a test: on host memory each step stores
// its four points through the rows' offsets; in banked memory an outline within one bank
// does the same through the window bytes, and a larger one is drawn bank by bank (see
// PlotCircleBanks). Otherwise the four symmetric points of a step lie in rows far apart, so
// in banked memory the points of up to kCircleChunk steps are gathered per quarter and each
// quarter is then written on its own, its offsets moving one way.
constexpr int32_t kCircleChunk = 256;

// True when the outline of a circle of radius >= 0 lies in the drawable area.
inline bool CircleInside(const Screen& s, int32_t cx, int32_t cy, int32_t radius) {
  return cx - radius - 1 >= 0 && cx + radius + 1 <= int32_t(s.maxX) && cy - radius >= 0 &&
         cy + radius <= int32_t(s.maxY);
}

// The steps of CircleSteps, the same plot(x, y) calls in the same order, taken as the two
// loops of CircleStepper: while x < y every step moves x on, so only y is tested; after,
// every step moves y on, so only x is. Builds for size keep the one loop.
template <class Plot>
inline void CircleStepsSplit(int32_t radius, Plot&& plot) {
#if defined(__OPTIMIZE_SIZE__)
  CircleSteps(radius, plot);
#else
  int32_t x = 0, y = radius, d = 2 - 2 * y;
  while (x < y) {  // y > x >= 0 here
    plot(x, y);
    if (d + y > 0) {
      --y;
      d -= 2 * y + 1;
    }
    ++x;
    d += 2 * x + 1;
  }
  while (y >= 0) {
    plot(x, y);
    --y;
    d -= 2 * y + 1;
    if (x > d) {
      ++x;
      d += 2 * x + 1;
    }
  }
#endif
}

// A circle wholly inside a host surface: the four points of each step through the opened
// bytes, each stored kStores times (the steps of the steep parts reach new rows, so at a
// pitch of whole kilobytes the store queue would hold more lines of a few cache sets than
// those sets have ways; see RowStoresFor).
template <uint32_t kStores, class W>
void PlotCircleHost(const Screen& s, W& w, int32_t cx, int32_t cy, int16_t radius, uint8_t value) {
  const uint32_t* const rows = s.rows;
  const uint32_t first = RowOffset(s, 0, 0);
  uint8_t* const bytes = w.Span(first, 1);  // the opened range, from offset first
  const uint32_t centre = uint32_t(cx) - first;
  CircleStepsSplit(radius, [&](int32_t x, int32_t y) {
    const uint32_t below = rows[cy + y] + centre, above = rows[cy - y] + centre;
    StoreTimes<kStores>(bytes + (below + uint32_t(x)), value);
    StoreTimes<kStores>(bytes + (above + uint32_t(x)), value);
    StoreTimes<kStores>(bytes + (below - uint32_t(x)), value);
    StoreTimes<kStores>(bytes + (above - uint32_t(x)), value);
  });
}

// The stepping of CircleSteps (screen/shape_math.h) held between steps, so that a banked
// circle can take the steps in runs and take some of them again. For every radius of 16
// bits, a step from x < y always moves x on (only y needs its test), and one from x >= y
// always moves y on (only x needs its test): the runs take the steps as two such loops.
struct CircleStepper {
  int32_t x, y, d;
  static CircleStepper Start(int32_t radius) { return CircleStepper{0, radius, 2 - 2 * radius}; }
};

// The halves of a circle: the upper one's rows are cy - y, the lower one's cy + y. The steps
// reach the upper half's rows downwards (offsets rising) and the lower half's upwards.
constexpr uint32_t kUpperHalf = 1, kLowerHalf = 2, kBothHalves = 3;

// Where the rows of a banked circle wholly inside the drawable area lie: each row's centre
// column and the reach either side (no step's x passes radius + 1).
struct CircleRows {
  const uint32_t* centreRow;  // centreRow[-+y]: the row at cy -+ y
  uint32_t cx, reach;
  // The rows at cy - radius .. cy + radius lie a fixed pitch apart without passing 32 bits
  // (see RegularCircleRows): a row that ends in a bank at both ends lies wholly in it.
  bool regular = false;

  template <uint32_t kHalf>
  uint32_t Centre(int32_t y) const {
    return (kHalf == kUpperHalf ? centreRow[-y] : centreRow[y]) + cx;
  }
  // The bank of the end of the half's row at y that the steps reach first, and of the end
  // they reach last.
  template <uint32_t kHalf>
  uint32_t EntryBank(int32_t y) const {
    return (kHalf == kUpperHalf ? Centre<kHalf>(y) - reach : Centre<kHalf>(y) + reach) >> 16;
  }
  template <uint32_t kHalf>
  uint32_t ExitBank(int32_t y) const {
    return ExitOffset<kHalf>(y) >> 16;
  }
  // The least y in 0..high whose row of the half ends in bank, given that the row at high
  // does, and the greatest y in 0..radius whose row ends in bank, given that the centre row
  // does. The rows between lie in order, so each is found from a guess at the rows' pitch
  // (exact for rows pitch bytes apart) and a walk to the first row beyond.
  template <uint32_t kHalf>
  int32_t LastInBank(uint32_t bank, int32_t high) const {
    int32_t y = std::clamp(Guess<kHalf>(bank, kHalf == kUpperHalf), 0, high);
    if (ExitBank<kHalf>(y) == bank) {
      while (y > 0 && ExitBank<kHalf>(y - 1) == bank)
        --y;
    } else {
      while (ExitBank<kHalf>(y) != bank)
        ++y;
    }
    return y;
  }
  template <uint32_t kHalf>
  int32_t FirstInBank(uint32_t bank, int32_t radius) const {
    int32_t y = std::clamp(Guess<kHalf>(bank, kHalf == kLowerHalf), 0, radius);
    if (ExitBank<kHalf>(y) == bank) {
      while (y < radius && ExitBank<kHalf>(y + 1) == bank)
        ++y;
    } else {
      while (ExitBank<kHalf>(y) != bank)
        --y;
    }
    return y;
  }
  // About the y at which the half's rows, their ends pitch bytes apart, pass the bank's first
  // byte (end false) or its last (end true).
  template <uint32_t kHalf>
  int32_t Guess(uint32_t bank, bool end) const {
    const int64_t pitch = int64_t(centreRow[1]) - int64_t(centreRow[0]);
    if (pitch <= 0) return 0;
    const int64_t edge = int64_t(bank) * 0x10000 + (end ? 0xFFFF : 0);
    const int64_t exit = int64_t(ExitOffset<kHalf>(0));
    const int64_t rows = (kHalf == kUpperHalf ? exit - edge : edge - exit) / pitch;
    return int32_t(std::clamp<int64_t>(rows, 0, INT32_MAX));
  }
  template <uint32_t kHalf>
  uint32_t ExitOffset(int32_t y) const {
    return kHalf == kUpperHalf ? Centre<kHalf>(y) + reach : Centre<kHalf>(y) - reach;
  }
};

// True when rows cy - radius .. cy + radius of the table lie a fixed pitch apart, their
// offsets from cx - reach to cx + reach within 32 bits: then the rows between two rows in
// a bank lie in it too, and a run over rows wholly in a bank needs no masks.
#if GLYF_WIDE_FILLS
// True when rows top[0 .. count - 1] are top[0] + i * pitch (32-bit sums), 16 rows to a
// 64-byte compare; the last ones through a masked load, which reads no row beyond them.
// Runs only where the wide fills run (WideFills()).
GLYF_WIDE_TARGET inline bool RowsApartWide(const uint32_t* top, uint32_t count, uint32_t pitch) {
  const __m512i lanes = _mm512_set_epi32(15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
  __m512i expect = _mm512_add_epi32(_mm512_set1_epi32(int32_t(top[0])),
                                    _mm512_mullo_epi32(lanes, _mm512_set1_epi32(int32_t(pitch))));
  const __m512i step = _mm512_set1_epi32(int32_t(pitch * 16));
  __m512i bad = _mm512_setzero_si512();
  uint32_t i = 0;
  for (; i + 16 <= count; i += 16) {
    bad = _mm512_or_si512(bad, _mm512_xor_si512(_mm512_loadu_si512(top + i), expect));
    expect = _mm512_add_epi32(expect, step);
  }
  if (i < count) {
    const __mmask16 tail = __mmask16((1u << (count - i)) - 1);
    bad = _mm512_or_si512(
        bad, _mm512_maskz_xor_epi32(tail, _mm512_maskz_loadu_epi32(tail, top + i), expect));
  }
  return _mm512_test_epi32_mask(bad, bad) == 0;
}
#endif

inline bool RegularCircleRows(const uint32_t* rows, int32_t cy, int32_t radius, uint32_t cx,
                              uint32_t reach) {
  const uint32_t* const top = rows + (cy - radius);
  const int32_t count = 2 * radius;
  const uint32_t pitch = count > 0 ? top[1] - top[0] : 0;
  bool apart;
#if GLYF_WIDE_FILLS
  if (WideFills()) {
    apart = RowsApartWide(top, uint32_t(count) + 1, pitch);
  } else
#endif
  {
    uint32_t bad = 0;
    for (int32_t i = 0; i < count; ++i)
      bad |= (top[i + 1] - top[i]) ^ pitch;
    apart = bad == 0;
  }
  return apart &&
         uint64_t(top[0]) + uint64_t(pitch) * uint64_t(count) + cx + reach <= uint64_t(UINT32_MAX);
}

// True when a banked circle's upper half goes first: no bank is shown, or the bank where
// the upper half starts (upperFirst) is no further from the one shown than the lower half's.
inline bool UpperHalfFirst(int32_t shown, int32_t upperFirst, int32_t lowerFirst) {
  return shown < 0 || std::abs(shown - upperFirst) <= std::abs(shown - lowerFirst);
}

// The steps from st while st.y >= end, taken without storing anything.
inline void SkipCircleSteps(CircleStepper& st, int32_t end) {
  int32_t x = st.x, y = st.y, d = st.d;
  while (y >= end)
    CircleStep(x, y, d);
  st = CircleStepper{x, y, d};
}

#if defined(__OPTIMIZE_SIZE__)
// Built for size: one form of the run for every caller, its halves and its test taken as
// values, the steps in one loop.
template <class W>
[[gnu::noinline]] void CircleRunAny(W& w, const CircleRows& g, CircleStepper& st, int32_t end,
                                    uint32_t bank, uint32_t halves, bool checked, uint8_t value) {
  uint8_t* const p = w.Window(bank);
  const uint32_t centre = g.cx - (bank << 16);
  int32_t x = st.x, y = st.y, d = st.d;
  while (y >= end) {
    for (const int32_t row : {-y, y}) {
      if ((halves & (row == -y ? kUpperHalf : kLowerHalf)) == 0 || !p) continue;
      const uint32_t at = g.centreRow[row] + centre;
      for (const uint32_t point : {at + uint32_t(x), at - uint32_t(x)})
        if (!checked || point < 0x10000) p[point & 0xFFFF] = value;
    }
    CircleStep(x, y, d);
  }
  st = CircleStepper{x, y, d};
}
template <uint32_t kHalves, bool kChecked, class W>
void CircleRun(W& w, const CircleRows& g, CircleStepper& st, int32_t end, uint32_t bank,
               uint8_t value) {
  CircleRunAny(w, g, st, end, bank, kHalves, kChecked, value);
}
#else
// The steps from st while st.y >= end, storing the points of kHalves in bank through its
// window bytes. kChecked: only the points that lie in the bank (a row across a bank end);
// else every point, the row wholly in the bank (unless the rows are regular, masks keep the
// stores in the window whatever the row table holds; kUnmasked: the rows are regular). Not
// inlined: each form is one loop whose state stays in registers.
template <uint32_t kHalves, bool kChecked, class W, bool kUnmasked = false>
[[gnu::noinline]] void CircleRun(W& w, const CircleRows& g, CircleStepper& st, int32_t end,
                                 uint32_t bank, uint8_t value) {
  if constexpr (!kChecked && !kUnmasked) {
    if (g.regular) return CircleRun<kHalves, false, W, true>(w, g, st, end, bank, value);
  }
  uint8_t* const p = w.Window(bank);
  if (!p) return SkipCircleSteps(st, end);
  const uint32_t* const centreRow = g.centreRow;
  const uint32_t centre = g.cx - (bank << 16);  // offsets from the bank's first byte
  auto put = [p, value](uint32_t at) {
    if constexpr (kChecked) {
      if (at < 0x10000) p[at] = value;
    } else {
      p[kUnmasked ? at : at & 0xFFFF] = value;
    }
  };
  int32_t x = st.x, y = st.y, d = st.d;
  // The rows at cy - y and cy + y, followed as y falls.
  const uint32_t* upper = centreRow - y;
  const uint32_t* lower = centreRow + y;
  auto plot = [&] {
    if constexpr ((kHalves & kUpperHalf) != 0) {
      const uint32_t row = *upper + centre;
      put(row + uint32_t(x));
      put(row - uint32_t(x));
    }
    if constexpr ((kHalves & kLowerHalf) != 0) {
      const uint32_t row = *lower + centre;
      put(row + uint32_t(x));
      put(row - uint32_t(x));
    }
  };
  // The steps of CircleSteps in two parts (see CircleStepper): x grows at every step while
  // x < y, and y falls at every step after.
  while (y >= end && x < y) {
    plot();
    if (d + y > 0) {
      --y;
      d -= 2 * y + 1;
      ++upper;
      --lower;
    }
    ++x;
    d += 2 * x + 1;
  }
  while (y >= end) {
    plot();
    --y;
    d -= 2 * y + 1;
    ++upper;
    --lower;
    if (x > d) {
      ++x;
      d += 2 * x + 1;
    }
  }
  st = CircleStepper{x, y, d};
}

#endif

// One half from st while st.y >= 0, in the order the steps reach its rows, each bank's rows
// through its window bytes: a run of rows wholly in one bank at a time, and a row across a
// bank end twice, the points in each bank in turn. The pass ends at the first row reaching
// bank stop (a row across its end has its points in the other bank stored first). When snap
// is given, the state at the first step with y <= snapY is kept there.
template <uint32_t kHalf, class W>
void PlotCircleHalf(W& w, const CircleRows& g, CircleStepper& st, uint32_t stop, int32_t snapY,
                    CircleStepper* snap, uint8_t value) {
  while (st.y >= 0) {
    const int32_t y = st.y;
    if (snap && y <= snapY) {
      *snap = st;
      snap = nullptr;
    }
    const uint32_t entry = g.EntryBank<kHalf>(y), exit = g.ExitBank<kHalf>(y);
    if (entry == exit) {
      if (entry == stop) return;
      int32_t end = g.LastInBank<kHalf>(entry, y);
      if (snap && snapY < y && snapY >= end) end = snapY + 1;
      CircleRun<kHalf, false>(w, g, st, end, entry, value);
      continue;
    }
    const CircleStepper row = st;
    if (entry != stop)
      CircleRun<kHalf, true>(w, g, st, y, entry, value);
    else
      SkipCircleSteps(st, y);
    if (exit == stop) return;
    st = row;
    CircleRun<kHalf, true>(w, g, st, y, exit, value);
  }
}

#if defined(__OPTIMIZE_SIZE__)
// Built for size: each half whole from its own stepping, bank by bank in the order its rows
// come (a row across a bank end twice, as in PlotCircleHalf), the half nearer the bank shown
// first; one function for both halves.
template <class W>
[[gnu::noinline]] void PlotCircleHalfAny(W& w, const CircleRows& g, int16_t radius, uint32_t half,
                                         uint8_t value) {
  const int32_t sign = half == kUpperHalf ? -1 : 1;
  // The bank of the end of the half's row at y that the steps reach first (last: false) or
  // last (last: true).
  auto bankOf = [&](int32_t y, bool last) {
    const uint32_t centre = g.centreRow[sign * y] + g.cx;
    return ((half == kUpperHalf) == last ? centre + g.reach : centre - g.reach) >> 16;
  };
  CircleStepper st = CircleStepper::Start(radius);
  while (st.y >= 0) {
    const int32_t y = st.y;
    const uint32_t entry = bankOf(y, false), exit = bankOf(y, true);
    if (entry == exit) {
      int32_t end = y;
      while (end > 0 && bankOf(end - 1, true) == entry)
        --end;
      CircleRunAny(w, g, st, end, entry, half, false, value);
      continue;
    }
    const CircleStepper row = st;
    CircleRunAny(w, g, st, y, entry, half, true, value);
    st = row;
    CircleRunAny(w, g, st, y, exit, half, true, value);
  }
}
template <class W>
void PlotCircleBanks(const Screen& s, W& w, int32_t cx, int32_t cy, int16_t radius, uint8_t value) {
  const CircleRows g{s.rows + cy, uint32_t(cx), uint32_t(radius) + 1};
  const bool upperNear = UpperHalfFirst(w.ShownBank(), int32_t(g.EntryBank<kUpperHalf>(radius)),
                                        int32_t(g.EntryBank<kLowerHalf>(radius)));
  PlotCircleHalfAny(w, g, radius, upperNear ? kUpperHalf : kLowerHalf, value);
  PlotCircleHalfAny(w, g, radius, upperNear ? kLowerHalf : kUpperHalf, value);
}
#else
// Walked circles: a banked circle whose rows lie a fixed pitch apart (below 65536 bytes),
// none across a bank end, is drawn as PlotCircleBanks draws it (the half whose first bank
// is nearer the bank shown down to the centre row's bank c, c's rows, then the other half
// from its first bank on), its bank ends found in closed form and each half's two points
// of a step followed as addresses a pitch apart, without the row table: a step of one half
// costs about half a step of four points on host memory. (Keeping one half's points in a
// buffer for later instead stores each of them twice, and was no faster.)

// Stores value at a point of the window given as an address. The walks keep their points as
// integers, so that moving them past the last row stored forms no pointer outside the window.
inline void PutAt(uintptr_t at, uint8_t value) {
  *reinterpret_cast<uint8_t*>(at) = value;
}

// The steps from st while st.y >= end, the points of both halves through the window bytes
// p, the rows' centres at upper and lower from the bank's first byte, pitch bytes apart and
// wholly in the bank while st.y >= end.
[[gnu::noinline]] inline void CircleWalkBoth(uint8_t* p, uint32_t upper, uint32_t lower,
                                             uint32_t pitch, CircleStepper& st, int32_t end,
                                             uint8_t value) {
  int32_t x = st.x, y = st.y, d = st.d;
  uintptr_t up = uintptr_t(p) + upper, down = uintptr_t(p) + lower;
  // While x < y, x moves at every step: the rows' centres and x (the step's test d + y > 0
  // kept as e, as in CircleWalkHalf).
  if (y >= end && x < y) {
    int32_t e = d + y;
    for (;;) {
      const uintptr_t right = uintptr_t(intptr_t(x));
      PutAt(up + right, value);
      PutAt(up - right, value);
      PutAt(down + right, value);
      PutAt(down - right, value);
      ++x;
      if (e > 0) {
        e -= 2 * y;
        --y;
        up += pitch;
        down -= pitch;
        e += 2 * x + 1;
        if (y < end || x >= y) break;
      } else {
        e += 2 * x + 1;
        if (x >= y) break;
      }
    }
    d = e - y;
  }
  // After, y moves at every step: each of the four points followed on its own.
  const uintptr_t right = uintptr_t(intptr_t(x));
  uintptr_t upRight = up + right, upLeft = up - right, downRight = down + right,
            downLeft = down - right;
  while (y >= end) {
    PutAt(upRight, value);
    PutAt(upLeft, value);
    PutAt(downRight, value);
    PutAt(downLeft, value);
    --y;
    d -= 2 * y + 1;
    upRight += pitch;
    upLeft += pitch;
    downRight -= pitch;
    downLeft -= pitch;
    if (x > d) {
      ++x;
      d += 2 * x + 1;
      ++upRight;
      --upLeft;
      ++downRight;
      --downLeft;
    }
  }
  st = CircleStepper{x, y, d};
}

// n / pitch for the n < 2^32 of one circle, with one division per circle: a reciprocal
// estimate at most two short, then corrected.
struct RowDivider {
  uint32_t pitch;
  uint64_t inverse;  // floor((2^32 - 1) / pitch)
  explicit RowDivider(uint32_t p) : pitch(p), inverse(UINT32_MAX / p) {}
  uint32_t operator()(uint64_t n) const {
    uint64_t q = (n * inverse) >> 32;
    while ((q + 1) * pitch <= n)
      ++q;
    return uint32_t(q);
  }
};

// The banks of a circle's rows when they lie pitch bytes apart and none crosses a bank end:
// left is the centre row's first byte (at cx - reach); the half's row at y starts at
// left -+ y * pitch. Every offset of the circle's rows lies below 2^32.
struct CircleBanks {
  uint64_t left;
  RowDivider divide;

  template <uint32_t kHalf>
  uint32_t Bank(int32_t y) const {
    const uint64_t step = uint64_t(y) * divide.pitch;
    return uint32_t((kHalf == kUpperHalf ? left - step : left + step) >> 16);
  }
  // The least y whose row of the half lies in bank, given a row of the half that does: the
  // upper rows in bank start below its end, the lower rows at or above its start.
  template <uint32_t kHalf>
  int32_t Last(uint32_t bank) const {
    if constexpr (kHalf == kUpperHalf) {
      const uint64_t next = (uint64_t(bank) + 1) << 16;
      return left < next ? 0 : int32_t(divide(left - next) + 1);
    } else {
      const uint64_t first = uint64_t(bank) << 16;
      return left >= first ? 0 : int32_t(divide(first - left + divide.pitch - 1));
    }
  }
  // The greatest y up to radius whose row of the half lies in the centre row's bank.
  template <uint32_t kHalf>
  int32_t From(int32_t radius) const {
    const uint64_t bank = left >> 16;
    const uint32_t rows =
        kHalf == kUpperHalf ? divide(left - (bank << 16)) : divide(((bank + 1) << 16) - left - 1);
    return int32_t(std::min<uint32_t>(rows, uint32_t(radius)));
  }
};

// The steps from st while st.y >= end, storing the points of half kHalf through the window
// bytes p, the half's row at st.y centred at centre from the bank's first byte, the rows
// pitch bytes apart and wholly in the bank while st.y >= end.
template <uint32_t kHalf>
[[gnu::noinline]] void CircleWalkHalf(uint8_t* p, uint32_t centre, uint32_t pitch,
                                      CircleStepper& st, int32_t end, uint8_t value) {
  int32_t x = st.x, y = st.y, d = st.d;
  // As y falls, the upper half's rows move pitch bytes on and the lower half's back.
  const uintptr_t step = kHalf == kUpperHalf ? uintptr_t(pitch) : -uintptr_t(pitch);
  uintptr_t right = uintptr_t(p) + centre + uintptr_t(intptr_t(x));
  uintptr_t left = uintptr_t(p) + centre - uintptr_t(intptr_t(x));
  auto nextColumn = [&] {
    ++x;
    d += 2 * x + 1;
    ++right;
    --left;
  };
  // The two parts of the stepping, as in CircleRun. While x < y, x moves at every step, so
  // y is tested against end only when it falls; the step's test d + y > 0 is kept as e.
  if (y >= end && x < y) {
    int32_t e = d + y;
    for (;;) {
      PutAt(right, value);
      PutAt(left, value);
      ++x;
      ++right;
      --left;
      if (e > 0) {
        e -= 2 * y;  // y falls: d by 2 * (y - 1) + 1, and e by one more
        --y;
        right += step;
        left += step;
        e += 2 * x + 1;
        if (y < end || x >= y) break;
      } else {
        e += 2 * x + 1;
        if (x >= y) break;
      }
    }
    d = e - y;
  }
  while (y >= end) {
    PutAt(right, value);
    PutAt(left, value);
    --y;
    d -= 2 * y + 1;
    right += step;
    left += step;
    if (x > d) nextColumn();
  }
  st = CircleStepper{x, y, d};
}

// The walked circle (see RowDivider above), the window following half kNear first.
template <uint32_t kNear, class W>
[[gnu::noinline]] void PlotCircleWalks(W& w, const CircleRows& g, const CircleBanks& banks,
                                       int16_t radius, uint8_t value) {
  constexpr uint32_t kFar = kBothHalves ^ kNear;
  const uint32_t pitch = banks.divide.pitch;
  // The steps from s while s.y >= end over rows of the half in one bank.
  auto walk = [&](auto half, CircleStepper& s, int32_t end) {
    constexpr uint32_t kHalf = decltype(half)::value;
    const uint32_t bank = banks.Bank<kHalf>(s.y);
    if (uint8_t* const p = w.Window(bank))
      CircleWalkHalf<kHalf>(p, g.Centre<kHalf>(s.y) - (bank << 16), pitch, s, end, value);
    else
      SkipCircleSteps(s, end);
  };
  using Near = std::integral_constant<uint32_t, kNear>;
  using Far = std::integral_constant<uint32_t, kFar>;
  const int32_t nearFrom = banks.From<kNear>(radius), farFrom = banks.From<kFar>(radius);
  // The near half's banks before c, the state at the far half's first row in c kept on
  // the way.
  CircleStepper st = CircleStepper::Start(radius), shared = st;
  while (st.y > nearFrom) {
    int32_t end = std::max(banks.Last<kNear>(banks.Bank<kNear>(st.y)), nearFrom + 1);
    if (st.y > farFrom && farFrom >= end) end = farFrom + 1;
    walk(Near{}, st, end);
    if (st.y <= farFrom && shared.y > farFrom) shared = st;
  }
  // c's rows: those of the half that reaches c sooner, then both halves together.
  if (farFrom > nearFrom)
    walk(Far{}, shared, nearFrom + 1);
  else if (nearFrom > farFrom)
    walk(Near{}, st, farFrom + 1);
  const uint32_t c = uint32_t(banks.left >> 16);
  if (uint8_t* const p = w.Window(c))
    CircleWalkBoth(p, g.Centre<kUpperHalf>(st.y) - (c << 16),
                   g.Centre<kLowerHalf>(st.y) - (c << 16), pitch, st, 0, value);
  // The far half's banks before c, its steps taken again from the top.
  CircleStepper again = CircleStepper::Start(radius);
  while (again.y > farFrom)
    walk(Far{}, again, std::max(banks.Last<kFar>(banks.Bank<kFar>(again.y)), farFrom + 1));
}

// The walked circle when g's rows allow it (see RowDivider); false, having stored nothing,
// when they do not.
template <class W>
bool PlotCircleWalked(W& w, const CircleRows& g, int16_t radius, uint8_t value) {
  if (!g.regular || radius < 1) return false;
  const uint32_t span = 2 * g.reach;  // a row's bytes: its first one and span more
  const uint32_t pitch = g.centreRow[1] - g.centreRow[0];
  if (pitch <= span || pitch > 0xFFFF) return false;
  const CircleBanks banks{uint64_t(g.centreRow[0]) + g.cx - g.reach, RowDivider(pitch)};
  const uint64_t top = banks.left - uint64_t(radius) * pitch;
  const uint64_t bottom = banks.left + uint64_t(radius) * pitch + span;
  // No row across a bank end: the row starting below each bank's first byte ends below it.
  for (uint64_t bank = (top >> 16) + 1; bank <= bottom >> 16; ++bank) {
    const uint64_t edge = bank << 16;
    if (edge <= top + uint64_t(banks.divide(edge - top - 1)) * pitch + span) return false;
  }
  if (UpperHalfFirst(w.ShownBank(), int32_t(banks.Bank<kUpperHalf>(radius)),
                     int32_t(banks.Bank<kLowerHalf>(radius))))
    PlotCircleWalks<kUpperHalf>(w, g, banks, radius, value);
  else
    PlotCircleWalks<kLowerHalf>(w, g, banks, radius, value);
  return true;
}

// A banked circle wholly inside the drawable area over more than one bank. When the centre
// row lies in one bank c, both halves reach c last, near the centre row: the half whose
// first bank is nearer the bank shown is stored up to c, then c's rows of both halves
// from one stepping (its state kept on the way), then the other half's banks from its first
// bank up to c, its steps taken again from the top. A circle drawn again moves the window
// no more than the banks it spans (it ends where the next one starts), and no point is
// gathered. A centre row across a bank end has no such bank: each half is stored whole.
template <class W>
void PlotCircleBanks(const Screen& s, W& w, int32_t cx, int32_t cy, int16_t radius, uint8_t value) {
  const uint32_t reach = uint32_t(radius) + 1;
  const CircleRows g{s.rows + cy, uint32_t(cx), reach,
                     RegularCircleRows(s.rows, cy, radius, uint32_t(cx), reach)};
  if (PlotCircleWalked(w, g, radius, value)) return;
  const bool upperNear = UpperHalfFirst(w.ShownBank(), int32_t(g.EntryBank<kUpperHalf>(radius)),
                                        int32_t(g.EntryBank<kLowerHalf>(radius)));
  CircleStepper st = CircleStepper::Start(radius), again = st;
  const uint32_t c = g.EntryBank<kUpperHalf>(0);
  if (c != g.ExitBank<kUpperHalf>(0)) {
    if (upperNear) {
      PlotCircleHalf<kUpperHalf>(w, g, st, UINT32_MAX, -1, nullptr, value);
      PlotCircleHalf<kLowerHalf>(w, g, again, UINT32_MAX, -1, nullptr, value);
    } else {
      PlotCircleHalf<kLowerHalf>(w, g, st, UINT32_MAX, -1, nullptr, value);
      PlotCircleHalf<kUpperHalf>(w, g, again, UINT32_MAX, -1, nullptr, value);
    }
    return;
  }
  // Each half's first row reaching c, and whether it also reaches another bank.
  const int32_t upperFrom = g.FirstInBank<kUpperHalf>(c, radius);
  const int32_t lowerFrom = g.FirstInBank<kLowerHalf>(c, radius);
  const bool upperAcross = g.EntryBank<kUpperHalf>(upperFrom) != c;
  const bool lowerAcross = g.EntryBank<kLowerHalf>(lowerFrom) != c;
  const int32_t from = std::max(upperFrom, lowerFrom);
  CircleStepper shared = st;
  if (upperNear)
    PlotCircleHalf<kUpperHalf>(w, g, st, c, from, &shared, value);
  else
    PlotCircleHalf<kLowerHalf>(w, g, st, c, from, &shared, value);
  // c's rows: first those of the half that reaches c sooner, then both halves together.
  if (upperFrom > lowerFrom) {
    if (upperAcross) CircleRun<kUpperHalf, true>(w, g, shared, upperFrom, c, value);
    CircleRun<kUpperHalf, false>(w, g, shared, lowerFrom + 1, c, value);
  } else if (lowerFrom > upperFrom) {
    if (lowerAcross) CircleRun<kLowerHalf, true>(w, g, shared, lowerFrom, c, value);
    CircleRun<kLowerHalf, false>(w, g, shared, upperFrom + 1, c, value);
  }
  const int32_t both = std::min(upperFrom, lowerFrom);
  if ((upperFrom == both && upperAcross) || (lowerFrom == both && lowerAcross))
    CircleRun<kBothHalves, true>(w, g, shared, both, c, value);
  CircleRun<kBothHalves, false>(w, g, shared, 0, c, value);
  if (upperNear)
    PlotCircleHalf<kLowerHalf>(w, g, again, c, -1, nullptr, value);
  else
    PlotCircleHalf<kUpperHalf>(w, g, again, c, -1, nullptr, value);
}

#endif

template <class W>
void PlotCircleInside(const Screen& s, W& w, int32_t cx, int32_t cy, int16_t radius,
                      uint8_t value) {
  const uint32_t* const rows = s.rows;
  if constexpr (W::kBanked) {
    const uint32_t reach = uint32_t(radius) + 1;  // x never passes radius + 1
    const uint32_t first = rows[cy - radius] + uint32_t(cx) - reach;
    const uint32_t last = rows[cy + radius] + uint32_t(cx) + reach;
    if (first >> 16 == last >> 16) {
      // The whole outline in one bank: its four points per step through the window bytes.
      const uint32_t bank = first >> 16;
      CircleStepper st = CircleStepper::Start(radius);
#if defined(__OPTIMIZE_SIZE__)
      const bool regular = false;  // the size build's run keeps its masks whatever the rows
#else
      const bool regular = RegularCircleRows(rows, cy, radius, uint32_t(cx), reach);
      // Rows a fixed pitch apart: walked as addresses a pitch apart.
      if (regular) {
        if (uint8_t* const p = w.Window(bank)) {
          const uint32_t base = uint32_t(cx) - (bank << 16);
          CircleWalkBoth(p, rows[cy - radius] + base, rows[cy + radius] + base,
                         radius > 0 ? rows[cy + 1] - rows[cy] : 0, st, 0, value);
        }
        return;
      }
#endif
      const CircleRows g{rows + cy, uint32_t(cx), reach, regular};
      CircleRun<kBothHalves, false>(w, g, st, 0, bank, value);
      return;
    }
    PlotCircleBanks(s, w, cx, cy, radius, value);
  } else {
    switch (RowStoresFor(s.width)) {
      case 8:
        return PlotCircleHost<8>(s, w, cx, cy, radius, value);
      case 4:
        return PlotCircleHost<4>(s, w, cx, cy, radius, value);
      default:
        return PlotCircleHost<1>(s, w, cx, cy, radius, value);
    }
  }
}

// A circle not wholly inside the drawable area, each point tested as PutPixel tests it.
template <class W>
void PlotCircleClipped(const Screen& s, W& w, int16_t cx, int16_t cy, int16_t radius,
                       uint8_t value) {
  const uint32_t maxX = s.maxX, maxY = s.maxY;
  // The offset of point (x, y), false when PutPixel would leave it out.
  auto offsetOf = [&](int32_t x, int32_t y, uint32_t& at) {
    if (!IsCoordinate(x) || !IsCoordinate(y)) return false;
    const uint16_t column = uint16_t(x), row = uint16_t(y);
    if (column > maxX || row > maxY) return false;
    at = RowOffset(s, column, row);
    return true;
  };
  auto pen = w.MakePen();
  if constexpr (W::kBanked) {
    // Quarters 0 (right, below) and 1 (right, above) as gathered, 2 (left, below) and 3
    // (left, above) backwards: right-below up to the centre row, left-above on up to the
    // top, right-above down to the centre row, left-below on down to the bottom. The
    // window follows that path through the banks.
    // Quarter k lies at (cx + sx[k] * x, cy + sy[k] * y); they are written in the order 0,
    // 3, 1, 2, quarters 2 and 3 backwards.
    uint32_t quarters[4][kCircleChunk];
    size_t counts[4] = {0, 0, 0, 0}, steps = 0;
    static constexpr int32_t sx[4] = {1, 1, -1, -1}, sy[4] = {1, -1, 1, -1};
    auto flush = [&] {
      for (const uint32_t k : {0u, 3u, 1u, 2u}) {
        const size_t count = counts[k];
        for (size_t i = 0; i < count; ++i)
          pen.Put(quarters[k][k >= 2 ? count - 1 - i : i], value);
        counts[k] = 0;
      }
      steps = 0;
    };
    CircleSteps(radius, [&](int32_t x, int32_t y) {
      for (uint32_t k = 0; k < 4; ++k) {
        uint32_t at;
        if (offsetOf(cx + sx[k] * x, cy + sy[k] * y, at)) quarters[k][counts[k]++] = at;
      }
      if (++steps == size_t(kCircleChunk)) flush();
    });
    flush();
  } else {
    auto put = [&](int32_t x, int32_t y) {
      uint32_t at;
      if (offsetOf(x, y, at)) pen.Put(at, value);
    };
    CircleStepsSplit(radius, [&](int32_t x, int32_t y) {
      put(cx + x, cy + y);
      put(cx + x, cy - y);
      put(cx - x, cy + y);
      put(cx - x, cy - y);
    });
  }
}

// The banked PlotCircleClipped out of line, so that its gathered points' frame is not set up
// for the circles inside.
template <class W>
[[gnu::noinline]] void PlotCircleClippedApart(const Screen& s, W& w, int16_t cx, int16_t cy,
                                              int16_t radius, uint8_t value) {
  PlotCircleClipped(s, w, cx, cy, radius, value);
}

template <class W>
void PlotCircleAny(const Screen& s, W& w, int16_t cx, int16_t cy, int16_t radius, uint8_t value) {
  if (s.selector == 0) return;
  w.Open(RowOffset(s, 0, 0), RowOffset(s, s.maxX, s.maxY));
  if (radius >= 0 && CircleInside(s, cx, cy, radius)) {
    PlotCircleInside(s, w, cx, cy, radius, value);
    w.FinishPixel();
    return;
  }
  if constexpr (W::kBanked)
    PlotCircleClippedApart(s, w, cx, cy, radius, value);
  else
    PlotCircleClipped(s, w, cx, cy, radius, value);
  w.FinishPixel();
}

// The banked circle out of line, so that the entry choosing between the accesses keeps the
// host one's frame.
template <class W>
[[gnu::noinline]] void PlotCircleApart(const Screen& s, W& w, int16_t cx, int16_t cy,
                                       int16_t radius, uint8_t value) {
  PlotCircleAny(s, w, cx, cy, radius, value);
}

template <class W>
void PlotCircle(const Screen& s, W& w, int16_t cx, int16_t cy, int16_t radius, uint8_t value) {
  if constexpr (W::kBanked)
    PlotCircleApart(s, w, cx, cy, radius, value);
  else
    PlotCircleAny(s, w, cx, cy, radius, value);
}

}  // namespace glyf
