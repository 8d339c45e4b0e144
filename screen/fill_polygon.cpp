#include <glyf/screen/engine/device_engine.h>
#include <glyf/screen/screen.h>
#include <glyf/screen/shape_spans.h>
#include <glyf/screen/span_table.h>

namespace glyf {

// FillPolygon: the polygon's row spans (screen/shape_spans.cpp), then each row of the
// clipped bounding box painted from its leftmost to its rightmost edge pixel with one HLine.
void Screen::FillPolygon(uint16_t count, const Point* points, int32_t colour) {
  int32_t top, bottom;
  if (!PolygonSpans(*this, count, points, top, bottom)) return;
  SpanEntry* const table = SpanTable;
  if (const DeviceEngine* own = OwnDevice(*this))
    return own->spans(*this, table, top, bottom, uint8_t(uint32_t(colour) & 0xFF));
  for (int32_t row = top; row <= bottom; ++row)
    HLine(table[row].left, table[row].right, static_cast<int16_t>(row), colour);
}

}  // namespace glyf
