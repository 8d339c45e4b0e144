// CopyRect and CopyScreen into banked video memory: rows of a memory surface (or of a
// screen with a linear frame buffer) written through WriteVideoRow. A source that itself
// draws through the banked window (selector SelA000) is refused: one window cannot show
// two places of video memory at once.
//
// CopyRect clips as the Screen version does, to this surface and to the source's drawable
// area, and draws nothing for an empty or reversed rectangle (x2 < x1 or y2 < y1) or one
// that lies wholly off the surface.
#include "screen/startup.h"
#include "vesa/bank_window.h"

namespace glyf {

void VesaScreen::CopyRect(int16_t x, int16_t y, Screen& source, int16_t x1, int16_t y1, int16_t x2,
                          int16_t y2) {
  if (linearFrameBuffer) return Screen::CopyRect(x, y, source, x1, y1, x2, y2);
  if (source.selector == 0 || selector == 0 || source.selector == SelA000) return;
  // Width and height in 16 bits; the corners are not reordered.
  int32_t w = int16_t(x2 - x1 + 1), h = int16_t(y2 - y1 + 1);
  int32_t dx = x, dy = y, sx = x1, sy = y1;
  // Right and bottom: the 16-bit sum, then as a signed value.
  if (int16_t(dx + w) > int32_t(maxX) + 1) w = int32_t(maxX) - dx + 1;
  if (int16_t(dy + h) > int32_t(maxY) + 1) h = int32_t(maxY) - dy + 1;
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
  // Nothing for an empty width or height, whatever x + w and y + h come to.
  if (w <= 0 || h <= 0) return;
  if (dx + w > int32_t(maxX) + 1 || dy + h > int32_t(maxY) + 1) return;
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
  if (sy + h > kRows) h = kRows - sy;  // the source's row table ends there
  if (w <= 0 || h <= 0) return;
  for (int32_t i = 0; i < h; ++i)
    WriteVideoRow(LargePtr{source.PixelOffset(uint16_t(sx), uint16_t(sy + i)), source.selector},
                  uint16_t(dx), uint16_t(dy + i), uint16_t(w));
}

void VesaScreen::CopyScreen(Screen& source) {
  if (source.selector == 0 || source.selector == SelA000) return;
  if (linearFrameBuffer) return Screen::CopyScreen(source);
  if (selector == 0) return;
  const uint16_t w = uint16_t(source.maxX < maxX ? source.maxX + 1 : maxX + 1);
  const uint16_t last = source.maxY < maxY ? source.maxY : maxY;
  for (uint32_t i = 0; i <= last; ++i)
    WriteVideoRow(LargePtr{source.PixelOffset(0, uint16_t(i)), source.selector}, 0, uint16_t(i), w);
}

}  // namespace glyf
