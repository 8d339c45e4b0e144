#include <glyf/screen/engine/polygon_rows.h>

#include <glyf/screen/clip_line.h>
#include <glyf/screen/span_table.h>

#include <algorithm>
#include <climits>
#include <utility>

namespace glyf {

namespace {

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
  // Every quotient below is of numbers from 0 to 2^32 - 1 (lengths up to 65535, a last k up
  // to 32768), so unsigned 32-bit divisions serve.
  const uint32_t udx = uint32_t(dx), udy = uint32_t(dy);
  if (exchanged) {
    // Rows are the major coordinate: S's part runs down from S, E's part down to E. The
    // pixel k from an end lies floor((2*k*dy + dx - t) / (2*dx)) across; count is 2*dx - 1
    // less the remainder of 2*k*dy + dx.
    EdgeCursor& s = out[0];
    s = c;
    s.kind = EdgeCursor::kAcross;
    s.towardAt = -1;
    s.modulus = 2 * dx;
    s.tieCount = 2 * dx - 1;
    s.top = ax;
    s.bottom = ax + rules[0].last;
    s.kStep = 1;
    s.value = ay;
    s.count = dx - 1;
    s.countStep = 2 * dy;
    s.carryStep = step;
    s.tieShift = -step;
    EdgeCursor& e = out[1];
    e = c;
    const int32_t last = rules[1].last;
    e.kind = EdgeCursor::kAcross;
    e.towardAt = rules[1].towardAt;
    e.modulus = 2 * dx;
    e.tieCount = 2 * dx - 1;
    e.top = bx - last;
    e.bottom = bx;
    e.k = last;
    e.kStep = -1;
    const uint32_t n = 2 * uint32_t(last) * udy + udx;
    e.value = by - step * int32_t(n / (2 * udx));
    e.count = 2 * dx - 1 - int32_t(n % (2 * udx));
    e.countStep = 2 * dx - 2 * dy;
    e.valueStep = step;
    e.carryStep = -step;
    e.tieShift = step;
    return 2;
  }
  // Rows are the minor coordinate: each end's part runs from its row to the row of its last
  // pixel, n rows across. The first k of row n's run is ceil(dx*(2*n - 1) / (2*dy)), one
  // more at a tie rounded toward the end; count is its excess 2*dy*k - dx*(2*n - 1) going
  // away from the end, 2*dy - 1 less that coming toward it.
  const int32_t twoDy = 2 * dy;
  const uint32_t quotient = udx / udy, remainder = udx % udy;
  const int32_t ends[2][3] = {{ax, ay, step}, {bx, by, -step}};  // major, minor, minor step
  for (int h = 0; h < 2; ++h) {
    EdgeCursor& p = out[h];
    p = c;
    p.towardAt = rules[h].towardAt;
    const int32_t last = rules[h].last, end = ends[h][0];
    p.sign = h == 0 ? 1 : -1;
    p.base = h == 0 ? end : end + 1;  // the cut before pixel k is base + sign * k
    p.low = h == 0 ? end : end - last;
    p.high = h == 0 ? end + last : end;
    p.modulus = twoDy;
    p.countStep = int32_t(2 * remainder);
    p.tieShift = p.sign;
    const int32_t row = ends[h][1], down = ends[h][2];
    const uint32_t t = uint32_t(TiesToward(p, last));
    const int32_t lastRow = int32_t((2 * uint32_t(last) * udy + udx - t) / (2 * udx));
    // The run of row offset n (1 going down from the end's row, lastRow coming up to it)
    // opens at pixel next, excess past dx*(2*n - 1) / (2*dy).
    uint32_t next, excess;
    if (down > 0) {
      p.top = row;
      p.bottom = row + lastRow;
      p.prev = p.base;
      p.valueStep = p.sign * int32_t(quotient);
      p.carryStep = p.sign;
      // n = 1: dx / (2*dy) from dx / dy.
      const uint32_t over = (quotient & 1) * udy + remainder;  // dx mod 2*dy
      next = (quotient >> 1) + uint32_t(over != 0);
      excess = over != 0 ? uint32_t(twoDy) - over : 0;
      p.count = int32_t(excess);
      p.tieCount = 0;
    } else {
      p.top = row - lastRow;
      p.bottom = row;
      p.prev = p.base + p.sign * (last + 1);
      p.valueStep = -p.sign * int32_t(quotient);
      p.carryStep = -p.sign;
      if (lastRow == 0) {
        // n = 0: the cut before the end's own row, ceil(-dx / (2*dy)).
        next = uint32_t(-int32_t(udx / uint32_t(twoDy)));
        excess = udx % uint32_t(twoDy);
      } else {
        const uint32_t a = udx * (2 * uint32_t(lastRow) - 1), over = a % uint32_t(twoDy);
        next = a / uint32_t(twoDy) + uint32_t(over != 0);
        excess = over != 0 ? uint32_t(twoDy) - over : 0;
      }
      p.count = twoDy - 1 - int32_t(excess);
      p.tieCount = twoDy - 1;
    }
    p.value = p.base + p.sign * int32_t(next);
    p.kind = p.valueStep < 0 ? EdgeCursor::kAlongLeft : EdgeCursor::kAlongRight;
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
  // By top row: the parts' numbers sorted by their top rows (keys of row and number), by
  // insertion: a few dozen keys at most, mostly in order already.
  uint32_t keys[2 * kCursorEdges];
  for (int32_t i = 0; i < n; ++i) {
    const uint32_t key = uint32_t(out.parts[i].top) << 8 | uint32_t(i);
    int32_t j = i;
    for (; j > 0 && keys[j - 1] > key; --j)
      keys[j] = keys[j - 1];
    keys[j] = key;
  }
  for (int32_t i = 0; i < n; ++i) {
    out.order[i] = uint8_t(keys[i] & 0xFF);
    out.tops[i] = int32_t(keys[i] >> 8);
  }
  out.tops[n] = INT32_MAX;
  out.count = n;
  out.top = top;
  out.bottom = bottom;
  out.inside = inside;
  return true;
}

}  // namespace glyf
