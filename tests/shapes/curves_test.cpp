#include <gtest/gtest.h>

#include <vector>

#include <glyf/screen/shape_math.h>
#include "shapes/recording_screen.h"
#include "support/machine_test.h"

namespace glyf {
namespace {

using test::Call;
using test::Op;
using test::RecordingScreen;

// The Line pieces of a curve as the chain of points they join; checks that each piece
// starts where the one before it ended.
std::vector<std::pair<int, int>> Chain(const RecordingScreen& s) {
  std::vector<std::pair<int, int>> points;
  for (const Call& c : s.Of(Op::Line)) {
    if (points.empty()) {
      points.push_back({c.a, c.b});
    } else {
      EXPECT_EQ(points.back(), (std::pair<int, int>{c.a, c.b})) << "piece " << points.size();
    }
    points.push_back({c.c, c.d});
  }
  return points;
}

using Chain_ = std::vector<std::pair<int, int>>;

TEST(CurvesTest, QuadCurvePieces) {
  const struct {
    const char* name;
    int16_t x0, y0, x1, y1, x2, y2;
    uint16_t steps;
    Chain_ chain;
  } cases[] = {
      {"two pieces", 0, 0, 5, 5, 10, 0, 2, {{10, 0}, {5, 5}, {0, 0}}},
      {"four pieces", 0, 0, 50, 40, 100, 0, 4, {{100, 0}, {75, 30}, {50, 40}, {25, 30}, {0, 0}}},
      {"steps 0 draws two", 0, 0, 5, 5, 10, 0, 0, {{10, 0}, {5, 5}, {0, 0}}},
      {"steps 1 draws two", 0, 0, 5, 5, 10, 0, 1, {{10, 0}, {5, 5}, {0, 0}}},
      {"halving floors: control x = 0 - (-3 >> 1) = 2",
       -3,
       0,
       0,
       0,
       0,
       0,
       2,
       {{0, 0}, {0, 0}, {-3, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingScreen s;
    s.QuadCurve(c.x0, c.y0, c.x1, c.y1, c.x2, c.y2, c.steps, 5);
    EXPECT_EQ(Chain(s), c.chain);
    EXPECT_EQ(s.Of(Op::Line).size(), s.calls.size());  // nothing but Line
  }
  RecordingScreen many;
  many.QuadCurve(0, 0, 300, 200, 600, 0, 500, 5);
  const Chain_ chain = Chain(many);
  EXPECT_EQ(chain.size(), 129u);                          // 128 pieces
  EXPECT_EQ(chain[64], (std::pair<int, int>{300, 200}));  // through the middle point
  EXPECT_EQ(chain.back(), (std::pair<int, int>{0, 0}));
}

TEST(CurvesTest, BezierPieces) {
  RecordingScreen none, one, capped, curve;
  none.Bezier(0, 0, 10, 10, 20, 10, 30, 0, 0, 1);
  one.Bezier(0, 0, 10, 10, 20, 10, 30, 0, 1, 1);
  capped.Bezier(0, 0, 10, 10, 20, 10, 30, 0, 500, 1);
  // A straight cubic with evenly spaced control points: x = 3t * 10 steps.
  curve.Bezier(0, 0, 10, 20, 20, 40, 30, 60, 3, 1);
  EXPECT_TRUE(none.calls.empty());
  EXPECT_EQ(Chain(one), (Chain_{{0, 0}, {30, 0}}));
  EXPECT_EQ(Chain(capped).size(), 129u);
  EXPECT_EQ(Chain(capped).back(), (std::pair<int, int>{30, 0}));
  EXPECT_EQ(Chain(curve), (Chain_{{0, 0}, {10, 20}, {20, 40}, {30, 60}}));
}

// Halves round away from zero: the curve (0,0) (1,0) (0,0) (0,0) at t = 1/2 is x = 0.375
// and at t = 1/4 is 0.421875 -> 0; a negative mirror image rounds the same way.
TEST(CurvesTest, BezierRoundsToNearest) {
  RecordingScreen s;
  s.Bezier(0, 0, 4, -4, 0, 0, 0, 0, 2, 1);  // t = 1/2: x = 1.5, y = -1.5
  EXPECT_EQ(Chain(s), (Chain_{{0, 0}, {2, -2}, {0, 0}}));
}

TEST(CurvesTest, NearestRoundsHalvesAwayFromZero) {
  const struct {
    double v;
    int16_t nearest;
  } cases[] = {{0.0, 0},
               {0.49999999999999994, 0},
               {0.5, 1},
               {-0.5, -1},
               {1.5, 2},
               {2.5, 3},
               {-2.5, -3},
               {-2.49, -2},
               {7.75, 8},
               {-0.2, 0},
               {32767.5, -32768} /* low 16 bits of 32768 */,
               {65537.0, 1},
               {-65536.5, -1}};
  for (const auto& c : cases)
    EXPECT_EQ(Nearest(c.v), c.nearest) << c.v;
}

TEST(CurvesTest, BSplinePieces) {
  const Point line[] = {{0, 0}, {6, 3}, {12, 6}, {18, 9}, {24, 12}};
  RecordingScreen three, two, none, bigSteps, tooFew;
  three.BSpline(4, line, 3, 1);
  // Evenly spaced points give a straight spline from (p0 + 4p1 + p2) / 6 to (p1 + 4p2 + p3) / 6.
  EXPECT_EQ(Chain(three), (Chain_{{6, 3}, {8, 4}, {10, 5}, {12, 6}}));
  two.BSpline(5, line, 1, 1);  // one piece per span, spans meet
  EXPECT_EQ(Chain(two), (Chain_{{6, 3}, {12, 6}, {18, 9}}));
  none.BSpline(4, line, 0, 1);
  bigSteps.BSpline(4, line, 32768, 1);  // a negative 16-bit count
  tooFew.BSpline(3, line, 10, 1);
  EXPECT_TRUE(none.calls.empty());
  EXPECT_TRUE(bigSteps.calls.empty());
  EXPECT_TRUE(tooFew.calls.empty());
}

// A piece that starts and ends on the previous piece's end adds no pixel and is not drawn,
// so a short span with many steps costs little; the span's first piece is always drawn.
TEST(CurvesTest, BSplineSkipsPiecesThatStayOnOnePixel) {
  const Point still[] = {{7, 7}, {7, 7}, {7, 7}, {7, 7}};
  RecordingScreen s;
  s.BSpline(4, still, 32767, 1);
  EXPECT_EQ(s.calls, (std::vector<Call>{{Op::Line, 7, 7, 7, 7, 1}}));

  const Point line[] = {{0, 0}, {6, 3}, {12, 6}, {18, 9}};
  RecordingScreen fine;
  fine.BSpline(4, line, 1000, 1);
  const Chain_ chain = Chain(fine);
  EXPECT_EQ(chain.front(), (std::pair<int, int>{6, 3}));
  EXPECT_EQ(chain.back(), (std::pair<int, int>{12, 6}));
  EXPECT_LE(chain.size(), 13u);  // 6 columns and 3 rows to cross
}

}  // namespace
}  // namespace glyf
