/*
 * Builds surfaces and blocks in the emulated memory and reaches their bytes through selectors, so
 * that a test can judge a drawing operation without relying on another one. GuardedSurface sets a
 * view inside a larger surface and compares snapshots of the whole owner to find stray writes.
 * ExpectSameOnChangedRows gives two surfaces the same pixels and the same altered row table, runs
 * each step on both, and then compares faults, frames and neighbouring blocks. It counts faults by
 * catching FaultRaised, so the machine must come from FreshMachine.
 */
#include "support/surface_support.h"

#include <gtest/gtest.h>

#include <glyf/platform/runtime.h>
#include "support/machine_test.h"

namespace glyf::test {

void ScreenDeleter::operator()(Screen* s) const {
  s->Destroy();
  delete s;
}

ScreenPtr MakeSurface(uint16_t width, uint16_t height) {
  ScreenPtr s(new Screen);
  // EXPECT because ASSERT cannot be used in a function that returns a value; after a failure the
  // caller still receives the surface.
  EXPECT_TRUE(s->AllocBuffer(width, height)) << width << " x " << height;
  return s;
}

ScreenPtr MakeEmptyScreen() {
  return ScreenPtr(new Screen);
}

uint8_t PixelAt(const Screen& s, int x, int y) {
  return *ReadBytes(s.selector, s.PixelOffset(uint16_t(x), uint16_t(y)), 1);
}

void SetPixelAt(Screen& s, int x, int y, uint8_t value) {
  *WriteBytes(s.selector, s.PixelOffset(uint16_t(x), uint16_t(y)), 1) = value;
}

void FillPattern(Screen& s, uint32_t seed, bool allowZero) {
  for (int y = 0; y <= s.maxY; ++y)
    for (int x = 0; x <= s.maxX; ++x) {
      // The remainder is 0 to 250, so v + 1 is 1 to 251 and still fits a byte. With seed 0, pixel
      // (1, 1) gives 7 + 131 = 138 and is stored as 139.
      uint32_t v = (uint32_t(x) * 7 + uint32_t(y) * 131 + seed * 29) % 251;
      SetPixelAt(s, x, y, uint8_t(allowZero ? v : v + 1));
    }
}

std::vector<uint8_t> Pixels(const Screen& s, int x1, int y1, int x2, int y2) {
  std::vector<uint8_t> out;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x)
      out.push_back(PixelAt(s, x, y));
  return out;
}

std::vector<uint8_t> BlockBytes(uint16_t selector, uint32_t offset, uint32_t count) {
  if (count == 0) return {};
  const uint8_t* p = ReadBytes(selector, offset, count);
  return std::vector<uint8_t>(p, p + count);
}

std::vector<uint8_t> SurfaceFrame(const Screen& s) {
  // Goes by baseOffset and not by the row table, so it still reads the real frame after ChangeRows
  // has altered rows. It needs the rows to lie end to end.
  return BlockBytes(s.selector, s.baseOffset, uint32_t(s.maxX + 1) * (s.maxY + 1));
}

void WriteBlock(uint16_t selector, uint32_t offset, const std::vector<uint8_t>& bytes) {
  if (bytes.empty()) return;
  uint8_t* p = WriteBytes(selector, offset, uint32_t(bytes.size()));
  std::copy(bytes.begin(), bytes.end(), p);
}

Block::Block(uint32_t n, uint8_t fill) : size(n) {
  AllocLarge(selector, int32_t(n));
  EXPECT_NE(selector, 0) << "block of " << n << " bytes";
  // A failed allocation is reported above and leaves selector 0, which must not be filled.
  if (selector) FillLarge(At(), n, fill);
}

Block::Block(const std::vector<uint8_t>& bytes) : Block(uint32_t(bytes.size())) {
  if (selector) WriteBlock(selector, 0, bytes);
}

Block::~Block() {
  FreeLarge(selector);
}

std::vector<uint8_t> Block::Bytes() const {
  return BlockBytes(selector, 0, size);
}

GuardedSurface::GuardedSurface(uint16_t width, uint16_t height, uint16_t margin, uint8_t guard)
    : owner_(MakeSurface(uint16_t(width + 2 * margin), uint16_t(height + 2 * margin))),
      view_(MakeEmptyScreen()),
      margin_(margin) {
  // The guard fill comes before the view is used and before initial_ is taken, so that snapshot
  // holds guard bytes everywhere. A 20 x 10 view with margin 8 gets a 36 x 26 owner and covers
  // columns 8 to 27 and rows 8 to 17.
  owner_->Clear(guard);
  view_->SetView(*owner_, int16_t(margin), int16_t(margin), int16_t(margin + width - 1),
                 int16_t(margin + height - 1));
  EXPECT_EQ(view_->maxX, width - 1);
  EXPECT_EQ(view_->maxY, height - 1);
  initial_ = Snapshot();
}

std::vector<uint8_t> GuardedSurface::Snapshot() const {
  return BlockBytes(owner_->selector, 0, uint32_t(owner_->width) * owner_->height);
}

bool GuardedSurface::OutsideUnchanged(const std::vector<uint8_t>& before) const {
  std::vector<uint8_t> now = Snapshot();
  uint32_t w = owner_->width;
  // Turns the byte index back into owner coordinates: with an owner 36 wide, index 300 is column
  // 12, row 8. The snapshot passed in must come from this same surface, as it is indexed by the
  // current size.
  for (uint32_t i = 0; i < now.size(); ++i) {
    uint32_t x = i % w, y = i / w;
    bool inside = x >= margin_ && x <= margin_ + uint32_t(view_->maxX) && y >= margin_ &&
                  y <= margin_ + uint32_t(view_->maxY);
    if (!inside && now[i] != before[i]) return false;
  }
  return true;
}

const char* RowChangeName(RowChange change) {
  switch (change) {
    case RowChange::kRepeated:
      return "twenty rows on one";
    case RowChange::kIntoNeighbour:
      return "the middle row on a block of its own";
    default:
      return "the middle row past every block";
  }
}

namespace {

constexpr uint32_t kNeighbourBytes = 0x20000;
constexpr uint8_t kNeighbourFill = 0x5A;

void ChangeRows(Screen& s, RowChange change, const Block& neighbour) {
  const uint32_t h = s.maxY + 1u, middle = h / 2;
  switch (change) {
    case RowChange::kRepeated:
      // Needs at least 20 rows, or middle - 10 wraps below zero. With 100 rows, rows 40 to 59 all
      // take the entry of row 20.
      for (uint32_t y = middle - 10; y < middle + 10; ++y)
        s.rows[y] = s.rows[h / 5];
      break;
    case RowChange::kIntoNeighbour:
      // The neighbour's first byte, as a 32-bit offset (it wraps if the block lies below).
      s.rows[middle] =
          GetSelectorBase(neighbour.selector) - GetSelectorBase(s.selector) - s.baseOffset;
      break;
    case RowChange::kPastEveryBlock:
      s.rows[middle] += 0x40000000u;
      break;
  }
}

}  // namespace

size_t ExpectSameOnChangedRows(Screen& lib, Screen& derived, RowChange change, size_t steps,
                               const std::function<void(Screen&, size_t)>& step) {
  SCOPED_TRACE(RowChangeName(change));
  // Both start from the same pixels, so a difference at the end comes from the steps.
  WriteBlock(derived.selector, 0, SurfaceFrame(lib));
  const Block libNeighbour(kNeighbourBytes, kNeighbourFill);
  const Block derivedNeighbour(kNeighbourBytes, kNeighbourFill);
  ChangeRows(lib, change, libNeighbour);
  ChangeRows(derived, change, derivedNeighbour);
  // Only a protection fault counts; another exception leaves the function and fails the test.
  auto faults = [&](Screen& s, size_t i) {
    try {
      step(s, i);
    } catch (const FaultRaised&) {
      return true;
    }
    return false;
  };
  size_t faulted = 0;
  for (size_t i = 0; i < steps; ++i) {
    // The step runs on both surfaces even if the first one faults, which keeps them level. After a
    // disagreement their contents may differ for good, so the loop stops there.
    const bool libFault = faults(lib, i), derivedFault = faults(derived, i);
    if (libFault != derivedFault) {
      ADD_FAILURE() << "call " << i << ": a fault on one surface only";
      return faulted;
    }
    faulted += libFault;
  }
  // Comparing inside EXPECT_TRUE keeps gtest from printing two whole frames on a failure.
  EXPECT_TRUE(SurfaceFrame(lib) == SurfaceFrame(derived)) << "the frames differ";
  const std::vector<uint8_t> untouched(kNeighbourBytes, kNeighbourFill);
  EXPECT_TRUE(libNeighbour.Bytes() == untouched) << "the library surface wrote outside";
  EXPECT_TRUE(derivedNeighbour.Bytes() == untouched) << "the derived surface wrote outside";
  return faulted;
}

}  // namespace glyf::test
