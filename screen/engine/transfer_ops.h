// The image, sprite and copy device operations over an access (screen/engine/host_access.h
// or the bank window of VesaScreen): the plans of screen/transfer_plans.h decide what is
// touched, the access how it is reached.
#pragma once

#include <cstdint>
#include <cstring>

#include <glyf/screen/engine/device_clip.h>
#include <glyf/screen/engine/device_engine.h>
#include <glyf/screen/engine/sprite_walk.h>
#include <glyf/screen/fill_bytes.h>
#include <glyf/screen/sprite.h>
#include <glyf/screen/stretch_columns.h>

namespace glyf {

template <class R>
void ReadImage(const Screen& s, R& r, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
               LargePtr image) {
  ImageCapture plan;
  if (!PlanGetImage(s, x1, y1, x2, y2, image, plan)) return;
  const uint32_t w = plan.w, inWidth = plan.inWidth;
  if (plan.inRows > 0)
    r.Open(RowOffset(s, plan.left, plan.top),
           RowOffset(s, uint16_t(plan.left + inWidth - 1), uint16_t(plan.top + plan.inRows - 1)));
  uint8_t* out = plan.out;
  for (uint32_t row = 0; row < plan.h; ++row, out += w) {
    if (row < plan.inRows) {
      r.Read(RowOffset(s, plan.left, uint16_t(plan.top + row)), out, inWidth);
      if (inWidth < w) std::memset(out + inWidth, TransparentColour, w - inWidth);
    } else {
      std::memset(out, TransparentColour, w);
    }
  }
  r.Finish();
}

template <class W>
void DrawImage(const Screen& s, W& w, int16_t x, int16_t y, LargePtr image) {
  ImagePlacement plan;
  if (!PlanPutImage(s, x, y, image, plan)) return;
  w.Open(RowOffset(s, plan.left, plan.top), RowOffset(s, plan.right, plan.bottom));
  const uint8_t* from = plan.pixels;
  const uint32_t iw = plan.w;
  if (plan.count == iw && s.width == iw && plan.lastRow < plan.fullRows) {
    // Whole rows without gaps on both sides: one run.
    w.CopyIn(RowOffset(s, plan.left, plan.top), from + size_t(plan.firstRow) * iw,
             iw * (plan.lastRow - plan.firstRow + 1));
  } else {
    for (uint32_t row = plan.firstRow; row <= plan.lastRow; ++row) {
      const uint32_t n = plan.RowPixels(row);
      if (n == 0) break;  // the partial row, with nothing left to draw
      w.CopyIn(RowOffset(s, plan.left, uint16_t(int32_t(y) + int32_t(row))),
               from + size_t(row) * iw + plan.skipCols, n);
    }
  }
  w.Finish();
}

// The visible runs of a sprite whose rows and columns are decided, the rows plan.first..
// plan.last - 1 on surface rows from top, each run moved by copy(to, pixels, n): the body of
// DrawSpriteBytes for each way of copying a run.
template <class W, class Copy>
[[gnu::always_inline]] inline void DrawSpriteRuns(const Screen& s, W& w, int16_t x, uint16_t top,
                                                  const SpriteBytes& bytes, const SpriteRows& plan,
                                                  const SpriteColumns& visible, Copy& copy) {
  // The visible columns of every row, max(x, 0) to maxX, counted from the sprite's column 0.
  const int32_t from0 = visible.from;
  const uint32_t visibleCount = uint32_t(visible.to - from0 + 1);
  const uint32_t pitch = s.width;
  const uint32_t line0 = s.rows[top];  // surface column 0 of the first row
  if constexpr (!W::kBanked) {
    // Host memory: one pointer to the visible part of the row walked, a pitch further for
    // each row.
    uint8_t* p = w.Span(line0 + uint32_t(x + from0), visibleCount);
    WalkVisibleSpriteRuns<true>(
        bytes, plan, visible, [](int32_t) {},
        [&](int32_t, ptrdiff_t column, const uint8_t* pixels, uint32_t n) {
          copy(p + (column - from0), pixels, n);
        },
        [&] { p += pitch; });
  } else {
    // Offset of the visible part of the row walked, a pitch further for each row.
    uint32_t start = line0 + uint32_t(x + from0);
    constexpr uint32_t kBankBytes = 0x10000;
#if !defined(__OPTIMIZE_SIZE__)
    // The visible parts of all the rows in one bank that can be shown: walked as in host
    // memory, through one pointer a pitch further for each row.
    const uint64_t span = uint64_t(uint32_t(plan.last - plan.first) - 1) * pitch + visibleCount;
    if (span <= kBankBytes)
      if (uint8_t* q = w.Span(start, uint32_t(span))) {
        WalkVisibleSpriteRuns<true>(
            bytes, plan, visible, [](int32_t) {},
            [&](int32_t, ptrdiff_t column, const uint8_t* pixels, uint32_t n) {
              copy(q + (column - from0), pixels, n);
            },
            [&] { q += pitch; });
        return;
      }
#endif
    uint8_t* p = nullptr;
    // The bank the access handed out last (its first offset; none at first) and its 64 KB
    // of window bytes, kept in locals: the access's own record is memory that every pixel
    // store might change, so it would be read again at each row, while these stay in
    // registers. start - shownFirst wraps past any bank when start lies below it.
    constexpr uint64_t kNoBank = uint64_t(1) << 40;
    uint64_t shownFirst = kNoBank;
    uint8_t* shownBytes = nullptr;
    const uint32_t lastIn = kBankBytes - visibleCount;  // visibleCount <= 65536
    WalkVisibleSpriteRuns<true>(
        bytes, plan, visible,
        [&](int32_t) {
          // The row's visible part through one pointer when it lies in one bank; otherwise
          // each run goes through the access, split at the bank end.
          const uint64_t in = uint64_t(start) - shownFirst;
          if (in <= lastIn) {
            p = shownBytes + in;
            return;
          }
          p = w.Span(start, visibleCount);
          const uint32_t o = start & (kBankBytes - 1);
          shownFirst = p ? start - o : kNoBank;
          shownBytes = p ? p - o : nullptr;
        },
        [&](int32_t, ptrdiff_t column, const uint8_t* pixels, uint32_t n) {
          if (p) {
            copy(p + (column - from0), pixels, n);
          } else {
            w.CopyShort(start + uint32_t(column - from0), pixels, n);
            shownFirst = kNoBank;  // the window may have moved
          }
        },
        [&] { start += pitch; });
  }
}

// The short-run copy every processor has.
struct PortableRunCopy {
  void operator()(uint8_t* to, const uint8_t* from, uint32_t n) const { CopyRun(to, from, n); }
};

template <class W>
[[gnu::always_inline]] inline void DrawSpriteRunsPortable(const Screen& s, W& w, int16_t x,
                                                          uint16_t top, const SpriteBytes& bytes,
                                                          const SpriteRows& plan,
                                                          const SpriteColumns& visible) {
  PortableRunCopy copy;
  DrawSpriteRuns(s, w, x, top, bytes, plan, visible, copy);
}

#if GLYF_MASKED_RUN_COPY
// The same with each run of up to 64 pixels moved by one masked load and one masked store:
// no test of its length, and no byte outside the run is read or written. The copy is
// compiled for those instructions only, so this function inlines everything it calls (the
// walk's callbacks would otherwise call it once per run; the accesses keep their slow paths
// out of line, so that stops there).
struct MaskedRunCopy {
  GLYF_MASKED_TARGET void operator()(uint8_t* to, const uint8_t* from, uint32_t n) const {
    MaskedCopyRun(to, from, n);
  }
};

template <class W>
[[gnu::flatten]] GLYF_MASKED_TARGET void DrawSpriteRunsMasked(const Screen& s, W& w, int16_t x,
                                                              uint16_t top,
                                                              const SpriteBytes& bytes,
                                                              const SpriteRows& plan,
                                                              const SpriteColumns& visible) {
  MaskedRunCopy copy;
  DrawSpriteRuns(s, w, x, top, bytes, plan, visible, copy);
}
#endif

template <class W>
void DrawSpriteBytes(const Screen& s, W& w, int16_t x, int16_t y, const SpriteBytes& bytes) {
  SpriteRows plan;
  if (!PlanSpriteRows(s, x, y, bytes, plan)) return;
  const SpriteColumns visible(x, s.maxX);
  const uint16_t top = uint16_t(y + plan.first), bottom = uint16_t(y + plan.last - 1);
  w.Open(RowOffset(s, 0, top), RowOffset(s, s.maxX, bottom));
#if GLYF_MASKED_RUN_COPY
  if (MaskedRunCopies())
    DrawSpriteRunsMasked(s, w, x, top, bytes, plan, visible);
  else
#endif
    DrawSpriteRunsPortable(s, w, x, top, bytes, plan, visible);
  w.Finish();
}

template <class W>
void DrawSprite(const Screen& s, W& w, int16_t x, int16_t y, LargePtr sprite) {
  if (sprite.IsNull()) return;
  DrawSpriteBytes(s, w, x, y, SpriteBytes(sprite));
}

// Rows of a copy read from a source through the source's own access: one host pointer when
// plain offsets reach the whole rectangle, else row by row through the source's engine.
class SourceRows {
 public:
  SourceRows(Screen& source, const CopyPlan& plan);
  // Row i of the rectangle, w bytes, when Whole().
  const uint8_t* Row(int32_t i) const {
    return host_ ? host_ + size_t(i) * source_.width : nullptr;
  }
  // Reads row i into to (w bytes); false when that row cannot be read.
  bool Into(int32_t i, uint8_t* to) const;
  bool Whole() const { return host_ != nullptr; }

 private:
  Screen& source_;
  const CopyPlan& plan_;
  const uint8_t* host_ = nullptr;
};

// A buffer of one row (65535 bytes) for copies row by row; one drawing operation runs at a
// time, so the library's one buffer serves them all.
uint8_t* CopyRowBuffer();

template <class W>
void CopyRowsInto(const Screen& target, W& w, Screen& source, const CopyPlan& plan) {
  const uint32_t n = uint32_t(plan.w);
  const uint32_t first = RowOffset(target, uint16_t(plan.dx), uint16_t(plan.dy));
  w.Open(first, RowOffset(target, uint16_t(plan.dx + plan.w - 1), uint16_t(plan.dy + plan.h - 1)));
  const SourceRows rows(source, plan);
  if (rows.Whole()) {
    if (source.width == n && target.width == n) {
      w.Copy(first, rows.Row(0), n * uint32_t(plan.h));  // rows without gaps: one copy
    } else {
      // Rows in ascending order, each moved whole, as MoveLarge moves them.
      for (int32_t i = 0; i < plan.h; ++i)
        w.Copy(RowOffset(target, uint16_t(plan.dx), uint16_t(plan.dy + i)), rows.Row(i), n);
    }
  } else {
    // Row by row through the source's access, each row by way of a buffer.
    uint8_t* const buffer = CopyRowBuffer();
    for (int32_t i = 0; i < plan.h; ++i)
      if (rows.Into(i, buffer))
        w.Copy(RowOffset(target, uint16_t(plan.dx), uint16_t(plan.dy + i)), buffer, n);
  }
  w.Finish();
}

// StretchRect over an access. A destination row that samples the same source row as the
// one before is a copy of it, when the source cannot share memory with the destination.
template <class W>
void DrawStretch(const Screen& s, W& w, const Screen& source, const StretchPlan& plan) {
  // The plan's values as locals, which the pixel loops keep in registers.
  const int32_t left = plan.left, top = plan.top, right = plan.right, bottom = plan.bottom;
  const int32_t firstX = plan.sx1, xStep = plan.xStep, yStep = plan.yStep;
  const uint8_t* from = plan.source;
  const int32_t sourceMaxX = source.maxX, sourceMaxY = source.maxY;
  const int32_t columns = right - left + 1;
  const uint32_t first = RowOffset(s, uint16_t(left), uint16_t(top));
  w.Open(first, RowOffset(s, uint16_t(right), uint16_t(bottom)));
  bool disjoint;
  if constexpr (W::kBanked) {
    disjoint = source.kind == OwnBuffer;  // a block of its own is never the window
  } else {
    const uint8_t* to = w.Span(first, 1);
    const size_t sourceSpan = size_t(source.rows[source.maxY] - source.rows[0]) + source.maxX + 1;
    const size_t destSpan = size_t(s.rows[bottom] - s.rows[top]) + size_t(columns);
    disjoint = to + destSpan <= from || from + sourceSpan <= to;
  }
  StretchColumns table;
  uint8_t buffer[StretchColumns::kChunk];
  for (int32_t chunk = 0; chunk < columns; chunk += StretchColumns::kChunk) {
    const int32_t n =
        columns - chunk < StretchColumns::kChunk ? columns - chunk : StretchColumns::kChunk;
    table.Fill(firstX, xStep, chunk, n, sourceMaxX);
    const bool reuse = table.allInside && disjoint;
    int32_t previous = -1;  // source row of the last row drawn
    const uint8_t* previousOut = nullptr;
    uint32_t rowSum = uint32_t(plan.sy1) << 16;
    for (int32_t j = 0; j <= bottom - top; ++j, rowSum += uint32_t(yStep)) {
      const int32_t sy = int32_t(rowSum) >> 16;
      if (sy < 0 || sy > sourceMaxY) continue;
      const uint32_t at = RowOffset(s, uint16_t(left + chunk), uint16_t(top + j));
      const uint8_t* line = from + (source.rows[sy] - source.rows[0]);
      if (reuse) {
        if constexpr (W::kBanked) {
          // Window bytes do not outlast a move: the row is sampled into a buffer.
          if (sy != previous) table.Sample(line, buffer);
          w.Copy(at, buffer, uint32_t(n));
        } else {
          uint8_t* out = w.Span(at, uint32_t(n));
          if (sy == previous)
            std::memcpy(out, previousOut, size_t(n));
          else
            table.Sample(line, out);
          previousOut = out;
        }
        previous = sy;
        continue;
      }
      w.Pieces(at, uint32_t(n), [&](uint8_t* out, uint32_t done, uint32_t length) {
        table.SampleRange(line, out, done, length);
      });
    }
  }
  w.Finish();
}

}  // namespace glyf
