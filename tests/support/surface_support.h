// Test support for surfaces: memory surfaces, views surrounded by guard bytes, blocks
// holding given bytes, and direct reads and writes of pixel memory that bypass the
// operations under test.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <glyf/screen/large_block.h>
#include <glyf/screen/screen.h>

namespace glyf::test {

// A memory surface of width x height (AllocBuffer must succeed); destroyed with the owner.
struct ScreenDeleter {
  void operator()(Screen* s) const;
};
using ScreenPtr = std::unique_ptr<Screen, ScreenDeleter>;
ScreenPtr MakeSurface(uint16_t width, uint16_t height);
// A surface that has only been constructed (kind None).
ScreenPtr MakeEmptyScreen();

// Pixel memory read and written directly (through the selector, not the operations).
uint8_t PixelAt(const Screen& s, int x, int y);
void SetPixelAt(Screen& s, int x, int y, uint8_t value);
// Fills the drawable area with a pattern that differs from pixel to pixel (never 0 unless
// allowZero), seeded so two surfaces can hold different patterns.
void FillPattern(Screen& s, uint32_t seed, bool allowZero = false);
// The pixels of rows y1..y2, columns x1..x2, row after row.
std::vector<uint8_t> Pixels(const Screen& s, int x1, int y1, int x2, int y2);

// Bytes of a large block.
std::vector<uint8_t> BlockBytes(uint16_t selector, uint32_t offset, uint32_t count);
// The pixels of a memory surface (not a view), row after row, read from its block at once.
std::vector<uint8_t> SurfaceFrame(const Screen& s);
void WriteBlock(uint16_t selector, uint32_t offset, const std::vector<uint8_t>& bytes);

// A large block of exactly size bytes, released when the owner goes.
struct Block {
  explicit Block(uint32_t size, uint8_t fill = 0);
  explicit Block(const std::vector<uint8_t>& bytes);
  ~Block();
  Block(const Block&) = delete;
  Block& operator=(const Block&) = delete;
  LargePtr At(uint32_t offset = 0) const { return LargePtr{offset, selector}; }
  std::vector<uint8_t> Bytes() const;
  uint16_t selector = 0;
  uint32_t size = 0;
};

// A view of width x height at (margin, margin) of a larger memory surface whose every
// other byte is a guard pattern: GuardsIntact tells whether anything outside the view
// changed.
class GuardedSurface {
 public:
  GuardedSurface(uint16_t width, uint16_t height, uint16_t margin = 8, uint8_t guard = 0xA5);
  Screen& view() { return *view_; }
  Screen& owner() { return *owner_; }
  // Snapshot of the whole owner block, to compare after an operation.
  std::vector<uint8_t> Snapshot() const;
  // True when no byte outside the view's rectangle differs from the snapshot.
  bool OutsideUnchanged(const std::vector<uint8_t>& before) const;
  bool GuardsIntact() const { return OutsideUnchanged(initial_); }

 private:
  ScreenPtr owner_, view_;
  uint16_t margin_;
  std::vector<uint8_t> initial_;
};

// Ways a program may change the row table of a memory surface (its public field): twenty
// rows from the middle on one row, the middle row moved onto a block of its own (which the
// surface's selector does not reach), the middle row moved past every block.
enum class RowChange { kRepeated, kIntoNeighbour, kPastEveryBlock };
const char* RowChangeName(RowChange change);
constexpr RowChange kRowChanges[] = {RowChange::kRepeated, RowChange::kIntoNeighbour,
                                     RowChange::kPastEveryBlock};

// Runs steps calls step(screen, i) on lib, a library memory surface, and on derived, a memory
// surface of a program's own type (its generic operations go through the table), both of
// the same size and pattern and with the same change of their row tables. The same calls
// must end in a protection fault, the frames must agree, and the block a moved row points
// at must keep its bytes. Returns how many calls faulted.
size_t ExpectSameOnChangedRows(Screen& lib, Screen& derived, RowChange change, size_t steps,
                               const std::function<void(Screen&, size_t)>& step);

}  // namespace glyf::test
