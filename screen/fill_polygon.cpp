#include <glyf/screen/engine/device_engine.h>
#include <glyf/screen/engine/polygon_rows.h>
#include <glyf/screen/screen.h>
#include <glyf/screen/shape_spans.h>
#include <glyf/screen/span_table.h>

namespace glyf {

// FillPolygon: the polygon's row spans (screen/shape_spans.cpp), then each row of the
// clipped bounding box painted from its leftmost to its rightmost edge pixel with one HLine.
// On a screen whose HLine is the library's own, a polygon of a few points, all on drawable
// rows, is painted from edge cursors instead (screen/engine/polygon_rows.h): the same rows,
// each written into SpanTable as it is painted rather than all of them first.
void Screen::FillPolygon(uint16_t count, const Point* points, int32_t colour) {
#if !defined(__OPTIMIZE_SIZE__)  // builds for size keep to the span table
  if (const DeviceEngine* own = OwnDevice(*this)) {
    PolygonParts parts;
    if (MakePolygonParts(*this, count, points, parts))
      return own->polygon(*this, parts, uint8_t(uint32_t(colour) & 0xFF));
  }
#endif
  int32_t top, bottom;
  if (!PolygonSpans(*this, count, points, top, bottom)) return;
  SpanEntry* const table = SpanTable;
  if (const DeviceEngine* own = OwnDevice(*this))
    return own->spans(*this, table, top, bottom, uint8_t(uint32_t(colour) & 0xFF));
  for (int32_t row = top; row <= bottom; ++row)
    HLine(table[row].left, table[row].right, static_cast<int16_t>(row), colour);
}

}  // namespace glyf
