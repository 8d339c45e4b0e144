// The run-length packers and unpackers: documented byte examples, round trips on data of
// many shapes and sizes, and the bounds of destination and source.
#include <glyf/screen/packers.h>

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "support/machine_test.h"
#include "support/surface_support.h"

namespace glyf {
namespace {

using test::Block;
using test::MachineTest;
using Bytes = std::vector<uint8_t>;

class PackersTest : public MachineTest {};

constexpr uint8_t kE1 = 0xF0, kE2 = 0xF1, kE3 = 0xF2, kE4 = 0xF3;

Bytes PackEscape(const Bytes& data) {
  Block source(data);
  Block dest(uint32_t(data.size() * 3 + 16));
  uint16_t packed = 0;
  PackEscapeRuns(source.At(), dest.At(), uint32_t(data.size()), kE1, kE2, kE3, kE4, packed);
  Bytes out = dest.Bytes();
  // packedSize holds the low 16 bits: find the true end by unpacking it again below.
  out.resize(packed);
  return out;
}

Bytes PackPcx(const Bytes& data) {
  Block source(data);
  Block dest(uint32_t(data.size() * 2 + 16));
  uint16_t packed = 0;
  PackPcxRuns(source.At(), dest.At(), uint32_t(data.size()), packed);
  Bytes out = dest.Bytes();
  out.resize(packed);
  return out;
}

TEST_F(PackersTest, DocumentedExamples) {
  EXPECT_EQ(PackEscape(Bytes(7, 5)), Bytes({0xF1, 0x07, 0x05}));
  EXPECT_EQ(PackEscape(Bytes{0xF2}), Bytes({0xF1, 0x01, 0xF2}));
  EXPECT_EQ(PackEscape(Bytes{1, 2, 1, 2, 1, 2, 1}), Bytes({0xF3, 0x03, 0x01, 0x02, 0x01}));
  EXPECT_EQ(PackEscape(Bytes{5, 5, 5, 5}), Bytes({5, 5, 5, 5}));  // a run needs 5 bytes left
  EXPECT_EQ(PackPcx(Bytes(70, 7)), Bytes({0xFF, 0x07, 0xC7, 0x07}));
  EXPECT_EQ(PackPcx(Bytes{0xC5}), Bytes({0xC1, 0xC5}));
  EXPECT_EQ(PackPcx(Bytes{1, 2, 2}), Bytes({1, 0xC2, 2}));

  Block stream(Bytes{0xFE, 0x41, 0x01, 0x42, 0x43});
  Block out(5);
  uint16_t consumed = 0;
  UnpackByteRuns(stream.At(), out.At(), 5, consumed);
  EXPECT_EQ(out.Bytes(), Bytes({0x41, 0x41, 0x41, 0x42, 0x43}));
  EXPECT_EQ(consumed, 5);
}

// Runs past 65535 are split so every count fits its 16-bit field.
TEST_F(PackersTest, LongRunsAreSplit) {
  Bytes bytes(70000, 7);
  EXPECT_EQ(PackEscape(bytes), Bytes({0xF0, 0xFF, 0xFF, 7, 0xF0, 0x71, 0x11, 7}));
  Bytes words;
  for (int i = 0; i < 70000; ++i)
    words.insert(words.end(), {1, 2});
  EXPECT_EQ(PackEscape(words), Bytes({0xF2, 0xFF, 0xFF, 1, 2, 0xF2, 0x71, 0x11, 1, 2}));
}

// Data of mixed shapes: noise, byte runs, word runs, escape bytes, PCX count bytes.
Bytes Mixed(uint32_t size, uint32_t seed) {
  std::mt19937 rng(seed);
  Bytes out;
  while (out.size() < size) {
    uint32_t kind = rng() % 6, n = 1 + rng() % 300;
    if (kind == 5 && rng() % 8 == 0) n = 65530 + rng() % 80000;  // a very long run
    uint8_t a = uint8_t(rng()), b = uint8_t(rng());
    for (uint32_t i = 0; i < n && out.size() < size; ++i) {
      switch (kind) {
        case 0:
          out.push_back(uint8_t(rng()));
          break;
        case 1:
          out.push_back(uint8_t(0xF0 + rng() % 4));
          break;
        case 2:
          out.push_back(i % 2 ? b : a);
          break;
        case 3:
          out.push_back(uint8_t(0xC0 | rng()));
          break;
        default:
          out.push_back(a);
          break;
      }
    }
  }
  return out;
}

TEST_F(PackersTest, PackThenUnpackGivesTheSourceBack) {
  for (uint32_t size : {1u, 2u, 5u, 7u, 8u, 1000u, 65536u, 70001u, 300000u}) {
    for (uint32_t seed : {1u, 2u, 3u}) {
      SCOPED_TRACE(testing::Message() << size << " bytes, seed " << seed);
      Bytes data = Mixed(size, seed);
      Block source(data);
      uint16_t packed = 0, consumed = 0;

      Block escaped(size * 3 + 16);
      PackEscapeRuns(source.At(), escaped.At(), size, kE1, kE2, kE3, kE4, packed);
      Block back(size);
      UnpackEscapeRuns(escaped.At(), back.At(), size, kE1, kE2, kE3, kE4, consumed);
      ASSERT_EQ(back.Bytes(), data);
      EXPECT_EQ(consumed, packed);

      Block pcx(size * 2 + 16);
      PackPcxRuns(source.At(), pcx.At(), size, packed);
      Block back2(size);
      UnpackPcxRuns(pcx.At(), back2.At(), size, consumed);
      ASSERT_EQ(back2.Bytes(), data);
      EXPECT_EQ(consumed, packed);
    }
  }
}

// Offsets other than 0: the source and destination pointers name bytes inside their blocks.
TEST_F(PackersTest, StreamsAtOffsetsInsideTheirBlocks) {
  Bytes data = Mixed(5000, 9);
  Block source(6000, 0x55);
  test::WriteBlock(source.selector, 1000, data);
  Block packed(20000, 0xEE);
  uint16_t size = 0, consumed = 0;
  PackPcxRuns(source.At(1000), packed.At(300), 6000, size);
  EXPECT_EQ(packed.Bytes()[299], 0xEE);
  Block back(7000, 0xEE);
  UnpackPcxRuns(packed.At(300), back.At(2000), 7000, consumed);
  EXPECT_EQ(test::BlockBytes(back.selector, 2000, 5000), data);
  EXPECT_EQ(back.Bytes()[1999], 0xEE);
}

// The unpackers stop at destEnd, cutting the run that passes it, and stop at the end of
// their source block; the packers stop when the destination block is full.
TEST_F(PackersTest, NothingIsWrittenPastDestEndOrReadPastTheSourceBlock) {
  Block run(Bytes{0xF0, 0x10, 0x00, 9, 0xF2, 0x03, 0x00, 1, 2, 0xF3});  // ends inside an item
  Block out(32, 0xEE);
  uint16_t consumed = 0;
  UnpackEscapeRuns(run.At(), out.At(4), 10, kE1, kE2, kE3, kE4, consumed);
  Bytes want(32, 0xEE);
  for (int i = 4; i < 10; ++i)
    want[i] = 9;
  EXPECT_EQ(out.Bytes(), want);
  EXPECT_EQ(consumed, 4);
  UnpackEscapeRuns(run.At(), out.At(0), 32, kE1, kE2, kE3, kE4, consumed);
  EXPECT_EQ(consumed, 10);  // the last escape has no count left in the block
  EXPECT_EQ(out.Bytes()[21], 2);
  EXPECT_EQ(out.Bytes()[22], 0xEE);  // 16 bytes of 9, then 3 words: 22 bytes

  Block pcx(Bytes{0xFF, 4, 0xC3});
  Block out2(100, 0xEE);
  UnpackPcxRuns(pcx.At(), out2.At(), 40, consumed);
  EXPECT_EQ(out2.Bytes()[39], 4);
  EXPECT_EQ(out2.Bytes()[40], 0xEE);
  UnpackPcxRuns(pcx.At(), out2.At(), 100, consumed);
  EXPECT_EQ(consumed, 3);
  EXPECT_EQ(out2.Bytes()[63], 0xEE);

  Block literal(Bytes{0x7F, 1, 2, 3});  // 128 literal bytes promised, 3 held
  Block out3(200, 0xEE);
  UnpackByteRuns(literal.At(), out3.At(), 200, consumed);
  EXPECT_EQ(consumed, 4);
  EXPECT_EQ(test::BlockBytes(out3.selector, 0, 4), Bytes({1, 2, 3, 0xEE}));
  UnpackByteRuns(literal.At(), out3.At(), 0, consumed);  // destEnd at the start
  EXPECT_EQ(consumed, 0);

  Bytes escapes;
  for (int i = 0; i < 1000; ++i)
    escapes.push_back(uint8_t(1 + i % 3));
  Block noise(escapes);  // every byte is an escape: 3 bytes each
  Block tiny(10, 0xEE);
  uint16_t packed = 0;
  PackEscapeRuns(noise.At(), tiny.At(), 1000, 1, 2, 3, 4, packed);
  EXPECT_EQ(packed, 9);  // three whole items of 3 bytes fit in 10
}

// A reference encoder for control-byte planes: literal chunks, runs for repeated bytes.
Bytes EncodeControl(const Bytes& data) {
  Bytes out;
  size_t i = 0;
  while (i < data.size()) {
    size_t n = 1;
    while (i + n < data.size() && n < 129 && data[i + n] == data[i])
      ++n;
    if (n >= 2) {
      out.push_back(uint8_t(257 - n));
      out.push_back(data[i]);
    } else {
      size_t m = std::min<size_t>(128, data.size() - i);
      out.push_back(uint8_t(m - 1));
      out.insert(out.end(), data.begin() + long(i), data.begin() + long(i + m));
      n = m;
    }
    i += n;
  }
  return out;
}

TEST_F(PackersTest, PlanesRebuildEightBitPixels) {
  std::mt19937 rng(4);
  for (uint32_t pixels : {8u, 64u, 8u * 1000u, 8u * 9000u}) {
    SCOPED_TRACE(pixels);
    Bytes image(pixels);
    for (auto& p : image)
      p = rng() % 3 ? uint8_t(rng()) : 0;
    Bytes stream;
    for (int plane = 0; plane < 8; ++plane) {
      Bytes bits(pixels / 8, 0);
      for (uint32_t i = 0; i < pixels; ++i)
        if (image[i] & (1 << plane)) bits[i / 8] |= uint8_t(0x80 >> (i % 8));
      Bytes encoded = EncodeControl(bits);
      stream.insert(stream.end(), encoded.begin(), encoded.end());
    }
    Block source(stream);
    Block dest(pixels + 8, 0);
    test::WriteBlock(dest.selector, pixels, Bytes(8, 0xEE));
    uint16_t consumed = 0;
    UnpackPlaneRuns(source.At(), dest.At(), pixels, consumed);
    Bytes got = dest.Bytes();
    EXPECT_EQ(Bytes(got.begin(), got.begin() + pixels), image);
    EXPECT_EQ(Bytes(got.begin() + pixels, got.end()), Bytes(8, 0xEE));
    EXPECT_EQ(consumed, uint16_t(stream.size()));
  }
}

TEST_F(PackersTest, UnpackersOnArbitraryBytesStayInsideTheirBlocks) {
  std::mt19937 rng(11);
  for (int round = 0; round < 300; ++round) {
    Bytes noise(1 + rng() % 64);
    for (auto& b : noise)
      b = uint8_t(rng());
    Block source(noise);
    Block dest(64, 0xEE);
    uint32_t end = rng() % 70;  // may pass the destination block
    uint16_t consumed = 0;
    ASSERT_NO_THROW(UnpackEscapeRuns(source.At(), dest.At(), end, noise[0], 1, 2, 3, consumed));
    ASSERT_NO_THROW(UnpackPcxRuns(source.At(), dest.At(), end, consumed));
    ASSERT_NO_THROW(UnpackByteRuns(source.At(), dest.At(), end, consumed));
    ASSERT_NO_THROW(UnpackPlaneRuns(source.At(), dest.At(), end, consumed));
    ASSERT_NO_THROW(UnpackByteRuns(source.At(uint32_t(noise.size())), dest.At(), end, consumed));
    ASSERT_NO_THROW(PackEscapeRuns(source.At(), dest.At(3), end, 1, 2, 3, 4, consumed));
  }
}

}  // namespace
}  // namespace glyf
