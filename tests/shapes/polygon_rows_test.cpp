// FillPolygon paints polygons of a few points from edge cursors that step the edge walk's
// pixels in closed form. Here the cursors against the walk itself, edge by edge and row by
// row, and whole polygons against a reference built from every pixel the walk gives: convex,
// concave, self-crossing, degenerate, clipped and far-reaching ones, with the wide row
// stores on and off.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <glyf/screen/clip_line.h>
#include <glyf/screen/engine/polygon_rows.h>
#include <glyf/screen/engine/run_ops.h>
#include <glyf/screen/engine/wide_fill.h>
#include <glyf/screen/rasterize_edge.h>
#include <glyf/screen/span_table.h>
#include "support/machine_test.h"
#include "support/surface_support.h"

namespace glyf {
namespace {

struct Run {
  int32_t left = INT32_MAX, right = INT32_MIN;
  void Add(int32_t l, int32_t r) {
    left = std::min(left, l);
    right = std::max(right, r);
  }
  bool operator==(const Run&) const = default;
};

// Every row the walk reaches for the edge, with its leftmost and rightmost pixel.
std::map<int32_t, Run> WalkRows(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  std::map<int32_t, Run> rows;
  WalkEdge(x1, y1, x2, y2, [&](int16_t major, int16_t minor) {
    const int32_t x = EdgeAxesExchanged ? minor : major, y = EdgeAxesExchanged ? major : minor;
    rows[y].Add(x, x);
  });
  return rows;
}

// The same rows from the edge's parts, each stepped from its top row to its bottom row.
std::map<int32_t, Run> CursorRows(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  EdgeCursor parts[2];
  const int32_t n = MakeEdgeParts(x1, y1, x2, y2, parts);
  std::map<int32_t, Run> rows;
  for (int32_t i = 0; i < n; ++i) {
    EdgeCursor c = parts[i];
    for (int32_t y = c.top; y <= c.bottom; ++y) {
      int32_t l, r;
      StepEdgeCursor(c, y, l, r);
      rows[y].Add(l, r);
    }
  }
  return rows;
}

TEST(EdgeCursorTest, PartsGiveTheWalksRows) {
  auto expectSame = [](int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    const auto walk = WalkRows(x1, y1, x2, y2), cursors = CursorRows(x1, y1, x2, y2);
    if (walk == cursors) return true;
    ADD_FAILURE() << x1 << ',' << y1 << " - " << x2 << ',' << y2;
    return false;
  };
  // Every edge from one point to the points around it: every slope, tie and remainder of
  // the walk's four-pixel passes.
  for (int dx = -40; dx <= 40; ++dx)
    for (int dy = -40; dy <= 40; ++dy)
      ASSERT_TRUE(expectSame(100, 200, int16_t(100 + dx), int16_t(200 + dy)));
  // Long edges, up to the whole int16 range across and the span table's rows down.
  std::mt19937 rng(71);
  auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  for (int i = 0; i < 400; ++i) {
    const int reach = i % 2 ? 32767 : 700;
    const int16_t x1 = int16_t(uniform(-reach - 1, reach)),
                  x2 = int16_t(uniform(-reach - 1, reach));
    const int16_t y1 = int16_t(uniform(0, 4095)), y2 = int16_t(uniform(0, 4095));
    ASSERT_TRUE(expectSame(x1, y1, x2, y2));
  }
}

#if GLYF_WIDE_FILLS
// The rows a band hands on, in order.
struct RowList {
  std::vector<int32_t> rows;  // y, left, right of each
  GLYF_WIDE_TARGET void Block(int32_t y, int32_t count, __m512i spans) {
    for (int32_t i = 0; i < count; ++i) {
      const int32_t span = NextLane(spans);
      rows.insert(rows.end(), {y + i, int16_t(span), span >> 16});
    }
  }
};

template <int32_t kA, int32_t kB>
GLYF_WIDE_TARGET void StepLanes(EdgeCursor& a, EdgeCursor& b, SpanEntry* table, int32_t y,
                                int32_t last, RowList& list) {
  LaneSpans<kA, kB>(a, b, table, y, last, list);
}

// A band stepped sixteen rows at a time in vector lanes against the same band stepped row by
// row: the same spans in the table and handed on in order, nothing written past the band, the
// same cursors after it.
template <int32_t kA, int32_t kB>
void ExpectLanesStepRows(const EdgeCursor& a, const EdgeCursor& b, int32_t y, int32_t last) {
  std::vector<SpanEntry> rows(kSpanRows, SpanEntry{-7, -7}), lanes = rows;
  EdgeCursor ra = a, rb = b, la = a, lb = b;
  {
    HeldCursor<kA> ha(ra);
    HeldCursor<kB> hb(rb);
    for (int32_t row = y; row <= last; ++row)
      BandSpan(ha, hb, rows.data(), row);
    ha.Store(ra);
    hb.Store(rb);
  }
  RowList list;
  StepLanes<kA, kB>(la, lb, lanes.data(), y, last, list);
  for (int32_t row = 0; row < kSpanRows; ++row) {
    ASSERT_EQ(lanes[size_t(row)].left, rows[size_t(row)].left) << "row " << row;
    ASSERT_EQ(lanes[size_t(row)].right, rows[size_t(row)].right) << "row " << row;
  }
  ASSERT_EQ(list.rows.size(), 3 * size_t(last - y + 1));
  for (int32_t row = y; row <= last; ++row) {
    const int32_t* handed = &list.rows[3 * size_t(row - y)];
    ASSERT_EQ(handed[0], row);
    ASSERT_EQ(handed[1], rows[size_t(row)].left) << "row " << row;
    ASSERT_EQ(handed[2], rows[size_t(row)].right) << "row " << row;
  }
  for (const auto& [lane, row] : {std::pair{la, ra}, std::pair{lb, rb}}) {
    EXPECT_EQ(lane.value, row.value);
    EXPECT_EQ(lane.count, row.count);
    if (lane.kind != EdgeCursor::kAcross) {
      EXPECT_EQ(lane.prev, row.prev);
    }
  }
}

template <int32_t kA>
void ExpectLanesStepRowsOf(const EdgeCursor& a, const EdgeCursor& b, int32_t y, int32_t last) {
  switch (b.kind) {
    case EdgeCursor::kAcross:
      return ExpectLanesStepRows<kA, EdgeCursor::kAcross>(a, b, y, last);
    case EdgeCursor::kAlongRight:
      return ExpectLanesStepRows<kA, EdgeCursor::kAlongRight>(a, b, y, last);
    default:
      return ExpectLanesStepRows<kA, EdgeCursor::kAlongLeft>(a, b, y, last);
  }
}

TEST(EdgeCursorTest, LanesGiveTheRowSteps) {
  if (!WideFills()) GTEST_SKIP() << "no 64-byte vector stores on this processor";
  // Pairs of parts of random edges, from the row where both lie to the last row a band may
  // step them to: every kind beside every kind, slopes with ties and without, bands of one
  // to a few blocks of sixteen rows and a part block.
  std::mt19937 rng(29);
  auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  int bands = 0;
  while (bands < 3000) {
    EdgeCursor parts[4];
    // Two edges over nearly the same rows, each maybe drawn upwards.
    const int reach = bands % 3 == 0 ? 30000 : bands % 3 == 1 ? 300 : 40;
    const int top = uniform(0, 3000), rows = uniform(1, bands % 2 ? 600 : 80);
    int16_t e[8];
    for (int i = 0; i < 8; i += 4) {
      e[i] = int16_t(uniform(-reach, reach));
      e[i + 1] = int16_t(top + uniform(-20, 20) + 20);
      e[i + 2] = int16_t(uniform(-reach, reach));
      e[i + 3] = int16_t(e[i + 1] + rows + uniform(0, 30));
    }
    if (bands % 5 == 0) {
      // Slope exactly one half or two with a major length of a multiple of four: the end
      // with the larger major coordinate rounds a tie toward itself at its last pixel.
      const int j = uniform(1, 60), sign = uniform(0, 1) ? 1 : -1;
      const bool steep = uniform(0, 1);
      e[2] = int16_t(e[0] + sign * (steep ? 2 * j : 4 * j));
      e[3] = int16_t(e[1] + (steep ? 4 * j : 2 * j));
    }
    for (int i = 0; i < 8; i += 4)
      if (uniform(0, 1)) std::swap(e[i], e[i + 2]), std::swap(e[i + 1], e[i + 3]);
    const int32_t n = MakeEdgeParts(e[0], e[1], e[2], e[3], parts);
    const int32_t m = MakeEdgeParts(e[4], e[5], e[6], e[7], parts + n);
    EdgeCursor& a = parts[uniform(0, n - 1)];
    EdgeCursor& b = parts[n + uniform(0, m - 1)];
    if (a.kind == EdgeCursor::kFixed || b.kind == EdgeCursor::kFixed) continue;
    const int32_t y = std::max(a.top, b.top), last = std::min(BandBottom(a), BandBottom(b));
    if (last < y) continue;
    for (EdgeCursor* c : {&a, &b})
      for (int32_t row = c->top; row < y; ++row) {
        int32_t l, r;
        StepEdgeCursor(*c, row, l, r);
      }
    SCOPED_TRACE(testing::Message()
                 << e[0] << ',' << e[1] << " - " << e[2] << ',' << e[3] << " and " << e[4] << ','
                 << e[5] << " - " << e[6] << ',' << e[7] << ", rows " << y << ".." << last);
    switch (a.kind) {
      case EdgeCursor::kAcross:
        ExpectLanesStepRowsOf<EdgeCursor::kAcross>(a, b, y, last);
        break;
      case EdgeCursor::kAlongRight:
        ExpectLanesStepRowsOf<EdgeCursor::kAlongRight>(a, b, y, last);
        break;
      default:
        ExpectLanesStepRowsOf<EdgeCursor::kAlongLeft>(a, b, y, last);
    }
    if (HasFatalFailure()) return;
    ++bands;
  }
}
#endif

// The pixels FillPolygon gives by definition: the edges clipped to the drawable rows, every
// pixel the walk gives them widening its row, each row of the clipped bounding box then
// painted from its leftmost to its rightmost pixel, clipped to the columns; nothing when all
// points lie beyond one edge of the drawable area.
std::vector<uint8_t> Reference(int width, int height, const std::vector<Point>& points,
                               uint8_t colour) {
  std::vector<uint8_t> pixels(size_t(width) * height, 0);
  const uint16_t maxX = uint16_t(width - 1), maxY = uint16_t(height - 1);
  uint8_t shared = 15;
  int top = INT_MAX, bottom = INT_MIN;
  for (const Point& p : points) {
    shared &= Outcode(p.x, p.y, maxX, maxY);
    top = std::min(top, int(p.y));
    bottom = std::max(bottom, int(p.y));
  }
  if (points.empty() || shared != 0) return pixels;
  top = std::max(top, 0);
  bottom = std::min(bottom, int(maxY));
  std::map<int32_t, Run> rows;
  for (size_t i = 0; i < points.size(); ++i) {
    const Point from = points[i], to = points[(i + 1) % points.size()];
    int16_t x1 = from.x, y1 = from.y, x2 = to.x, y2 = to.y;
    if (!ClipLineRows(x1, y1, x2, y2, maxY)) continue;
    for (const auto& [y, run] : WalkRows(x1, y1, x2, y2))
      rows[y].Add(run.left, run.right);
  }
  for (int y = top; y <= bottom; ++y) {
    const Run run = rows[y];
    for (int x = std::max(run.left, 0); x <= std::min(run.right, int32_t(maxX)); ++x)
      pixels[size_t(y) * width + x] = colour;
  }
  return pixels;
}

class PolygonRowsTest : public test::MachineTest, public testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    test::MachineTest::SetUp();
    WideFillsAllowed = GetParam();
  }
  void TearDown() override { WideFillsAllowed = true; }

  // Fills the polygon on a guarded view and compares it with the reference.
  static void ExpectReference(const std::vector<Point>& points) {
    constexpr int kWidth = 160, kHeight = 120;
    test::GuardedSurface surface(kWidth, kHeight);
    surface.view().Clear(0);
    surface.view().FillPolygon(uint16_t(points.size()), points.data(), 9);
    EXPECT_EQ(test::Pixels(surface.view(), 0, 0, kWidth - 1, kHeight - 1),
              Reference(kWidth, kHeight, points, 9));
    EXPECT_TRUE(surface.GuardsIntact());
  }
};

TEST_P(PolygonRowsTest, ChosenPolygons) {
  const struct {
    const char* name;
    std::vector<Point> points;
  } cases[] = {
      {"pentagon", {{80, 5}, {150, 50}, {125, 115}, {35, 115}, {10, 50}}},
      {"triangle", {{3, 3}, {156, 40}, {70, 117}}},
      {"thin sliver", {{0, 0}, {159, 119}, {158, 119}}},
      {"steep and flat sides", {{10, 2}, {12, 117}, {150, 116}}},
      {"slope one half", {{0, 10}, {80, 50}, {0, 50}}},
      {"slope one", {{20, 10}, {120, 110}, {20, 110}}},
      {"slope two", {{10, 5}, {60, 105}, {10, 105}}},
      {"rectangle", {{5, 5}, {5, 100}, {150, 100}, {150, 5}}},
      {"concave", {{10, 10}, {150, 10}, {150, 110}, {80, 30}, {10, 110}}},
      {"comb", {{0, 100}, {20, 10}, {40, 100}, {60, 10}, {80, 100}, {100, 10}, {120, 100}}},
      {"bowtie", {{10, 10}, {150, 110}, {150, 10}, {10, 110}}},
      {"star", {{80, 2}, {100, 110}, {5, 40}, {155, 40}, {60, 110}}},
      {"point", {{40, 40}}},
      {"segment", {{10, 100}, {150, 7}}},
      {"collinear", {{10, 10}, {50, 50}, {90, 90}}},
      {"one row", {{5, 60}, {40, 60}, {150, 60}}},
      {"column", {{70, 3}, {70, 115}}},
      {"repeated points", {{30, 30}, {30, 30}, {100, 90}, {100, 90}, {30, 90}}},
      {"across the left", {{-60, 10}, {100, 20}, {40, 110}}},
      {"across the right", {{100, 10}, {230, 60}, {100, 110}}},
      {"across top and bottom", {{80, -40}, {150, 60}, {80, 170}, {10, 60}}},
      {"left of the columns", {{-50, 10}, {-1, 60}, {-30, 110}}},
      {"below the rows", {{10, 120}, {150, 125}, {80, 200}}},
      {"int16 corners", {{-32768, 0}, {32767, 119}, {-32768, 119}}},
      {"int16 reach", {{-32768, -32768}, {32767, 60}, {0, 32767}}},
      {"wide and flat", {{-30000, 50}, {30000, 51}, {0, 52}}},
      {"sixteen points",
       {{80, 0},
        {110, 8},
        {135, 25},
        {150, 50},
        {155, 60},
        {150, 75},
        {135, 95},
        {110, 112},
        {80, 119},
        {50, 112},
        {25, 95},
        {10, 75},
        {5, 60},
        {10, 50},
        {25, 25},
        {50, 8}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectReference(c.points);
  }
}

TEST_P(PolygonRowsTest, RandomPolygons) {
  std::mt19937 rng(GetParam() ? 5 : 6);
  auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  for (int i = 0; i < 300; ++i) {
    std::vector<Point> points(size_t(uniform(1, 18)));
    const int reach = i % 5 == 0 ? 32767 : i % 5 == 1 ? 400 : 100;
    for (Point& p : points)
      p = Point{int16_t(uniform(-reach - 1, reach) + 80), int16_t(uniform(i % 3 ? 0 : -20, 119))};
    SCOPED_TRACE(testing::Message() << "polygon " << i);
    ExpectReference(points);
  }
}

INSTANTIATE_TEST_SUITE_P(WideStores, PolygonRowsTest, testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "On" : "Off"); });

}  // namespace
}  // namespace glyf
