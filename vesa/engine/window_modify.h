// The bank access for read-modify-write runs (a pixel drawn from the one under it): each
// part of a run that lies in one bank is read through the read window and written through
// window A, so a card whose window A cannot be read (a separate read window B) gives the
// same pixels as one read/write window. When window A is also the read window the two bank
// caches describe the same window and are kept equal at every move.
#pragma once

#include <algorithm>
#include <cstdint>

#include <glyf/vesa/bank_window.h>

namespace glyf {

class WindowModifier {
 public:
  static constexpr bool kBanked = true;

  explicit WindowModifier(VesaScreen& screen) : s_(screen), w_(screen), r_(screen) {}
  WindowModifier(const WindowModifier&) = delete;
  WindowModifier& operator=(const WindowModifier&) = delete;

  // Calls piece(to, under, done, length) for each part of the run from offset at in one
  // bank, in order: to is window A's bytes, under the read window's bytes of the same
  // pixels (the same memory when one window serves both). Parts in banks that cannot be
  // shown are left out.
  template <class Piece>
  void Modify(uint32_t at, uint32_t n, Piece&& piece) {
    uint32_t done = 0;
    while (done < n) {
      const uint32_t offset = at + done, o = offset & 0xFFFF;
      const uint32_t length = std::min(n - done, kWindowBytes - o);
      const uint32_t bank = offset >> 16;
      uint8_t* to = w_.Window(bank);
      if (to && s_.readWindow == 0) s_.readBank = s_.writeBank;  // one window shows it
      const uint8_t* under = to ? r_.Window(bank) : nullptr;
      if (under) piece(to + o, under + o, done, length);
      done += length;
    }
  }
  // Modify with the parts in the opposite order, last bank first: a run drawn on the way up
  // a surface starts in the bank the window shows after the row below.
  template <class Piece>
  void ModifyBackward(uint32_t at, uint32_t n, Piece&& piece) {
    uint32_t end = n;
    while (end > 0) {
      const uint32_t last = at + end - 1;
      const uint32_t o = last & 0xFFFF;
      const uint32_t length = std::min(end, o + 1);
      const uint32_t bank = last >> 16;
      uint8_t* to = w_.Window(bank);
      if (to && s_.readWindow == 0) s_.readBank = s_.writeBank;  // one window shows it
      const uint8_t* under = to ? r_.Window(bank) : nullptr;
      end -= length;
      if (under) piece(to + (o + 1 - length), under + (o + 1 - length), end, length);
    }
  }
  // The bank window A shows, -1 for none yet.
  int32_t ShownBank() const { return s_.writeBank; }
  // Window A's and the read window's bytes of the n pixels from offset at, when they lie in
  // one bank that can be shown; false otherwise.
  bool Span(uint32_t at, uint32_t n, uint8_t*& to, const uint8_t*& under) {
    const uint32_t o = at & 0xFFFF;
    if (o + n > kWindowBytes) return false;
    uint8_t* w = w_.Window(at >> 16);
    if (!w) return false;
    if (s_.readWindow == 0) s_.readBank = s_.writeBank;
    const uint8_t* r = r_.Window(at >> 16);
    if (!r) return false;
    to = w + o;
    under = r + o;
    return true;
  }
  // The writer of window A, for runs that do not read the pixels under them.
  WindowWriter& Writer() { return w_; }
  void Finish() { w_.Finish(); }

 private:
  VesaScreen& s_;
  WindowWriter w_;
  WindowReader r_;
};

}  // namespace glyf
