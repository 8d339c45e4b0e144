// Clear in banked video memory: whole banks, from the last bank of the frame down to bank 0.
//
// Unlike the Screen version, which fills columns 0..maxX of rows 0..maxY, this fills every
// byte of each bank: the bytes between maxX and the row pitch and the rest of the last bank
// too (and, when the frame is an exact multiple of 64 KB, one bank beyond it).
#include <cstring>

#include <glyf/vesa/bank_window.h>

namespace glyf {

void VesaScreen::Clear(int32_t colour) {
  if (!Banked()) return Screen::Clear(colour);
  uint32_t last = (uint32_t(width) * height) >> 16;  // 32-bit product of the 16-bit fields
  if (last >= uint32_t(kBankTableSize)) last = kBankTableSize - 1;
  const uint8_t value = ColourByte(colour);
  WindowWriter writer(*this);
  for (int32_t bank = int32_t(last); bank >= 0; --bank)
    if (uint8_t* w = writer.Window(uint32_t(bank))) std::memset(w, value, kWindowBytes);
  writer.Finish();
}

}  // namespace glyf
