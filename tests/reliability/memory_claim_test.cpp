// Fonts that claim more glyph data than they can have: a claim larger than the rest of the
// file fails the load before any block is taken (the same result as reading it short), and
// a claim the file does hold but the emulated PC's memory does not is refused by the
// runtime, so the load fails and every resource goes back.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include <glyf/fonts/blf_font.h>
#include <glyf/fonts/bmf_font.h>
#include <glyf/fonts/dpf_font.h>
#include "reliability/reliability_support.h"
#include "support/surface_support.h"

namespace glyf::reliability {
namespace {

struct Claim {
  const char* name;
  bool dpf;
  Bytes file;
};

std::unique_ptr<Font> MakeFont(const Claim& c, bool sprite, Screen& s) {
  if (c.dpf) return std::make_unique<DpfFont>(s);
  if (sprite) return std::make_unique<BlfFont>(s);
  return std::make_unique<BmfFont>(s);
}

// A record of the fixed 2067 bytes alone whose glyph data size says 500 MB.
Bytes RecordClaiming(bool sprite, uint32_t glyphDataSize) {
  Bytes b = FontRecord(sprite, 6, 5, 0);
  b.resize(kGlyphsAt);
  PutU32(b, kSizeAt, glyphDataSize);
  return b;
}

// A failed load that never asked for memory leaves an injected refusal unused.
TEST(MemoryClaimTest, AClaimPastTheEndOfTheFileFailsBeforeAnyAllocation) {
  Bytes dpfHeader = DpfFile(255, 255, 0, 0);  // 256 cells of 32 x 255 bytes claimed
  dpfHeader.resize(16 + 100);
  const Claim claims[] = {
      {"BLF 500 MB", false, RecordClaiming(true, 500000000)},
      {"BMF 500 MB", false, RecordClaiming(false, 500000000)},
      {"BLF 4 GB", false, RecordClaiming(true, 0xFFFFFFFF)},
      {"BLF one byte short", false,
       [] {
         Bytes b = FontRecord(true, 6, 5, 0);
         b.pop_back();
         return b;
       }()},
      {"DPF 2 MB", true, dpfHeader},
  };
  for (const Claim& c : claims) {
    for (bool sprite : {true, false}) {
      if (c.dpf && !sprite) continue;
      SCOPED_TRACE(std::string(c.name) + (sprite ? "" : " as BMF"));
      machine::Pc& pc = MachineWithCard("s3");
      test::GuardedSurface g(40, 24);
      TempFolder folder;
      const std::string file = folder.Write("claim", c.file);
      const Resources before = Count(pc);
      std::unique_ptr<Font> font = MakeFont(c, sprite, g.view());
      pc.faults.refuseNextAllocation = true;
      EXPECT_FALSE(font->Load(file));
      EXPECT_TRUE(pc.faults.refuseNextAllocation) << "a block was asked for";
      EXPECT_EQ(font->glyphBlock, 0);
      EXPECT_EQ(Count(pc), before);
      font->Destroy();
    }
  }
}

// The rest of the file counts from the record's position: a record at byte 100 whose glyph
// data ends the file loads; cut by one byte, it fails without asking for memory.
TEST(MemoryClaimTest, TheBytesLeftCountFromTheRecordsPosition) {
  machine::Pc& pc = MachineWithCard("s3");
  test::GuardedSurface g(40, 24);
  TempFolder folder;
  Bytes record = FontRecord(true, 6, 5, 300);
  Bytes file(100 + record.size(), 0xEE);
  std::copy(record.begin(), record.end(), file.begin() + 100);
  const std::string whole = folder.Write("at-100", file);
  file.resize(file.size() - 1);
  const std::string cut = folder.Write("at-100-cut", file);
  BlfFont font(g.view());
  EXPECT_TRUE(font.LoadAt(whole, 100));
  EXPECT_EQ(font.glyphDataSize, 300u);
  pc.faults.refuseNextAllocation = true;
  EXPECT_FALSE(font.LoadAt(cut, 100));
  EXPECT_TRUE(pc.faults.refuseNextAllocation);
  font.Destroy();
}

// 2 MB of glyph data the file holds, on a PC of 1 MiB: the runtime refuses the block.
TEST(MemoryClaimTest, GlyphDataLargerThanTheMemoryIsRefused) {
  machine::Settings s;
  s.memoryMiB = 1;
  machine::Pc& pc = test::FreshMachine(s);
  test::GuardedSurface g(40, 24);
  TempFolder folder;
  const std::string file = folder.Write("two-mb", FontRecord(false, 6, 5, 2u << 20));
  const Resources before = Count(pc);
  BmfFont font(g.view());
  EXPECT_FALSE(font.Load(file));
  EXPECT_EQ(font.glyphBlock, 0);
  EXPECT_EQ(Count(pc), before);
  font.Destroy();
  s.memoryMiB = 3;
  test::FreshMachine(s);
  test::GuardedSurface g3(40, 24);
  BmfFont fits(g3.view());
  EXPECT_TRUE(fits.Load(file)) << "the same font on a PC with room for it";
  fits.Destroy();
}

}  // namespace
}  // namespace glyf::reliability
