// Lines and circles on pitches whose rows share few cache sets (multiples of 1024, where
// each new row's pixel is stored several times) and through the bank window, where a line
// is walked in runs that stay in one bank and a circle a half at a time: every pixel as a
// memory surface of another pitch, or the generic operation through PutPixel, gives it,
// whichever end the window starts nearer.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "../shapes/recording_screen.h"
#include "vesa_test_support.h"

namespace glyf::test {
namespace {

using PixelSet = std::set<std::pair<int, int>>;

// The pixels of s that differ from 0, by coordinates.
PixelSet SetPixels(const Screen& s) {
  PixelSet out;
  const std::vector<uint8_t> p = Pixels(s, 0, 0, s.maxX, s.maxY);
  for (int y = 0; y <= s.maxY; ++y)
    for (int x = 0; x <= s.maxX; ++x)
      if (p[size_t(y) * (s.maxX + 1) + x] != 0) out.insert({x, y});
  return out;
}

struct Segment {
  int16_t x1, y1, x2, y2;
};

// Lines in every direction over a w x h area: steep and shallow, diagonal, along one axis,
// single pixels, long ones over many rows, and random ones.
std::vector<Segment> Segments(int w, int h, uint32_t seed) {
  const int16_t r = int16_t(w - 1), b = int16_t(h - 1), mx = int16_t(w / 2), my = int16_t(h / 2);
  std::vector<Segment> out = {
      {0, 0, r, b},
      {r, b, 0, 0},
      {0, b, r, 0},
      {r, 0, 0, b},
      {mx, 0, mx, b},
      {mx, b, mx, 0},
      {0, my, r, my},
      {r, my, 0, my},
      {5, 5, 5, 5},
      {0, 0, 1, b},
      {1, b, 0, 0},
      {r, 0, int16_t(r - 3), b},
      {0, 0, r, 1},
      {r, 1, 0, 0},
      {0, 3, int16_t(b / 2), b},
      {mx, my, int16_t(mx + b / 3), 0},
      {mx, my, 0, int16_t(my + 1)},
  };
  std::mt19937 rng(seed);
  auto in = [&](int max) { return int16_t(std::uniform_int_distribution<int>(0, max)(rng)); };
  for (int i = 0; i < 150; ++i)
    out.push_back({in(r), in(b), in(r), in(b)});
  return out;
}

// Circles over a w x h area: wholly inside (small and large), across the edges, centres
// outside, a centre row that the first bank end crosses (at pitch w), and radius 0.
std::vector<std::pair<Segment, int16_t>> Circles(int w, int h) {
  const int16_t mx = int16_t(w / 2), my = int16_t(h / 2);
  const Segment acrossBankEnd{int16_t(65536 % w + (65536 % w < 60 ? 60 : 0)), int16_t(65536 / w), 0,
                              0};
  std::vector<std::pair<Segment, int16_t>> out;
  for (int16_t radius : {0, 1, 7, 40, 101, 180, 250, 383, 600})
    for (Segment c : {Segment{mx, my, 0, 0}, Segment{int16_t(mx / 3), int16_t(my / 2), 0, 0},
                      Segment{int16_t(w - 20), int16_t(h - 50), 0, 0}, Segment{-30, my, 0, 0},
                      Segment{mx, int16_t(h + 10), 0, 0}, acrossBankEnd})
      out.push_back({c, radius});
  return out;
}

TEST(RowStoreWalks, LinesOnPitchesOfWholeKilobytesAsOnOtherPitches) {
  MachineWithCard("s3");
  for (uint16_t width : {1024, 2048, 4096}) {
    SCOPED_TRACE(testing::Message() << "width " << width);
    const uint16_t height = 40;
    ScreenPtr even = MakeSurface(width, height), odd = MakeSurface(uint16_t(width + 1), height);
    for (const Segment& l : Segments(width, height, width)) {
      even->Clear(0);
      odd->Clear(0);
      even->Line(l.x1, l.y1, l.x2, l.y2, 9);
      odd->Line(l.x1, l.y1, l.x2, l.y2, 9);
      ASSERT_EQ(SetPixels(*even), SetPixels(*odd))
          << l.x1 << "," << l.y1 << " - " << l.x2 << "," << l.y2;
    }
  }
}

TEST(RowStoreWalks, CirclesOnPitchesOfWholeKilobytesAsOnOtherPitches) {
  MachineWithCard("s3");
  for (uint16_t width : {1024, 2048, 4096}) {
    SCOPED_TRACE(testing::Message() << "width " << width);
    const uint16_t height = 48;
    ScreenPtr even = MakeSurface(width, height), odd = MakeSurface(uint16_t(width + 1), height);
    for (const auto& [c, radius] : Circles(width, height)) {
      even->Clear(0);
      odd->Clear(0);
      even->Circle(c.x1, c.y1, radius, 9);
      odd->Circle(c.x1, c.y1, radius, 9);
      PixelSet got = SetPixels(*even), want;
      for (auto p : SetPixels(*odd))
        if (p.first < width) want.insert(p);
      ASSERT_EQ(got, want) << "centre " << c.x1 << "," << c.y1 << " radius " << radius;
    }
  }
}

// A banked screen in each mode against a memory surface of its size.
class BankedWalksTest : public BankedModeTest {};

TEST_P(BankedWalksTest, LinesGiveTheMemorySurfacePixels) {
  for (const Segment& l : Segments(v().maxX + 1, v().maxY + 1, GetParam())) {
    SCOPED_TRACE(testing::Message() << l.x1 << "," << l.y1 << " - " << l.x2 << "," << l.y2);
    memory().Clear(0);
    memory().Line(l.x1, l.y1, l.x2, l.y2, 7);
    // With the window first showing the top bank and then the last: the line is walked
    // from the end nearer the bank shown.
    for (const bool fromTop : {true, false}) {
      SCOPED_TRACE(fromTop ? "window at the top" : "window at the bottom");
      v().Clear(0);
      v().PutPixel(fromTop ? 0 : int16_t(v().maxX), fromTop ? 0 : int16_t(v().maxY), 0);
      v().Line(l.x1, l.y1, l.x2, l.y2, 7);
      ExpectSame();
    }
  }
}

TEST_P(BankedWalksTest, CirclesGiveTheGenericPixels) {
  for (const auto& [c, radius] : Circles(v().maxX + 1, v().maxY + 1)) {
    SCOPED_TRACE(testing::Message() << "centre " << c.x1 << "," << c.y1 << " radius " << radius);
    memory().Clear(0);
    memory().Circle(c.x1, c.y1, radius, 5);
    // With the window first showing the top bank, the last and the middle one: the circle
    // starts with the half nearer the bank shown.
    for (const int16_t row : {int16_t(0), int16_t(v().maxY), int16_t(v().maxY / 2)}) {
      SCOPED_TRACE(testing::Message() << "window at row " << row);
      v().Clear(0);
      v().PutPixel(0, row, 0);
      v().Circle(c.x1, c.y1, radius, 5);
      ExpectSame();
    }
    // Through PutPixel, as a derived screen gets them, clipped as PutPixel clips.
    RecordingScreen generic(v().maxX, v().maxY);
    generic.Circle(c.x1, c.y1, radius, 5);
    PixelSet want;
    for (auto [x, y] : generic.Pixels())
      if (x >= 0 && y >= 0 && x <= v().maxX && y <= v().maxY) want.insert({x, y});
    EXPECT_EQ(SetPixels(memory()), want);
  }
}

// 101h: rows of 640 bytes; 105h: rows of 1024 bytes, each new row's pixel stored several times.
INSTANTIATE_TEST_SUITE_P(Modes, BankedWalksTest, testing::Values(0x101, 0x105), ModeName);

}  // namespace
}  // namespace glyf::test
