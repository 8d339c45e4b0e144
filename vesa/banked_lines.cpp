// HLine and VLine in banked video memory, clipped as the Screen versions clip: one run
// split at a bank end, or one pixel per row stepping the window offset by the pitch.
#include <utility>

#include <glyf/vesa/bank_window.h>

namespace glyf {

void VesaScreen::HLine(int16_t x1, int16_t x2, int16_t y, int32_t colour) {
  if (!Banked()) return Screen::HLine(x1, x2, y, colour);
  if (x1 > x2) std::swap(x1, x2);
  if (uint16_t(y) > maxY) return;  // unsigned: negative rows are outside
  int32_t left = x1, right = x2;
  if (left < 0) {
    if (right < 0) return;
    left = 0;
  }
  if (right > int32_t(maxX)) {
    if (left > int32_t(maxX)) return;
    right = maxX;
  }
  WindowWriter writer(*this);
  writer.Fill(rows[uint16_t(y)] + uint32_t(left), ColourByte(colour), uint32_t(right - left + 1));
  writer.Finish();
}

void VesaScreen::VLine(int16_t x, int16_t y1, int16_t y2, int32_t colour) {
  if (!Banked()) return Screen::VLine(x, y1, y2, colour);
  if (y1 > y2) std::swap(y1, y2);
  if (uint16_t(x) > maxX) return;
  int32_t top = y1, bottom = y2;
  if (top < 0) {
    if (bottom < 0) return;
    top = 0;
  }
  if (bottom > int32_t(maxY)) {
    if (top > int32_t(maxY)) return;
    bottom = maxY;
  }
  const uint8_t value = ColourByte(colour);
  const uint32_t pitch = width;  // a local: the pixel stores could alias the field
  WindowWriter writer(*this);
  uint32_t offset = rows[uint16_t(top)] + uint16_t(x);
  int32_t n = bottom - top + 1;
  if (pitch == 0) {
    if (uint8_t* p = writer.At(offset)) *p = value;
    n = 0;
  }
  // Bank by bank: every row whose pixel lies in the bank shown, then the next bank.
  while (n > 0) {
    const uint32_t at = offset & 0xFFFF;
    int32_t inBank = int32_t((0xFFFFu - at) / pitch) + 1;
    if (inBank > n) inBank = n;
    if (uint8_t* w = writer.Window(offset >> 16)) {
      uint8_t* p = w + at;
      for (int32_t i = 0; i < inBank; ++i, p += pitch)
        *p = value;
    }
    offset += uint32_t(inBank) * pitch;
    n -= inBank;
  }
  writer.Finish();
}

}  // namespace glyf
