#include <glyf/screen/engine/polygon_rows.h>

#include <glyf/screen/clip_line.h>
#include <glyf/screen/span_table.h>

#include <algorithm>
#include <utility>

namespace glyf {

namespace {

// floor(a / b) and ceil(a / b) for b > 0.
inline int64_t FloorDiv(int64_t a, int64_t b) {
  const int64_t q = a / b;
  return q - int64_t(a % b != 0 && a < 0);
}
inline int64_t CeilDiv(int64_t a, int64_t b) {
  return -FloorDiv(-a, b);
}

// The tie rule of one end of a walked edge (see the closed form in polygon_rows.h).
struct EndRule {
  int32_t last;      // the last k the end reaches
  int32_t towardAt;  // -1: none
};

}  // namespace

int32_t MakeEdgeParts(int16_t x1, int16_t y1, int16_t x2, int16_t y2, EdgeCursor* out) {
  EdgeCursor c{};
  c.top = y1 < y2 ? y1 : y2;
  c.bottom = y1 < y2 ? y2 : y1;
  c.low = x1 < x2 ? x1 : x2;
  c.high = x1 < x2 ? x2 : x1;
  if (y1 == y2) {  // a row or a point: one fixed run
    c.kind = EdgeCursor::kFixed;
    out[0] = c;
    return 1;
  }
  if (x1 == x2) {  // a column: a pixel per row that never moves
    c.kind = EdgeCursor::kAcross;
    c.value = x1;
    c.modulus = 1;
    c.tieCount = -1;
    c.towardAt = -1;
    out[0] = c;
    return 1;
  }
  int32_t ax = x1, ay = y1, bx = x2, by = y2;
  int32_t dx = bx - ax, dy = by - ay;
  const int32_t step = (dx > 0) == (dy > 0) ? 1 : -1;
  dx = dx < 0 ? -dx : dx;
  dy = dy < 0 ? -dy : dy;
  const bool exchanged = dy > dx;
  if (exchanged) {
    std::swap(ax, ay);
    std::swap(bx, by);
    std::swap(dx, dy);
  }
  if (ax > bx) {  // S = (ax, ay): the end with the smaller major coordinate
    std::swap(ax, bx);
    std::swap(ay, by);
  }
  const int32_t passes = (dx - 1) >> 2, rem = (dx - 1) & 3;
  const int32_t evenToward = 4 * dy - 2 * dx >= 0;
  const EndRule rules[2] = {
      {2 * passes + (rem < 2 ? rem : 2), -1},
      {2 * passes + int32_t(rem == 3), evenToward && rem == 3 ? 2 * passes + 1 : -1}};
  c.evenToward = evenToward;
  if (exchanged) {
    // Rows are the major coordinate: S's part runs down from S, E's part down to E. The
    // pixel k from an end lies floor((2*k*dy + dx - t) / (2*dx)) across; count is 2*dx - 1
    // less the remainder of 2*k*dy + dx.
    const int64_t twoDx = 2 * int64_t{dx};
    for (int h = 0; h < 2; ++h) {
      EdgeCursor& p = out[h];
      p = c;
      p.kind = EdgeCursor::kAcross;
      p.towardAt = rules[h].towardAt;
      p.modulus = 2 * dx;
      p.tieCount = 2 * dx - 1;
      const int32_t last = rules[h].last;
      if (h == 0) {
        p.top = ax;
        p.bottom = ax + last;
        p.k = 0;
        p.kStep = 1;
        p.value = ay;
        p.count = 2 * dx - 1 - dx;
        p.countStep = 2 * dy;
        p.valueStep = 0;
        p.carryStep = step;
        p.tieShift = -step;
      } else {
        p.top = bx - last;
        p.bottom = bx;
        p.k = last;
        p.kStep = -1;
        const int64_t n = 2 * int64_t{last} * dy + dx;
        p.value = by - step * int32_t(n / twoDx);
        p.count = 2 * dx - 1 - int32_t(n % twoDx);
        p.countStep = 2 * dx - 2 * dy;
        p.valueStep = step;
        p.carryStep = -step;
        p.tieShift = step;
      }
    }
    return 2;
  }
  // Rows are the minor coordinate: each end's part runs from its row to the row of its last
  // pixel, n rows across. The first k of row n's run is ceil(dx*(2*n - 1) / (2*dy)), one
  // more at a tie rounded toward the end; count is its excess 2*dy*k - dx*(2*n - 1) going
  // away from the end, 2*dy - 1 less that coming toward it.
  const int32_t twoDy = 2 * dy, quotient = dx / dy, remainder = 2 * (dx % dy);
  const int32_t ends[2][3] = {{ax, ay, step}, {bx, by, -step}};  // major, minor, minor step
  for (int h = 0; h < 2; ++h) {
    EdgeCursor& p = out[h];
    p = c;
    p.kind = EdgeCursor::kAlongRight;
    p.towardAt = rules[h].towardAt;
    const int32_t last = rules[h].last, end = ends[h][0];
    p.sign = h == 0 ? 1 : -1;
    p.base = h == 0 ? end : end + 1;  // the cut before pixel k is base + sign * k
    p.low = h == 0 ? end : end - last;
    p.high = h == 0 ? end + last : end;
    p.modulus = twoDy;
    p.countStep = remainder;
    p.tieShift = p.sign;
    const int32_t row = ends[h][1], down = ends[h][2];
    const int32_t t = int32_t(TiesToward(p, last));
    const int32_t lastRow =
        int32_t(FloorDiv(2 * int64_t{last} * dy + dx - t, 2 * int64_t{dx}));  // n of last
    int64_t n;  // the row offset whose run opens at the cut `value`
    int32_t prevK;
    if (down > 0) {
      p.top = row;
      p.bottom = row + lastRow;
      prevK = 0;
      n = 1;
      p.valueStep = p.sign * quotient;
      p.carryStep = p.sign;
    } else {
      p.top = row - lastRow;
      p.bottom = row;
      prevK = last + 1;
      n = lastRow;
      p.valueStep = -p.sign * quotient;
      p.carryStep = -p.sign;
    }
    const int64_t a = int64_t{dx} * (2 * n - 1);
    const int64_t next = CeilDiv(a, twoDy);
    const int32_t excess = int32_t(twoDy * next - a);
    p.value = p.base + p.sign * int32_t(next);
    p.prev = p.base + p.sign * prevK;
    p.count = down > 0 ? excess : twoDy - 1 - excess;
    p.tieCount = down > 0 ? 0 : twoDy - 1;
    if (p.valueStep < 0) p.kind = EdgeCursor::kAlongLeft;
  }
  return 2;
}

bool MakePolygonParts(const Screen& s, uint16_t count, const Point* points, PolygonParts& out) {
  if (count == 0 || count > kCursorEdges || points == nullptr || SpanTable == nullptr) return false;
  const int32_t lastRow = s.maxY < kSpanRows ? s.maxY : kSpanRows - 1;
  uint8_t shared = 15;  // the outcode bits every point has
  int32_t top = points[0].y, bottom = top;
  bool inside = true;
  for (uint32_t i = 0; i < count; ++i) {
    const Point& p = points[i];
    if (p.y < 0 || p.y > lastRow) return false;
    shared &= Outcode(p.x, p.y, s.maxX, s.maxY);
    inside = inside && p.x >= 0 && p.x <= int32_t(s.maxX);
    top = p.y < top ? p.y : top;
    bottom = p.y > bottom ? p.y : bottom;
  }
  if (shared != 0) return false;
  int32_t n = 0;
  for (uint32_t i = 0; i < count; ++i) {
    const Point& from = points[i];
    const Point& to = points[i + 1 < count ? i + 1 : 0];
    n += MakeEdgeParts(from.x, from.y, to.x, to.y, out.parts + n);
  }
  // By top row: the parts' numbers sorted by their top rows (keys of row and number).
  uint32_t keys[2 * kCursorEdges];
  for (int32_t i = 0; i < n; ++i)
    keys[i] = uint32_t(out.parts[i].top) << 8 | uint32_t(i);
  std::sort(keys, keys + n);
  for (int32_t i = 0; i < n; ++i)
    out.order[i] = uint8_t(keys[i] & 0xFF);
  out.count = n;
  out.top = top;
  out.bottom = bottom;
  out.inside = inside;
  return true;
}

}  // namespace glyf
