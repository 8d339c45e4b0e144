// The bank access: how the device operations reach video memory through the 64 KB window
// at A000h. It offers the same calls as the host access (screen/engine/host_access.h), so
// each device operation is written once over either (screen/engine/*_ops.h).
//
// The linear offset of pixel (x, y) is rows[y] + x; its bank is offset >> 16 and its place
// in the window offset & FFFFh. Showing bank b in window w calls the window routine with
// BX = w and DX = bankTable[b]. A WindowWriter (window A, cache writeBank) or WindowReader
// (window readWindow, cache readBank) serves one operation: it moves the window only when
// the bank needed differs from the cached one, resolves the window's host bytes once per
// bank, and hands out every run split at the bank ends it crosses (a run of one row never
// spans more than two banks). A bank beyond bankTable is never shown, and nothing is moved
// there. When window A is also the read window both caches describe it, so Finish sets the
// other cache equal to the one the operation used (FinishPixel only when the window moved,
// as the single-pixel operations do).
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include <glyf/screen/fill_bytes.h>
#include <glyf/screen/line_walk.h>
#include <glyf/screen/sprite.h>
#include <glyf/screen/surface_memory.h>

#include <glyf/vesa/vesa_screen.h>

namespace glyf {

/// Bytes the bank window shows.
constexpr uint32_t kWindowBytes = 0x10000;

/// Shows bank in window (0 = A, 1 = B); false, calling nothing, for a bank outside bankTable.
bool ShowBank(VesaScreen& screen, uint16_t window, uint32_t bank);

/// Writes video memory through window A for one operation.
class WindowWriter {
 public:
  /// Window bytes are good only until the window moves: nothing written is read back
  /// through a pointer handed out before.
  static constexpr bool kBanked = true;

  /// Writes through screen's window A, starting from its cached bank.
  explicit WindowWriter(VesaScreen& screen) : s_(screen) {}
  WindowWriter(const WindowWriter&) = delete;
  WindowWriter& operator=(const WindowWriter&) = delete;

  /// Window A's 65536 bytes showing the bank, or nullptr when it cannot be shown.
  uint8_t* Window(uint32_t bank) {
    if (int32_t(bank) == s_.writeBank && s_.writeWindowBytes_) return s_.writeWindowBytes_;
    return Move(bank);
  }
  /// The byte at a linear offset (nullptr as above).
  uint8_t* At(uint32_t offset) {
    uint8_t* w = Window(offset >> 16);
    return w ? w + (offset & 0xFFFF) : nullptr;
  }

  /// Nothing to resolve ahead: each bank is resolved when first needed.
  void Open(uint32_t, uint32_t) {}
  /// n bytes from offset at when they lie in one bank that can be shown, else nullptr.
  uint8_t* Span(uint32_t at, uint32_t n) {
    const uint32_t o = at & 0xFFFF;
    if (o + n > kWindowBytes) return nullptr;
    uint8_t* w = Window(at >> 16);
    return w ? w + o : nullptr;
  }
  /// Calls piece(pointer, done, length) for each part of the run in one bank, in order;
  /// parts in banks that cannot be shown are left out.
  template <class Piece>
  void Pieces(uint32_t at, uint32_t n, Piece&& piece) {
    uint32_t done = 0;
    while (done < n) {
      const uint32_t o = (at + done) & 0xFFFF;
      const uint32_t length = std::min(n - done, kWindowBytes - o);
      if (uint8_t* w = Window((at + done) >> 16)) piece(w + o, done, length);
      done += length;
    }
  }
  /// Sets n bytes from offset at to value, split at a bank end.
  void Fill(uint32_t at, uint8_t value, uint32_t n) {
    const uint32_t o = at & 0xFFFF;
    if (o + n > kWindowBytes) return FillSplit(at, value, n);
    if (uint8_t* w = Window(at >> 16)) FillRun(w + o, value, n);
  }
  /// Copies n bytes from from to offset at, split at bank ends.
  void Copy(uint32_t at, const uint8_t* from, uint32_t n) {
    Pieces(at, n, [from](uint8_t* to, uint32_t done, uint32_t length) {
      std::memmove(to, from + done, length);
    });
  }
  /// Copy under the name the transfers use.
  void CopyIn(uint32_t at, const uint8_t* from, uint32_t n) { Copy(at, from, n); }
  /// Copy for short runs (glyph and sprite runs): a few word moves instead of a call.
  void CopyShort(uint32_t at, const uint8_t* from, uint32_t n) {
    const uint32_t o = at & 0xFFFF;
    if (o + n > kWindowBytes) return Copy(at, from, n);
    if (uint8_t* w = Window(at >> 16)) CopyRun(w + o, from, n);
  }
  /// Sets the byte at offset at to value.
  void Put(uint32_t at, uint8_t value) {
    if (uint8_t* p = At(at)) *p = value;
  }
  /// n pixels down a column from offset at, pitch bytes apart: every row whose pixel lies
  /// in the bank shown, then the next bank.
  void Column(uint32_t at, uint32_t pitch, uint32_t n, uint8_t value);
  /// The walk of a line whose pixels all lie in the drawable area, from offset start: as
  /// many steps at a time as surely stay in the bank shown, without a test per pixel.
  void Walk(const LineWalk& walk, uint32_t start, uint32_t pitch, uint8_t value);

  /// Ends the operation: a read window that is window A now caches the same bank.
  void Finish() {
    if (s_.readWindow == 0) s_.readBank = s_.writeBank;
  }
  /// Finish for a one-pixel operation: the read cache changes only when the window moved.
  void FinishPixel() {
    if (moved_ && s_.readWindow == 0) s_.readBank = s_.writeBank;
  }
  /// True when window A is also the read window: its bytes may then be read back and
  /// rewritten unchanged, as GetPixel reads them.
  bool Rewritable() const { return s_.readWindow == 0; }

  /// Writes many single pixels, keeping the bank it wrote last and its window bytes in the
  /// pen (a local of the caller), so a pixel in the same bank costs one comparison.
  class Pen {
   public:
    /// A pen writing through w, no bank yet.
    explicit Pen(WindowWriter& w) : w_(w) {}
    /// Sets the byte at offset at to value.
    void Put(uint32_t at, uint8_t value) {
      const uint32_t bank = at >> 16;
      if (bank != bank_) {
        bank_ = bank;
        window_ = w_.Window(bank);
      }
      if (window_) window_[at & 0xFFFF] = value;
    }

   private:
    WindowWriter& w_;
    uint32_t bank_ = 0xFFFFFFFF;
    uint8_t* window_ = nullptr;
  };
  /// A pen writing through this writer.
  Pen MakePen() { return Pen(*this); }
  /// The bank window A shows as far as the writer knows (negative: none yet).
  int32_t ShownBank() const { return s_.writeBank; }

 private:
  uint8_t* Move(uint32_t bank);
  template <uint32_t kRowStores>
  void WalkBanks(const LineWalk& walk, uint32_t at, int32_t err, uint32_t pitch, uint8_t value);
  void FillSplit(uint32_t offset, uint8_t value, uint32_t count);
  VesaScreen& s_;
  bool moved_ = false;
};

/// Reads video memory through the read window for one operation.
class WindowReader {
 public:
  /// Window bytes are good only until the window moves.
  static constexpr bool kBanked = true;

  /// Reads through screen's read window, starting from its cached bank.
  explicit WindowReader(VesaScreen& screen) : s_(screen) {}
  WindowReader(const WindowReader&) = delete;
  WindowReader& operator=(const WindowReader&) = delete;

  /// The read window's 65536 bytes showing the bank, or nullptr when it cannot be shown.
  const uint8_t* Window(uint32_t bank) {
    if (int32_t(bank) == s_.readBank && s_.readWindowBytes_) return s_.readWindowBytes_;
    return Move(bank);
  }
  /// Nothing to resolve ahead: each bank is resolved when first needed.
  void Open(uint32_t, uint32_t) {}
  /// n bytes from offset at when they lie in one bank that can be shown, else nullptr.
  const uint8_t* Span(uint32_t at, uint32_t n) {
    const uint32_t o = at & 0xFFFF;
    if (o + n > kWindowBytes) return nullptr;
    const uint8_t* w = Window(at >> 16);
    return w ? w + o : nullptr;
  }
  /// The byte at a linear offset; TransparentColour where the bank cannot be shown.
  uint8_t Get(uint32_t at) {
    const uint8_t* w = Window(at >> 16);
    return w ? w[at & 0xFFFF] : uint8_t(TransparentColour);
  }
  /// Copies count bytes from a linear offset; bytes of a bank that cannot be shown read 0.
  void Read(uint32_t offset, uint8_t* to, uint32_t count);
  /// Read, under the name the copies use.
  void Copy(uint32_t offset, uint8_t* to, uint32_t count) { Read(offset, to, count); }
  /// Ends the operation: when the read window is window A, writes cache the same bank.
  void Finish() {
    if (s_.readWindow == 0) s_.writeBank = s_.readBank;
  }
  /// Finish for a one-pixel operation: the write cache changes only when the window moved.
  void FinishPixel() {
    if (moved_ && s_.readWindow == 0) s_.writeBank = s_.readBank;
  }

 private:
  const uint8_t* Move(uint32_t bank);
  VesaScreen& s_;
  bool moved_ = false;
};

}  // namespace glyf
