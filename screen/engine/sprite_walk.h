// The visible parts of a sprite's runs, row by row: the walk that PutSprite and the sprites
// drawn through a colour map share.
#pragma once

#include <cstddef>
#include <cstdint>

#include <glyf/screen/sprite.h>
#include <glyf/screen/transfer_plans.h>

namespace glyf {

namespace sprite_walk {

// The clipping of a run that crosses the visible columns' edge or lies beyond it: its
// first visible column and pixel count, false when none of it is visible.
inline bool ClipRun(ptrdiff_t from0, ptrdiff_t to0, ptrdiff_t& first, const uint8_t*& pixels,
                    uint32_t& n) {
  ptrdiff_t last = first + ptrdiff_t(n) - 1;
  if (last < from0 || first > to0) return false;
  if (first < from0) {
    pixels += from0 - first;
    first = from0;
  }
  if (last > to0) last = to0;
  n = uint32_t(last - first + 1);
  return true;
}

// The bytes a walk reads and the columns it shows: where the sprite's bytes end, the last
// address a run header may start at, and the visible sprite columns from0..to0 with the
// column after them.
struct Bounds {
  uintptr_t endAt;
  uintptr_t lastHeaderAt;
  ptrdiff_t from0;
  ptrdiff_t to0;
  ptrdiff_t limit;
};

// One run at q, of sprite row r, whose columns start after column: reads its header and
// pixels, moves q and column past it and hands its visible part to run. False when the run
// passes the end of the bytes (the walk ends there). kClipApart: a clipped run has a call
// of run of its own, so that the call of a whole run sees the header's values unchanged
// (its pixels end where the next header starts, its columns where column now stands).
template <bool kLeftClip, bool kClipApart, class Run>
[[gnu::always_inline]] inline bool StepRun(const uint8_t*& q, ptrdiff_t& column, const Bounds& b,
                                           int32_t r, Run& run) {
  if (uintptr_t(q) > b.lastHeaderAt) [[unlikely]]
    return false;
  const uint32_t skip = LoadU16(q), length = LoadU16(q + 2);
  if (uintptr_t(q) + kRunHeaderSize + length > b.endAt) [[unlikely]]
    return false;
  const uint8_t* pixels = q + kRunHeaderSize;
  q = pixels + length;
  ptrdiff_t start = column + ptrdiff_t(skip);
  column = start + ptrdiff_t(length);
  uint32_t n = length;
  if (column > b.limit || (kLeftClip && start < b.from0)) [[unlikely]] {
    if (!ClipRun(b.from0, b.to0, start, pixels, n)) return true;
    if constexpr (kClipApart) {
      run(r, start, pixels, n);
      return true;
    }
  }
  run(r, start, pixels, n);
  return true;
}

// The walk over the bytes q..end: kLeftClip when sprite columns left of from0 are cut off.
// A run wholly inside from0..to0 costs two bounds checks of the sprite's bytes and one
// comparison of its end (two with kLeftClip); only runs that cross an edge are clipped.
// Bounds are compared as addresses, so no pointer past end is ever formed. With
// kFirstRunApart a row's first run is read before the loop over its others, so that a row of
// one run goes straight through without a jump (the run's code is there twice). kClipApart
// as for StepRun.
template <bool kLeftClip, bool kFirstRunApart, bool kClipApart, class Row, class Run, class Next>
inline void Walk(const uint8_t* q, const uint8_t* const end, const int32_t first,
                 const int32_t last, const ptrdiff_t from0, const ptrdiff_t to0, Row& row, Run& run,
                 Next& next) {
  // (An address after real bytes is never below 4, so the last header address does not
  // wrap.)
  const Bounds b{uintptr_t(end), uintptr_t(end) - kRunHeaderSize, from0, to0, to0 + 1};
  // Rows counted down: callers that step a row pointer never need r.
  for (uint32_t rows = uint32_t(last - first);;) {
    const int32_t r = last - int32_t(rows);
    if (q == end) [[unlikely]]
      return;
    uint32_t runs = *q++;
    if (runs != 0) [[likely]] {
      row(r);
      ptrdiff_t column = 0;
      if constexpr (kFirstRunApart) {
        if (!StepRun<kLeftClip, kClipApart>(q, column, b, r, run)) return;
        while (--runs != 0)
          if (!StepRun<kLeftClip, kClipApart>(q, column, b, r, run)) return;
      } else {
        do {
          if (!StepRun<kLeftClip, kClipApart>(q, column, b, r, run)) return;
        } while (--runs != 0);
      }
    }
    if (--rows == 0) return;
    next();
  }
}

}  // namespace sprite_walk

// Walks the rows plan.first..plan.last - 1 as SpriteRowRuns reads them, with one bounds
// check per run header and one per run's pixels: a row or run that passes the end of the
// sprite's bytes ends the walk there. For each row that has runs, row(r) comes first; then
// run(r, column, pixels, n) for each run's part inside visible.from..visible.to (column a
// ptrdiff_t, counted from the sprite's column 0); next() comes between two rows, with runs
// or without, so a caller may step a row pointer there instead of placing rows by r.
// kFirstRunApart (for a short run callback) lays the walk out for rows of one run;
// kClipApart gives a clipped run a call of run of its own, so that the call of a whole run
// can reuse the walk's values (the run's callback is there twice); builds optimised for size
// do neither.
template <bool kFirstRunApart = false, bool kClipApart = false, class Row, class Run, class Next>
void WalkVisibleSpriteRuns(const SpriteBytes& bytes, const SpriteRows& plan,
                           const SpriteColumns& visible, Row&& row, Run&& run, Next&& next) {
  const uint32_t size = bytes.size();
  if (plan.at >= size || plan.first >= plan.last) return;
  const uint8_t* const data = bytes.data();
#if defined(__OPTIMIZE_SIZE__)
  // Builds optimised for size (the browser pages) keep one form of the walk per caller: with
  // visible.from 0 its left-clip test is never true.
  constexpr bool kOneForm = true;
#else
  constexpr bool kOneForm = false;
#endif
  constexpr bool kApart = kFirstRunApart && !kOneForm;
  constexpr bool kClip = kClipApart && !kOneForm;
  if (kOneForm || visible.from > 0) {
    sprite_walk::Walk<true, kApart, kClip>(data + plan.at, data + size, plan.first, plan.last,
                                           visible.from, visible.to, row, run, next);
  } else if constexpr (!kOneForm) {
    sprite_walk::Walk<false, kApart, kClip>(data + plan.at, data + size, plan.first, plan.last, 0,
                                            visible.to, row, run, next);
  }
}

}  // namespace glyf
