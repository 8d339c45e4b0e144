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

// Both ends stored whether they change or not: no branch to mispredict.
inline void WidenRow(SpanEntry& entry, int16_t left, int16_t right) {
  const int16_t oldLeft = entry.left, oldRight = entry.right;
  entry.left = left < oldLeft ? left : oldLeft;
  entry.right = right > oldRight ? right : oldRight;
}

// The pixels one end of an edge reaches, for an edge whose major axis is x: that end's
// pixels of a row come one after the other, so the row's entry is widened once, to the
// row's first and last x, instead of once per pixel.
class RowRun {
 public:
  explicit RowRun(SpanEntry* table) : table_(table) {}
  GLYF_WALK_STEP void operator()(int16_t x, int16_t row) {
    if (row != row_) {
      Flush();
      row_ = row;
      left_ = right_ = x;
      return;
    }
    if (x < left_) left_ = x;
    if (x > right_) right_ = x;
  }
  // Widens the entry of the row gathered last.
  void Flush() {
    if (row_ >= 0) WidenRow(table_[row_], left_, right_);
  }

 private:
  SpanEntry* table_;
  int32_t row_ = -1;  // none yet
  int16_t left_ = 0, right_ = 0;
};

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
#if defined(__OPTIMIZE_SIZE__)
  // Built for size: one walk serves every edge, each pixel widening its row.
  WalkEdge(x1, y1, x2, y2, [table](int16_t major, int16_t minor) { Widen(table, major, minor); });
#else
  const int32_t dx = int32_t{x2} - x1, dy = int32_t{y2} - y1;
  if (x1 != x2 && (dy < 0 ? -dy : dy) > (dx < 0 ? -dx : dx)) {
    // Steeper than 45 degrees (the axes exchanged): one pixel per row.
    auto widen = [table](int16_t row, int16_t x) { WidenRow(table[uint16_t(row)], x, x); };
    WalkEdgeEnds(x1, y1, x2, y2, widen, widen);
    return;
  }
  RowRun fromStart(table), fromEnd(table);
  WalkEdgeEnds(x1, y1, x2, y2, fromStart, fromEnd);
  fromStart.Flush();
  fromEnd.Flush();
#endif
}

}  // namespace glyf
