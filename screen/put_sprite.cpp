// PutSprite: draws a sprite's runs with its column 0 and row 0 at (x, y), clipped.
//
// A sprite placed over an edge is clipped there: the runs' pixels left of column 0 or
// right of maxX are dropped, rows above row 0 or below maxY are not drawn. Clipping holds
// at both edges of an axis at once, and also for runs or rows that lie beyond the
// sprite's own extents, so a sprite read from a file never writes outside the surface.
// Rows are read in order from the first drawn row, which is found through the row table.
// The rows and columns drawn are the plans of screen/transfer_plans.h, which the banked
// version shares.
#include <cstring>

#include <glyf/screen/sprite.h>
#include <glyf/screen/surface_memory.h>
#include <glyf/screen/transfer_plans.h>

namespace glyf {

void Screen::PutSprite(int16_t x, int16_t y, LargePtr sprite) {
  if (sprite.IsNull() || selector == 0) return;
  const SpriteBytes bytes(sprite);
  SpriteRows plan;
  if (!PlanSpriteRows(*this, x, y, bytes, plan)) return;
  const SpriteColumns visible(x, maxX);
  const int32_t first = plan.first, last = plan.last;
  uint32_t at = plan.at;
  uint8_t* surface =
      SurfaceBytes(*this, 0, uint16_t(y + first), maxX, uint16_t(y + last - 1), PixelAccess::Write);
  for (int32_t row = first; row < last; ++row) {
    uint8_t* line = surface + size_t(row - first) * width;  // surface column 0
    SpriteRowRuns runs(bytes, at);
    SpriteRun run;
    int32_t from, to;
    while (runs.Next(run)) {
      if (!visible.Clip(run, from, to)) continue;
      CopyRun(line + (x + from), run.pixels + (from - run.column), size_t(to - from + 1));
    }
    if (runs.truncated()) return;
    at = runs.end();
  }
}

}  // namespace glyf
