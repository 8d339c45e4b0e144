#include <glyf/vesa/bank_window.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <glyf/platform/runtime.h>
#include <glyf/screen/startup.h>

namespace glyf {

bool VesaScreen::Banked() const {
  return !linearFrameBuffer && selector != 0 && selector == SelA000;
}

namespace {

// The window's bytes through SelA000 for reads and for writes, resolved once per *MemoryEpoch
// (a changed descriptor, memory map or machine resolves them again): after a move only the
// window's new place is read from the card, as *at + offset. Memory that does not follow the
// window has its bytes kept here, and at points at them.
struct WindowView {
  uint8_t* const* at = nullptr;
  size_t offset = 0;
  uint8_t* fixed = nullptr;
  uint8_t* Bytes() const { return *at + offset; }
};
// One cache line: a move reads the epoch and one view.
struct alignas(64) WindowViews {
  uint64_t epoch = 0;
  WindowView write, read;
};
WindowViews windowViews;

void Keep(WindowView& v, const BytesView& b) {
  v.fixed = b.fixed;
  v.at = b.moving ? b.moving : &v.fixed;
  v.offset = b.moving ? b.offset : 0;
}

__attribute__((cold, noinline)) void ResolveWindowViews() {
  Keep(windowViews.read, ViewBytes(SelA000, 0, kWindowBytes, false));
  Keep(windowViews.write, ViewBytes(SelA000, 0, kWindowBytes, true));
  windowViews.epoch = *MemoryEpoch;
}

// (The views are read at their fixed address afterwards, not through a returned pointer.)
inline const WindowViews& Views() {
  if (__builtin_expect(windowViews.epoch != *MemoryEpoch, 0)) ResolveWindowViews();
  return windowViews;
}

// Moves a window through the screen's window routine. On x86-64 the mode's own window code is
// far-called here when it is the routine (what DirectWindowRoutine does), so the far call and
// its checks are inlined into the move (GLYF_INLINE_MOVE) instead of reached through the
// pointer: a call, its frame and its stores less for every move of the window.
#if defined(__x86_64__) && !defined(__OPTIMIZE_SIZE__)
#define GLYF_INLINE_MOVE __attribute__((flatten))
#else
#define GLYF_INLINE_MOVE
#endif
__attribute__((always_inline)) inline void MoveWindow(const VesaScreen& s, uint16_t window,
                                                      uint16_t position) {
#if defined(__x86_64__) && !defined(__OPTIMIZE_SIZE__)
  if (__builtin_expect(s.windowFunction.routine == DirectWindowRoutine, 1))
    return FarCallWindowCode(s, window, position);
#endif
  s.windowFunction.routine(s, window, position);
}

// Moves window to show bank; false, calling nothing, for a bank outside bankTable.
__attribute__((always_inline)) inline bool MoveToBank(const VesaScreen& s, uint16_t window,
                                                      uint32_t bank) {
  if (__builtin_expect(bank >= uint32_t(kBankTableSize), 0)) return false;
  MoveWindow(s, window, s.bankTable[bank]);
  return true;
}

// The cache of a bank that cannot be shown (out of line, so that the move does not build it).
__attribute__((cold, noinline)) WindowCache NoBank() {
  return WindowCache{WindowCache::kNone, nullptr};
}

}  // namespace

bool ShowBank(VesaScreen& screen, uint16_t window, uint32_t bank) {
  if (!MoveToBank(screen, window, bank)) return false;
  // What the moved window showed is gone; window A is the read window when readWindow is 0.
  if (window == 0) screen.writeBytesEpoch_ = 0;
  if (window == screen.readWindow) screen.readBytesEpoch_ = 0;
  return true;
}

GLYF_INLINE_MOVE WindowCache WindowWriter::Show(VesaScreen& s, uint32_t bank) {
  if (int32_t(bank) != s.writeBank) {
    // ShowBank without clearing the window bytes: writeWindowBytes_ is set again below, and
    // the move changes *WindowEpoch, which retires readWindowBytes_ when window A is also
    // the read window. (The bank is recorded after the call: a far call that faults leaves
    // the caches as the window is.)
    if (!MoveToBank(s, 0, bank)) return NoBank();
    s.writeBank = int16_t(bank);
  }
  s.writeWindowBytes_ = Views().write.Bytes();
  s.writeBytesEpoch_ = *WindowEpoch;
  return WindowCache{uint64_t(bank) << 16, s.writeWindowBytes_};
}

namespace {

// Calls piece(pointer, done, length) for each part of the run in one bank, showing each bank
// in turn through show; parts in banks that cannot be shown are left out. What the window
// shows at the end.
template <class Show, class Piece>
WindowCache EachPiece(VesaScreen& s, uint32_t at, uint32_t n, Show&& show, Piece&& piece) {
  WindowCache c{WindowCache::kNone, nullptr};
  for (uint32_t done = 0; done < n;) {
    const uint32_t o = (at + done) & 0xFFFF;
    const uint32_t length = std::min(n - done, kWindowBytes - o);
    const uint32_t bank = (at + done) >> 16;
    if (uint64_t(bank) << 16 != c.first) c = show(s, bank);
    piece(c.bytes ? c.bytes + o : nullptr, done, length);
    done += length;
  }
  return c;
}

}  // namespace

WindowCache WindowWriter::FillElsewhere(VesaScreen& s, uint32_t at, uint8_t value, uint32_t n) {
  return EachPiece(s, at, n, Show, [value](uint8_t* to, uint32_t, uint32_t length) {
    if (to) FillBytes(to, value, length);
  });
}

WindowCache WindowWriter::CopyElsewhere(VesaScreen& s, uint32_t at, const uint8_t* from,
                                        uint32_t n) {
  return EachPiece(s, at, n, Show, [from](uint8_t* to, uint32_t done, uint32_t length) {
    if (to) MoveBytes(to, from + done, length);
  });
}

namespace {

// The most steps from error term err that surely keep the offset within room bytes, when a
// step moves it by major (in this direction) and a step along the minor axis by minor too.
// Of k steps from err at most (k * minor2 + err - minor2 + major2) / major2 move along the
// minor axis (the error term stays in minor2 - major2 .. minor2 - 1), and never more than k.
uint32_t StepsWithin(const LineWalk& walk, int32_t err, uint32_t room, uint32_t major,
                     uint32_t minor) {
  if (major == 0 && minor == 0) return UINT32_MAX;
  uint64_t k = room / (uint64_t(major) + minor);  // every step along both axes
  const int64_t spare = int64_t(err) - walk.minor2 + walk.major2;
  const int64_t top = int64_t(room) * walk.major2 - int64_t(minor) * spare;
  const int64_t per = int64_t(major) * walk.major2 + int64_t(minor) * walk.minor2;
  if (top >= 0) {
    if (per == 0) return UINT32_MAX;
    k = std::max(k, uint64_t(top / per));
  }
  return uint32_t(std::min<uint64_t>(k, UINT32_MAX));
}

}  // namespace

template <uint32_t kRowStores>
void WindowWriter::WalkBanks(const LineWalk& walk, uint32_t at, int32_t err, uint32_t pitch,
                             uint8_t value) {
  const OffsetSteps steps = OffsetStepsOf(walk, pitch);
  // How far one step moves the offset up, and down, along each axis.
  const int32_t major = int32_t(steps.major), minor = int32_t(steps.minor);
  const uint32_t majorUp = uint32_t(std::max(major, 0)), minorUp = uint32_t(std::max(minor, 0));
  const uint32_t majorDown = uint32_t(std::max(-major, 0));
  const uint32_t minorDown = uint32_t(std::max(-minor, 0));
  uint32_t left = uint32_t(walk.steps);  // steps still to take
  for (;;) {
    // The pixel at is not stored yet; the steps that surely stay in its bank are taken with
    // the window bytes of that bank, without a test per pixel.
    const uint32_t o = at & 0xFFFF;
    const uint32_t n = std::min({left, StepsWithin(walk, err, 0xFFFFu - o, majorUp, minorUp),
                                 StepsWithin(walk, err, o, majorDown, minorDown)});
    uint32_t i = o;
    if (uint8_t* w = Window(at >> 16)) {
      w[i] = value;
      StoreWalkRun<kRowStores>(walk, w, i, err, n, steps, value);
    } else {
      for (uint32_t j = 0; j < n; ++j)
        walk.Step(i, err, steps.major, steps.minor);
    }
    at += i - o;
    left -= n;
    if (left == 0) return;
    walk.Step(at, err, steps.major, steps.minor);  // possibly into the next bank
    --left;
  }
}

void WindowWriter::Walk(const LineWalk& walk, uint32_t start, uint32_t pitch, uint8_t value) {
  // The same pixels come from the second endpoint with the steps reversed and the error term
  // one less (the walk's only asymmetry is its tie: the error term 0 takes the minor step).
  // The line is walked from the end nearer the bank the window shows, so a line drawn where
  // the last one ended moves the window once less.
  const OffsetSteps steps = OffsetStepsOf(walk, pitch);
  const uint32_t end =
      start + steps.major * uint32_t(walk.steps) + steps.minor * uint32_t(walk.minor2 / 2);
  const int32_t shown = s_.writeBank;
  const int32_t fromStart = std::abs(shown - int32_t(start >> 16));
  const int32_t fromEnd = std::abs(shown - int32_t(end >> 16));
  LineWalk back = walk;
  back.xStep = -walk.xStep;
  back.yStep = -walk.yStep;
  const bool reversed = shown >= 0 && fromEnd < fromStart;
  const LineWalk& w = reversed ? back : walk;
  const uint32_t at = reversed ? end : start;
  const int32_t err = walk.FirstError() - (reversed ? 1 : 0);
  switch (RowStoresFor(pitch)) {
    case 8:
      return WalkBanks<8>(w, at, err, pitch, value);
    case 4:
      return WalkBanks<4>(w, at, err, pitch, value);
    default:
      return WalkBanks<1>(w, at, err, pitch, value);
  }
}

GLYF_INLINE_MOVE WindowCache WindowReader::Show(VesaScreen& s, uint32_t bank) {
  if (int32_t(bank) != s.readBank) {
    // ShowBank without clearing the window bytes, as the writer's move.
    if (!MoveToBank(s, s.readWindow, bank)) return NoBank();
    s.readBank = int16_t(bank);
  }
  s.readWindowBytes_ = Views().read.Bytes();
  s.readBytesEpoch_ = *WindowEpoch;
  return WindowCache{uint64_t(bank) << 16, const_cast<uint8_t*>(s.readWindowBytes_)};
}

WindowCache WindowReader::ReadElsewhere(VesaScreen& s, uint32_t at, uint8_t* to, uint32_t n) {
  return EachPiece(s, at, n, Show, [to](const uint8_t* from, uint32_t done, uint32_t length) {
    if (from)
      MoveBytes(to + done, from, length);
    else
      std::memset(to + done, 0, length);
  });
}

}  // namespace glyf
