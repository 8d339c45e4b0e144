#include <glyf/vesa/bank_window.h>

#include <algorithm>
#include <cstring>

#include <glyf/platform/runtime.h>
#include <glyf/screen/startup.h>

namespace glyf {

bool VesaScreen::Banked() const {
  return !linearFrameBuffer && selector != 0 && selector == SelA000;
}

bool ShowBank(VesaScreen& screen, uint16_t window, uint32_t bank) {
  if (bank >= uint32_t(kBankTableSize)) return false;
  screen.windowFunction.routine(screen, window, screen.bankTable[bank]);
  // What the moved window showed is gone; window A is the read window when readWindow is 0.
  if (window == 0) screen.writeWindowBytes_ = nullptr;
  if (window == screen.readWindow) screen.readWindowBytes_ = nullptr;
  return true;
}

uint8_t* WindowWriter::Move(uint32_t bank) {
  if (int32_t(bank) != s_.writeBank) {
    if (!ShowBank(s_, 0, bank)) return nullptr;
    s_.writeBank = int16_t(bank);
  }
  s_.writeWindowBytes_ = WriteBytes(SelA000, 0, kWindowBytes);
  return s_.writeWindowBytes_;
}

// A run over a bank end: the piece up to the end, then the rest from offset 0 of the next
// bank (a row never spans more than two banks; longer moves are split at every end).
void WindowWriter::FillSplit(uint32_t offset, uint8_t value, uint32_t count) {
  while (count > 0) {
    const uint32_t at = offset & 0xFFFF;
    const uint32_t piece = std::min(count, kWindowBytes - at);
    if (uint8_t* w = Window(offset >> 16)) std::memset(w + at, value, piece);
    offset += piece;
    count -= piece;
  }
}

void WindowWriter::CopySplit(uint32_t offset, const uint8_t* from, uint32_t count) {
  while (count > 0) {
    const uint32_t at = offset & 0xFFFF;
    const uint32_t piece = std::min(count, kWindowBytes - at);
    if (uint8_t* w = Window(offset >> 16)) std::memmove(w + at, from, piece);
    offset += piece;
    from += piece;
    count -= piece;
  }
}

const uint8_t* WindowReader::Move(uint32_t bank) {
  if (int32_t(bank) != s_.readBank) {
    if (!ShowBank(s_, s_.readWindow, bank)) return nullptr;
    s_.readBank = int16_t(bank);
  }
  s_.readWindowBytes_ = ReadBytes(SelA000, 0, kWindowBytes);
  return s_.readWindowBytes_;
}

void WindowReader::Copy(uint32_t offset, uint8_t* to, uint32_t count) {
  while (count > 0) {
    const uint32_t at = offset & 0xFFFF;
    const uint32_t piece = std::min(count, kWindowBytes - at);
    if (const uint8_t* w = Window(offset >> 16))
      std::memmove(to, w + at, piece);
    else
      std::memset(to, 0, piece);
    offset += piece;
    to += piece;
    count -= piece;
  }
}

}  // namespace glyf
