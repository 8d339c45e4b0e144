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
//
// The bank shown and its window bytes are kept in the writer or reader itself, a local of
// the operation, so that the test of a run is a subtraction and a comparison in registers.
// Everything that moves the window or resolves its bytes is out of line and cold, and takes
// the screen, not the writer: a call given the writer's address would keep its fields in
// memory through every loop of the operation.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include <glyf/platform/runtime.h>
#include <glyf/screen/fill_bytes.h>
#include <glyf/screen/line_walk.h>
#include <glyf/screen/sprite.h>
#include <glyf/screen/surface_memory.h>

#include <glyf/vesa/vesa_screen.h>

namespace glyf {

/// Unrolls the column loops of a bank on x86-64. A bank holds about a hundred rows of a column
/// at pitch 640: eight stores a step, and the loop's tests and its end at each bank cost less
/// (the same stores in the same order).
#if defined(__x86_64__) && !defined(__OPTIMIZE_SIZE__)
#define GLYF_UNROLL_COLUMN _Pragma("GCC unroll 8")
#else
#define GLYF_UNROLL_COLUMN
#endif

/// Bytes the bank window shows.
constexpr uint32_t kWindowBytes = 0x10000;

/// Far-calls the mode's own window code (what DirectWindowRoutine does) with BX = bx and
/// DX = dx, AX and CX 0: on x86-64 the register block is built with one store.
__attribute__((always_inline)) inline void FarCallWindowCode(const VesaScreen& s, uint16_t bx,
                                                             uint16_t dx) {
  FarCallRegisters r;
#if defined(__x86_64__)
  const uint64_t block = uint64_t(bx) << 16 | uint64_t(dx) << 48;
  static_assert(sizeof r == sizeof block);
  std::memcpy(static_cast<void*>(&r), &block, sizeof r);  // little-endian: x86-64 only
#else
  r.bx = bx;
  r.dx = dx;
#endif
  FarCall(s.windowFunction.code.selector, s.windowFunction.code.offset, r);
}

/// Shows bank in window (0 = A, 1 = B); false, calling nothing, for a bank outside bankTable.
bool ShowBank(VesaScreen& screen, uint16_t window, uint32_t bank);

/// The bank a window shows as an access keeps it: the bank's first linear offset and the
/// window's host bytes.
struct WindowCache {
  /// first when no bank is shown: no 32-bit offset minus it is below 65536.
  static constexpr uint64_t kNone = uint64_t(1) << 40;
  uint64_t first;  ///< linear offset of the bank's first byte, or kNone
  uint8_t* bytes;  ///< the window's 65536 bytes, nullptr with kNone

  /// True when the n bytes from linear offset at all lie in the bank shown; in is then
  /// their place in the window. A run that starts below the bank makes in wrap to a huge
  /// value, which in + n could wrap back below 65536: in is tested on its own first.
  __attribute__((always_inline)) bool Holds(uint32_t at, uint32_t n, uint64_t& in) const {
    in = uint64_t(at) - first;
    return __builtin_expect(in < kWindowBytes && in + n <= kWindowBytes, 1);
  }
};

/// Writes video memory through window A for one operation.
class WindowWriter {
 public:
  /// Window bytes are good only until the window moves: nothing written is read back
  /// through a pointer handed out before.
  static constexpr bool kBanked = true;

  /// Writes through screen's window A, starting from its cached bank.
  explicit WindowWriter(VesaScreen& screen)
      : s_(screen),
        c_(Cached(screen.writeBank, screen.writeWindowBytes_, screen.writeBytesEpoch_)),
        start_(screen.writeBank) {}
  WindowWriter(const WindowWriter&) = delete;
  WindowWriter& operator=(const WindowWriter&) = delete;

  /// Window A's 65536 bytes showing the bank, or nullptr when it cannot be shown.
  __attribute__((always_inline)) uint8_t* Window(uint32_t bank) {
    if (uint64_t(bank) << 16 != c_.first) c_ = Show(s_, bank);
    return c_.bytes;
  }
  /// The byte at a linear offset (nullptr as above).
  uint8_t* At(uint32_t offset) {
    uint8_t* w = Window(offset >> 16);
    return w ? w + (offset & 0xFFFF) : nullptr;
  }

  /// Nothing to resolve ahead: each bank is resolved when first needed.
  void Open(uint32_t, uint32_t) {}
  /// n bytes from offset at when they lie in one bank that can be shown, else nullptr.
  __attribute__((always_inline)) uint8_t* Span(uint32_t at, uint32_t n) {
    if (uint64_t in; c_.Holds(at, n, in)) return c_.bytes + in;
    if ((at & 0xFFFF) + n > kWindowBytes) return nullptr;
    uint8_t* w = Window(at >> 16);
    return w ? w + (at & 0xFFFF) : nullptr;
  }
  /// Calls piece(pointer, done, length) for each part of the run in one bank, in order;
  /// parts in banks that cannot be shown are left out.
  template <class Piece>
  void Pieces(uint32_t at, uint32_t n, Piece&& piece) {
    if (uint64_t in; c_.Holds(at, n, in)) return piece(c_.bytes + in, uint32_t(0), n);
    uint32_t done = 0;
    while (done < n) {
      const uint32_t o = (at + done) & 0xFFFF;
      const uint32_t length = std::min(n - done, kWindowBytes - o);
      if (uint8_t* w = Window((at + done) >> 16)) piece(w + o, done, length);
      done += length;
    }
  }
  /// Sets n bytes from offset at to value, split at a bank end.
  __attribute__((always_inline)) void Fill(uint32_t at, uint8_t value, uint32_t n) {
    if (uint64_t in; c_.Holds(at, n, in)) return FillRun(c_.bytes + in, value, n);
    c_ = FillElsewhere(s_, at, value, n);
  }
  /// Copies n bytes from from to offset at, split at bank ends.
  __attribute__((always_inline)) void Copy(uint32_t at, const uint8_t* from, uint32_t n) {
    if (uint64_t in; c_.Holds(at, n, in)) return MoveBytes(c_.bytes + in, from, n);
    c_ = CopyElsewhere(s_, at, from, n);
  }
  /// Copy under the name the transfers use.
  __attribute__((always_inline)) void CopyIn(uint32_t at, const uint8_t* from, uint32_t n) {
    Copy(at, from, n);
  }
  /// Copy for short runs (glyph and sprite runs): a few word moves instead of a call.
  void CopyShort(uint32_t at, const uint8_t* from, uint32_t n) {
    if (uint64_t in; c_.Holds(at, n, in)) return CopyRun(c_.bytes + in, from, n);
    c_ = CopyElsewhere(s_, at, from, n);
  }
  /// Sets the byte at offset at to value.
  __attribute__((always_inline)) void Put(uint32_t at, uint8_t value) {
    if (uint64_t in; c_.Holds(at, 1, in)) {
      c_.bytes[in] = value;
      return;
    }
    if (uint8_t* p = At(at)) *p = value;
  }
  /// n pixels down a column from offset at, pitch bytes apart: every row whose pixel lies
  /// in the bank shown, then the next bank.
  void Column(uint32_t at, uint32_t pitch, uint32_t n, uint8_t value) {
    if (n == 0) return;
    if (pitch == 0) return Put(at, value);
    // Offsets as 64-bit sums: one step past the last pixel ends the column, and the rows of
    // a bank are those before the smaller of that end and the bank's end (no division).
    const uint64_t end = uint64_t(at) + uint64_t(n) * pitch;
    // When window A shows the bank of the last pixel and not that of the first, the column
    // is drawn from the bottom up: the same pixels, and the window moves once less.
    const int32_t shown = s_.writeBank;
    if (int32_t((end - pitch) >> 16) == shown && int32_t(at >> 16) != shown)
      return ColumnUp(at, end - pitch, pitch, value);
    uint64_t o = at;
    while (o < end) {
      const uint64_t first = o & ~uint64_t(0xFFFF), stop = std::min(end, first + kWindowBytes);
      if (uint8_t* w = Window(uint32_t(o >> 16))) {
        const uint32_t last = uint32_t(stop - first);
        uint32_t i = uint32_t(o - first);
        GLYF_UNROLL_COLUMN
        for (; i < last; i += pitch)
          w[i] = value;
        o = first + i;
      } else {
        o += (stop - o + pitch - 1) / pitch * pitch;  // a bank that cannot be shown
      }
    }
  }
  /// The walk of a line whose pixels all lie in the drawable area, from offset start: as
  /// many steps at a time as surely stay in the bank shown, without a test per pixel.
  void Walk(const LineWalk& walk, uint32_t start, uint32_t pitch, uint8_t value);

  /// Ends the operation: a read window that is window A now caches the same bank.
  void Finish() {
    if (s_.readWindow == 0) s_.readBank = s_.writeBank;
  }
  /// Finish for a one-pixel operation: the read cache changes only when the window moved
  /// (it moves only to a bank other than the one cached, so the cache tells).
  void FinishPixel() {
    if (s_.writeBank != start_ && s_.readWindow == 0) s_.readBank = s_.writeBank;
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
    __attribute__((always_inline)) void Put(uint32_t at, uint8_t value) {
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
  template <uint32_t kRowStores>
  void WalkBanks(const LineWalk& walk, uint32_t at, int32_t err, uint32_t pitch, uint8_t value);
  // The bank the screen's cache says, while its bytes are current (their epoch is then
  // not 0, and they are not nullptr). A bank a program set below 0 gives a first offset
  // that no 32-bit offset lies within 65536 bytes of, as kNone does.
  static WindowCache Cached(int16_t bank, uint8_t* bytes, uint64_t epoch) {
    if (epoch != *WindowEpoch) return WindowCache{WindowCache::kNone, nullptr};
    return WindowCache{uint64_t(int64_t(bank)) << 16, bytes};
  }
  // Column from its last pixel (offset last) up to its first (offset at), bank by bank.
  void ColumnUp(uint32_t at, uint64_t last, uint32_t pitch, uint8_t value) {
    int64_t o = int64_t(last);
    while (o >= int64_t(at)) {
      const int64_t first = o & ~int64_t(0xFFFF);
      const int64_t floor = std::max(first, int64_t(at));  // the lowest row of this bank
      if (uint8_t* w = Window(uint32_t(o >> 16))) {
        int64_t i = o - first;
        GLYF_UNROLL_COLUMN
        for (const int64_t low = floor - first; i >= low; i -= pitch)
          w[i] = value;
        o = first + i;
      } else {
        o -= ((o - floor) / pitch + 1) * pitch;  // a bank that cannot be shown
      }
    }
  }
  // Shows bank in window A (moving it when the screen's cache says another bank) and
  // resolves its bytes into the screen's cache; kNone when it cannot be shown.
  __attribute__((cold, noinline)) static WindowCache Show(VesaScreen& s, uint32_t bank);
  // Fill and Copy of a run that is not wholly in the bank shown: piece by piece, each bank
  // shown in turn; what window A shows afterwards.
  __attribute__((cold, noinline)) static WindowCache FillElsewhere(VesaScreen& s, uint32_t at,
                                                                   uint8_t value, uint32_t n);
  __attribute__((cold, noinline)) static WindowCache CopyElsewhere(VesaScreen& s, uint32_t at,
                                                                   const uint8_t* from, uint32_t n);
  VesaScreen& s_;
  WindowCache c_;
  int16_t start_;  // the screen's writeBank when the operation began
};

/// Reads video memory through the read window for one operation.
class WindowReader {
 public:
  /// Window bytes are good only until the window moves.
  static constexpr bool kBanked = true;

  /// Reads through screen's read window, starting from its cached bank.
  explicit WindowReader(VesaScreen& screen)
      : s_(screen),
        c_(Cached(screen.readBank, screen.readWindowBytes_, screen.readBytesEpoch_)),
        start_(screen.readBank) {}
  WindowReader(const WindowReader&) = delete;
  WindowReader& operator=(const WindowReader&) = delete;

  /// The read window's 65536 bytes showing the bank, or nullptr when it cannot be shown
  /// (kept in the reader as the writer keeps its window).
  __attribute__((always_inline)) const uint8_t* Window(uint32_t bank) {
    if (uint64_t(bank) << 16 != c_.first) c_ = Show(s_, bank);
    return c_.bytes;
  }
  /// Nothing to resolve ahead: each bank is resolved when first needed.
  void Open(uint32_t, uint32_t) {}
  /// n bytes from offset at when they lie in one bank that can be shown, else nullptr.
  __attribute__((always_inline)) const uint8_t* Span(uint32_t at, uint32_t n) {
    if (uint64_t in; c_.Holds(at, n, in)) return c_.bytes + in;
    if ((at & 0xFFFF) + n > kWindowBytes) return nullptr;
    const uint8_t* w = Window(at >> 16);
    return w ? w + (at & 0xFFFF) : nullptr;
  }
  /// The byte at a linear offset; TransparentColour where the bank cannot be shown.
  __attribute__((always_inline)) uint8_t Get(uint32_t at) {
    if (uint64_t in; c_.Holds(at, 1, in)) return c_.bytes[in];
    const uint8_t* w = Window(at >> 16);
    return w ? w[at & 0xFFFF] : uint8_t(TransparentColour);
  }
  /// Copies count bytes from a linear offset; bytes of a bank that cannot be shown read 0.
  __attribute__((always_inline)) void Read(uint32_t offset, uint8_t* to, uint32_t count) {
    if (uint64_t in; c_.Holds(offset, count, in)) return MoveBytes(to, c_.bytes + in, count);
    c_ = ReadElsewhere(s_, offset, to, count);
  }
  /// Read, under the name the copies use.
  void Copy(uint32_t offset, uint8_t* to, uint32_t count) { Read(offset, to, count); }
  /// Ends the operation: when the read window is window A, writes cache the same bank.
  void Finish() {
    if (s_.readWindow == 0) s_.writeBank = s_.readBank;
  }
  /// Finish for a one-pixel operation: the write cache changes only when the window moved.
  void FinishPixel() {
    if (s_.readBank != start_ && s_.readWindow == 0) s_.writeBank = s_.readBank;
  }

 private:
  // As the writer's.
  static WindowCache Cached(int16_t bank, const uint8_t* bytes, uint64_t epoch) {
    if (epoch != *WindowEpoch) return WindowCache{WindowCache::kNone, nullptr};
    return WindowCache{uint64_t(int64_t(bank)) << 16, const_cast<uint8_t*>(bytes)};
  }
  // Shows bank in the read window and resolves its bytes (out of line, as the writer's).
  __attribute__((cold, noinline)) static WindowCache Show(VesaScreen& s, uint32_t bank);
  // Read of a run that is not wholly in the bank shown; what the read window shows after.
  __attribute__((cold, noinline)) static WindowCache ReadElsewhere(VesaScreen& s, uint32_t at,
                                                                   uint8_t* to, uint32_t n);
  VesaScreen& s_;
  WindowCache c_;
  int16_t start_;  // the screen's readBank when the operation began
};

}  // namespace glyf
