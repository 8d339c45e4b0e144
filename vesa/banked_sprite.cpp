// PutSprite in banked video memory: each row's runs (the sprite format of screen/sprite.h)
// written through window A, a run split where it crosses a bank end, the next row's
// window offset found by stepping the pitch.
//
// A sprite over an edge is clipped exactly as the Screen version clips it: run pixels
// left of column 0 or right of maxX are dropped and rows outside 0..maxY are not drawn, at
// both edges of an axis at once, so no row outside the row table and no bank outside
// bankTable is addressed. The sprite's bytes are read only within its block.
#include "screen/sprite.h"
#include "vesa/bank_window.h"

namespace glyf {

void VesaScreen::PutSprite(int16_t x, int16_t y, LargePtr sprite) {
  if (linearFrameBuffer) return Screen::PutSprite(x, y, sprite);
  if (sprite.IsNull() || selector == 0) return;
  const SpriteBytes bytes(sprite);
  const uint8_t* head = bytes.At(0, sizeof(SpriteHeader));
  if (!head) return;
  const int16_t right = int16_t(x + int16_t(LoadU16(head + 4)));
  const int16_t bottom = int16_t(y + int16_t(LoadU16(head + 6)));
  if (right < 0 || bottom < 0 || x > int32_t(maxX) || y > int32_t(maxY)) return;

  uint16_t firstEntry = 0;
  if (!bytes.U16(kSpriteTableOffset, firstEntry)) return;
  const int32_t rowCount = firstEntry / 2;
  const int32_t first = y < 0 ? -int32_t(y) : 0;
  int32_t last = rowCount;
  if (last > int32_t(maxY) - y + 1) last = int32_t(maxY) - y + 1;
  if (first >= last) return;
  uint16_t entry = 0;
  if (!bytes.U16(kSpriteTableOffset + 2 * uint32_t(first), entry)) return;
  uint32_t at = kSpriteTableOffset + entry;

  const int32_t visibleFrom = x < 0 ? -int32_t(x) : 0;
  const int32_t visibleTo = int32_t(maxX) - x;
  WindowWriter writer(*this);
  uint32_t line = rows[uint32_t(int32_t(y) + first)];  // surface column 0 of the row
  for (int32_t row = first; row < last; ++row, line += width) {
    SpriteRowRuns runs(bytes, at);
    SpriteRun run;
    while (runs.Next(run)) {
      int32_t from = run.column, to = run.column + run.length - 1;
      if (to < visibleFrom || from > visibleTo) continue;
      if (from < visibleFrom) from = visibleFrom;
      if (to > visibleTo) to = visibleTo;
      writer.Copy(line + uint32_t(x + from), run.pixels + (from - run.column),
                  uint32_t(to - from + 1));
    }
    if (runs.truncated()) break;
    at = runs.end();
  }
  writer.Finish();
}

}  // namespace glyf
