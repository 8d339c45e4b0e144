/*
 * Exercises blocks that may be larger than 64 KB, from allocation through filling, moving and file
 * transfer to release. AllocLarge hands back a selector, or 0 on failure, and the other calls
 * address the block by that selector and a 32-bit offset. Failures are provoked through the
 * emulated PC's fault switches, which are set just before the call they should hit. The file tests
 * add a temporary file and compare the byte count reported in done with the bytes that reached the
 * block.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include <glyf/platform/runtime.h>
#include <glyf/screen/large_block.h>
#include "support/machine_test.h"

namespace glyf {
namespace {

using test::FaultRaised;
using test::MachineTest;

class LargeBlockTest : public MachineTest {};

// A block of any size is reached through its one selector with 32-bit offsets.
TEST_F(LargeBlockTest, HugeBlocksAreReachableThroughOneSelector) {
  // The middle sizes put the last byte at offsets 65534, 65535 and 65536, on both sides of the
  // 16-bit limit.
  for (int32_t size : {1, 65535, 65536, 65537, 3 * 1024 * 1024 + 5}) {
    SCOPED_TRACE(size);
    uint16_t sel = 0;
    AllocLarge(sel, size);
    ASSERT_NE(sel, 0);
    // A limit is the highest valid offset, hence size - 1. It may be larger, because x86
    // descriptors count limits above 1 MiB in 4 KiB pages.
    EXPECT_GE(SegmentLimit(sel), uint32_t(size - 1));
    FillLarge(LargePtr{0, sel}, uint32_t(size), 0x5A);
    *WriteBytes(sel, uint32_t(size - 1), 1) = 0xA5;
    EXPECT_EQ(*ReadBytes(sel, uint32_t(size - 1), 1), 0xA5);
    // In a block of one byte, offset 0 is the last byte and already holds 0xA5.
    if (size > 1) {
      EXPECT_EQ(*ReadBytes(sel, 0, 1), 0x5A);
    }
    // At size 65537, offset 65536 is the last byte, so only the 3 MiB block is checked here.
    if (size > 65537) {
      EXPECT_EQ(*ReadBytes(sel, 65536, 1), 0x5A);
    }
    FreeLarge(sel);
    EXPECT_EQ(sel, 0);
  }
}

TEST_F(LargeBlockTest, AccessPastTheBlockFaults) {
  uint16_t sel = 0;
  AllocLarge(sel, 70000);
  ASSERT_NE(sel, 0);
  EXPECT_NO_THROW(ReadBytes(sel, 69999, 1));
  EXPECT_THROW(ReadBytes(sel, 70000, 1), FaultRaised);
  // Starts inside the block but ends at offset 70000, one past the last valid byte: the whole
  // range is checked, not just its start.
  EXPECT_THROW(WriteBytes(sel, 69990, 11), FaultRaised);
  EXPECT_THROW(ReadBytes(sel, 0xFFFFFFFF, 2), FaultRaised);  // no wrap-around past the limit
}

TEST_F(LargeBlockTest, RefusedAndNonContiguousAllocationsGiveSelectorZero) {
  // A nonzero start value shows that a refused allocation itself stores 0.
  uint16_t sel = 7;
  pc().faults.refuseNextAllocation = true;
  AllocLarge(sel, 1000);
  EXPECT_EQ(sel, 0);

  pc().faults.nextHugeNotContiguous = true;
  AllocLarge(sel, 200000);
  EXPECT_EQ(sel, 0);
  EXPECT_EQ(pc().runtime.GlobalBlockCount(), 0u);  // the out-of-line block went back

  // One piece needs no contiguity test; the fault waits for a block of several pieces.
  pc().faults.nextHugeNotContiguous = true;
  AllocLarge(sel, 65536);
  EXPECT_NE(sel, 0);
  FreeLarge(sel);
}

TEST_F(LargeBlockTest, FailedDescriptorRewriteReleasesTheBlock) {
  uint16_t sel = 0;
  pc().faults.failNextDescriptorCall = true;
  AllocLarge(sel, 100000);
  EXPECT_EQ(sel, 0);
  EXPECT_EQ(pc().runtime.GlobalBlockCount(), 0u);
}

TEST_F(LargeBlockTest, FreeLargeTwiceFreesOnce) {
  uint16_t a = 0, b = 0;
  AllocLarge(a, 100);
  AllocLarge(b, 100);
  // Keeps the first selector, since a is 0 after FreeLarge even if its allocation had failed.
  uint16_t kept = a;
  FreeLarge(a);
  FreeLarge(a);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(pc().runtime.GlobalBlockCount(), 1u);
  EXPECT_NE(kept, 0);
  EXPECT_NO_THROW(ReadBytes(b, 99, 1));
  FreeLarge(b);
}

TEST_F(LargeBlockTest, FillsAndMovesWriteExactlyTheirBytes) {
  uint16_t sel = 0;
  AllocLarge(sel, 64);
  FillLarge(LargePtr{0, sel}, 64, 0);
  // Starts at an odd offset; the zero bytes left between the written ranges would expose a write
  // that runs over.
  FillLargeWords(LargePtr{1, sel}, 3, 0x1234);
  FillLargeDwords(LargePtr{10, sel}, 2, 0xAABBCCDD);
  FillLarge(LargePtr{20, sel}, 7, 0xEE);
  MoveLarge(LargePtr{1, sel}, LargePtr{40, sel}, 6);
  const uint8_t* p = ReadBytes(sel, 0, 64);
  std::vector<uint8_t> want(64, 0);
  for (int i = 0; i < 3; ++i)
    want[1 + 2 * i] = 0x34, want[2 + 2 * i] = 0x12;
  for (int i = 0; i < 2; ++i)
    want[10 + 4 * i] = 0xDD, want[11 + 4 * i] = 0xCC, want[12 + 4 * i] = 0xBB,
                  want[13 + 4 * i] = 0xAA;
  for (int i = 20; i < 27; ++i)
    want[i] = 0xEE;
  for (int i = 0; i < 6; ++i)
    want[40 + i] = want[1 + i];
  EXPECT_EQ(std::vector<uint8_t>(p, p + 64), want);
}

class LargeFileTest : public LargeBlockTest {
 protected:
  void SetUp() override {
    LargeBlockTest::SetUp();
    path_ = testing::TempDir() + "large_block_" + std::to_string(::getpid()) + ".bin";
  }
  void TearDown() override { std::remove(path_.c_str()); }
  void WriteFile(size_t size) {
    std::FILE* f = std::fopen(path_.c_str(), "wb");
    // The pattern repeats every 251 bytes, which does not divide 32768: byte 0 is 0 but byte 32768
    // is 213, so a misplaced piece shows.
    for (size_t i = 0; i < size; ++i)
      std::fputc(int(i * 7 % 251), f);
    std::fclose(f);
  }
  std::string path_;
};

// 70000 asked of a 40000-byte file: 32768, then 7232 ends the transfer.
TEST_F(LargeFileTest, ReadLargeStopsAtTheFirstShortPiece) {
  WriteFile(40000);
  uint16_t sel = 0;
  AllocLarge(sel, 70000);
  FillLarge(LargePtr{0, sel}, 70000, 0xEE);
  File f;
  OpenForRead(f, path_);
  int32_t done = -1;
  ReadLarge(f, LargePtr{0, sel}, 70000, done);
  EXPECT_EQ(done, 40000);
  const uint8_t* p = ReadBytes(sel, 0, 70000);
  // The first and last byte of each of the two pieces.
  for (size_t i : {size_t(0), size_t(32767), size_t(32768), size_t(39999)})
    EXPECT_EQ(p[i], uint8_t(i * 7 % 251)) << i;
  EXPECT_EQ(p[40000], 0xEE);
  Close(f);
}

TEST_F(LargeFileTest, ReadLargeOfWholePiecesAndOfNothing) {
  WriteFile(32768);
  uint16_t sel = 0;
  AllocLarge(sel, 32768);
  File f;
  OpenForRead(f, path_);
  int32_t done = -1;
  ReadLarge(f, LargePtr{0, sel}, 0, done);
  EXPECT_EQ(done, 0);
  // Gets the full 32768 bytes without a seek, so the empty read before it consumed nothing.
  ReadLarge(f, LargePtr{0, sel}, 32768, done);
  EXPECT_EQ(done, 32768);
  Close(f);
}

TEST_F(LargeFileTest, WriteLargeThenReadLargeRoundTrips) {
  uint16_t out = 0, in = 0;
  const int32_t size = 100000;
  AllocLarge(out, size);
  AllocLarge(in, size);
  uint8_t* p = WriteBytes(out, 0, size);
  // Mixing in the high byte makes 256-byte stretches differ: byte 256 holds 1 and byte 32768 holds
  // 128, where byte 0 holds 0.
  for (int32_t i = 0; i < size; ++i)
    p[i] = uint8_t(i ^ (i >> 8));
  File f;
  ASSERT_TRUE(TryCreate(f, path_));
  int32_t done = 0;
  WriteLarge(f, LargePtr{0, out}, size, done);
  EXPECT_EQ(done, size);
  // The same open file is read back, so its position must return from the end of the written data
  // to the start.
  Seek(f, 0);
  ReadLarge(f, LargePtr{0, in}, size, done);
  EXPECT_EQ(done, size);
  Close(f);
  const uint8_t* q = ReadBytes(in, 0, size);
  EXPECT_TRUE(std::equal(p, p + size, q));
}

}  // namespace
}  // namespace glyf
