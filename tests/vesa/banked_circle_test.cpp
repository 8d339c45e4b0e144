// Banked circles wholly inside the screen, walked a pitch at a time with their bank ends in
// closed form, or through the row table when a row crosses a bank end or the table is not
// a fixed pitch apart: every pixel as a memory surface gives it, whichever bank the window
// shows first, and a circle drawn again moves the window no more often than the banks it
// spans.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "vesa_test_support.h"

namespace glyf::test {
namespace {

struct CircleCase {
  int16_t cx, cy, radius;
};

// Circles wholly inside a w x h screen: the middle one over three banks (no row across a
// bank end at pitch 640), ones whose rows cross bank ends, the largest that fit, and random
// ones of every size.
std::vector<CircleCase> InsideCircles(int w, int h, uint32_t seed) {
  std::vector<CircleCase> out = {
      {int16_t(w / 2), int16_t(h / 2), 100},
      {int16_t(w / 2), int16_t(h / 2), int16_t(h / 2 - 1)},
      {int16_t(65536 % w), int16_t(65536 / w), 30},   // the first bank end in its top row
      {int16_t(w / 2), int16_t(65536 / w + 40), 40},  // ... in its top row's middle
      {int16_t(w / 2), int16_t(h / 2), 1},
  };
  std::mt19937 rng(seed);
  auto in = [&](int low, int high) {
    return int16_t(std::uniform_int_distribution<int>(low, high)(rng));
  };
  for (int i = 0; i < 300; ++i) {
    const int16_t radius = in(1, (h - 1) / 2);
    out.push_back({in(radius + 1, w - 2 - radius), in(radius, h - 1 - radius), radius});
  }
  return out;
}

class BankedCircleTest : public BankedModeTest {
 protected:
  int W() { return v().maxX + 1; }
  int H() { return v().maxY + 1; }
};

TEST_P(BankedCircleTest, InsideCirclesGiveTheMemorySurfacePixels) {
  for (const CircleCase& c : InsideCircles(W(), H(), GetParam())) {
    SCOPED_TRACE(testing::Message() << "centre " << c.cx << "," << c.cy << " radius " << c.radius);
    memory().Clear(0);
    memory().Circle(c.cx, c.cy, c.radius, 6);
    // The window first at the top, at the bottom and in the middle: either half may be the
    // one the window follows.
    for (const int16_t row : {int16_t(0), int16_t(v().maxY), int16_t(c.cy)}) {
      SCOPED_TRACE(testing::Message() << "window at row " << row);
      v().Clear(0);
      v().PutPixel(0, row, 0);
      v().Circle(c.cx, c.cy, c.radius, 6);
      ASSERT_EQ(VisiblePixels(), Pixels(memory(), 0, 0, v().maxX, v().maxY));
    }
  }
}

TEST_P(BankedCircleTest, ACircleDrawnAgainMovesTheWindowAtMostOncePerBank) {
  for (const CircleCase& c : InsideCircles(W(), H(), GetParam() + 1)) {
    SCOPED_TRACE(testing::Message() << "centre " << c.cx << "," << c.cy << " radius " << c.radius);
    const uint32_t width = v().width;
    const uint32_t first = uint32_t(c.cy - c.radius) * width + uint32_t(c.cx - c.radius - 1);
    const uint32_t last = uint32_t(c.cy + c.radius) * width + uint32_t(c.cx + c.radius + 1);
    const uint32_t banks = (last >> 16) - (first >> 16) + 1;
    v().Circle(c.cx, c.cy, c.radius, 3);
    const uint32_t moves = WindowMoves();
    v().Circle(c.cx, c.cy, c.radius, 3);
    EXPECT_LE(WindowMoves() - moves, banks);
  }
}

// Rows not a fixed pitch apart (a row of the table made to show the one above, on both
// screens alike): the pixels still land where the table says.
TEST_P(BankedCircleTest, ARowTableNotAFixedPitchApartIsFollowed) {
  const int16_t cx = int16_t(W() / 2), cy = int16_t(H() / 2);
  for (const int16_t radius : {int16_t(10), int16_t(100), int16_t(H() / 2 - 1)}) {
    for (const int16_t moved : {int16_t(cy - radius), int16_t(cy + 3), int16_t(cy + radius)}) {
      SCOPED_TRACE(testing::Message() << "radius " << radius << " row moved " << moved);
      const uint32_t keepV = v().rows[moved], keepM = memory().rows[moved];
      v().rows[moved] = v().rows[moved - 1];
      memory().rows[moved] = memory().rows[moved - 1];
      memory().Clear(0);
      memory().Circle(cx, cy, radius, 8);
      v().Clear(0);
      v().Circle(cx, cy, radius, 8);
      v().rows[moved] = keepV;
      memory().rows[moved] = keepM;
      ASSERT_EQ(VisiblePixels(), Pixels(memory(), 0, 0, v().maxX, v().maxY));
    }
  }
}

// 101h: rows of 640 bytes; 105h: rows of 1024 bytes (bank ends at the start of a row).
INSTANTIATE_TEST_SUITE_P(Modes, BankedCircleTest, testing::Values(0x101, 0x105), ModeName);

}  // namespace
}  // namespace glyf::test
