// CopyRect and CopyScreen: copy rows of another surface into this one.
//
// A source that draws through the banked video window (selector SelA000) is read with the
// video screen's row reader, when one is installed; without it nothing is copied. The
// source rectangle of CopyRect is clipped to the source's drawable area as well as to this
// surface, so a rectangle partly off the source copies its part on the source only.
#include <cstring>

#include "screen/startup.h"
#include "screen/surface_memory.h"

namespace glyf {

namespace {

// Copies h rows of w pixels from source (sx, sy) to target (dx, dy); every range inside.
void CopyRows(Screen& target, int32_t dx, int32_t dy, Screen& source, int32_t sx, int32_t sy,
              int32_t w, int32_t h) {
  if (source.selector == SelA000) {
    if (!ReadVideoRowOf) return;
    for (int32_t i = 0; i < h; ++i)
      ReadVideoRowOf(source, uint16_t(sx), uint16_t(sy + i),
                     LargePtr{target.PixelOffset(uint16_t(dx), uint16_t(dy + i)), target.selector},
                     uint16_t(w));
    return;
  }
  const uint8_t* from = SurfaceBytes(source, uint16_t(sx), uint16_t(sy), uint16_t(sx + w - 1),
                                     uint16_t(sy + h - 1), PixelAccess::Read);
  uint8_t* to = SurfaceBytes(target, uint16_t(dx), uint16_t(dy), uint16_t(dx + w - 1),
                             uint16_t(dy + h - 1), PixelAccess::Write);
  if (source.width == uint32_t(w) && target.width == uint32_t(w)) {
    std::memmove(to, from, size_t(w) * uint32_t(h));  // rows without gaps: one copy
    return;
  }
  // Rows in ascending order, each moved whole, as MoveLarge moves them.
  for (int32_t i = 0; i < h; ++i)
    std::memmove(to + size_t(i) * target.width, from + size_t(i) * source.width, size_t(w));
}

}  // namespace

void Screen::CopyRect(int16_t x, int16_t y, Screen& source, int16_t x1, int16_t y1, int16_t x2,
                      int16_t y2) {
  if (source.selector == 0 || selector == 0) return;
  // Width and height in 16 bits; the corners are not reordered.
  int32_t w = int16_t(x2 - x1 + 1), h = int16_t(y2 - y1 + 1);
  int32_t dx = x, dy = y, sx = x1, sy = y1;
  if (dx + w > int32_t(maxX) + 1) w = int32_t(maxX) - dx + 1;
  if (dy + h > int32_t(maxY) + 1) h = int32_t(maxY) - dy + 1;
  if (dx < 0) {
    w += dx;
    sx -= dx;
    dx = 0;
  }
  if (dy < 0) {
    h += dy;
    sy -= dy;
    dy = 0;
  }
  if (w <= 0 || h <= 0) return;
  // The source side: only pixels of the source's drawable area are copied.
  if (sx < 0) {
    w += sx;
    dx -= sx;
    sx = 0;
  }
  if (sy < 0) {
    h += sy;
    dy -= sy;
    sy = 0;
  }
  if (sx + w > int32_t(source.maxX) + 1) w = int32_t(source.maxX) + 1 - sx;
  if (sy + h > int32_t(source.maxY) + 1) h = int32_t(source.maxY) + 1 - sy;
  if (w <= 0 || h <= 0) return;
  CopyRows(*this, dx, dy, source, sx, sy, w, h);
}

void Screen::CopyScreen(Screen& source) {
  if (source.selector == 0 || selector == 0) return;
  int32_t w = source.maxX < maxX ? int32_t(source.maxX) + 1 : int32_t(maxX) + 1;
  int32_t last = source.maxY < maxY ? source.maxY : maxY;
  CopyRows(*this, 0, 0, source, 0, 0, w, last + 1);
}

}  // namespace glyf
