#include <glyf/screen/shape_spans.h>

#include <glyf/screen/clip_line.h>
#include <glyf/screen/rasterize_edge.h>
#include <glyf/screen/shape_math.h>

namespace glyf {

// The Circle stepping writes each visited row's span straight into SpanTable (x only
// grows, so the last, widest span of a row stands). The stepping runs in 32 bits like
// Circle's, so every radius finishes; spans reaching beyond the int16 range are limited to
// it, which HLine clips to the same columns.
bool CircleSpans(const Screen& s, int16_t cx, int16_t cy, int16_t radius, int32_t& top,
                 int32_t& bottom) {
  if (SpanTable == nullptr) return false;
  const int32_t lastRow = s.maxY < kSpanRows ? s.maxY : kSpanRows - 1;
  top = int32_t{cy} - radius;
  bottom = int32_t{cy} + radius;
  if (top < 0) top = 0;
  if (bottom > lastRow) bottom = lastRow;
  // A negative radius, or a disc wholly above or below the drawable rows.
  if (top > bottom) return false;

  SpanEntry* const table = SpanTable;
  CircleSteps(radius, [&](int32_t x, int32_t y) {
    const SpanEntry span{LimitCoordinate(cx - x), LimitCoordinate(cx + x)};
    const int32_t below = cy + y;
    const int32_t above = cy - y;
    if (below >= 0 && below <= lastRow) table[below] = span;
    if (above >= 0 && above <= lastRow) table[above] = span;
  });
  return true;
}

// Every edge, clipped to the drawable rows, widens the row spans of SpanTable; each row of
// the clipped bounding box then runs from its leftmost to its rightmost edge pixel (a
// concave polygon fills as its row-wise hull).
bool PolygonSpans(const Screen& s, uint16_t count, const Point* points, int32_t& top,
                  int32_t& bottom) {
  if (count == 0 || points == nullptr || SpanTable == nullptr) return false;
  const uint16_t lastRow = s.maxY < kSpanRows ? s.maxY : kSpanRows - 1;

  uint8_t shared = 15;  // the outcode bits every point has
  int16_t boxTop = points[0].y, boxBottom = boxTop, left = points[0].x, right = left;
  for (uint32_t i = 0; i < count; ++i) {
    const Point& p = points[i];
    shared &= Outcode(p.x, p.y, s.maxX, s.maxY);
    if (p.y < boxTop) {
      boxTop = p.y;
    } else if (p.y > boxBottom) {
      boxBottom = p.y;
    }
    if (p.x < left) {
      left = p.x;
    } else if (p.x > right) {
      right = p.x;
    }
  }
  if (shared != 0) return false;  // all points beyond one edge of the drawable area
  // With every point on a drawable row no edge needs clipping to the rows.
  const bool rowsInside = boxTop >= 0 && boxBottom <= int32_t{lastRow};
  if (boxBottom > lastRow) boxBottom = static_cast<int16_t>(lastRow);
  if (boxTop < 0) boxTop = 0;
  if (boxTop > boxBottom) return false;

  // Inverted starting spans: the first recorded x of a row sets both ends.
  SpanEntry* const table = SpanTable;
  for (int32_t row = boxTop; row <= boxBottom; ++row)
    table[row] = SpanEntry{right, left};

  for (uint32_t i = 0; i < count; ++i) {
    const Point& from = points[i];
    const Point& to = points[i + 1 < count ? i + 1 : 0];
    int16_t x1 = from.x, y1 = from.y, x2 = to.x, y2 = to.y;
    if (rowsInside || ClipLineRows(x1, y1, x2, y2, lastRow)) RasterizeEdge(x1, y1, x2, y2);
  }
  // Every row from top to bottom is crossed by an edge, so none keeps its inverted span.
  top = boxTop;
  bottom = boxBottom;
  return true;
}

}  // namespace glyf
