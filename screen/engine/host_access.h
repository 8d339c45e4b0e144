// The host access: how the device operations reach pixels whose memory one selector and
// plain 32-bit offsets reach (memory surfaces, views, a linear frame buffer). An operation
// opens the range of linear offsets it touches once (rows[y] + x, from baseOffset), which
// resolves one host pointer through the surface's pixel cache; every run after that is
// that pointer plus its offset, so rows are stepped by the pitch without another lookup.
//
// HostWriter and HostReader offer the same calls as the bank access of VesaScreen
// (vesa/bank_access.h), so each device operation is written once over either.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include <glyf/screen/fill_bytes.h>
#include <glyf/screen/line_walk.h>
#include <glyf/screen/screen.h>
#include <glyf/screen/sprite.h>
#include <glyf/screen/startup.h>
#include <glyf/screen/surface_memory.h>

namespace glyf {

class HostWriter {
 public:
  // Host pointers stay valid for the whole operation: a row already written may be read
  // back through them.
  static constexpr bool kBanked = false;

  explicit HostWriter(const Screen& s, PixelAccess mode = PixelAccess::Write)
      : s_(s), mode_(mode) {}
  HostWriter(const HostWriter&) = delete;
  HostWriter& operator=(const HostWriter&) = delete;

  // Resolves linear offsets first..last (inclusive, first <= last) of the drawable area.
  void Open(uint32_t first, uint32_t last) {
    first_ = first;
    base_ = CachedBytes(s_, s_.baseOffset + first, last - first + 1, mode_);
  }
  // n bytes from offset at, all inside the opened range: never nullptr here.
  uint8_t* Span(uint32_t at, uint32_t) const { return base_ + (at - first_); }
  // Calls piece(pointer, done, length) for the parts of a run that lie in one piece of
  // memory: here the whole run.
  template <class Piece>
  void Pieces(uint32_t at, uint32_t n, Piece&& piece) {
    piece(Span(at, n), uint32_t(0), n);
  }
  void Fill(uint32_t at, uint8_t value, uint32_t n) { FillRun(Span(at, n), value, n); }
  void Copy(uint32_t at, const uint8_t* from, uint32_t n) { MoveBytes(Span(at, n), from, n); }
  // A copy from a block that is not this surface's memory (an image, a sprite, a buffer).
  void CopyIn(uint32_t at, const uint8_t* from, uint32_t n) { CopyBytes(Span(at, n), from, n); }
  void CopyShort(uint32_t at, const uint8_t* from, uint32_t n) { CopyRun(Span(at, n), from, n); }
  void Put(uint32_t at, uint8_t value) { base_[at - first_] = value; }
  uint8_t Get(uint32_t at) const { return base_[at - first_]; }
  void Read(uint32_t at, uint8_t* to, uint32_t n) const { std::memcpy(to, Span(at, n), n); }
  // n pixels down a column from offset at, pitch bytes apart.
  void Column(uint32_t at, uint32_t pitch, uint32_t n, uint8_t value) {
    uint8_t* p = Span(at, 1);
    for (uint32_t i = 0; i < n; ++i)
      p[size_t(i) * pitch] = value;
  }
  // The walk of a line whose pixels all lie in the opened range, from offset start.
  void Walk(const LineWalk& walk, uint32_t start, uint32_t pitch, uint8_t value) {
    StoreWalk(walk, base_, start - first_, pitch, value);
  }
  void Finish() {}
  void FinishPixel() {}
  // True when pixels may be read back and rewritten unchanged (glyph rows are then stored a
  // group at a time): always, but through the video window, whose reads and writes may go
  // through different windows.
  bool Rewritable() const { return s_.selector != SelA000; }

  // Writes many single pixels of the opened range.
  class Pen {
   public:
    Pen(uint8_t* base, uint32_t first) : base_(base), first_(first) {}
    void Put(uint32_t at, uint8_t value) { base_[at - first_] = value; }

   private:
    uint8_t* base_;
    uint32_t first_;
  };
  Pen MakePen() const { return Pen(base_, first_); }

 private:
  const Screen& s_;
  PixelAccess mode_;
  uint32_t first_ = 0;
  uint8_t* base_ = nullptr;
};

// Reading ops use the same class; the name says which way the bytes go.
class HostReader : public HostWriter {
 public:
  explicit HostReader(const Screen& s) : HostWriter(s, PixelAccess::Read) {}
};

}  // namespace glyf
