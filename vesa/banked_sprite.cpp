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
  if (!Banked()) return Screen::PutSprite(x, y, sprite);
  if (sprite.IsNull()) return;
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
  constexpr uint32_t kNoBank = 0xFFFFFFFF;
  uint32_t shownBank = kNoBank;
  uint8_t* window = nullptr;
  const uint32_t lastColumn = maxX;
  uint32_t line = rows[uint32_t(int32_t(y) + first)];  // surface column 0 of the row
  for (int32_t row = first; row < last; ++row, line += width) {
    SpriteRowRuns runs(bytes, at);
    SpriteRun run;
    // The row's visible part, columns max(x, 0) to maxX, mostly lies in one bank: then its
    // runs go straight into the window.
    const uint32_t start = line + uint32_t(x + visibleFrom), end = line + lastColumn;
    if ((start >> 16) != (end >> 16)) {
      shownBank = kNoBank;  // the general path below may move the window
    } else if ((start >> 16) != shownBank) {
      shownBank = start >> 16;
      window = writer.Window(shownBank);
    }
    // Column 0 of the row counted from the window's start (before it when negative).
    const bool direct = shownBank != kNoBank && window;
    const int64_t column0 = int64_t(line) - (int64_t(shownBank) << 16);
    while (runs.Next(run)) {
      int32_t from = run.column, to = run.column + run.length - 1;
      if (to < visibleFrom || from > visibleTo) continue;
      if (from < visibleFrom) from = visibleFrom;
      if (to > visibleTo) to = visibleTo;
      const uint8_t* pixels = run.pixels + (from - run.column);
      if (direct)
        CopyRun(window + (column0 + x + from), pixels, uint32_t(to - from + 1));
      else
        writer.Copy(line + uint32_t(x + from), pixels, uint32_t(to - from + 1));
    }
    if (runs.truncated()) break;
    at = runs.end();
  }
  writer.Finish();
}

}  // namespace glyf
