// The row spans of the filled shapes, written into SpanTable once for every way of painting
// them: FillCircle and FillPolygon paint them with HLine, and the translucent shapes of
// colour_maps/ paint the same pixels through a colour map.
#pragma once

#include <cstdint>

#include <glyf/screen/screen.h>
#include <glyf/screen/span_table.h>

namespace glyf {

/// The disc's spans of rows top..bottom (clamped to the drawable rows and to SpanTable);
/// false when no row is painted (a negative radius, a disc above or below the rows, or no
/// SpanTable).
bool CircleSpans(const Screen& s, int16_t cx, int16_t cy, int16_t radius, int32_t& top,
                 int32_t& bottom);

/// The polygon's row-wise hull as spans of rows top..bottom; false when nothing is painted
/// (no points, all beyond one edge of the drawable area, or no SpanTable).
bool PolygonSpans(const Screen& s, uint16_t count, const Point* points, int32_t& top,
                  int32_t& bottom);

}  // namespace glyf
