// GetPixel and PutPixel in banked video memory: one pixel through the read window or
// window A. Outside the drawable area nothing moves: GetPixel gives TransparentColour.
#include <glyf/vesa/bank_window.h>

namespace glyf {

int32_t VesaScreen::GetPixel(int16_t x, int16_t y) {
  if (!Banked()) return Screen::GetPixel(x, y);
  // Unsigned comparisons: negative coordinates are outside too.
  if (uint16_t(y) > maxY || uint16_t(x) > maxX) return TransparentColour;
  const uint32_t offset = rows[uint16_t(y)] + uint16_t(x);
  const int16_t shown = readBank;
  WindowReader reader(*this);
  const uint8_t* w = reader.Window(offset >> 16);
  if (!w) return TransparentColour;
  if (readBank != shown && readWindow == 0) writeBank = readBank;  // only when it moved
  return w[offset & 0xFFFF];
}

void VesaScreen::PutPixel(int16_t x, int16_t y, int32_t colour) {
  if (!Banked()) return Screen::PutPixel(x, y, colour);
  if (uint16_t(y) > maxY || uint16_t(x) > maxX) return;
  const uint32_t offset = rows[uint16_t(y)] + uint16_t(x);
  const int16_t shown = writeBank;
  WindowWriter writer(*this);
  uint8_t* w = writer.Window(offset >> 16);
  if (!w) return;
  if (writeBank != shown && readWindow == 0) readBank = writeBank;
  w[offset & 0xFFFF] = ColourByte(colour);
}

}  // namespace glyf
