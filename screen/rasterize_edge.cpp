#include <glyf/screen/rasterize_edge.h>

#include <glyf/screen/span_table.h>

namespace glyf {

bool EdgeAxesExchanged = false;

namespace {

// Two comparisons and at most two stores; the row is known to lie in the table.
inline void Widen(SpanEntry* table, int16_t major, int16_t minor) {
  const bool exchanged = EdgeAxesExchanged;
  const int16_t row = exchanged ? major : minor;
  const int16_t x = exchanged ? minor : major;
  SpanEntry& entry = table[static_cast<uint16_t>(row)];
  if (x < entry.left) entry.left = x;
  if (x > entry.right) entry.right = x;
}

}  // namespace

void RecordSpanPoint(int16_t major, int16_t minor) {
  const int16_t row = EdgeAxesExchanged ? major : minor;
  if (SpanTable == nullptr || static_cast<uint16_t>(row) >= kSpanRows) return;
  Widen(SpanTable, major, minor);
}

void RasterizeEdge(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  // Every pixel lies on a row between the rows of the two ends, so checking the ends
  // keeps every store inside the table.
  if (SpanTable == nullptr || static_cast<uint16_t>(y1) >= kSpanRows ||
      static_cast<uint16_t>(y2) >= kSpanRows)
    return;
  SpanEntry* const table = SpanTable;
  WalkEdge(x1, y1, x2, y2, [table](int16_t major, int16_t minor) { Widen(table, major, minor); });
}

}  // namespace glyf
