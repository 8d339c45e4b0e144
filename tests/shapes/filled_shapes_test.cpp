#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <glyf/screen/span_table.h>
#include "shapes/recording_screen.h"
#include "support/machine_test.h"
#include "support/surface_support.h"

namespace glyf {
namespace {

using test::Call;
using test::Op;
using test::RecordingScreen;

struct RowRun {
  int row, left, right;
  bool operator==(const RowRun&) const = default;
};

// The HLine calls as (row, left, right), in call order.
std::vector<RowRun> Runs(const RecordingScreen& s) {
  std::vector<RowRun> runs;
  for (const Call& c : s.Of(Op::HLine))
    runs.push_back({c.c, c.a, c.b});
  return runs;
}

class FilledShapesTest : public test::MachineTest {};

TEST_F(FilledShapesTest, FillCircleRows) {
  const struct {
    int16_t cx, cy, radius;
    std::vector<RowRun> runs;
  } cases[] = {
      {10,
       10,
       3,
       {{7, 9, 11}, {8, 8, 12}, {9, 7, 13}, {10, 6, 14}, {11, 7, 13}, {12, 8, 12}, {13, 9, 11}}},
      {10, 10, 1, {{9, 10, 10}, {10, 9, 11}, {11, 10, 10}}},
      {10, 10, 0, {{10, 10, 10}}},
      {10, 10, -2, {}},
      {10, -20, 10, {}},  // wholly above
      {10, 490, 10, {}},  // wholly below
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cx << ',' << c.cy << " radius " << c.radius);
    RecordingScreen s;
    s.FillCircle(c.cx, c.cy, c.radius, 2);
    EXPECT_EQ(Runs(s), c.runs);
    EXPECT_EQ(s.Of(Op::HLine).size(), s.calls.size());
  }
  // Only the drawable rows of a disc that crosses the top.
  RecordingScreen top;
  top.FillCircle(10, -3, 10, 2);
  const std::vector<RowRun> runs = Runs(top);
  ASSERT_EQ(runs.size(), 8u);
  EXPECT_EQ(runs.front().row, 0);
  EXPECT_EQ(runs.back().row, 7);
}

// Each row of a filled disc runs between the outermost pixels of its Circle outline.
TEST_F(FilledShapesTest, FillCircleMatchesCircle) {
  for (int16_t radius : {2, 5, 17, 60, 200}) {
    SCOPED_TRACE(testing::Message() << "radius " << radius);
    RecordingScreen outline(4095, 4095), disc(4095, 4095);
    outline.Circle(1000, 1000, radius, 1);
    disc.FillCircle(1000, 1000, radius, 1);
    std::vector<RowRun> expected;
    for (int row = 1000 - radius; row <= 1000 + radius; ++row) {
      RowRun r{row, 1 << 20, -(1 << 20)};
      for (const Call& c : outline.calls)
        if (c.b == row) {
          r.left = std::min(r.left, c.a);
          r.right = std::max(r.right, c.a);
        }
      expected.push_back(r);
    }
    EXPECT_EQ(Runs(disc), expected);
  }
}

// A disc far larger than the surface, or centred far off it: the 32-bit stepping
// finishes and the painted area is what the true disc covers.
TEST_F(FilledShapesTest, HugeDiscs) {
  test::GuardedSurface g(40, 20);
  g.view().Clear(0);
  g.view().FillCircle(20, 10, 32767, 3);
  EXPECT_EQ(test::Pixels(g.view(), 0, 0, 39, 19), std::vector<uint8_t>(800, 3));
  // Centred 20000 left of the surface: each row reaches as far right as the Circle
  // outline of the same disc does in that row (column 1 at the centre row).
  g.view().Clear(0);
  g.view().FillCircle(-20000, 10, 20000, 4);
  RecordingScreen outline;
  outline.Circle(-20000, 10, 20000, 1);
  for (int y = 0; y < 20; ++y) {
    int reach = -1 << 20;
    for (const Call& c : outline.calls)
      if (c.b == y) reach = std::max(reach, c.a);
    if (y == 10) {
      EXPECT_EQ(reach, 1);
    }
    for (int x = 0; x < 40; ++x)
      ASSERT_EQ(test::PixelAt(g.view(), x, y), x <= reach ? 4 : 0) << x << ',' << y;
  }
  EXPECT_TRUE(g.GuardsIntact());
}

TEST_F(FilledShapesTest, FillPolygonRows) {
  const Point triangle[] = {{0, 0}, {10, 0}, {0, 10}};
  RecordingScreen s;
  s.FillPolygon(3, triangle, 6);
  std::vector<RowRun> expected;
  for (int y = 0; y <= 10; ++y)
    expected.push_back({y, 0, 10 - y});
  EXPECT_EQ(Runs(s), expected);

  const Point one[] = {{5, 7}};
  RecordingScreen single;
  single.FillPolygon(1, one, 6);
  EXPECT_EQ(Runs(single), (std::vector<RowRun>{{7, 5, 5}}));

  // Two points: the edge's pixels, row by row.
  const Point two[] = {{0, 0}, {8, 4}};
  RecordingScreen edge;
  edge.FillPolygon(2, two, 6);
  EXPECT_EQ(Runs(edge),
            (std::vector<RowRun>{{0, 0, 0}, {1, 1, 2}, {2, 3, 4}, {3, 5, 7}, {4, 8, 8}}));

  // A concave polygon fills as its row-wise hull.
  const Point u[] = {{0, 0}, {2, 0}, {2, 3}, {8, 3}, {8, 0}, {10, 0}, {10, 5}, {0, 5}};
  RecordingScreen hull;
  hull.FillPolygon(8, u, 6);
  for (const RowRun& r : Runs(hull))
    EXPECT_EQ(r, (RowRun{r.row, 0, 10}));
}

TEST_F(FilledShapesTest, PolygonsOutsideDrawNothing) {
  const Point left[] = {{-30, 5}, {-1, 50}, {-10, 400}};
  const Point right[] = {{640, -5}, {700, 50}, {32767, 300}};
  const Point above[] = {{-100, -1}, {900, -50}, {300, -32768}};
  const Point below[] = {{-100, 480}, {900, 32767}, {300, 481}};
  for (const Point* pts : {left, right, above, below}) {
    RecordingScreen s;
    s.FillPolygon(3, pts, 1);
    EXPECT_TRUE(s.calls.empty());
  }
  RecordingScreen empty;
  empty.FillPolygon(0, left, 1);
  EXPECT_TRUE(empty.calls.empty());

  // Spread around the surface: only its rows are painted, from edge pixels beyond it.
  const Point around[] = {{-32768, -32768}, {32767, -32768}, {32767, 32767}, {-32768, 32767}};
  RecordingScreen s;
  s.FillPolygon(4, around, 1);
  const std::vector<RowRun> runs = Runs(s);
  ASSERT_EQ(runs.size(), 480u);
  for (int row = 0; row < 480; ++row)
    EXPECT_EQ(runs[row], (RowRun{row, -32768, 32767}));
}

TEST_F(FilledShapesTest, BarRows) {
  RecordingScreen s;
  s.Bar(20, 30, 10, 5, 8);
  std::vector<RowRun> expected;
  for (int y = 5; y <= 30; ++y)
    expected.push_back({y, 10, 20});
  EXPECT_EQ(Runs(s), expected);

  RecordingScreen above, crossing, below;
  above.Bar(0, -100, 10, -5, 8);
  crossing.Bar(0, -10, 10, 3, 8);
  below.Bar(0, 480, 10, 32767, 8);
  EXPECT_TRUE(above.calls.empty());
  EXPECT_TRUE(below.calls.empty());
  EXPECT_EQ(Runs(crossing), (std::vector<RowRun>{{0, 0, 10}, {1, 0, 10}, {2, 0, 10}, {3, 0, 10}}));
}

}  // namespace
}  // namespace glyf
