// PutSprite in banked video memory: each row's runs (the sprite format of screen/sprite.h)
// written through window A, a run split where it crosses a bank end, the next row's
// window offset found by stepping the pitch.
//
// A sprite over an edge is clipped exactly as the Screen version clips it: run pixels
// left of column 0 or right of maxX are dropped and rows outside 0..maxY are not drawn, at
// both edges of an axis at once, so no row outside the row table and no bank outside
// bankTable is addressed (the plans of screen/transfer_plans.h, shared with that version).
// The sprite's bytes are read only within its block.
#include <glyf/screen/sprite.h>
#include <glyf/screen/transfer_plans.h>
#include <glyf/vesa/bank_window.h>

namespace glyf {

void VesaScreen::PutSprite(int16_t x, int16_t y, LargePtr sprite) {
  if (!Banked()) return Screen::PutSprite(x, y, sprite);
  if (sprite.IsNull()) return;
  const SpriteBytes bytes(sprite);
  SpriteRows plan;
  if (!PlanSpriteRows(*this, x, y, bytes, plan)) return;
  const SpriteColumns visible(x, maxX);
  uint32_t at = plan.at;
  WindowWriter writer(*this);
  constexpr uint32_t kNoBank = 0xFFFFFFFF;
  uint32_t shownBank = kNoBank;
  uint8_t* window = nullptr;
  const uint32_t lastColumn = maxX;
  uint32_t line = rows[uint32_t(int32_t(y) + plan.first)];  // surface column 0 of the row
  for (int32_t row = plan.first; row < plan.last; ++row, line += width) {
    SpriteRowRuns runs(bytes, at);
    SpriteRun run;
    // The row's visible part, columns max(x, 0) to maxX, mostly lies in one bank: then its
    // runs go straight into the window.
    const uint32_t start = line + uint32_t(x + visible.from), end = line + lastColumn;
    if ((start >> 16) != (end >> 16)) {
      shownBank = kNoBank;  // the general path below may move the window
    } else if ((start >> 16) != shownBank) {
      shownBank = start >> 16;
      window = writer.Window(shownBank);
    }
    // Column 0 of the row counted from the window's start (before it when negative).
    const bool direct = shownBank != kNoBank && window;
    const int64_t column0 = int64_t(line) - (int64_t(shownBank) << 16);
    int32_t from, to;
    while (runs.Next(run)) {
      if (!visible.Clip(run, from, to)) continue;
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
