#include <glyf/screen/clip_line.h>
#include <glyf/screen/engine/device_engine.h>
#include <glyf/screen/rasterize_edge.h>
#include <glyf/screen/screen.h>
#include <glyf/screen/span_table.h>

namespace glyf {

// FillPolygon: every edge, clipped to the drawable rows, widens the row spans of
// SpanTable; then each row of the clipped bounding box is painted from its leftmost to
// its rightmost edge pixel with one HLine (a concave polygon fills as its row-wise hull).
void Screen::FillPolygon(uint16_t count, const Point* points, int32_t colour) {
  if (count == 0 || points == nullptr || SpanTable == nullptr) return;
  const uint16_t lastRow = maxY < kSpanRows ? maxY : kSpanRows - 1;

  uint8_t shared = 15;  // the outcode bits every point has
  int16_t top = points[0].y, bottom = top, left = points[0].x, right = left;
  for (uint32_t i = 0; i < count; ++i) {
    const Point& p = points[i];
    shared &= Outcode(p.x, p.y, maxX, maxY);
    if (p.y < top) {
      top = p.y;
    } else if (p.y > bottom) {
      bottom = p.y;
    }
    if (p.x < left) {
      left = p.x;
    } else if (p.x > right) {
      right = p.x;
    }
  }
  if (shared != 0) return;  // all points beyond one edge of the drawable area
  if (bottom > lastRow) bottom = static_cast<int16_t>(lastRow);
  if (top < 0) top = 0;
  if (top > bottom) return;

  // Inverted starting spans: the first recorded x of a row sets both ends.
  SpanEntry* const table = SpanTable;
  for (int32_t row = top; row <= bottom; ++row)
    table[row] = SpanEntry{right, left};

  for (uint32_t i = 0; i < count; ++i) {
    const Point& from = points[i];
    const Point& to = points[(i + 1) % count];
    int16_t x1 = from.x, y1 = from.y, x2 = to.x, y2 = to.y;
    if (ClipLineRows(x1, y1, x2, y2, lastRow)) RasterizeEdge(x1, y1, x2, y2);
  }

  // Every row from top to bottom is crossed by an edge, so none keeps its inverted span.
  if (const DeviceEngine* own = OwnDevice(*this))
    return own->spans(*this, table, top, bottom, uint8_t(uint32_t(colour) & 0xFF));
  for (int32_t row = top; row <= bottom; ++row)
    HLine(table[row].left, table[row].right, static_cast<int16_t>(row), colour);
}

}  // namespace glyf
