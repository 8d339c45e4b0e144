#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include <glyf/screen/engine/shape_ops.h>
#include <glyf/screen/shape_math.h>

#include "shapes/recording_screen.h"
#include "support/machine_test.h"
#include "support/surface_support.h"

namespace glyf {
namespace {

using test::Call;
using test::Op;
using test::RecordingScreen;
using PixelSet = std::set<std::pair<int, int>>;

// Every sign combination of the given (x, y) pairs: (3, 1) stands for (+-3, +-1).
PixelSet Mirrored(std::initializer_list<std::pair<int, int>> quarter) {
  PixelSet out;
  for (auto [x, y] : quarter)
    for (int sx : {1, -1})
      for (int sy : {1, -1})
        out.insert({sx * x, sy * y});
  return out;
}

class OutlineShapesTest : public test::MachineTest {};

TEST_F(OutlineShapesTest, CirclePixelSets) {
  const struct {
    int16_t radius;
    PixelSet pixels;
    size_t calls;
  } cases[] = {
      {0, {{0, 0}}, 4},
      {1, Mirrored({{1, 0}, {0, 1}}), 8},
      {2, Mirrored({{2, 0}, {2, 1}, {1, 2}, {0, 2}}), 0},
      {3, Mirrored({{4, 0}, {3, 1}, {2, 2}, {1, 3}, {0, 3}}), 20},
      {-1, {}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "radius " << c.radius);
    RecordingScreen s;
    s.Circle(0, 0, c.radius, 9);
    EXPECT_EQ(s.Pixels(), c.pixels);
    if (c.calls) {
      EXPECT_EQ(s.calls.size(), c.calls);
    }
    for (const Call& call : s.calls)
      EXPECT_EQ(call.colour, 9);
  }
}

TEST_F(OutlineShapesTest, ArcPixelSets) {
  const PixelSet full = Mirrored({{5, 0}, {5, 1}, {5, 2}, {4, 3}, {3, 4}, {2, 5}, {1, 5}, {0, 5}});
  const struct {
    const char* name;
    uint16_t radius, from, to;
    PixelSet pixels;
  } cases[] = {
      {"whole circle", 5, 0, 360, full},
      {"upper-left quarter",
       5,
       0,
       90,
       {{0, -5}, {-1, -5}, {-2, -5}, {-3, -4}, {-4, -3}, {-5, -2}, {-5, -1}, {-5, 0}}},
      {"lower-left quarter",
       5,
       90,
       180,
       {{-5, 0}, {-5, 1}, {-5, 2}, {-4, 3}, {-3, 4}, {-2, 5}, {-1, 5}, {0, 5}}},
      {"both angles 0: the top point", 5, 0, 0, {{0, -5}}},
      {"radius 0: the centre", 0, 100, 7, {{0, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingScreen s;
    s.Arc(0, 0, c.radius, c.from, c.to, 3);
    EXPECT_EQ(s.Pixels(), c.pixels);
  }
  // The angle pair is ordered, and angles count modulo 361.
  auto pixels = [](uint16_t from, uint16_t to) {
    RecordingScreen s;
    s.Arc(20, 30, 40, from, to, 1);
    return s.Pixels();
  };
  EXPECT_EQ(pixels(350, 10), pixels(10, 350));
  EXPECT_EQ(pixels(361, 90), pixels(0, 90));
  EXPECT_EQ(pixels(400, 120), pixels(39, 120));
  EXPECT_NE(pixels(10, 350), pixels(0, 360));
}

// Every plotted pixel lies on the ring of the given centre and radius (the circle
// stepping reaches radius + 1 at the sides).
void ExpectOnRing(const RecordingScreen& s, int cx, int cy, int radius) {
  ASSERT_FALSE(s.calls.empty());
  ASSERT_LT(s.calls.size(), 8u * 65536u);
  for (const Call& c : s.calls) {
    ASSERT_EQ(c.op, Op::PutPixel);
    const double r = std::hypot(double(c.a) - cx, double(c.b) - cy);
    ASSERT_TRUE(r > radius - 1 && r < radius + 1.5) << c.a << ',' << c.b;
  }
}

// The 32-bit stepping finishes for the radii where 16-bit stepping never ends and draws
// the true circle; pixels whose coordinates would leave int16 are left out, not wrapped.
TEST_F(OutlineShapesTest, LargeRadiiFinishOnTheTrueCircle) {
  for (int16_t radius : {10367, 20000, 32767}) {
    SCOPED_TRACE(testing::Message() << "radius " << radius);
    RecordingScreen circle, arc;
    circle.Circle(0, 0, radius, 1);
    arc.Arc(0, 0, uint16_t(radius), 0, 360, 1);
    ExpectOnRing(circle, 0, 0, radius);
    ExpectOnRing(arc, 0, 0, radius);
    // The first step plots the top and bottom; radius + 1 at the sides is beyond int16
    // for the largest radius.
    EXPECT_EQ(circle.calls[0], (Call{Op::PutPixel, 0, radius, 0, 0, 1}));
    EXPECT_EQ(circle.calls[1], (Call{Op::PutPixel, 0, -radius, 0, 0, 1}));
    if (radius < 32767) {
      const size_t n = circle.calls.size();
      EXPECT_EQ(circle.calls[n - 4], (Call{Op::PutPixel, radius + 1, 0, 0, 0, 1}));
    }
  }
  RecordingScreen corner, wide;
  corner.Circle(-32768, 32767, 32767, 1);
  wide.Arc(32767, -32768, 65535, 0, 360, 1);
  ExpectOnRing(corner, -32768, 32767, 32767);
  ExpectOnRing(wide, 32767, -32768, 65535);
}

// The two-loop stepping of the library's own Circle makes the calls of CircleSteps, in
// order: every radius up to 2047, the largest ones and some between.
TEST(CircleStepsSplitTest, SameStepsAsCircleSteps) {
  std::vector<std::pair<int32_t, int32_t>> single, split;
  auto check = [&](int32_t radius) {
    single.clear();
    split.clear();
    CircleSteps(radius, [&](int32_t x, int32_t y) { single.emplace_back(x, y); });
    CircleStepsSplit(radius, [&](int32_t x, int32_t y) { split.emplace_back(x, y); });
    ASSERT_EQ(single, split) << "radius " << radius;
  };
  for (int32_t radius = -2; radius <= 2047; ++radius)
    check(radius);
  for (int32_t radius : {4095, 4096, 10367, 16383, 20000, 32766, 32767})
    check(radius);
}

// A banked circle stores the points of rows wholly in a bank without masks only when the
// rows it reaches lie a fixed pitch apart within 32 bits.
TEST(RegularCircleRowsTest, OnlyRowsAFixedPitchApart) {
  constexpr int32_t kCy = 50, kRadius = 20;
  constexpr uint32_t kCx = 100, kReach = kRadius + 1;
  const struct {
    const char* name;
    int32_t row;     // the row changed (-1: none)
    uint32_t delta;  // added to its offset
    uint32_t base;   // offset of row 0
    int32_t radius;
    bool regular;
  } cases[] = {
      {"regular", -1, 0, 0, kRadius, true},
      {"radius 0", -1, 0, 0, 0, true},
      {"top row moved", kCy - kRadius, 1, 0, kRadius, false},
      {"middle row moved", kCy + 3, 0x10000, 0, kRadius, false},
      {"bottom row moved", kCy + kRadius, 0xFFFFFFFFu, 0, kRadius, false},
      {"row outside the circle moved", kCy + kRadius + 1, 7, 0, kRadius, true},
      {"last offset past 32 bits", -1, 0, 0xFFFFFFFFu - 70u * 640u - 50u, kRadius, false},
      {"radius 7, its bottom row moved", kCy + 7, 2, 0, 7, false},
      {"radius 8", -1, 0, 0, 8, true},
      {"radius 8, its bottom row moved", kCy + 8, 640, 0, 8, false},
  };
  // With the wide compares where the processor has them, and without.
  const bool wide = WideFillsAllowed;
  for (const bool allowed : {true, false}) {
    WideFillsAllowed = allowed;
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << c.name << (allowed ? "" : ", no wide compares"));
      std::vector<uint32_t> rows(128);
      for (size_t y = 0; y < rows.size(); ++y)
        rows[y] = c.base + uint32_t(y) * 640;
      if (c.row >= 0) rows[size_t(c.row)] += c.delta;
      EXPECT_EQ(RegularCircleRows(rows.data(), kCy, c.radius, kCx, kReach), c.regular);
    }
  }
  WideFillsAllowed = wide;
}

TEST_F(OutlineShapesTest, RectangleSidesInOrder) {
  RecordingScreen s;
  s.Rectangle(30, 5, 10, 20, 4);
  const std::vector<Call> expected = {{Op::HLine, 30, 10, 5, 0, 4},
                                      {Op::VLine, 10, 5, 20, 0, 4},
                                      {Op::VLine, 30, 5, 20, 0, 4},
                                      {Op::HLine, 30, 10, 20, 0, 4}};
  EXPECT_EQ(s.calls, expected);
}

TEST_F(OutlineShapesTest, PolygonPieces) {
  const Point pts[] = {{1, 2}, {30, 4}, {15, 40}};
  RecordingScreen none, one, two, three;
  none.Polygon(0, pts, 1);
  one.Polygon(1, pts, 1);
  two.Polygon(2, pts, 1);
  three.Polygon(3, pts, 1);
  EXPECT_TRUE(none.calls.empty());
  EXPECT_EQ(one.calls, (std::vector<Call>{{Op::PutPixel, 1, 2, 0, 0, 1}}));
  EXPECT_EQ(two.calls, (std::vector<Call>{{Op::Line, 1, 2, 30, 4, 1}}));
  EXPECT_EQ(three.calls, (std::vector<Call>{{Op::Line, 1, 2, 30, 4, 1},
                                            {Op::Line, 30, 4, 15, 40, 1},
                                            {Op::Line, 15, 40, 1, 2, 1}}));
}

// Line clips, then hands the visible part to RawLine; a segment that misses draws nothing.
TEST_F(OutlineShapesTest, LineClipsBeforeRawLine) {
  RecordingScreen s(319, 199, /*passLines=*/true);
  s.Line(-10, 5, 10, 15, 6);
  s.Line(-20, 5, -1, 150, 6);
  s.Line(-5, 3, 3, -5, 6);
  s.Line(400, -50, -100, 300, 6);
  EXPECT_EQ(s.Of(Op::RawLine), (std::vector<Call>{{Op::RawLine, 0, 10, 10, 15, 6},
                                                  {Op::RawLine, 319, 6, 44, 199, 6}}));
}

// On a memory surface: the pixels of a clipped line come from the device line.
TEST_F(OutlineShapesTest, LineOnAMemorySurface) {
  test::GuardedSurface g(8, 4);
  g.view().Clear(0);
  g.view().Line(-6, -2, 6, 2, 7);                                 // clipped to (0,0)-(6,2)
  const std::vector<uint8_t> expected = {7, 7, 0, 0, 0, 0, 0, 0,  //
                                         0, 0, 7, 7, 7, 0, 0, 0,  //
                                         0, 0, 0, 0, 0, 7, 7, 0,  //
                                         0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(test::Pixels(g.view(), 0, 0, 7, 3), expected);
  EXPECT_TRUE(g.GuardsIntact());
}

}  // namespace
}  // namespace glyf
