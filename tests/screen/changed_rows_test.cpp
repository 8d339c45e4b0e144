// A program may change a surface's row table (it is a public field). A device operation then
// reaches its first row where the table says and the rows after it a pitch on, and a row
// outside the surface's memory ends the program with a protection fault, as on the real
// machine: no operation reads or writes memory its selector does not name. Each operation
// runs on a library surface and on a surface of a program's own type, both with the same
// changed table (see ExpectSameOnChangedRows).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <glyf/screen/large_block.h>
#include "support/machine_test.h"
#include "support/surface_support.h"

namespace glyf::test {
namespace {

constexpr uint16_t kW = 320, kH = 200;

// A surface type of a program's own: its generic operations call its device operations
// through the table.
class OwnScreen : public Screen {};

// A sprite of 40 x 30 pixels, every other pixel of each row opaque, as GetSprite writes it.
Block MakeSprite() {
  ScreenPtr from = MakeSurface(40, 30);
  from->Clear(0);
  for (int16_t y = 0; y < 30; ++y)
    for (int16_t x = 0; x < 40; x += 2)
      from->PutPixel(x, y, 1 + (y + x / 2) % 200);
  const Block captured(uint32_t(from->SpriteSize(0, 0, 39, 29)));
  from->GetSprite(0, 0, 39, 29, captured.At());
  return Block(captured.Bytes());
}

struct Operation {
  const char* name;
  std::function<void(Screen&)> draw;
  bool firstRowMoved;  // its first row (of those it reaches through the table) is row 100
};

TEST(ChangedRows, EveryRowWhereItsEntrySaysOrAFault) {
  FreshMachine();
  const Block sprite = MakeSprite();
  std::vector<uint8_t> imageBytes{50, 0, 40, 0};  // 50 x 40 pixels of colour 9
  imageBytes.resize(4 + 50 * 40, 9);
  const Block image(imageBytes);
  const std::vector<Operation> operations = {
      {"PutPixel", [](Screen& s) { s.PutPixel(17, 100, 3); }, true},
      {"GetPixel", [](Screen& s) { s.PutPixel(0, 0, uint8_t(s.GetPixel(17, 100))); }, true},
      {"HLine", [](Screen& s) { s.HLine(-5, 400, 100, 4); }, true},
      {"VLine", [](Screen& s) { s.VLine(33, 100, 150, 5); }, true},
      {"Rectangle", [](Screen& s) { s.Rectangle(10, 100, 300, 160, 7); }, true},
      {"PutImage", [&](Screen& s) { s.PutImage(30, 100, image.At()); }, true},
      // Rows after the first are a pitch on: the moved entry is not read.
      {"Line", [](Screen& s) { s.Line(-20, 30, 340, 170, 6); }, false},
      {"PutSprite", [&](Screen& s) { s.PutSprite(100, 85, sprite.At()); }, false},
  };
  for (const RowChange change : kRowChanges) {
    for (const Operation& op : operations) {
      SCOPED_TRACE(op.name);
      ScreenPtr lib = MakeSurface(kW, kH);
      OwnScreen derived;
      ASSERT_TRUE(derived.AllocBuffer(kW, kH));
      FillPattern(*lib, 3);
      const bool faulted = ExpectSameOnChangedRows(*lib, derived, change, 1,
                                                   [&](Screen& s, size_t) { op.draw(s); }) == 1;
      derived.Destroy();
      const bool moved =
          change == RowChange::kIntoNeighbour || change == RowChange::kPastEveryBlock;
      EXPECT_EQ(faulted, moved && op.firstRowMoved) << RowChangeName(change);
    }
  }
}

}  // namespace
}  // namespace glyf::test
