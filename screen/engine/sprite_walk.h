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

// The walk over the bytes q..end: kLeftClip when sprite columns left of from0 are cut off.
// A run wholly inside from0..to0 costs two bounds checks of the sprite's bytes and one
// comparison of its end (two with kLeftClip); only runs that cross an edge are clipped.
// Bounds are compared as addresses, so no pointer past end is ever formed.
template <bool kLeftClip, class Row, class Run, class Next>
inline void Walk(const uint8_t* q, const uint8_t* const end, const int32_t first,
                 const int32_t last, const ptrdiff_t from0, const ptrdiff_t to0, Row& row, Run& run,
                 Next& next) {
  // The address after the sprite's bytes and the last one a run header may start at (an
  // address after real bytes is never below 4, so that does not wrap).
  const uintptr_t endAt = uintptr_t(end), lastHeaderAt = endAt - kRunHeaderSize;
  const ptrdiff_t limit = to0 + 1;  // the column after the last visible one
  // Rows counted down: callers that step a row pointer never need r.
  for (uint32_t rows = uint32_t(last - first); rows > 0;) {
    const int32_t r = last - int32_t(rows);
    if (q == end) return;
    uint32_t runs = *q++;
    if (runs != 0) {
      row(r);
      ptrdiff_t column = 0;
      do {
        if (uintptr_t(q) > lastHeaderAt) return;
        const uint32_t skip = LoadU16(q), length = LoadU16(q + 2);
        if (uintptr_t(q) + kRunHeaderSize + length > endAt) return;
        const uint8_t* pixels = q + kRunHeaderSize;
        q = pixels + length;
        ptrdiff_t start = column + ptrdiff_t(skip);
        column = start + ptrdiff_t(length);
        uint32_t n = length;
        if (column > limit || (kLeftClip && start < from0)) [[unlikely]] {
          if (!ClipRun(from0, to0, start, pixels, n)) continue;
        }
        run(r, start, pixels, n);
      } while (--runs);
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
template <class Row, class Run, class Next>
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
  if (kOneForm || visible.from > 0) {
    sprite_walk::Walk<true>(data + plan.at, data + size, plan.first, plan.last, visible.from,
                            visible.to, row, run, next);
  } else if constexpr (!kOneForm) {
    sprite_walk::Walk<false>(data + plan.at, data + size, plan.first, plan.last, 0, visible.to, row,
                             run, next);
  }
}

// The same walk for callers that place each row by r.
template <class Row, class Run>
void WalkVisibleSpriteRuns(const SpriteBytes& bytes, const SpriteRows& plan,
                           const SpriteColumns& visible, Row&& row, Run&& run) {
  WalkVisibleSpriteRuns(bytes, plan, visible, row, run, [] {});
}

}  // namespace glyf
