// RawLine in banked video memory: the Bresenham walk of the Screen version over linear
// offsets (x steps +-1, y steps +-width), showing each pixel's bank in window A when it
// differs from the one shown. Both endpoints are drawn.
//
// Callers (Line, after clipping) pass endpoints inside the drawable area. When one lies
// outside, the same walk runs in coordinates and only its pixels inside are written, as
// the Screen version does, so no row outside the row table is ever looked up.
#include <cstdlib>

#include "vesa/bank_window.h"

namespace glyf {

namespace {

bool Inside(const Screen& s, int32_t x, int32_t y) {
  return x >= 0 && y >= 0 && x <= s.maxX && y <= s.maxY;
}

}  // namespace

void VesaScreen::RawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int32_t colour) {
  if (!Banked()) return Screen::RawLine(x1, y1, x2, y2, colour);
  const uint8_t value = LowByte(colour);
  const int32_t dx = int32_t(x2) - x1, dy = int32_t(y2) - y1;
  const int32_t adx = std::abs(dx), ady = std::abs(dy);
  const int32_t a = 2 * adx, b = 2 * ady;
  const int32_t xStep = dx < 0 ? -1 : 1, yStep = dy < 0 ? -1 : 1;
  const bool xMajor = a > b;
  const int32_t steps = xMajor ? adx : ady;
  const int32_t major2 = xMajor ? a : b, minor2 = xMajor ? b : a;
  int32_t err = minor2 - steps;
  WindowWriter writer(*this);

  if (Inside(*this, x1, y1) && Inside(*this, x2, y2)) {
    const uint32_t pitch = yStep < 0 ? uint32_t(-int32_t(width)) : width;
    const uint32_t minorStep = xMajor ? pitch : uint32_t(xStep);
    const uint32_t majorStep = xMajor ? uint32_t(xStep) : pitch;
    uint32_t at = rows[uint16_t(y1)] + uint16_t(x1);
    for (int32_t i = 0;; ++i) {
      if (uint8_t* p = writer.At(at)) *p = value;
      if (i == steps) break;
      if (err >= 0) {
        at += minorStep;
        err -= major2;
      }
      at += majorStep;
      err += minor2;
    }
    writer.Finish();
    return;
  }

  int32_t x = x1, y = y1;
  for (int32_t i = 0;; ++i) {
    if (Inside(*this, x, y))
      if (uint8_t* p = writer.At(rows[y] + uint32_t(x))) *p = value;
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
  writer.Finish();
}

}  // namespace glyf
