// The device operations that write or read single pixels and runs of one colour, written
// once over an access (HostWriter/HostReader of screen/engine/host_access.h, or the bank
// window of VesaScreen). Each follows the same steps: its clip function
// (screen/engine/device_clip.h), one Open of the linear offsets it touches, then its runs.
#pragma once

#include <cstdint>

#include <glyf/screen/engine/device_clip.h>
#include <glyf/screen/engine/polygon_rows.h>
#include <glyf/screen/engine/wide_fill.h>
#include <glyf/screen/shape_math.h>
#include <glyf/screen/span_table.h>

namespace glyf {

template <class W>
void DrawPixel(const Screen& s, W& w, int16_t x, int16_t y, uint8_t value) {
  if (!ClipPixel(s, x, y)) return;
  const uint32_t at = RowOffset(s, uint16_t(x), uint16_t(y));
  w.Open(at, at);
  w.Put(at, value);
  w.FinishPixel();
}

template <class R>
int32_t ReadPixel(const Screen& s, R& r, int16_t x, int16_t y) {
  if (!ClipPixel(s, x, y)) return TransparentColour;
  const uint32_t at = RowOffset(s, uint16_t(x), uint16_t(y));
  r.Open(at, at);
  const uint8_t value = r.Get(at);
  r.FinishPixel();
  return value;
}

template <class W>
void DrawHLine(const Screen& s, W& w, int16_t x1, int16_t x2, int16_t y, uint8_t value) {
  PixelRun run;
  if (!ClipHLine(s, x1, x2, y, run)) return;
  const uint32_t at = RowOffset(s, run.x, run.y);
  w.Open(at, at + run.count - 1);
  w.Fill(at, value, run.count);
  w.Finish();
}

template <class W>
void DrawVLine(const Screen& s, W& w, int16_t x, int16_t y1, int16_t y2, uint8_t value) {
  PixelRun run;
  if (!ClipVLine(s, x, y1, y2, run)) return;
  const uint32_t at = RowOffset(s, run.x, run.y);
  w.Open(at, RowOffset(s, run.x, uint16_t(run.y + run.count - 1)));
  w.Column(at, s.width, run.count, value);
  w.Finish();
}

// How the filled shapes (Bar, FillCircle, FillPolygon) store their rows: through the
// access (the bank window splits a run at a bank end), or, where the processor has 64-byte
// vector stores, on the host straight through its pointer with FillWide. The rows of a
// shape are written by a function of the shape (BarRows, SpanRows, DiscRows) over one of
// these; its ...Wide form is compiled for the wide stores and runs only when WideFills().
struct AccessRuns {
  template <class W>
  GLYF_INLINE static void Fill(W& w, uint32_t at, uint8_t value, uint32_t n) {
    w.Fill(at, value, n);
  }
  // n bytes at p, which the access handed out.
  GLYF_INLINE static void FillAt(uint8_t* p, uint8_t value, uint32_t n) { FillRun(p, value, n); }
  static constexpr bool kSpanFirst = false;  // each run through the access's Fill
  static constexpr bool kLanes = false;      // polygon bands stepped a row at a time
};
#if GLYF_WIDE_FILLS
struct WideRuns {
  template <class W>
  GLYF_INLINE static void Fill(W& w, uint32_t at, uint8_t value, uint32_t n) {
    if constexpr (W::kBanked) {
      if (uint8_t* p = w.Span(at, n)) return FillWide(p, value, n);
      w.Fill(at, value, n);  // a run split at a bank end, or in a bank that cannot be shown
    } else {
      FillWide(w.Span(at, n), value, n);
    }
  }
  GLYF_INLINE static void FillAt(uint8_t* p, uint8_t value, uint32_t n) { FillWide(p, value, n); }
  static constexpr bool kSpanFirst = true;  // each run through Span, Fill when that gives none
  static constexpr bool kLanes = true;      // polygon bands stepped sixteen rows at a time
};
#endif

// The rows of a bar through one pointer stepped by the pitch: on the host all of them, in
// banked memory those that end in the bank of the row that opens the run (a row across a
// bank end, or in a bank that cannot be shown, goes through the access on its own).
template <class Runs, class W>
GLYF_INLINE void BarRows(const Screen& s, W& w, const PixelBox& box, uint8_t value) {
  const uint32_t count = uint32_t(box.right) - box.left + 1;
  const uint32_t pitch = s.width;  // a local: the pixel stores could alias the field
  uint32_t at = RowOffset(s, box.left, box.top);
  uint32_t rows = uint32_t(box.bottom) - box.top + 1;
  if constexpr (!W::kBanked) {
    uint8_t* p = w.Span(at, count);  // the opened range is one piece
    for (; rows > 0; --rows, p += pitch)
      Runs::FillAt(p, value, count);
  } else {
    while (rows > 0) {
      uint8_t* p = w.Span(at, count);
      if (!p) {
        Runs::Fill(w, at, value, count);
        --rows, at += pitch;
        continue;
      }
      // This row and those after it whose last byte lies in the same bank (the row's end
      // is below the bank's last offset, so n >= 1).
      const uint32_t end = at + count - 1;
      uint32_t n = ((end | 0xFFFFu) - end) / pitch + 1;
      if (n > rows) n = rows;
      rows -= n;
      at += n * pitch;
      for (; n > 0; --n, p += pitch)
        Runs::FillAt(p, value, count);
    }
  }
}

// Row y from left to right, clipped as HLine clips it.
template <class Runs, class W>
GLYF_INLINE void SpanRow(const Screen& s, W& w, int32_t y, int16_t left, int16_t right,
                         uint8_t value) {
  const uint32_t maxX = s.maxX;
  if (uint16_t(left) <= maxX && uint16_t(right) <= maxX && left <= right) {
    // The common row, wholly inside the columns.
    Runs::Fill(w, RowOffset(s, uint16_t(left), uint16_t(y)), value, uint32_t(right - left + 1));
    return;
  }
  PixelRun run;
  if (ClipHLine(s, left, right, int16_t(y), run))
    Runs::Fill(w, RowOffset(s, run.x, run.y), value, run.count);
}

template <class Runs, class W>
GLYF_INLINE void SpanRows(const Screen& s, W& w, const SpanEntry* table, int32_t top,
                          int32_t bottom, uint8_t value) {
  for (int32_t y = top; y <= bottom; ++y)
    SpanRow<Runs>(s, w, y, table[y].left, table[y].right, value);
}

// Row y of a band: both cursors stepped once, and the union of their runs, written into
// the span table as the span path leaves it.
template <class A, class B>
GLYF_INLINE SpanEntry BandSpan(A& a, B& b, SpanEntry* table, int32_t y) {
  int32_t l1, r1, l2, r2;
  a.Step(y, l1, r1);
  b.Step(y, l2, r2);
  const SpanEntry span{int16_t(l1 < l2 ? l1 : l2), int16_t(r1 > r2 ? r1 : r2)};
  table[y] = span;
  return span;
}

// The rows of a band one at a time, top to bottom, clipped as HLine clips them unless
// Inside: on the host through a row pointer stepped by the pitch; in banked memory the rows
// that lie in the bank the last Span showed through its bytes (after a Span, the rows whose
// columns 0..maxX all lie in its bank with no test), any other row through Span (or Fill) as
// WideRuns sends it, the same calls in the same order.
template <class Runs, bool Inside, class W>
class BandRows {
 public:
  GLYF_INLINE BandRows(const Screen& s, W& w, int32_t y, uint8_t value)
      : s_(s), w_(w), pitch_(s.width), value_(value) {
    if constexpr (kStepped) row_ = w.Span(RowOffset(s, 0, uint16_t(y)), 1);
  }

  // Row y (the row after the last one given, or the first) from left to right.
  GLYF_INLINE void Row(int32_t y, int32_t left, int32_t right) {
    const uint32_t n = uint32_t(right - left + 1);
    if constexpr (kStepped) {
      Runs::FillAt(row_ + left, value_, n);
      row_ += pitch_;
    } else if constexpr (kBankRows) {
      // The row's offset from its row's entry, not from a sum carried from row to row (that
      // would be kept in memory here, a store and a load on the path of every row).
      const uint32_t at = RowOffset(s_, uint16_t(left), uint16_t(y)), in = at - base_;
      if (y <= whole_) return Runs::FillAt(bytes_ + in, value_, n);
      if (bytes_ && in < 0x10000u && in + n <= 0x10000u)
        return Runs::FillAt(bytes_ + in, value_, n);
      uint8_t* const p = w_.Span(at, n);
      if (!p) {
        w_.Fill(at, value_, n);
        bytes_ = nullptr;
        return;
      }
      Runs::FillAt(p, value_, n);
      bytes_ = p - (at & 0xFFFFu);
      base_ = at & ~0xFFFFu;
      // The rows after it whose columns all lie in this bank (rows lie a pitch apart, and the
      // next one starts past this run).
      const uint32_t column0 = at - uint32_t(left), room = base_ + 0xFFFFu - s_.maxX;
      if (column0 + pitch_ <= room) whole_ = y + int32_t((room - column0) / pitch_);
    } else {
      SpanRow<Runs>(s_, w_, y, int16_t(left), int16_t(right), value_);
    }
  }

#if GLYF_WIDE_FILLS
  // Rows y .. y + count - 1 from the spans in the lanes of a vector (SpanEntry words), as Row
  // would paint them; in banked memory the rows whose columns all lie in the bank shown go
  // through one offset stepped by the pitch, held in a register.
  GLYF_LANES void Block(int32_t y, int32_t count, __m512i spans) {
    for (int32_t i = 0; i < count;) {
      if constexpr (kBankRows) {
        if (y + i <= whole_) {
          const int32_t end = whole_ - y + 1 < count ? whole_ - y + 1 : count;
          uint32_t offset = RowOffset(s_, 0, uint16_t(y + i)) - base_;
          for (; i < end; ++i, offset += pitch_) {
            const int32_t span = NextLane(spans);
            const int32_t left = int16_t(span);
            Runs::FillAt(bytes_ + offset + uint32_t(left), value_,
                         uint32_t((span >> 16) - left + 1));
          }
          continue;
        }
      }
      const int32_t span = NextLane(spans);
      Row(y + i, int16_t(span), span >> 16);
      ++i;
    }
  }
#endif

 private:
  static constexpr bool kStepped = Inside && !W::kBanked;
  static constexpr bool kBankRows = Inside && W::kBanked && Runs::kSpanFirst;
  const Screen& s_;
  W& w_;
  const uint32_t pitch_;
  const uint8_t value_;
  uint8_t* row_ = nullptr;    // kStepped: column 0 of the next row
  uint8_t* bytes_ = nullptr;  // kBankRows: the bytes of the bank from offset base_, once a
  uint32_t base_ = 0;         // Span gave them,
  int32_t whole_ = -1;        // and the last row whose columns all lie in it
};

#if GLYF_WIDE_FILLS
// A band through LaneSpans and BandRows, compiled for the wide stores (the band loops that
// call it are compiled for the base processor too).
template <class Runs, bool Inside, int32_t kA, int32_t kB, class W>
GLYF_WIDE_TARGET __attribute__((noinline)) void LaneBand(const Screen& s, W& w, EdgeCursor& ca,
                                                         EdgeCursor& cb, int32_t y, int32_t last,
                                                         uint8_t value) {
  BandRows<Runs, Inside, W> rows(s, w, y, value);
  LaneSpans<kA, kB>(ca, cb, SpanTable, y, last, rows);
}
#endif

// PolygonBand in banked memory for runs that go through Span first, with no row to clip:
// the rows that lie in the bank the last Span showed are stored through its bytes, with no
// call in the loop (a call there would keep the cursors in memory); any other row leaves the
// loop and goes through Span (or Fill) as WideRuns sends it, the same calls in the same order.
template <class Runs, int32_t kA, int32_t kB, class W>
GLYF_INLINE void PolygonBandBanked(const Screen& s, W& w, EdgeCursor& ca, EdgeCursor& cb, int32_t y,
                                   int32_t last, uint8_t value) {
  SpanEntry* const table = SpanTable;
  uint8_t* bytes = nullptr;  // the bytes of the bank from offset base, once a Span gave them
  uint32_t base = 0;
  while (y <= last) {
    uint32_t at = 0, n = 0;
    {
      HeldCursor<kA> a(ca);
      HeldCursor<kB> b(cb);
      for (; y <= last; ++y) {
        const SpanEntry span = BandSpan(a, b, table, y);
        at = RowOffset(s, uint16_t(span.left), uint16_t(y));
        n = uint32_t(span.right - span.left + 1);
        const uint32_t in = at - base;
        if (!bytes || in >= 0x10000u || in + n > 0x10000u) break;
        Runs::FillAt(bytes + in, value, n);
      }
      a.Store(ca);
      b.Store(cb);
    }
    if (y > last) return;
    if (uint8_t* p = w.Span(at, n)) {
      Runs::FillAt(p, value, n);
      bytes = p - (at & 0xFFFFu);
      base = at & ~0xFFFFu;
    } else {
      w.Fill(at, value, n);
      bytes = nullptr;
    }
    ++y;
  }
}

// Rows y..last of a polygon where only the parts a and b lie (both reaching row last),
// their cursors held in locals so that the stepping stays in registers beside the stores.
// Inside: every point of the polygon lies in columns 0..maxX, so no row needs clipping.
template <class Runs, bool Inside, int32_t kA, int32_t kB, class W>
GLYF_INLINE void PolygonBand(const Screen& s, W& w, EdgeCursor& ca, EdgeCursor& cb, int32_t y,
                             int32_t last, uint8_t value) {
  SpanEntry* const table = SpanTable;
#if GLYF_WIDE_FILLS
  if constexpr (Runs::kLanes) {
    // The band's spans sixteen rows at a time, then its rows; a band of fewer than
    // kLaneBandRows rows costs less stepped row by row beside its stores than the lanes'
    // setup.
    if (last - y >= kLaneBandRows - 1)
      return LaneBand<Runs, Inside, kA, kB>(s, w, ca, cb, y, last, value);
  }
#endif
  if constexpr (Inside && W::kBanked && Runs::kSpanFirst)
    return PolygonBandBanked<Runs, kA, kB>(s, w, ca, cb, y, last, value);
  HeldCursor<kA> a(ca);
  HeldCursor<kB> b(cb);
  // On the host with no row to clip, a pointer to the row's column 0 stepped by the pitch.
  constexpr bool kStepped = Inside && !W::kBanked;
  const uint32_t pitch = s.width;
  uint8_t* row = kStepped ? w.Span(RowOffset(s, 0, uint16_t(y)), 1) : nullptr;
  for (; y <= last; ++y) {
    const SpanEntry span = BandSpan(a, b, table, y);
    const int32_t left = span.left, right = span.right;
    if constexpr (kStepped) {
      Runs::FillAt(row + left, value, uint32_t(right - left + 1));
      row += pitch;
    } else if constexpr (Inside) {
      Runs::Fill(w, RowOffset(s, uint16_t(left), uint16_t(y)), value, uint32_t(right - left + 1));
    } else {
      SpanRow<Runs>(s, w, y, int16_t(left), int16_t(right), value);
    }
  }
  a.Store(ca);
  b.Store(cb);
}

// A band of rows through PolygonBand, for parts of kind kA and b's kind.
template <class Runs, bool Inside, int32_t kA, class W>
GLYF_INLINE void PolygonBandOf(const Screen& s, W& w, EdgeCursor& a, EdgeCursor& b, int32_t y,
                               int32_t last, uint8_t value) {
  switch (b.kind) {
    case EdgeCursor::kAcross:
      return PolygonBand<Runs, Inside, kA, EdgeCursor::kAcross>(s, w, a, b, y, last, value);
    case EdgeCursor::kAlongRight:
      return PolygonBand<Runs, Inside, kA, EdgeCursor::kAlongRight>(s, w, a, b, y, last, value);
    default:
      return PolygonBand<Runs, Inside, kA, EdgeCursor::kAlongLeft>(s, w, a, b, y, last, value);
  }
}

// The last row of a part that a band may step it to: a kAlong... part's last row may be cut
// by its columns, so that row is stepped on its own.
inline int32_t BandBottom(const EdgeCursor& c) {
  return c.kind == EdgeCursor::kAcross ? c.bottom : c.bottom - 1;
}

// The rows of a polygon cut into edge parts (screen/engine/polygon_rows.h), top to bottom:
// each row spans the union of the runs of the parts on it, every part stepped once per row,
// and is written into SpanTable as the span path leaves it. Rows where just two parts lie,
// neither ending there, run in bands.
template <class Runs, bool Inside, class W>
GLYF_INLINE void PolygonRows(const Screen& s, W& w, PolygonParts& poly, uint8_t value) {
  EdgeCursor* const parts = poly.parts;
  EdgeCursor* active[2 * kCursorEdges];
  int32_t live = 0, next = 0;
  for (int32_t y = poly.top; y <= poly.bottom; ++y) {
    // The parts that begin on this row (tops in order, from the setup's own stores rather
    // than the parts' fields).
    while (poly.tops[next] == y)
      active[live++] = &parts[poly.order[next++]];
    if (live == 2 && active[0]->kind != EdgeCursor::kFixed &&
        active[1]->kind != EdgeCursor::kFixed) {
      EdgeCursor& a = *active[0];
      EdgeCursor& b = *active[1];
      int32_t last = BandBottom(a) < BandBottom(b) ? BandBottom(a) : BandBottom(b);
      if (poly.tops[next] <= last) last = poly.tops[next] - 1;
      if (last >= y) {
        switch (a.kind) {
          case EdgeCursor::kAcross:
            PolygonBandOf<Runs, Inside, EdgeCursor::kAcross>(s, w, a, b, y, last, value);
            break;
          case EdgeCursor::kAlongRight:
            PolygonBandOf<Runs, Inside, EdgeCursor::kAlongRight>(s, w, a, b, y, last, value);
            break;
          default:
            PolygonBandOf<Runs, Inside, EdgeCursor::kAlongLeft>(s, w, a, b, y, last, value);
        }
        y = last;
        if (b.bottom == last) active[1] = active[--live];
        if (a.bottom == last) active[0] = active[--live];
        continue;
      }
    }
    int32_t left = INT32_MAX, right = INT32_MIN;
    for (int32_t i = 0; i < live;) {
      int32_t l, r;
      StepEdgeCursor(*active[i], y, l, r);
      left = l < left ? l : left;
      right = r > right ? r : right;
      if (active[i]->bottom == y)
        active[i] = active[--live];  // done: the last one takes its place
      else
        ++i;
    }
    // Every row of the polygon has a part on it; the runs lie between edge ends (int16).
    SpanTable[y] = SpanEntry{int16_t(left), int16_t(right)};
    SpanRow<Runs>(s, w, y, int16_t(left), int16_t(right), value);
  }
}

// The rows of a disc of radius r around (cx, cy), rows top..bottom, for DrawDisc. Inside:
// the disc's rows are top..bottom and its spans lie in 0..maxX (the stepping's x never
// passes r + 1), so no row is clipped.
template <class Runs, bool Inside, class W>
GLYF_INLINE void DiscRows(const Screen& s, W& w, SpanEntry* table, int32_t cx, int32_t cy,
                          int32_t r, int32_t top, int32_t bottom, uint8_t value) {
  const int32_t maxX = s.maxX;
  // Columns left..right of row, clipped as HLine clips them.
  auto paint = [&](int32_t row, int32_t left, int32_t right) GLYF_LAMBDA_INLINE {
    if (!Inside) {
      if (left < 0) left = 0;
      if (right > maxX) right = maxX;
      if (left > right) return;
    }
    Runs::Fill(w, RowOffset(s, uint16_t(left), uint16_t(row)), value, uint32_t(right - left + 1));
  };
  // The Circle stepping (screen/shape_math.h) with its test for y written first: a step that
  // lowers y leaves rows cy - y and cy + y for good, so their spans are final there.
  int32_t x = 0, y = r, d = 2 - 2 * y;
  for (;;) {
    if (d + y > 0) {
      const int32_t above = cy - y, below = cy + y;
      const SpanEntry span = Inside ? SpanEntry{int16_t(cx - x), int16_t(cx + x)}
                                    : SpanEntry{LimitCoordinate(cx - x), LimitCoordinate(cx + x)};
      if (Inside || (above >= top && above <= bottom)) {
        table[above] = span;
        paint(above, cx - x, cx + x);
      }
      if (Inside || (below >= top && below <= bottom)) table[below] = span;
      if (--y < 0) break;
      d -= 2 * y + 1;
    }
    if (x > d) {
      ++x;
      d += 2 * x + 1;
    }
  }
  // The rows below the centre mirror those above: their spans wait in the table.
  for (int32_t row = cy + 1 > top ? cy + 1 : top; row <= bottom; ++row)
    paint(row, table[row].left, table[row].right);
}

#if GLYF_WIDE_FILLS
template <class W>
GLYF_WIDE_TARGET void BarRowsWide(const Screen& s, W& w, const PixelBox& box, uint8_t value) {
  BarRows<WideRuns>(s, w, box, value);
}
template <class W>
GLYF_WIDE_TARGET void PolygonRowsWide(const Screen& s, W& w, PolygonParts& poly, uint8_t value) {
  if (poly.inside)
    PolygonRows<WideRuns, true>(s, w, poly, value);
  else
    PolygonRows<WideRuns, false>(s, w, poly, value);
}
template <class W>
GLYF_WIDE_TARGET void SpanRowsWide(const Screen& s, W& w, const SpanEntry* table, int32_t top,
                                   int32_t bottom, uint8_t value) {
  SpanRows<WideRuns>(s, w, table, top, bottom, value);
}
template <bool Inside, class W>
GLYF_WIDE_TARGET void DiscRowsWide(const Screen& s, W& w, SpanEntry* table, int32_t cx, int32_t cy,
                                   int32_t r, int32_t top, int32_t bottom, uint8_t value) {
  DiscRows<WideRuns, Inside>(s, w, table, cx, cy, r, top, bottom, value);
}
#endif

// Bar on a screen whose HLine is the library's own: the rows of one HLine per row, clipped
// once.
template <class W>
void DrawBar(const Screen& s, W& w, int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t value) {
  PixelBox box;
  if (!ClipBar(s, x1, y1, x2, y2, box)) return;
  w.Open(RowOffset(s, box.left, box.top), RowOffset(s, box.right, box.bottom));
#if GLYF_WIDE_FILLS
  {
    if (WideFills()) {
      BarRowsWide(s, w, box, value);
      return w.Finish();
    }
  }
#endif
  BarRows<AccessRuns>(s, w, box, value);
  w.Finish();
}

// The spans of rows top..bottom of SpanTable (FillPolygon) on a screen whose HLine is the
// library's own: each row clipped as HLine clips it.
template <class W>
void DrawSpans(const Screen& s, W& w, const SpanEntry* table, int32_t top, int32_t bottom,
               uint8_t value) {
  if (s.selector == 0 || top > bottom) return;
  w.Open(RowOffset(s, 0, uint16_t(top)), RowOffset(s, s.maxX, uint16_t(bottom)));
#if GLYF_WIDE_FILLS
  {
    if (WideFills()) {
      SpanRowsWide(s, w, table, top, bottom, value);
      return w.Finish();
    }
  }
#endif
  SpanRows<AccessRuns>(s, w, table, top, bottom, value);
  w.Finish();
}

// FillPolygon through edge cursors on a screen whose HLine is the library's own: the rows the
// span table would give, each clipped as HLine clips it, top to bottom.
template <class W>
void DrawPolygon(const Screen& s, W& w, PolygonParts& poly, uint8_t value) {
#if defined(__OPTIMIZE_SIZE__)
  // Builds for size paint polygons through the span table (FillPolygon never comes here).
  (void)s, (void)w, (void)poly, (void)value;
#else
  if (s.selector == 0 || poly.top > poly.bottom) return;
  w.Open(RowOffset(s, 0, uint16_t(poly.top)), RowOffset(s, s.maxX, uint16_t(poly.bottom)));
#if GLYF_WIDE_FILLS
  {
    if (WideFills()) {
      PolygonRowsWide(s, w, poly, value);
      return w.Finish();
    }
  }
#endif
  if (poly.inside)
    PolygonRows<AccessRuns, true>(s, w, poly, value);
  else
    PolygonRows<AccessRuns, false>(s, w, poly, value);
  w.Finish();
#endif
}

// FillCircle on a screen whose HLine is the library's own: the spans FillCircle writes into
// SpanTable, painted as its HLine calls would paint them, top to bottom, each row of the
// upper half as soon as the stepping leaves it.
template <class W>
void DrawDisc(const Screen& s, W& w, int16_t cx, int16_t cy, int16_t radius, uint8_t value) {
  SpanEntry* const table = SpanTable;
  if (table == nullptr || s.selector == 0) return;
  const int32_t lastRow = s.maxY < kSpanRows ? s.maxY : kSpanRows - 1;
  const int32_t r = radius;
  const int32_t top = cy - r < 0 ? 0 : cy - r, bottom = cy + r > lastRow ? lastRow : cy + r;
  if (top > bottom) return;  // a negative radius, or no drawable row
  w.Open(RowOffset(s, 0, uint16_t(top)), RowOffset(s, s.maxX, uint16_t(bottom)));
#if defined(__OPTIMIZE_SIZE__) && !GLYF_WIDE_FILLS
  // Built for size: the clipping form serves every disc.
  constexpr bool inside = false;
#else
  const bool inside =
      cy - r >= 0 && cy + r <= lastRow && cx - r - 1 >= 0 && cx + r + 1 <= int32_t(s.maxX);
#endif
#if GLYF_WIDE_FILLS
  {
    if (WideFills()) {
      if (inside)
        DiscRowsWide<true>(s, w, table, cx, cy, r, top, bottom, value);
      else
        DiscRowsWide<false>(s, w, table, cx, cy, r, top, bottom, value);
      return w.Finish();
    }
  }
#endif
  if (inside)
    DiscRows<AccessRuns, true>(s, w, table, cx, cy, r, top, bottom, value);
  else
    DiscRows<AccessRuns, false>(s, w, table, cx, cy, r, top, bottom, value);
  w.Finish();
}

// Clear: columns 0..maxX of rows 0..maxY, from baseOffset and width bytes per row; with
// wholeBanks (banked video memory) every byte of the banks the frame covers instead, from
// the last bank down to bank 0.
template <class W>
void ClearArea(const Screen& s, W& w, uint8_t value, bool wholeBanks, uint32_t bankCount) {
  if (!ClipClear(s)) return;
  if (wholeBanks) {
    uint32_t last = (uint32_t(s.width) * s.height) >> 16;  // 32-bit product of the fields
    if (last >= bankCount) last = bankCount - 1;
    for (int32_t bank = int32_t(last); bank >= 0; --bank)
      w.Fill(uint32_t(bank) << 16, value, 0x10000);
    w.Finish();
    return;
  }
  const uint32_t run = uint32_t(s.maxX) + 1, pitch = s.width;
  const uint32_t count = uint32_t(s.maxY) * pitch + run;
  w.Open(0, count - 1);
  if (run == pitch) {
    w.Fill(0, value, count);  // rows without gaps: one fill
  } else {
    for (uint32_t y = 0; y <= s.maxY; ++y)
      w.Fill(y * pitch, value, run);
  }
  w.Finish();
}

}  // namespace glyf
