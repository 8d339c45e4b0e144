// How the colour-map operations reach pixels: the device engine's accesses with one more
// step, a run drawn from the pixels under it (read-modify-write).
//
// An operation clips first, opens the rows it touches, then hands each run to Modify (the
// run's pixels are read, changed and written back) or Write (written from other bytes).
// Modify and Write call piece(to, under, done, length) or piece(to, done, length) for each
// part of the run that one pointer reaches: the whole run in host memory, each bank's part
// in banked video memory (under read through the read window, to written through window
// A), a small buffer for screens whose device operations are their own.
//
// WithMapAccess is the one place that chooses among them, by the screen's engine
// (OwnDevice): the host access for memory surfaces, views and a linear frame buffer, the
// bank window while a VesaScreen is Banked(), and else GetPixel and PutPixel through the
// table of virtual operations, so a derived screen receives every pixel.
#pragma once

#include <cstdint>

#include <glyf/screen/engine/device_clip.h>
#include <glyf/screen/engine/device_engine.h>
#include <glyf/screen/engine/host_access.h>
#include <glyf/vesa/engine/device_access.h>
#include <glyf/vesa/engine/window_modify.h>

namespace glyf {

/// Runs through one host pointer (memory surfaces, views, a linear frame buffer).
class HostMapAccess {
 public:
  /// The access of the screen's host bytes.
  explicit HostMapAccess(Screen& s) : s_(s), w_(s, PixelAccess::ReadWrite) {}
  /// Resolves rows top..bottom (columns 0..maxX) once.
  void Open(uint16_t top, uint16_t bottom) {
    w_.Open(RowOffset(s_, 0, top), RowOffset(s_, s_.maxX, bottom));
  }
  /// The n pixels from (x, y) changed in place: piece(to, under, 0, n), to == under.
  template <class Piece>
  void Modify(uint16_t x, uint16_t y, uint32_t n, Piece&& piece) {
    uint8_t* p = w_.Span(RowOffset(s_, x, y), n);
    piece(p, p, uint32_t(0), n);
  }
  /// The n pixels from (x, y) written: piece(to, 0, n).
  template <class Piece>
  void Write(uint16_t x, uint16_t y, uint32_t n, Piece&& piece) {
    piece(w_.Span(RowOffset(s_, x, y), n), uint32_t(0), n);
  }
  /// Modify for the n pixels from column x of each row top..bottom, in order.
  template <class Piece>
  void ModifyRows(uint16_t x, uint16_t top, uint16_t bottom, uint32_t n, Piece&& piece) {
    for (uint32_t y = top; y <= bottom; ++y)
      Modify(x, uint16_t(y), n, piece);
  }
  /// One pointer to the n pixels from (x, y), both to write and to read: always here.
  bool Row(uint16_t x, uint16_t y, uint32_t n, uint8_t*& to, const uint8_t*& under) {
    to = w_.Span(RowOffset(s_, x, y), n);
    under = to;
    return true;
  }
  /// Ends the operation.
  void Finish() {}

 private:
  Screen& s_;
  HostWriter w_;
};

/// Runs through the bank window of a VesaScreen, split at bank ends.
class WindowMapAccess {
 public:
  /// The window access of a screen that is Banked().
  explicit WindowMapAccess(VesaScreen& s) : s_(s), m_(s), oneWindow_(s.readWindow == 0) {}
  /// True when window A is also the read window: its bytes are the pixels to read.
  bool OneWindow() const { return oneWindow_; }
  /// Nothing to resolve ahead: each bank is resolved when first needed.
  void Open(uint16_t, uint16_t) {}
  /// Each bank's part of the n pixels from (x, y): read through the read window, written
  /// through window A.
  template <class Piece>
  void Modify(uint16_t x, uint16_t y, uint32_t n, Piece&& piece) {
    m_.Modify(RowOffset(s_, x, y), n, piece);
  }
  /// Each bank's part of the n pixels from (x, y), written through window A.
  template <class Piece>
  void Write(uint16_t x, uint16_t y, uint32_t n, Piece&& piece) {
    m_.Writer().Pieces(RowOffset(s_, x, y), n, piece);
  }
  /// Modify for the n pixels from column x of each row top..bottom, each pixel once: the
  /// rows that lie in the bank of the one before go through the same two window pointers,
  /// without asking the windows again. When window A shows the bank of the bottom row and
  /// not that of the top one, the rows run bottom to top (each row's parts last bank
  /// first), so the window moves once less: the pixels are the same, since each one is
  /// changed from itself alone.
  template <class Piece>
  void ModifyRows(uint16_t x, uint16_t top, uint16_t bottom, uint32_t n, Piece&& piece) {
    const int32_t shown = m_.ShownBank();
    const uint32_t topBank = RowOffset(s_, x, top) >> 16;
    const uint32_t bottomBank = (RowOffset(s_, x, bottom) + n - 1) >> 16;
    if (int32_t(bottomBank) == shown && int32_t(topBank) != shown)
      RowsOf(x, int32_t(bottom), int32_t(top) - 1, -1, n, piece);
    else
      RowsOf(x, int32_t(top), int32_t(bottom) + 1, 1, n, piece);
  }
  /// Window A's and the read window's bytes of the n pixels from (x, y) when they lie in
  /// one bank; false when a bank end crosses them.
  bool Row(uint16_t x, uint16_t y, uint32_t n, uint8_t*& to, const uint8_t*& under) {
    return m_.Span(RowOffset(s_, x, y), n, to, under);
  }
  /// Leaves the bank caches describing the windows.
  void Finish() { m_.Finish(); }

 private:
  // Rows first, first + step, ... up to end (not included).
  template <class Piece>
  void RowsOf(uint16_t x, int32_t first, int32_t end, int32_t step, uint32_t n, Piece&& piece) {
    int32_t y = first;
    while (y != end) {
      const uint32_t at = RowOffset(s_, x, uint16_t(y));
      uint8_t* to = nullptr;
      const uint8_t* under = nullptr;
      if (!m_.Span(at, n, to, under)) {
        if (step > 0)
          m_.Modify(at, n, piece);
        else
          m_.ModifyBackward(at, n, piece);
        y += step;
        continue;
      }
      piece(to, under, uint32_t(0), n);
      for (y += step; y != end; y += step) {
        const uint32_t next = RowOffset(s_, x, uint16_t(y));
        if ((next ^ at) >> 16 || (next & 0xFFFF) + n > kWindowBytes) break;
        const int32_t moved = int32_t(next - at);  // within one bank: less than 64 KB either way
        piece(to + moved, under + moved, uint32_t(0), n);
      }
    }
  }

  const Screen& s_;
  WindowModifier m_;
  bool oneWindow_;
};

/// Runs pixel by pixel through the screen's own GetPixel and PutPixel.
class TableMapAccess {
 public:
  /// The access of a screen whose device operations are its own.
  explicit TableMapAccess(Screen& s) : s_(s) {}
  /// Nothing to resolve.
  void Open(uint16_t, uint16_t) {}
  /// No window: every run goes through Modify or Write.
  bool OneWindow() const { return false; }
  /// No pointer reaches this screen's pixels: every run goes through Modify or Write.
  bool Row(uint16_t, uint16_t, uint32_t, uint8_t*&, const uint8_t*&) { return false; }
  /// The n pixels from (x, y), a buffer at a time: read with GetPixel, written with PutPixel.
  template <class Piece>
  void Modify(uint16_t x, uint16_t y, uint32_t n, Piece&& piece) {
    for (uint32_t done = 0; done < n; done += kChunk) {
      const uint32_t length = n - done < kChunk ? n - done : kChunk;
      for (uint32_t i = 0; i < length; ++i)
        buffer_[i] = uint8_t(s_.GetPixel(Column(x, done + i), int16_t(y)));
      piece(buffer_, static_cast<const uint8_t*>(buffer_), done, length);
      Put(x, y, done, length);
    }
  }
  /// Modify for the n pixels from column x of each row top..bottom, in order.
  template <class Piece>
  void ModifyRows(uint16_t x, uint16_t top, uint16_t bottom, uint32_t n, Piece&& piece) {
    for (uint32_t y = top; y <= bottom; ++y)
      Modify(x, uint16_t(y), n, piece);
  }
  /// The n pixels from (x, y), a buffer at a time, written with PutPixel.
  template <class Piece>
  void Write(uint16_t x, uint16_t y, uint32_t n, Piece&& piece) {
    for (uint32_t done = 0; done < n; done += kChunk) {
      const uint32_t length = n - done < kChunk ? n - done : kChunk;
      piece(buffer_, done, length);
      Put(x, y, done, length);
    }
  }
  /// Ends the operation.
  void Finish() {}

 private:
  static constexpr uint32_t kChunk = 256;
  static int16_t Column(uint16_t x, uint32_t i) { return int16_t(uint16_t(x + i)); }
  void Put(uint16_t x, uint16_t y, uint32_t done, uint32_t length) {
    for (uint32_t i = 0; i < length; ++i)
      s_.PutPixel(Column(x, done + i), int16_t(y), buffer_[i]);
  }
  Screen& s_;
  uint8_t buffer_[kChunk];
};

/// Runs op with the access that reaches the screen's pixels (see the top of this file).
template <class Op>
void WithMapAccess(Screen& s, Op&& op) {
  const DeviceEngine* own = OwnDevice(s);
  if (own == &VesaEngine && static_cast<VesaScreen&>(s).Banked()) {
    WindowMapAccess a(static_cast<VesaScreen&>(s));
    op(a);
  } else if (own == &VesaEngine || own == &HostEngine) {
    HostMapAccess a(s);
    op(a);
  } else {
    TableMapAccess a(s);
    op(a);
  }
}

}  // namespace glyf
