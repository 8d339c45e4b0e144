// PutSprite: draws a sprite's runs with its column 0 and row 0 at (x, y), clipped.
//
// A sprite placed over an edge is clipped there: the runs' pixels left of column 0 or
// right of maxX are dropped, rows above row 0 or below maxY are not drawn. Clipping holds
// at both edges of an axis at once, and also for runs or rows that lie beyond the
// sprite's own extents, so a sprite read from a file never writes outside the surface.
// Rows are read in order from the first drawn row, which is found through the row table.
#include <cstring>

#include "screen/sprite.h"
#include "screen/surface_memory.h"

namespace glyf {

void Screen::PutSprite(int16_t x, int16_t y, LargePtr sprite) {
  if (sprite.IsNull() || selector == 0) return;
  const SpriteBytes bytes(sprite);
  const uint8_t* head = bytes.At(0, sizeof(SpriteHeader));
  if (!head) return;
  // The sprite's last column and row on the surface, in 16 bits as the extents are.
  const int16_t right = int16_t(x + int16_t(LoadU16(head + 4)));
  const int16_t bottom = int16_t(y + int16_t(LoadU16(head + 6)));
  if (right < 0 || bottom < 0 || x > int32_t(maxX) || y > int32_t(maxY)) return;

  uint16_t firstEntry = 0;
  if (!bytes.U16(kSpriteTableOffset, firstEntry)) return;
  const int32_t rowCount = firstEntry / 2;
  // Sprite rows first..last-1 land on surface rows y+first..y+last-1 inside 0..maxY.
  const int32_t first = y < 0 ? -int32_t(y) : 0;
  int32_t last = rowCount;
  if (last > int32_t(maxY) - y + 1) last = int32_t(maxY) - y + 1;
  if (first >= last) return;
  uint16_t entry = 0;
  if (!bytes.U16(kSpriteTableOffset + 2 * uint32_t(first), entry)) return;
  uint32_t at = kSpriteTableOffset + entry;

  // Visible sprite columns: from -x (when x < 0) to maxX - x.
  const int32_t visibleFrom = x < 0 ? -int32_t(x) : 0;
  const int32_t visibleTo = int32_t(maxX) - x;
  uint8_t* surface =
      SurfaceBytes(*this, 0, uint16_t(y + first), maxX, uint16_t(y + last - 1), PixelAccess::Write);
  for (int32_t row = first; row < last; ++row) {
    uint8_t* line = surface + size_t(row - first) * width;  // surface column 0
    SpriteRowRuns runs(bytes, at);
    SpriteRun run;
    while (runs.Next(run)) {
      int32_t from = run.column, to = run.column + run.length - 1;
      if (to < visibleFrom || from > visibleTo) continue;
      if (from < visibleFrom) from = visibleFrom;
      if (to > visibleTo) to = visibleTo;
      CopyRun(line + (x + from), run.pixels + (from - run.column), size_t(to - from + 1));
    }
    if (runs.truncated()) return;
    at = runs.end();
  }
}

}  // namespace glyf
