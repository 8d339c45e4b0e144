#include <glyf/screen/rasterize_edge.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include <glyf/screen/clip_line.h>
#include <glyf/screen/span_table.h>
#include "support/machine_test.h"

namespace glyf {
namespace {

using Pixel = std::pair<int, int>;  // (x, y)

// Every pixel the generator hands out for the edge, in the order handed out.
std::vector<Pixel> EdgePixels(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  std::vector<Pixel> pixels;
  WalkEdge(x1, y1, x2, y2, [&](int16_t major, int16_t minor) {
    pixels.push_back(EdgeAxesExchanged ? Pixel{minor, major} : Pixel{major, minor});
  });
  return pixels;
}

struct EdgeCase {
  const char* name;
  int16_t x1, y1, x2, y2;
  std::set<Pixel> pixels;
};

TEST(RasterizeEdgeTest, PixelSets) {
  const EdgeCase cases[] = {
      {"two pixels", 0, 0, 1, 0, {{0, 0}, {1, 0}}},
      {"vertical", 0, 0, 0, 3, {{0, 0}, {0, 1}, {0, 2}, {0, 3}}},
      {"3 by 1", 0, 0, 3, 1, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
      {"slope one half", 0, 0, 4, 2, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
      {"8 by 4",
       0,
       0,
       8,
       4,
       {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 3}, {6, 3}, {7, 3}, {8, 4}}},
      {"10 by 3",
       0,
       0,
       10,
       3,
       {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 2}, {6, 2}, {7, 2}, {8, 2}, {9, 3}, {10, 3}}},
      {"minor decreasing",
       0,
       2,
       7,
       0,
       {{0, 2}, {1, 2}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 0}, {7, 0}}},
      {"minor decreasing, reversed",
       7,
       0,
       0,
       2,
       {{0, 2}, {1, 2}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 0}, {7, 0}}},
      {"steep", 0, 0, 2, 7, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {2, 6}, {2, 7}}},
      {"diagonal reversed", 5, 5, 0, 0, {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}}},
      {"horizontal", 9, 4, 3, 4, {{3, 4}, {4, 4}, {5, 4}, {6, 4}, {7, 4}, {8, 4}, {9, 4}}},
      {"single point", 6, 6, 6, 6, {{6, 6}}},
  };
  for (const EdgeCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<Pixel> pixels = EdgePixels(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(std::set<Pixel>(pixels.begin(), pixels.end()), c.pixels);
    EXPECT_EQ(pixels.size(), c.pixels.size());  // no pixel handed out twice
  }
}

class SpanTableTest : public test::MachineTest {};

// An entry that starts inverted takes its first x as both ends; later ones widen it.
TEST_F(SpanTableTest, RecordSpanPointWidensTheRow) {
  SpanTable[7] = SpanEntry{100, -100};
  EdgeAxesExchanged = false;
  RecordSpanPoint(12, 7);
  EXPECT_EQ(SpanTable[7].left, 12);
  EXPECT_EQ(SpanTable[7].right, 12);
  RecordSpanPoint(3, 7);
  RecordSpanPoint(20, 7);
  RecordSpanPoint(10, 7);
  EXPECT_EQ(SpanTable[7].left, 3);
  EXPECT_EQ(SpanTable[7].right, 20);
  EdgeAxesExchanged = true;  // (major, minor) = (row, x)
  RecordSpanPoint(7, -4);
  EXPECT_EQ(SpanTable[7].left, -4);
  RecordSpanPoint(4096, 0);  // no such row: ignored
  RecordSpanPoint(-1, 0);
}

// The slope test of a wide, flat edge overflows 16 bits; the edge must still keep to its
// own row (here a single row) and record its whole width.
TEST_F(SpanTableTest, WideEdgesKeepToTheirRows) {
  const struct {
    int16_t x1, y1, x2, y2;
  } edges[] = {{0, 10, 16385, 10},
               {-32768, 10, 32767, 12},
               {32767, 4095, -32768, 4093},
               {-32768, 0, 32767, 4095}};
  for (const auto& e : edges) {
    SCOPED_TRACE(testing::Message() << e.x1 << ',' << e.y1 << " - " << e.x2 << ',' << e.y2);
    const int lo = std::min(e.y1, e.y2), hi = std::max(e.y1, e.y2);
    for (int row = 0; row < kSpanRows; ++row)
      SpanTable[row] = SpanEntry{32767, -32768};
    RasterizeEdge(e.x1, e.y1, e.x2, e.y2);
    for (int row = 0; row < kSpanRows; ++row) {
      const bool touched = SpanTable[row].left <= SpanTable[row].right;
      ASSERT_EQ(touched, row >= lo && row <= hi) << "row " << row;
    }
    int16_t left = 32767, right = -32768;
    for (int row = lo; row <= hi; ++row) {
      left = std::min(left, SpanTable[row].left);
      right = std::max(right, SpanTable[row].right);
    }
    EXPECT_EQ(left, std::min(e.x1, e.x2));
    EXPECT_EQ(right, std::max(e.x1, e.x2));
  }
}

// RasterizeEdge widens each row once per run of pixels instead of once per pixel; the table
// it leaves must be the one RecordSpanPoint gives for every pixel WalkEdge hands out. The
// pixels reached from the start come with growing major coordinates, those from the end
// with falling ones.
TEST_F(SpanTableTest, RasterizeEdgeWidensAsEveryPixelWould) {
  std::mt19937 rng(23);
  auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  std::vector<SpanEntry> expected(kSpanRows);
  for (int i = 0; i < 3000; ++i) {
    const int reach = i % 4 == 0 ? 32767 : i % 4 == 1 ? 300 : 12;
    int16_t x1 = int16_t(uniform(-reach - 1, reach)), x2 = int16_t(uniform(-reach - 1, reach));
    int16_t y1 = int16_t(uniform(0, 4095)), y2 = int16_t(y1 + uniform(-reach, reach));
    if (!ClipLineRows(x1, y1, x2, y2, 4095)) continue;
    SCOPED_TRACE(testing::Message() << x1 << ',' << y1 << " - " << x2 << ',' << y2);
    for (int row = 0; row < kSpanRows; ++row)
      SpanTable[row] = SpanEntry{int16_t(uniform(-50, 50)), int16_t(uniform(-50, 50))};
    const std::vector<SpanEntry> before(SpanTable, SpanTable + kSpanRows);
    bool ordered = true;
    int32_t lastStart = INT32_MIN, lastEnd = INT32_MAX;
    WalkEdgeEnds(
        x1, y1, x2, y2,
        [&](int16_t major, int16_t minor) {
          ordered = ordered && (major > lastStart || (x1 == x2 && major == lastStart));
          lastStart = major;
          RecordSpanPoint(major, minor);
        },
        [&](int16_t major, int16_t minor) {
          ordered = ordered && major < lastEnd;
          lastEnd = major;
          RecordSpanPoint(major, minor);
        });
    EXPECT_TRUE(ordered);
    std::copy(SpanTable, SpanTable + kSpanRows, expected.begin());
    std::copy(before.begin(), before.end(), SpanTable);
    RasterizeEdge(x1, y1, x2, y2);
    for (int row = 0; row < kSpanRows; ++row) {
      ASSERT_EQ(SpanTable[row].left, expected[size_t(row)].left) << "row " << row;
      ASSERT_EQ(SpanTable[row].right, expected[size_t(row)].right) << "row " << row;
    }
  }
}

// The same for every edge from one point to the points around it: every slope, every tie
// and every remainder of the walk's passes of four pixels.
TEST_F(SpanTableTest, RasterizeEdgeWidensAsEveryPixelWouldAroundAPoint) {
  for (int dx = -40; dx <= 40; ++dx)
    for (int dy = -40; dy <= 40; ++dy) {
      const int16_t x1 = 500, y1 = 300, x2 = int16_t(x1 + dx), y2 = int16_t(y1 + dy);
      const int lo = std::min(y1, y2), hi = std::max(y1, y2);
      for (int row = lo; row <= hi; ++row)
        SpanTable[row] = SpanEntry{32767, -32768};
      WalkEdge(x1, y1, x2, y2, [](int16_t major, int16_t minor) { RecordSpanPoint(major, minor); });
      const std::vector<SpanEntry> expected(SpanTable + lo, SpanTable + hi + 1);
      for (int row = lo; row <= hi; ++row)
        SpanTable[row] = SpanEntry{32767, -32768};
      RasterizeEdge(x1, y1, x2, y2);
      for (int row = lo; row <= hi; ++row) {
        ASSERT_EQ(SpanTable[row].left, expected[size_t(row - lo)].left) << dx << ',' << dy;
        ASSERT_EQ(SpanTable[row].right, expected[size_t(row - lo)].right) << dx << ',' << dy;
      }
    }
}

// An edge reaching rows outside the table records nothing rather than writing past it.
TEST_F(SpanTableTest, EdgesOutsideTheTableRecordNothing) {
  for (int row = 0; row < kSpanRows; ++row)
    SpanTable[row] = SpanEntry{1, 0};
  RasterizeEdge(0, -1, 5, 3);
  RasterizeEdge(0, 4090, 9, 4096);
  RasterizeEdge(0, 100, 30000, -30000);
  for (int row = 0; row < kSpanRows; ++row)
    ASSERT_EQ(SpanTable[row].left, 1);
}

// For any edge within int16 coordinates, clipped to the rows as the filled polygons clip
// it: dx + 1 pixels, one per major coordinate from end to end, each on a row of the edge
// and within half a pixel of the true line.
TEST(RasterizeEdgeTest, EveryClippedEdgeGivesOnePixelPerMajorStep) {
  std::mt19937 rng(11);
  std::uniform_int_distribution<int> any(-32768, 32767);
  std::uniform_int_distribution<int> small(-40, 40);
  std::vector<bool> seen;
  for (int i = 0; i < 1200; ++i) {
    int16_t x1, y1, x2, y2;
    if (i % 3 == 0) {
      x1 = int16_t(any(rng)), y1 = int16_t(any(rng)), x2 = int16_t(any(rng)),
      y2 = int16_t(any(rng));
    } else {
      x1 = int16_t(small(rng)), y1 = int16_t(small(rng) + 50);
      x2 = int16_t(x1 + small(rng)), y2 = int16_t(y1 + small(rng));
    }
    if (!ClipLineRows(x1, y1, x2, y2, 4095)) continue;
    SCOPED_TRACE(testing::Message() << x1 << ',' << y1 << " - " << x2 << ',' << y2);
    const int64_t dx = std::abs(int64_t{x2} - x1), dy = std::abs(int64_t{y2} - y1);
    const bool steep = dy > dx;
    const int64_t major = std::max(dx, dy);
    // Along the major axis from the first end, and across it.
    const int64_t along = steep ? int64_t{y2} - y1 : int64_t{x2} - x1;
    const int64_t across = steep ? int64_t{x2} - x1 : int64_t{y2} - y1;
    const int lowest = steep ? std::min(y1, y2) : std::min(x1, x2);
    seen.assign(size_t(major + 1), false);
    int64_t count = 0;
    bool allGood = true;
    WalkEdge(x1, y1, x2, y2, [&](int16_t a, int16_t b) {
      const int x = EdgeAxesExchanged ? b : a, y = EdgeAxesExchanged ? a : b;
      ++count;
      const int at = (steep ? y : x) - lowest;
      bool good = y >= std::min(y1, y2) && y <= std::max(y1, y2) && x >= std::min(x1, x2) &&
                  x <= std::max(x1, x2) && !seen[size_t(at)];
      if (good) seen[size_t(at)] = true;
      if (good && major > 0) {
        // Distance from the true line across the major axis, times |along|.
        const int64_t u = steep ? y - y1 : x - x1;
        const int64_t v = steep ? x - x1 : y - y1;
        good = 2 * std::abs(v * along - across * u) <= std::abs(along);
      }
      if (!good && allGood) ADD_FAILURE() << "pixel " << x << ',' << y;
      allGood = allGood && good;
    });
    ASSERT_TRUE(allGood);
    ASSERT_EQ(count, major + 1);
  }
}

}  // namespace
}  // namespace glyf
