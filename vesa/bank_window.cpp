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
    moved_ = true;
  }
  s_.writeWindowBytes_ = WriteBytes(SelA000, 0, kWindowBytes);
  return s_.writeWindowBytes_;
}

// A run over a bank end: the piece up to the end, then the rest from offset 0 of the next
// bank (a row never spans more than two banks; longer runs are split at every end).
void WindowWriter::FillSplit(uint32_t offset, uint8_t value, uint32_t count) {
  Pieces(offset, count,
         [value](uint8_t* to, uint32_t, uint32_t length) { std::memset(to, value, length); });
}

void WindowWriter::Column(uint32_t at, uint32_t pitch, uint32_t n, uint8_t value) {
  if (n == 0) return;
  if (pitch == 0) {
    Put(at, value);
    return;
  }
  while (n > 0) {
    const uint32_t o = at & 0xFFFF;
    const uint32_t inBank = std::min(n, (0xFFFFu - o) / pitch + 1);
    if (uint8_t* w = Window(at >> 16)) {
      uint8_t* p = w + o;
      for (uint32_t i = 0; i < inBank; ++i, p += pitch)
        *p = value;
    }
    at += inBank * pitch;
    n -= inBank;
  }
}

void WindowWriter::Walk(const LineWalk& walk, uint32_t start, uint32_t pitch, uint8_t value) {
  // The signed offset change of a major and of a minor step, and the most a step can move
  // the offset up or down.
  const int32_t row = walk.yStep < 0 ? -int32_t(pitch) : int32_t(pitch);
  const int32_t major = walk.xMajor ? walk.xStep : row;
  const int32_t minor = walk.xMajor ? row : walk.xStep;
  const uint32_t up = uint32_t(std::max(major, 0) + std::max(minor, 0));
  const uint32_t down = uint32_t(std::max(-major, 0) + std::max(-minor, 0));
  const int32_t major2 = walk.major2, minor2 = walk.minor2;
  int32_t err = minor2 - walk.steps;
  uint32_t left = uint32_t(walk.steps) + 1;  // pixels still to draw
  uint32_t at = start;
  for (;;) {
    const uint32_t o = at & 0xFFFF;
    // Steps that surely end in this bank, and so the pixels drawn here.
    uint32_t steps = left - 1;
    if (up != 0) steps = std::min(steps, (0xFFFFu - o) / up);
    if (down != 0) steps = std::min(steps, o / down);
    uint8_t* w = Window(at >> 16);
    int32_t moved = 0;  // offset change since o
    for (uint32_t i = 0;; ++i) {
      if (w) w[o + uint32_t(moved)] = value;
      if (--left == 0) return;
      if (err >= 0) {
        moved += minor;
        err -= major2;
      }
      moved += major;
      err += minor2;
      if (i == steps) break;
    }
    at += uint32_t(moved);
  }
}

const uint8_t* WindowReader::Move(uint32_t bank) {
  if (int32_t(bank) != s_.readBank) {
    if (!ShowBank(s_, s_.readWindow, bank)) return nullptr;
    s_.readBank = int16_t(bank);
    moved_ = true;
  }
  s_.readWindowBytes_ = ReadBytes(SelA000, 0, kWindowBytes);
  return s_.readWindowBytes_;
}

void WindowReader::Read(uint32_t offset, uint8_t* to, uint32_t count) {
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
