// RawLine: a Bresenham line that walks pixel addresses, both endpoints drawn.
//
// Callers (Line, after clipping) pass endpoints inside the drawable area; the walk then
// stays in the endpoints' bounding box and needs no tests. When a caller passes an
// endpoint outside, the same walk runs in coordinates and only its pixels inside the
// drawable area are written. The error term is kept in 32 bits: for |dx| and |dy| below
// 16384 it takes the values a 16-bit term would, and wider surfaces still get their line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "screen/surface_memory.h"

namespace glyf {

namespace {

bool Inside(const Screen& s, int32_t x, int32_t y) {
  return x >= 0 && y >= 0 && x <= s.maxX && y <= s.maxY;
}

}  // namespace

void Screen::RawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int32_t colour) {
  if (selector == 0) return;
  const uint8_t value = ColourByte(colour);
  const int32_t dx = int32_t(x2) - x1, dy = int32_t(y2) - y1;
  const int32_t adx = std::abs(dx), ady = std::abs(dy);
  const int32_t a = 2 * adx, b = 2 * ady;
  const int32_t xStep = dx < 0 ? -1 : 1, yStep = dy < 0 ? -1 : 1;
  const bool xMajor = a > b;
  const int32_t steps = xMajor ? adx : ady;

  // The part of the drawable area the line's bounding box covers.
  int32_t left = x1 < x2 ? x1 : x2, right = x1 < x2 ? x2 : x1;
  int32_t top = y1 < y2 ? y1 : y2, bottom = y1 < y2 ? y2 : y1;
  if (left < 0) left = 0;
  if (top < 0) top = 0;
  if (right > int32_t(maxX)) right = maxX;
  if (bottom > int32_t(maxY)) bottom = maxY;
  if (left > right || top > bottom) return;
  uint8_t* box = SurfaceBytes(*this, uint16_t(left), uint16_t(top), uint16_t(right),
                              uint16_t(bottom), PixelAccess::Write);
  const ptrdiff_t pitch = width;

  if (Inside(*this, x1, y1) && Inside(*this, x2, y2)) {
    // Address walk: x steps are +-1, y steps +-width.
    ptrdiff_t at = (y1 - top) * pitch + (x1 - left);
    const ptrdiff_t minorStep = xMajor ? yStep * pitch : xStep;
    const ptrdiff_t majorStep = xMajor ? xStep : yStep * pitch;
    const int32_t major2 = xMajor ? a : b, minor2 = xMajor ? b : a;
    int32_t err = minor2 - steps;
    for (int32_t i = 0;; ++i) {
      box[at] = value;
      if (i == steps) break;
      if (err >= 0) {
        at += minorStep;
        err -= major2;
      }
      at += majorStep;
      err += minor2;
    }
    return;
  }

  // The same walk in coordinates, writing only the pixels that fall inside.
  int32_t x = x1, y = y1;
  const int32_t major2 = xMajor ? a : b, minor2 = xMajor ? b : a;
  int32_t err = minor2 - steps;
  for (int32_t i = 0;; ++i) {
    if (x >= left && x <= right && y >= top && y <= bottom)
      box[(y - top) * pitch + (x - left)] = value;
    if (i == steps) break;
    if (err >= 0) {
      if (xMajor)
        y += yStep;
      else
        x += xStep;
      err -= major2;
    }
    if (xMajor)
      x += xStep;
    else
      y += yStep;
    err += minor2;
  }
}

}  // namespace glyf
