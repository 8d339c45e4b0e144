// The bank window: how the banked operations reach video memory through the 64 KB window
// at A000h.
//
// The linear offset of pixel (x, y) is rows[y] + x; its bank is offset >> 16 and its place
// in the window offset & FFFFh. Showing bank b in window w calls the window routine with
// BX = w and DX = bankTable[b]. A WindowWriter (window A, cache writeBank) or WindowReader
// (window readWindow, cache readBank) serves one operation: it moves the window only when
// the bank needed differs from the cached one, resolves the window's host bytes once per
// bank, and splits every run at the bank end it crosses (a run of one row never spans more
// than two banks). A bank beyond bankTable is never shown, and nothing is moved there.
// When window A is also the read window both caches describe it, so Finish sets the other
// cache equal to the one the operation used.
#pragma once

#include <cstdint>
#include <cstring>

#include <glyf/screen/sprite.h>
#include <glyf/screen/surface_memory.h>

#include <glyf/vesa/vesa_screen.h>

namespace glyf {

constexpr uint32_t kWindowBytes = 0x10000;

// Shows bank in window (0 = A, 1 = B); false, calling nothing, for a bank outside bankTable.
bool ShowBank(VesaScreen& screen, uint16_t window, uint32_t bank);

class WindowWriter {
 public:
  explicit WindowWriter(VesaScreen& screen) : s_(screen) {}
  WindowWriter(const WindowWriter&) = delete;
  WindowWriter& operator=(const WindowWriter&) = delete;

  // Window A's 65536 bytes showing the bank, or nullptr when it cannot be shown.
  uint8_t* Window(uint32_t bank) {
    if (int32_t(bank) == s_.writeBank && s_.writeWindowBytes_) return s_.writeWindowBytes_;
    return Move(bank);
  }
  // The byte at a linear offset (nullptr as above).
  uint8_t* At(uint32_t offset) {
    uint8_t* w = Window(offset >> 16);
    return w ? w + (offset & 0xFFFF) : nullptr;
  }
  void Fill(uint32_t offset, uint8_t value, uint32_t count) {
    const uint32_t at = offset & 0xFFFF;
    if (at + count > kWindowBytes) return FillSplit(offset, value, count);
    if (uint8_t* w = Window(offset >> 16)) std::memset(w + at, value, count);
  }
  void Copy(uint32_t offset, const uint8_t* from, uint32_t count) {
    const uint32_t at = offset & 0xFFFF;
    if (at + count > kWindowBytes) return CopySplit(offset, from, count);
    if (uint8_t* w = Window(offset >> 16)) CopyRun(w + at, from, count);
  }
  void Finish() {
    if (s_.readWindow == 0) s_.readBank = s_.writeBank;
  }

 private:
  uint8_t* Move(uint32_t bank);
  void FillSplit(uint32_t offset, uint8_t value, uint32_t count);
  void CopySplit(uint32_t offset, const uint8_t* from, uint32_t count);
  VesaScreen& s_;
};

class WindowReader {
 public:
  explicit WindowReader(VesaScreen& screen) : s_(screen) {}
  WindowReader(const WindowReader&) = delete;
  WindowReader& operator=(const WindowReader&) = delete;

  const uint8_t* Window(uint32_t bank) {
    if (int32_t(bank) == s_.readBank && s_.readWindowBytes_) return s_.readWindowBytes_;
    return Move(bank);
  }
  // Copies count bytes from a linear offset; bytes of a bank that cannot be shown read 0.
  void Copy(uint32_t offset, uint8_t* to, uint32_t count);
  void Finish() {
    if (s_.readWindow == 0) s_.writeBank = s_.readBank;
  }

 private:
  const uint8_t* Move(uint32_t bank);
  VesaScreen& s_;
};

}  // namespace glyf
