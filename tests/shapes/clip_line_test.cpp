/*
 * Checks line clipping against an area that starts at (0, 0) and whose far edges are inclusive
 * maxima. A table of segments runs through the full or the rows-only clip, outcodes are compared
 * near the 16-bit limits, and random segments then test the general guarantees. Both clips
 * overwrite the coordinates passed to them, so the clip tests work on copies and keep the input
 * for comparison.
 */
#include <glyf/screen/clip_line.h>

#include <gtest/gtest.h>

#include <random>

namespace glyf {
namespace {

struct ClipCase {
  const char* name;
  bool rowsOnly;
  int16_t in[4];
  bool visible;
  int16_t out[4];  // the coordinates afterwards (the input when not visible)
};

// On a 320 x 200 area.
const ClipCase kClipCases[] = {
    {"both inside", false, {10, 10, 300, 150}, true, {10, 10, 300, 150}},
    {"both left", false, {-20, 5, -1, 150}, false, {-20, 5, -1, 150}},
    {"first moved to the left edge", false, {-10, 5, 10, 15}, true, {0, 10, 10, 15}},
    {"top and bottom", false, {5, -20, 5, 250}, true, {5, 0, 5, 199}},
    {"passes the top-left corner", false, {-5, 3, 3, -5}, false, {-5, 3, 3, -5}},
    {"one visible pixel at the corner", false, {-2, 5, 1, -2}, true, {0, 0, 0, 0}},
    {"both moved, from the input ends", false, {400, -50, -100, 300}, true, {319, 6, 44, 199}},
    {"both right", false, {320, 0, 400, 199}, false, {320, 0, 400, 199}},
    {"on the edges", false, {0, 0, 319, 199}, true, {0, 0, 319, 199}},
    {"second moved to the right edge", false, {300, 100, 340, 120}, true, {300, 100, 319, 109}},
    {"rows only: x unbounded", true, {-500, -10, 800, 10}, true, {150, 0, 800, 10}},
    {"rows only: both below", true, {0, 200, 5, 300}, false, {0, 200, 5, 300}},
    {"rows only: inside rows, x outside", true, {-900, 3, 900, 150}, true, {-900, 3, 900, 150}},
    {"rows only: second moved to the bottom", true, {10, 100, 30, 300}, true, {10, 100, 19, 199}},
};

TEST(ClipLineTest, Cases) {
  for (const ClipCase& c : kClipCases) {
    SCOPED_TRACE(c.name);
    int16_t x1 = c.in[0], y1 = c.in[1], x2 = c.in[2], y2 = c.in[3];
    const bool visible =
        c.rowsOnly ? ClipLineRows(x1, y1, x2, y2, 199) : ClipLine(x1, y1, x2, y2, 319, 199);
    EXPECT_EQ(visible, c.visible);
    EXPECT_EQ(x1, c.out[0]);
    EXPECT_EQ(y1, c.out[1]);
    // A moved end must be computed from the input ends: for (400,-50)-(-100,300), row 199 gives x
    // = -100 + 101 * 500 / 350 = 44, while starting from the already moved (319,6) would give 43.
    EXPECT_EQ(x2, c.out[2]);
    EXPECT_EQ(y2, c.out[3]);
  }
}

TEST(ClipLineTest, OutcodeComparesTrueValues) {
  EXPECT_EQ(Outcode(-1, 0, 319, 199), kLeftOfArea);  // never also right of 319
  EXPECT_EQ(Outcode(320, 200, 319, 199), kRightOfArea | kBelowArea);
  EXPECT_EQ(Outcode(5, -3, 319, 199), kAboveArea);
  // A maximum of 65535 must not be narrowed to int16, where it would become -1 and put x = 32767
  // to its right.
  EXPECT_EQ(Outcode(32767, 0, 65535, 4095), 0);
}

// Whatever the int16 input, a visible result lies inside the area (the device line relies
// on it) and a clipped row range lies in 0..maxY; nothing faults or divides by zero.
TEST(ClipLineTest, ResultsStayInsideForAnyInput) {
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> any(-32768, 32767);
  std::uniform_int_distribution<int> near(-400, 700);
  // Includes a one-pixel area and one whose right edge no int16 x can reach.
  const uint16_t areas[][2] = {{319, 199}, {0, 0}, {639, 479}, {65534, 4095}, {7, 4095}};
  for (int i = 0; i < 200000; ++i) {
    const auto& area = areas[i % 5];
    // Since 3 and 5 share no factor, every area gets both nearby and full-range coordinates.
    auto pick = [&] { return static_cast<int16_t>(i % 3 == 0 ? near(rng) : any(rng)); };
    int16_t x1 = pick(), y1 = pick(), x2 = pick(), y2 = pick();
    // ClipLine may move the first set, so the row clip needs its own copy of the input.
    int16_t rx1 = x1, ry1 = y1, rx2 = x2, ry2 = y2;
    const int16_t in[4] = {x1, y1, x2, y2};
    if (ClipLine(x1, y1, x2, y2, area[0], area[1])) {
      ASSERT_EQ(Outcode(x1, y1, area[0], area[1]), 0) << in[0] << ' ' << in[1] << ' ' << in[2];
      ASSERT_EQ(Outcode(x2, y2, area[0], area[1]), 0) << in[0] << ' ' << in[1] << ' ' << in[2];
    } else {
      ASSERT_TRUE(x1 == in[0] && y1 == in[1] && x2 == in[2] && y2 == in[3]);
    }
    if (ClipLineRows(rx1, ry1, rx2, ry2, area[1])) {
      // Only y is checked, as this clip leaves x unbounded.
      ASSERT_TRUE(ry1 >= 0 && ry1 <= area[1] && ry2 >= 0 && ry2 <= area[1]);
    }
  }
}

}  // namespace
}  // namespace glyf
