// Sprites: capture with GetSprite and SpriteSize, drawing with PutSprite and its clipping.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include <glyf/screen/screen.h>
#include "support/machine_test.h"
#include "support/surface_support.h"

namespace glyf {
namespace {

using test::Block;
using test::GuardedSurface;
using test::MachineTest;
using test::MakeSurface;
using test::PixelAt;
using test::Pixels;
using test::SetPixelAt;
using Bytes = std::vector<uint8_t>;

class SpriteTest : public MachineTest {};

// Captures the rectangle into a block of exactly SpriteSize bytes.
Bytes Capture(Screen& s, uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2) {
  int32_t size = s.SpriteSize(x1, y1, x2, y2);
  Block block(uint32_t(size), 0xEE);
  s.GetSprite(x1, y1, x2, y2, block.At());
  return block.Bytes();
}

TEST_F(SpriteTest, GetSpriteWritesTheDocumentedBytes) {
  auto s = MakeSurface(20, 30);
  SetPixelAt(*s, 11, 21, 5);
  SetPixelAt(*s, 12, 21, 5);
  SetPixelAt(*s, 10, 22, 7);
  SetPixelAt(*s, 13, 22, 9);
  EXPECT_EQ(s->SpriteSize(10, 20, 13, 22), 33);
  EXPECT_EQ(Capture(*s, 10, 20, 13, 22),
            Bytes({0, 0, 1, 0, 3,  0, 2, 0,              // extents 0, 1, 3, 2
                   6, 0, 7, 0, 14, 0,                    // row table
                   0,                                    // row 0: no runs
                   1, 1, 0, 2, 0,  5, 5,                 // row 1: skip 1, length 2
                   2, 0, 0, 1, 0,  7, 2, 0, 1, 0, 9}));  // row 2: two runs
}

TEST_F(SpriteTest, SpriteExamples) {
  auto s = MakeSurface(8, 8);
  for (int x = 0; x < 4; ++x)
    SetPixelAt(*s, x, 0, uint8_t(x + 1));
  EXPECT_EQ(Capture(*s, 0, 0, 3, 0),
            Bytes({0, 0, 0, 0, 3, 0, 0, 0, 2, 0, 1, 0, 0, 4, 0, 1, 2, 3, 4}));
  // 0 5 5 0 7: two runs, each with its own skip.
  SetPixelAt(*s, 1, 2, 5);
  SetPixelAt(*s, 2, 2, 5);
  SetPixelAt(*s, 4, 2, 7);
  EXPECT_EQ(Capture(*s, 0, 2, 4, 2),
            Bytes({1, 0, 0, 0, 4, 0, 0, 0, 2, 0, 2, 1, 0, 2, 0, 5, 5, 1, 0, 1, 0, 7}));
  // No ink (on the surface or off it): the extents are the rectangle's, all runs counts 0.
  Bytes empty = Capture(*s, 5, 4, 7, 6);
  EXPECT_EQ(empty, Bytes({2, 0, 2, 0, 2, 0, 2, 0, 6, 0, 7, 0, 8, 0, 0, 0, 0}));
  EXPECT_EQ(Capture(*s, 100, 100, 102, 102), empty);
}

// Rectangles reaching column 65535 end, with the bytes a shorter scan gives.
TEST_F(SpriteTest, RectanglesReachingColumn65535End) {
  auto s = MakeSurface(6, 2);
  SetPixelAt(*s, 3, 0, 9);
  EXPECT_EQ(s->SpriteSize(2, 0, 65535, 0), 16);
  EXPECT_EQ(Capture(*s, 2, 0, 65535, 0), Bytes({1, 0, 0, 0, 1, 0, 0, 0, 2, 0, 1, 1, 0, 1, 0, 9}));
  EXPECT_EQ(Capture(*s, 65533, 0, 65535, 1), Bytes({2, 0, 1, 0, 2, 0, 1, 0, 4, 0, 5, 0, 0, 0}));
}

TEST_F(SpriteTest, GetSpriteWritesNothingIntoABlockTooSmall) {
  auto s = MakeSurface(8, 8);
  s->Clear(3);
  Block block(20, 0xEE);  // the sprite needs 8 + 2 + 1 + 4 + 8 = 23
  s->GetSprite(0, 0, 7, 0, block.At());
  EXPECT_EQ(block.Bytes(), Bytes(20, 0xEE));
}

// Drawing a sprite over any edge gives the pixels an unclipped drawing gives there.
TEST_F(SpriteTest, PutSpriteClipsLikeACropOfAnUnclippedDrawing) {
  // The sprite: 6 x 5 with transparent holes, runs that start left of any cut.
  auto art = MakeSurface(6, 5);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 6; ++x)
      if ((x + y) % 3 != 0) SetPixelAt(*art, x, y, uint8_t(1 + x + 6 * y));
  Bytes sprite = Capture(*art, 0, 0, 5, 4);
  Block block(sprite);

  const int kW = 4, kH = 3, kPad = 8;
  for (int y = -6; y <= 4; ++y)
    for (int x = -7; x <= 5; ++x) {
      SCOPED_TRACE(testing::Message() << "at " << x << "," << y);
      auto big = MakeSurface(kW + 2 * kPad, kH + 2 * kPad);
      big->PutSprite(int16_t(x + kPad), int16_t(y + kPad), block.At());
      GuardedSurface g(kW, kH, 8, 0);
      g.view().PutSprite(int16_t(x), int16_t(y), block.At());
      ASSERT_EQ(Pixels(g.view(), 0, 0, kW - 1, kH - 1),
                Pixels(*big, kPad, kPad, kPad + kW - 1, kPad + kH - 1));
      ASSERT_TRUE(g.GuardsIntact());
    }
}

TEST_F(SpriteTest, PutSpriteAtNegativeCoordinatesHidesLeadingColumnsAndRows) {
  auto art = MakeSurface(5, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x)
      SetPixelAt(*art, x, y, uint8_t(10 * y + x + 1));
  Block block(Capture(*art, 0, 0, 4, 3));
  GuardedSurface g(5, 4, 8, 0);
  g.view().PutSprite(-3, 0, block.At());
  EXPECT_EQ(Pixels(g.view(), 0, 0, 2, 0), Bytes({4, 5, 0}));
  g.view().Clear(0);
  g.view().PutSprite(0, -2, block.At());
  EXPECT_EQ(Pixels(g.view(), 0, 0, 4, 2),
            Bytes({21, 22, 23, 24, 25, 31, 32, 33, 34, 35, 0, 0, 0, 0, 0}));
  EXPECT_TRUE(g.GuardsIntact());
}

TEST_F(SpriteTest, TransparentPixelsKeepTheBackground) {
  auto art = MakeSurface(3, 1);
  SetPixelAt(*art, 0, 0, 4);
  SetPixelAt(*art, 2, 0, 6);
  Block block(Capture(*art, 0, 0, 2, 0));
  auto s = MakeSurface(3, 1);
  s->Clear(9);
  s->PutSprite(0, 0, block.At());
  EXPECT_EQ(Pixels(*s, 0, 0, 2, 0), Bytes({4, 9, 6}));
  s->PutSprite(0, 0, LargePtr{});  // a null sprite draws nothing
  EXPECT_EQ(Pixels(*s, 0, 0, 2, 0), Bytes({4, 9, 6}));
}

// Runs of every length up to past the longest short-copy class, cut at every visible width
// and left start: each pixel lands where its column says and nothing else changes, with the
// processor's masked moves and with the portable copy.
TEST_F(SpriteTest, RunsOfEveryLengthLandWholeOrCutAtTheEdges) {
  const int kWidth = 80;
  // The processor's masked moves where it has them (false: the portable copy).
#if GLYF_MASKED_RUN_COPY
  struct Restore {
    ~Restore() { AllowMaskedRunCopies(true); }
  } restore;
  const bool kMasked[] = {true, false};
#else
  const bool kMasked[] = {false};
#endif
  for (bool masked : kMasked) {
    SCOPED_TRACE(masked ? "masked moves" : "portable copy");
#if GLYF_MASKED_RUN_COPY
    AllowMaskedRunCopies(masked);
#endif
    for (int n = 0; n <= 70; ++n) {
      // One row: skip 2, n pixels 1..n, then skip 1 and one more pixel, in a block of exactly
      // its bytes so any read past them would fault.
      Bytes sprite = {0, 0, 0, 0, uint8_t(n + 3), 0, 0, 0, 2, 0, 2, 2, 0, uint8_t(n), 0};
      for (int i = 1; i <= n; ++i)
        sprite.push_back(uint8_t(i));
      sprite.insert(sprite.end(), {1, 0, 1, 0, 0xCC});
      Block block(sprite);
      Bytes unclipped(kWidth + 16, 0);  // the row drawn at column 8 of a wide surface
      for (int i = 1; i <= n; ++i)
        unclipped[size_t(8 + 2 + i - 1)] = uint8_t(i);
      unclipped[size_t(8 + 2 + n + 1)] = 0xCC;
      for (int x : {-n - 4, -n - 3, -n - 2, -n, -n / 2 - 1, -3, -2, -1, 0, 1, 5})
        for (int width : {1, 3, n / 2 + 2, n + 2, n + 3, n + 4, kWidth}) {
          SCOPED_TRACE(testing::Message() << "length " << n << " at " << x << " on " << width);
          GuardedSurface g(uint16_t(width), 1, 8, 0);
          g.view().PutSprite(int16_t(x), 0, block.At());
          Bytes expected(size_t(width), 0);
          for (int c = 0; c < width; ++c)
            if (c - x + 8 >= 0 && c - x + 8 < int(unclipped.size()))
              expected[size_t(c)] = unclipped[size_t(c - x + 8)];
          ASSERT_EQ(Pixels(g.view(), 0, 0, width - 1, 0), expected);
          ASSERT_TRUE(g.GuardsIntact());
        }
    }
  }
}

// Sprite bytes from a file may say anything: rows, runs and lengths past the block or the
// extents never make PutSprite read outside the block or write outside the surface.
TEST_F(SpriteTest, PutSpriteOnArbitraryBytesStaysInsideBlockAndSurface) {
  std::mt19937 rng(7);
  for (int round = 0; round < 400; ++round) {
    SCOPED_TRACE(round);
    uint32_t size = 1 + rng() % 80;
    Bytes bytes(size);
    for (auto& b : bytes)
      b = uint8_t(rng() % 4 == 0 ? rng() : rng() % 6);
    if (size >= 10 && round % 2) {  // a plausible table start, small extents
      bytes[8] = uint8_t(2 * (1 + rng() % 5));
      bytes[9] = 0;
      bytes[4] = uint8_t(rng() % 4);
      bytes[5] = 0;
      bytes[6] = uint8_t(rng() % 4);
      bytes[7] = 0;
    }
    Block block(bytes);
    GuardedSurface g(6, 5);
    int16_t x = int16_t(int(rng() % 16) - 8), y = int16_t(int(rng() % 14) - 7);
    ASSERT_NO_THROW(g.view().PutSprite(x, y, block.At()));
    ASSERT_NO_THROW(g.view().PutSprite(x, y, block.At(size - 1)));
    ASSERT_NO_THROW(g.view().PutSprite(x, y, block.At(size + 5)));
    ASSERT_TRUE(g.GuardsIntact());
  }
}

}  // namespace
}  // namespace glyf
