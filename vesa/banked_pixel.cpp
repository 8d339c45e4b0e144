// GetPixel and PutPixel in banked video memory: one pixel through the read window or
// window A. Outside the drawable area nothing moves: GetPixel gives TransparentColour.
#include "platform/runtime.h"
#include "screen/startup.h"
#include "vesa/bank_window.h"

namespace glyf {

int32_t VesaScreen::GetPixel(int16_t x, int16_t y) {
  if (linearFrameBuffer) return Screen::GetPixel(x, y);
  // Unsigned comparisons: negative coordinates are outside too.
  if (selector == 0 || uint16_t(y) > maxY || uint16_t(x) > maxX) return TransparentColour;
  const uint32_t offset = rows[uint16_t(y)] + uint16_t(x);
  const uint32_t bank = offset >> 16;
  if (int32_t(bank) != readBank) {
    if (!ShowBank(*this, readWindow, bank)) return TransparentColour;
    readBank = int16_t(bank);
    if (readWindow == 0) writeBank = readBank;
  }
  return *ReadBytes(SelA000, offset & 0xFFFF, 1);
}

void VesaScreen::PutPixel(int16_t x, int16_t y, int32_t colour) {
  if (linearFrameBuffer) return Screen::PutPixel(x, y, colour);
  if (selector == 0 || uint16_t(y) > maxY || uint16_t(x) > maxX) return;
  const uint32_t offset = rows[uint16_t(y)] + uint16_t(x);
  const uint32_t bank = offset >> 16;
  if (int32_t(bank) != writeBank) {
    if (!ShowBank(*this, 0, bank)) return;
    writeBank = int16_t(bank);
    if (readWindow == 0) readBank = writeBank;
  }
  *WriteBytes(SelA000, offset & 0xFFFF, 1) = LowByte(colour);
}

}  // namespace glyf
