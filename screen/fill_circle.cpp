#include <glyf/screen/engine/device_engine.h>
#include <glyf/screen/screen.h>
#include <glyf/screen/shape_spans.h>
#include <glyf/screen/span_table.h>

namespace glyf {

// FillCircle: the disc's spans (screen/shape_spans.cpp), then every drawable row of the
// disc painted with one HLine. On a screen whose HLine is the library's own the engine
// writes the same spans and paints the same rows, each row as soon as its span is final.
void Screen::FillCircle(int16_t cx, int16_t cy, int16_t radius, int32_t colour) {
  if (const DeviceEngine* own = OwnDevice(*this))
    return own->disc(*this, cx, cy, radius, uint8_t(uint32_t(colour) & 0xFF));
  int32_t top, bottom;
  if (!CircleSpans(*this, cx, cy, radius, top, bottom)) return;
  SpanEntry* const table = SpanTable;
  for (int32_t row = top; row <= bottom; ++row)
    HLine(table[row].left, table[row].right, static_cast<int16_t>(row), colour);
}

}  // namespace glyf
