#include <glyf/screen/rasterize_edge.h>

#include <glyf/screen/span_table.h>

#include <utility>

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

// The walk's pixels in closed form. Take one end of an edge (the anchor, at major offset
// k = 0), its major length dx >= 1 and minor length dy <= dx: the pixel k steps from the
// anchor lies floor((2*k*dy + dx - t) / (2*dx)) steps across, the exact k*dy/dx rounded
// to nearest. Only a tie (k*dy/dx ending in one half) depends on t, which is how the
// walk's pairs of steps decide it: 0 (rounded away from the anchor) for a slope below one
// half; for a slope of one half or more, 1 (rounded toward the anchor) at even k and 0 at
// odd k, except that the end E rounds its last pixel toward itself when (dx - 1) & 3 is 3.
struct EdgeHalf {
  int32_t major, minor;  // the anchor
  int32_t majorStep;     // +1 from S, -1 from E
  int32_t minorStep;     // the minor coordinate's sign along majorStep
  int32_t last;          // the last k this end reaches
  int32_t towardAt;      // a k that rounds a tie toward the anchor whatever its parity, or -1
};

// t of the offset formula above for major offset k.
GLYF_WALK_STEP inline bool TieToward(int32_t k, bool evenToward, int32_t towardAt) {
  return (evenToward && (k & 1) == 0) || k == towardAt;
}

// An end of an edge whose major axis is x (0 < dy <= dx): its pixels on a row are
// consecutive, so each row is widened once, to the first and last x that end gives it.
// The row's first k, F(n) for row offset n, is the least k with 2*k*dy >= dx*(2*n - 1) + t;
// ceil(dx*(2*n - 1) / (2*dy)) is stepped with its remainder, 2*dx per row.
GLYF_WALK_STEP inline void WidenRowsAlong(SpanEntry* table, const EdgeHalf& h, int32_t dx,
                                          int32_t dy, bool evenToward) {
  const int32_t twoDy = 2 * dy, quotient = dx / dy, remainder = 2 * (dx % dy);
  int32_t first = 0;                           // F(n)
  int32_t ceiling = (dx + twoDy - 1) / twoDy;  // ceil(dx*(2*n + 1) / (2*dy))
  int32_t excess = twoDy * ceiling - dx;       // 2*dy*ceiling - dx*(2*n + 1), 0 at a tie
  int32_t row = h.minor;
  for (;;) {
    const int32_t next =
        ceiling + int32_t(excess == 0 && TieToward(ceiling, evenToward, h.towardAt));
    const int32_t end = next - 1 < h.last ? next - 1 : h.last;  // the row's last k
    const int32_t a = h.major + h.majorStep * first, b = h.major + h.majorStep * end;
    WidenRow(table[uint16_t(row)], int16_t(a < b ? a : b), int16_t(a < b ? b : a));
    if (next > h.last) return;
    first = next;
    row += h.minorStep;
    ceiling += quotient;
    excess -= remainder;
    if (excess < 0) {
      excess += twoDy;
      ++ceiling;
    }
  }
}

// An end of an edge steeper than 45 degrees (the axes exchanged: rows are the major
// coordinate, 0 < dy < dx): one pixel per row, its offset across stepped with the
// remainder of 2*k*dy + dx by 2*dx.
GLYF_WALK_STEP inline void WidenRowsAcross(SpanEntry* table, const EdgeHalf& h, int32_t dx,
                                           int32_t dy, bool evenToward) {
  const int32_t twoDx = 2 * dx, twoDy = 2 * dy;
  int32_t quotient = 0, excess = dx;  // (2*k*dy + dx) divided by 2*dx
  int32_t row = h.major;
  for (int32_t k = 0; k <= h.last; ++k, row += h.majorStep) {
    const int32_t across = quotient - int32_t(excess == 0 && TieToward(k, evenToward, h.towardAt));
    const int16_t x = int16_t(h.minor + h.minorStep * across);
    WidenRow(table[uint16_t(row)], x, x);
    excess += twoDy;
    if (excess >= twoDx) {
      excess -= twoDx;
      ++quotient;
    }
  }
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
#if defined(__OPTIMIZE_SIZE__)
  // Built for size: one walk serves every edge, each pixel widening its row.
  WalkEdge(x1, y1, x2, y2, [table](int16_t major, int16_t minor) { Widen(table, major, minor); });
#else
  EdgeAxesExchanged = false;
  int32_t ax = x1, ay = y1, bx = x2, by = y2;
  if (ax == bx) {  // vertical
    for (int32_t y = ay < by ? ay : by, last = ay < by ? by : ay; y <= last; ++y)
      WidenRow(table[uint16_t(y)], x1, x1);
    return;
  }
  if (ay == by) {  // one row
    WidenRow(table[uint16_t(ay)], ax < bx ? x1 : x2, ax < bx ? x2 : x1);
    return;
  }
  int32_t dx = bx - ax, dy = by - ay;
  const int32_t step = (dx > 0) == (dy > 0) ? 1 : -1;
  dx = dx < 0 ? -dx : dx;
  dy = dy < 0 ? -dy : dy;
  const bool exchanged = dy > dx;
  if (exchanged) {
    std::swap(ax, ay);
    std::swap(bx, by);
    std::swap(dx, dy);
    EdgeAxesExchanged = true;
  }
  // S is the end with the smaller major coordinate. The walk reaches k = 0 .. 2*passes +
  // min(rem, 2) from S and k = 0 .. 2*passes + (rem == 3) from E.
  if (ax > bx) {
    std::swap(ax, bx);
    std::swap(ay, by);
  }
  const int32_t passes = (dx - 1) >> 2, rem = (dx - 1) & 3;
  const bool evenToward = 4 * dy - 2 * dx >= 0;
  const EdgeHalf start{ax, ay, 1, step, 2 * passes + (rem < 2 ? rem : 2), -1};
  const EdgeHalf end{bx,
                     by,
                     -1,
                     -step,
                     2 * passes + int32_t(rem == 3),
                     evenToward && rem == 3 ? 2 * passes + 1 : -1};
  if (exchanged) {
    WidenRowsAcross(table, start, dx, dy, evenToward);
    WidenRowsAcross(table, end, dx, dy, evenToward);
  } else {
    WidenRowsAlong(table, start, dx, dy, evenToward);
    WidenRowsAlong(table, end, dx, dy, evenToward);
  }
#endif
}

}  // namespace glyf
