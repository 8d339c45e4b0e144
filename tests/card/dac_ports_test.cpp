// The DAC ports behave as the captured card's: index and component stepping, the state
// port, 6-bit values, wrap-around at entry 255.
#include <gtest/gtest.h>

#include <array>

#include "card/card_fixtures.h"
#include "support/machine_test.h"

namespace glyf::test {
namespace {

// Checks the card's palette through its I/O ports. SetUp puts the machine in a 256-colour mode,
// then the tests write an index to 3C8h or 3C7h and pass red, green and blue one after another
// through 3C9h. WriteEntry and ReadEntry wrap those sequences, and both move index state held in
// the card, so a read between two port writes changes where the next one lands.
class DacPortsTest : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    Int10(pc(), 0x4F02, 0x0101);
  }
  void Out(uint16_t port, uint8_t v) { pc().ports.Write(port, v); }
  uint8_t In(uint16_t port) { return pc().ports.Read(port); }
  void WriteEntry(uint8_t index, uint8_t r, uint8_t g, uint8_t b) {
    Out(0x3C8, index);
    Out(0x3C9, r);
    Out(0x3C9, g);
    Out(0x3C9, b);
  }
  std::array<uint8_t, 3> ReadEntry(uint8_t index) {
    Out(0x3C7, index);
    // Braced initialisers run left to right, so the three port reads give red, green, blue in that
    // order.
    return {In(0x3C9), In(0x3C9), In(0x3C9)};
  }
  using Rgb = std::array<uint8_t, 3>;
};

TEST_F(DacPortsTest, IndexAndStatePorts) {
  EXPECT_EQ(In(0x3C6), 0xFF) << "pixel mask";
  WriteEntry(10, 1, 2, 3);
  EXPECT_EQ(In(0x3C8), 11) << "the write index moved on";
  EXPECT_EQ(In(0x3C7), 0) << "state after a write index";
  Out(0x3C7, 10);
  EXPECT_EQ(In(0x3C7), 3) << "state after a read index";
  EXPECT_EQ((Rgb{In(0x3C9), In(0x3C9), In(0x3C9)}), (Rgb{1, 2, 3}));
  EXPECT_EQ(In(0x3C8), 11);
  EXPECT_EQ(In(0x3C7), 3);
  WriteEntry(12, 0, 0, 0);
  ReadEntry(40);
  EXPECT_EQ(In(0x3C8), 41) << "setting the read index sets the write index one past it";
}

TEST_F(DacPortsTest, ReadIndexMovesTheWriteIndex) {
  WriteEntry(50, 1, 1, 1);
  WriteEntry(60, 2, 2, 2);
  WriteEntry(61, 63, 31, 55);
  const std::vector<uint8_t> before = [&] {
    std::vector<uint8_t> all;
    for (int i = 0; i < 256; ++i)
      for (uint8_t v : ReadEntry(uint8_t(i)))
        all.push_back(v);
    return all;
  }();
  // The order matters: the later write to 3C7h replaces 50 with 61, one past 60, so the next three
  // components go to entry 61.
  Out(0x3C8, 50);
  Out(0x3C7, 60);
  Out(0x3C9, 7);
  Out(0x3C9, 8);
  Out(0x3C9, 9);
  EXPECT_EQ(ReadEntry(50), (Rgb{1, 1, 1}));
  EXPECT_EQ(ReadEntry(60), (Rgb{2, 2, 2}));
  EXPECT_EQ(ReadEntry(61), (Rgb{7, 8, 9}));
  int changed = 0;
  for (int i = 0; i < 256; ++i)
    for (int c = 0; c < 3; ++c)
      changed += ReadEntry(uint8_t(i))[c] != before[3 * i + c];
  EXPECT_EQ(changed, 3) << "only entry 61 changed";
}

TEST_F(DacPortsTest, ComponentsLandAtOnceAndIndexWritesRestartTheTriple) {
  WriteEntry(20, 40, 41, 42);
  Out(0x3C8, 20);
  Out(0x3C9, 11);
  Out(0x3C9, 12);
  // Only two components of entry 20 have been written, so its blue stays 42. The new index must
  // restart at red, or 31 would land in a blue.
  WriteEntry(21, 31, 32, 33);
  EXPECT_EQ(ReadEntry(20), (Rgb{11, 12, 42}));
  EXPECT_EQ(ReadEntry(21), (Rgb{31, 32, 33}));
  WriteEntry(23, 8, 9, 10);
  Out(0x3C7, 22);
  In(0x3C9);
  EXPECT_EQ(ReadEntry(23), (Rgb{8, 9, 10}));
}

TEST_F(DacPortsTest, SixBitValuesAndWrapAround) {
  WriteEntry(30, 0xFF, 0x80, 0x41);
  EXPECT_EQ(ReadEntry(30), (Rgb{0x3F, 0x00, 0x01}));
  Out(0x3C8, 255);
  // Six components fill entry 255 and then entry 0, leaving the index at 1.
  for (uint8_t v = 1; v <= 6; ++v)
    Out(0x3C9, v);
  EXPECT_EQ(In(0x3C8), 1);
  EXPECT_EQ(ReadEntry(255), (Rgb{1, 2, 3}));
  EXPECT_EQ(ReadEntry(0), (Rgb{4, 5, 6}));
  Out(0x3C7, 255);
  for (uint8_t v = 1; v <= 6; ++v)
    EXPECT_EQ(In(0x3C9), v);
}

TEST_F(DacPortsTest, MiscellaneousOutputReadsBack) {
  Out(0x3C2, 0xE3);
  EXPECT_EQ(In(0x3CC), 0xE3);
  EXPECT_EQ(Card(pc()).dac().miscOutput(), 0xE3);
}

}  // namespace
}  // namespace glyf::test
