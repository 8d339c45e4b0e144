#include <glyf/screen/engine/device_engine.h>
#include <glyf/screen/screen.h>
#include <glyf/screen/shape_math.h>
#include <glyf/screen/span_table.h>

namespace glyf {

// FillCircle: the Circle stepping writes each visited row's span straight into SpanTable
// (x only grows, so the last, widest span of a row stands), then every drawable row of
// the disc is painted with one HLine. The stepping runs in 32 bits like Circle's, so every
// radius finishes; spans reaching beyond the int16 range are limited to it, which HLine
// clips to the same columns.
void Screen::FillCircle(int16_t cx, int16_t cy, int16_t radius, int32_t colour) {
  if (SpanTable == nullptr) return;
  const int32_t lastRow = maxY < kSpanRows ? maxY : kSpanRows - 1;
  int32_t top = int32_t{cy} - radius;
  int32_t bottom = int32_t{cy} + radius;
  if (top < 0) top = 0;
  if (bottom > lastRow) bottom = lastRow;
  // A negative radius, or a disc wholly above or below the drawable rows.
  if (top > bottom) return;

  SpanEntry* const table = SpanTable;
  CircleSteps(radius, [&](int32_t x, int32_t y) {
    const SpanEntry span{LimitCoordinate(cx - x), LimitCoordinate(cx + x)};
    const int32_t below = cy + y;
    const int32_t above = cy - y;
    if (below >= 0 && below <= lastRow) table[below] = span;
    if (above >= 0 && above <= lastRow) table[above] = span;
  });
  if (const DeviceEngine* own = OwnDevice(*this))
    return own->spans(*this, table, top, bottom, uint8_t(uint32_t(colour) & 0xFF));
  for (int32_t row = top; row <= bottom; ++row)
    HLine(table[row].left, table[row].right, static_cast<int16_t>(row), colour);
}

}  // namespace glyf
