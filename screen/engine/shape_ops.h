// The pixel work of generic operations, for a screen whose device operations are the
// library's own (see OwnDevice in screen/engine/device_engine.h): each gives exactly the
// pixels that the generic operation's calls of PutPixel would give, clipped as PutPixel
// clips (coordinates as unsigned 16-bit values against maxX and maxY), but reaches them
// through an access directly.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include <glyf/screen/engine/device_clip.h>
#include <glyf/screen/engine/device_engine.h>
#include <glyf/screen/shape_math.h>

namespace glyf {

// Circle's pixels. When the outline's box (x up to radius + 1 either side of cx, y up to
// radius) lies in the drawable area, no point needs a test: on host memory each step stores
// its four points through the rows' offsets; in banked memory an outline within one bank
// does the same through the window bytes, and a larger one stores one half as the steps
// come (its rows running to the centre row, the window moving once per bank) while the
// other half's points are gathered, up to kCircleChunk steps at a time, and stored after
// from the centre row out. Otherwise the four symmetric points of a step lie in rows far
// apart, so in banked memory the points of up to kCircleChunk steps are gathered per
// quarter and each quarter is then written on its own, its offsets moving one way.
constexpr int32_t kCircleChunk = 256;

// True when the outline of a circle of radius >= 0 lies in the drawable area.
inline bool CircleInside(const Screen& s, int32_t cx, int32_t cy, int32_t radius) {
  return cx - radius - 1 >= 0 && cx + radius + 1 <= int32_t(s.maxX) && cy - radius >= 0 &&
         cy + radius <= int32_t(s.maxY);
}

// The rows of a half that the window shows whole: rows whose centre-column offset
// row has start <= row < end lie, reach either side, in the bank whose bytes p holds (base
// its first offset). Empty (start == end) until a row is entered.
struct CircleBankRun {
  uint8_t* p = nullptr;
  uint32_t base = 0, start = 0, end = 0;
};

// A row outside the current run: both points are stored, and the run
// that follows is the bank of the row's whole reach when it has one that can be shown, else
// empty. Not inlined into the stepping, so that loop keeps its registers (and the run is
// returned, not written through a pointer, so it stays in registers too).
template <class W>
[[gnu::noinline]] CircleBankRun EnterCircleRow(W& w, uint32_t row, uint32_t x, uint32_t reach,
                                               uint8_t value) {
  const uint32_t bank = (row - reach) >> 16;
  if ((row + reach) >> 16 != bank) {
    // Across a bank end: each point in its own bank.
    if (uint8_t* p = w.Window((row - x) >> 16)) p[(row - x) & 0xFFFF] = value;
    if (uint8_t* p = w.Window((row + x) >> 16)) p[(row + x) & 0xFFFF] = value;
    return CircleBankRun{};
  }
  uint8_t* p = w.Window(bank);
  if (!p) return CircleBankRun{};
  p[(row - x) & 0xFFFF] = value;
  p[(row + x) & 0xFFFF] = value;
  const uint32_t base = bank << 16;
  // reach <= 32768, so start <= end.
  return CircleBankRun{p, base, base + reach, base + (0x10000 - reach)};
}

// The gathered points of a half, last first (from the centre row out): those in the bank
// shown through its bytes, the window moved when one is not.
template <class W>
[[gnu::noinline]] void PlotCirclePoints(W& w, const uint32_t* points, size_t n, uint8_t value) {
  uint8_t* p = nullptr;
  uint32_t base = 0;
  for (size_t i = n; i-- > 0;) {
    const uint32_t at = points[i];
    if (p && at - base < 0x10000) {
      p[at - base] = value;
    } else {
      base = at & ~0xFFFFu;
      p = w.Window(at >> 16);
      if (p) p[at - base] = value;
    }
  }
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
  CircleSteps(radius, [&](int32_t x, int32_t y) {
    const uint32_t below = rows[cy + y] + centre, above = rows[cy - y] + centre;
    StoreTimes<kStores>(bytes + (below + uint32_t(x)), value);
    StoreTimes<kStores>(bytes + (above + uint32_t(x)), value);
    StoreTimes<kStores>(bytes + (below - uint32_t(x)), value);
    StoreTimes<kStores>(bytes + (above - uint32_t(x)), value);
  });
}

// A banked circle over more than one bank. One half (kFirst -1: the upper, +1: the lower) is
// stored as the steps come, its rows running to the centre row with the window following
// them; a row whose whole reach lies in the bank shown is stored without a test per point.
// The other half's points are gathered as offsets, up to kCircleChunk steps at a time, and
// stored after it from the centre row out (near the centre row both rows may lie in the bank
// shown, and then all four points are stored at once). The run's fields are plain locals and
// the constants are captured by value, so that the loop keeps them in registers across its
// byte stores.
template <int32_t kFirst, class W>
void PlotCircleSpread(const Screen& s, W& w, int32_t cx, int32_t cy, int16_t radius,
                      uint8_t value) {
  const uint32_t reach = uint32_t(radius) + 1;  // x never passes radius + 1
  uint32_t other[2 * kCircleChunk];
  size_t n = 0;
  uint8_t* runBytes = nullptr;
  uint32_t runBase = 0, runStart = 0, runEnd = 0;
  const uint32_t* const centreRow = s.rows + cy;  // centreRow[-+y]: the row at cy -+ y
  const uint32_t centre = uint32_t(cx);
  CircleSteps(radius, [&, centreRow, centre, reach, value](int32_t x, int32_t y) {
    const uint32_t row = centreRow[kFirst * y] + centre, dx = uint32_t(x);
    if (row - runStart < runEnd - runStart) {
      const uint32_t at = row - runBase;
      runBytes[(at - dx) & 0xFFFF] = value;  // (the masks keep any row table in the
      runBytes[(at + dx) & 0xFFFF] = value;  // window)
    } else {
      const CircleBankRun run = EnterCircleRow(w, row, dx, reach, value);
      runBytes = run.p, runBase = run.base, runStart = run.start, runEnd = run.end;
    }
    const uint32_t mirror = centreRow[-kFirst * y] + centre;
    if (mirror - runStart < runEnd - runStart) {
      const uint32_t at = mirror - runBase;
      runBytes[(at - dx) & 0xFFFF] = value;
      runBytes[(at + dx) & 0xFFFF] = value;
      return;
    }
    other[n] = mirror - dx;
    other[n + 1] = mirror + dx;
    n += 2;
    if (n == 2 * size_t(kCircleChunk)) {
      PlotCirclePoints(w, other, n, value);
      n = 0;
      runStart = runEnd = 0;  // the window has moved
    }
  });
  PlotCirclePoints(w, other, n, value);
}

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
      uint8_t* p = w.Window(first >> 16);
      if (!p) return;
      const uint32_t base = first & ~0xFFFFu;
      CircleSteps(radius, [&](int32_t x, int32_t y) {
        const uint32_t below = rows[cy + y] + uint32_t(cx) - base;
        const uint32_t above = rows[cy - y] + uint32_t(cx) - base;
        // (The masks keep the stores in the window whatever the row table holds.)
        p[(below + uint32_t(x)) & 0xFFFF] = value;
        p[(above + uint32_t(x)) & 0xFFFF] = value;
        p[(below - uint32_t(x)) & 0xFFFF] = value;
        p[(above - uint32_t(x)) & 0xFFFF] = value;
      });
      return;
    }
    // Start with the half whose far end is nearer the bank the window shows: a circle drawn
    // again where the last one ended moves the window once less.
    const uint32_t centreBank = (rows[cy] + uint32_t(cx)) >> 16;
    if (w.ShownBank() > int32_t(centreBank))
      PlotCircleSpread<1>(s, w, cx, cy, radius, value);
    else
      PlotCircleSpread<-1>(s, w, cx, cy, radius, value);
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

template <class W>
void PlotCircle(const Screen& s, W& w, int16_t cx, int16_t cy, int16_t radius, uint8_t value) {
  if (s.selector == 0) return;
  w.Open(RowOffset(s, 0, 0), RowOffset(s, s.maxX, s.maxY));
  if (radius >= 0 && CircleInside(s, cx, cy, radius)) {
    PlotCircleInside(s, w, cx, cy, radius, value);
    w.FinishPixel();
    return;
  }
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
    uint32_t q0[kCircleChunk], q1[kCircleChunk], q2[kCircleChunk], q3[kCircleChunk];
    size_t n0 = 0, n1 = 0, n2 = 0, n3 = 0, steps = 0;
    auto flush = [&] {
      for (size_t i = 0; i < n0; ++i)
        pen.Put(q0[i], value);
      for (size_t i = n3; i-- > 0;)
        pen.Put(q3[i], value);
      for (size_t i = 0; i < n1; ++i)
        pen.Put(q1[i], value);
      for (size_t i = n2; i-- > 0;)
        pen.Put(q2[i], value);
      n0 = n1 = n2 = n3 = steps = 0;
    };
    CircleSteps(radius, [&](int32_t x, int32_t y) {
      uint32_t at;
      if (offsetOf(cx + x, cy + y, at)) q0[n0++] = at;
      if (offsetOf(cx + x, cy - y, at)) q1[n1++] = at;
      if (offsetOf(cx - x, cy + y, at)) q2[n2++] = at;
      if (offsetOf(cx - x, cy - y, at)) q3[n3++] = at;
      if (++steps == size_t(kCircleChunk)) flush();
    });
    flush();
  } else {
    auto put = [&](int32_t x, int32_t y) {
      uint32_t at;
      if (offsetOf(x, y, at)) pen.Put(at, value);
    };
    CircleSteps(radius, [&](int32_t x, int32_t y) {
      put(cx + x, cy + y);
      put(cx + x, cy - y);
      put(cx - x, cy + y);
      put(cx - x, cy - y);
    });
  }
  w.FinishPixel();
}

}  // namespace glyf
