// Segment clipping. Every intersection is computed from the endpoints as passed in: the
// products and sums are 32-bit signed (wrapping like the machine's registers), the
// quotient truncates toward zero and its low 16 bits become the new coordinate. Only the
// tests that decide which endpoint moves look at the working values.
#include <glyf/screen/clip_line.h>

namespace glyf {

namespace {

int32_t Mul(int32_t a, int32_t b) {
  return static_cast<int32_t>(uint32_t(a) * uint32_t(b));
}
int32_t Add(int32_t a, int32_t b) {
  return static_cast<int32_t>(uint32_t(a) + uint32_t(b));
}
int32_t Sub(int32_t a, int32_t b) {
  return static_cast<int32_t>(uint32_t(a) - uint32_t(b));
}

// Truncating division keeping the low 16 bits. Divided in 64 bits so that the one
// quotient that does not fit 32 bits (most negative value by -1) cannot fault.
int16_t Quotient(int32_t numerator, int32_t divisor) {
  return static_cast<int16_t>(int64_t{numerator} / divisor);
}

// The input segment, widened once.
struct Segment {
  int32_t x1, y1, x2, y2;
};

// y where the segment's line meets column 0, or column maxX.
int16_t YAtLeft(const Segment& s) {
  return Quotient(Sub(Mul(s.x2, s.y1), Mul(s.x1, s.y2)), s.x2 - s.x1);
}
int16_t YAtRight(const Segment& s, int32_t maxX) {
  return Quotient(Add(Mul(s.x2 - maxX, s.y1), Mul(maxX - s.x1, s.y2)), s.x2 - s.x1);
}
// x where the segment's line meets row 0, or row maxY.
int16_t XAtTop(const Segment& s) {
  return Quotient(Sub(Mul(s.x1, s.y2), Mul(s.x2, s.y1)), s.y2 - s.y1);
}
int16_t XAtBottom(const Segment& s, int32_t maxY) {
  return Quotient(Add(Mul(s.y2 - maxY, s.x1), Mul(maxY - s.y1, s.x2)), s.y2 - s.y1);
}

// Moves a working endpoint above row 0 onto it, then one below maxY onto maxY. No divisor
// is 0: a working y beyond an edge with the other not beyond it needs y1 != y2.
void ClipToRows(const Segment& s, int32_t maxY, int16_t& nx1, int16_t& ny1, int16_t& nx2,
                int16_t& ny2) {
  if (ny1 < 0) {
    nx1 = XAtTop(s);
    ny1 = 0;
  } else if (ny2 < 0) {
    nx2 = XAtTop(s);
    ny2 = 0;
  }
  if (ny1 > maxY) {
    nx1 = XAtBottom(s, maxY);
    ny1 = static_cast<int16_t>(maxY);
  } else if (ny2 > maxY) {
    nx2 = XAtBottom(s, maxY);
    ny2 = static_cast<int16_t>(maxY);
  }
}

}  // namespace

bool ClipLine(int16_t& x1, int16_t& y1, int16_t& x2, int16_t& y2, uint16_t maxX, uint16_t maxY) {
  const uint8_t c1 = Outcode(x1, y1, maxX, maxY);
  const uint8_t c2 = Outcode(x2, y2, maxX, maxY);
  if ((c1 & c2) != 0) return false;
  if ((c1 | c2) == 0) return true;

  const Segment s{x1, y1, x2, y2};
  const int32_t right = maxX;
  const int32_t bottom = maxY;
  int16_t nx1 = x1, ny1 = y1, nx2 = x2, ny2 = y2;

  // Left edge, then the right edge, each decided on the input x values: one endpoint lies
  // beyond and the outcodes rule out the other lying beyond too, so x1 != x2.
  if (s.x1 < 0) {
    ny1 = YAtLeft(s);
    nx1 = 0;
  } else if (s.x2 < 0) {
    ny2 = YAtLeft(s);
    nx2 = 0;
  }
  if (s.x1 > right) {
    ny1 = YAtRight(s, right);
    nx1 = static_cast<int16_t>(right);
  } else if (s.x2 > right) {
    ny2 = YAtRight(s, right);
    nx2 = static_cast<int16_t>(right);
  }

  if ((ny1 < 0 && ny2 < 0) || (ny1 > bottom && ny2 > bottom)) return false;
  ClipToRows(s, bottom, nx1, ny1, nx2, ny2);
  // The segment passes outside a corner of the area.
  if (nx1 < 0 || nx2 < 0 || nx1 > right || nx2 > right) return false;

  x1 = nx1;
  y1 = ny1;
  x2 = nx2;
  y2 = ny2;
  return true;
}

bool ClipLineRows(int16_t& x1, int16_t& y1, int16_t& x2, int16_t& y2, uint16_t maxY) {
  constexpr uint8_t kRowBits = kAboveArea | kBelowArea;
  const uint8_t c1 = Outcode(x1, y1, 0, maxY) & kRowBits;
  const uint8_t c2 = Outcode(x2, y2, 0, maxY) & kRowBits;
  if ((c1 & c2) != 0) return false;
  if ((c1 | c2) == 0) return true;

  const Segment s{x1, y1, x2, y2};
  ClipToRows(s, maxY, x1, y1, x2, y2);
  return true;
}

}  // namespace glyf
