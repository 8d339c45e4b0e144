// CopyRect and CopyScreen into banked video memory: rows of a memory surface (or of a
// screen with a linear frame buffer) written through window A as WriteVideoRow writes them. A
// source that itself draws through the banked window (selector SelA000) is refused: one window
// cannot show two places of video memory at once.
//
// CopyRect clips as the Screen version does, to this surface and to the source's drawable
// area, and draws nothing for an empty or reversed rectangle (x2 < x1 or y2 < y1) or one
// that lies wholly off the surface.
#include "platform/runtime.h"
#include "screen/startup.h"
#include "vesa/bank_window.h"

namespace glyf {

namespace {

// Writes h rows of w bytes from the source's pixel (sx, sy) on to this screen's pixel
// (dx, dy), both rectangles inside their drawable areas. The source is resolved once;
// rows without gaps on both sides move as one run, split at every bank end.
void WriteRows(VesaScreen& target, const Screen& source, uint16_t sx, uint16_t sy, uint16_t dx,
               uint16_t dy, uint16_t w, uint16_t h) {
  const uint64_t first = uint64_t(source.baseOffset) + source.rows[sy] + sx;
  const uint64_t count = uint64_t(source.rows[sy + h - 1]) - source.rows[sy] + w;
  if (!SelectorValid(source.selector) || first + count - 1 > SegmentLimit(source.selector)) {
    // A source its selector does not wholly reach: row by row, each row checked.
    for (uint16_t i = 0; i < h; ++i)
      target.WriteVideoRow(LargePtr{source.PixelOffset(sx, uint16_t(sy + i)), source.selector}, dx,
                           uint16_t(dy + i), w);
    return;
  }
  const uint8_t* from = ReadBytes(source.selector, uint32_t(first), uint32_t(count));
  WindowWriter writer(target);
  if (source.width == w && target.width == w) {
    writer.Copy(target.rows[dy] + dx, from, uint32_t(w) * h);
  } else {
    for (uint32_t i = 0; i < h; ++i)
      writer.Copy(target.rows[dy + i] + dx, from + size_t(i) * source.width, w);
  }
  writer.Finish();
}

}  // namespace

void VesaScreen::CopyRect(int16_t x, int16_t y, Screen& source, int16_t x1, int16_t y1, int16_t x2,
                          int16_t y2) {
  if (!Banked()) return Screen::CopyRect(x, y, source, x1, y1, x2, y2);
  if (source.selector == 0 || source.selector == SelA000) return;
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
  WriteRows(*this, source, uint16_t(sx), uint16_t(sy), uint16_t(dx), uint16_t(dy), uint16_t(w),
            uint16_t(h));
}

void VesaScreen::CopyScreen(Screen& source) {
  if (source.selector == 0 || source.selector == SelA000) return;
  if (!Banked()) return Screen::CopyScreen(source);
  const uint16_t w = uint16_t(source.maxX < maxX ? source.maxX + 1 : maxX + 1);
  const uint16_t last = source.maxY < maxY ? source.maxY : maxY;
  WriteRows(*this, source, 0, 0, 0, 0, w, uint16_t(last + 1));
}

}  // namespace glyf
