// The visible parts of a sprite's runs, row by row: the walk that PutSprite and the sprites
// drawn through a colour map share.
#pragma once

#include <cstdint>

#include <glyf/screen/sprite.h>
#include <glyf/screen/transfer_plans.h>

namespace glyf {

// Walks the rows plan.first..plan.last - 1 as SpriteRowRuns reads them, with one bounds
// check per run header and one per run's pixels: a row or run that passes the end of the
// sprite's bytes ends the walk there. For each row that has runs, row(r) comes first; then
// run(r, column, pixels, n) for each run's part inside visible.from..visible.to (columns
// counted from the sprite's column 0).
template <class Row, class Run>
void WalkVisibleSpriteRuns(const SpriteBytes& bytes, const SpriteRows& plan,
                           const SpriteColumns& visible, Row&& row, Run&& run) {
  const int32_t from0 = visible.from, to0 = visible.to;
  const uint8_t* const data = bytes.data();
  const uint32_t size = bytes.size();
  uint32_t at = plan.at;
  for (int32_t r = plan.first; r < plan.last; ++r) {
    if (at >= size) return;
    uint32_t runs = data[at++];
    if (runs) row(r);
    int32_t column = 0;
    for (; runs > 0; --runs) {
      if (size - at < kRunHeaderSize) return;
      const uint8_t* head = data + at;
      const uint32_t length = LoadU16(head + 2);
      if (size - at - kRunHeaderSize < length) return;
      column += LoadU16(head);
      at += kRunHeaderSize + length;
      int32_t first = column, last = column + int32_t(length) - 1;
      const uint8_t* pixels = head + kRunHeaderSize;
      column += int32_t(length);
      if (first < from0 || last > to0) {
        if (last < from0 || first > to0) continue;
        if (first < from0) {
          pixels += from0 - first;
          first = from0;
        }
        if (last > to0) last = to0;
      }
      run(r, first, pixels, uint32_t(last - first + 1));
    }
  }
}

}  // namespace glyf
