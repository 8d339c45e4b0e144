// The filled shapes on a screen whose device operations are the library's own are painted by
// its device engine, without a call of HLine per row. They must give the pixels, and leave
// the SpanTable rows, that the HLine calls through the table give: here against a derived
// screen whose HLine is its base's (so its shapes take the calls), for discs, polygons and
// bars inside, across every edge and far beyond, with the wide row stores on and off.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include <glyf/screen/engine/wide_fill.h>
#include <glyf/screen/span_table.h>
#include "support/machine_test.h"
#include "support/surface_support.h"

namespace glyf {
namespace {

// A memory surface whose filled shapes go through the table: its HLine is a derived one.
class TableScreen : public Screen {
 public:
  void HLine(int16_t x1, int16_t x2, int16_t y, int32_t colour) override {
    Screen::HLine(x1, x2, y, colour);
  }
};

struct Shape {
  enum Kind { kDisc, kPolygon, kBar } kind;
  std::vector<Point> points;  // the polygon's points; a disc's centre; a bar's two corners
  int16_t radius = 0;
  int32_t colour = 1;
};

void Draw(Screen& s, const Shape& shape) {
  const std::vector<Point>& p = shape.points;
  switch (shape.kind) {
    case Shape::kDisc:
      return s.FillCircle(p[0].x, p[0].y, shape.radius, shape.colour);
    case Shape::kPolygon:
      return s.FillPolygon(uint16_t(p.size()), p.data(), shape.colour);
    case Shape::kBar:
      return s.Bar(p[0].x, p[0].y, p[1].x, p[1].y, shape.colour);
  }
}

std::vector<SpanEntry> TableAfter(Screen& s, const Shape& shape) {
  std::vector<SpanEntry> table(kSpanRows, SpanEntry{0x1234, -0x1234});
  std::copy(table.begin(), table.end(), SpanTable);
  Draw(s, shape);
  return std::vector<SpanEntry>(SpanTable, SpanTable + kSpanRows);
}

bool SameTables(const std::vector<SpanEntry>& a, const std::vector<SpanEntry>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](SpanEntry p, SpanEntry q) {
    return p.left == q.left && p.right == q.right;
  });
}

// Draws each shape on a guarded view (the library's own device operations) and on a
// TableScreen of the same size; after each, the pixels and SpanTable must agree.
void ExpectSameFills(uint16_t width, uint16_t height, const std::vector<Shape>& shapes) {
  test::GuardedSurface own(width, height);
  TableScreen table;
  ASSERT_TRUE(table.AllocBuffer(width, height));
  own.view().Clear(0);
  table.Clear(0);
  for (size_t i = 0; i < shapes.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "shape " << i);
    const std::vector<SpanEntry> ownTable = TableAfter(own.view(), shapes[i]);
    const std::vector<SpanEntry> callsTable = TableAfter(table, shapes[i]);
    ASSERT_TRUE(SameTables(ownTable, callsTable));
    ASSERT_EQ(test::Pixels(own.view(), 0, 0, width - 1, height - 1),
              test::Pixels(table, 0, 0, width - 1, height - 1));
    ASSERT_TRUE(own.GuardsIntact());
  }
  table.Destroy();
}

class OwnFillsTest : public test::MachineTest, public testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    test::MachineTest::SetUp();
    WideFillsAllowed = GetParam();
  }
  void TearDown() override { WideFillsAllowed = true; }
};

TEST_P(OwnFillsTest, ChosenShapes) {
  auto disc = [](int16_t x, int16_t y, int16_t r) { return Shape{Shape::kDisc, {{x, y}}, r, 3}; };
  auto bar = [](int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    return Shape{Shape::kBar, {{x1, y1}, {x2, y2}}, 0, 5};
  };
  auto polygon = [](std::vector<Point> p) { return Shape{Shape::kPolygon, std::move(p), 0, 7}; };
  const std::vector<Shape> shapes = {
      disc(150, 100, 0),
      disc(150, 100, 1),
      disc(150, 100, 2),
      disc(150, 100, 3),
      disc(150, 100, 60),
      disc(150, 100, -4),
      disc(60, 60, 60),  // touching the top and left edges
      disc(0, 100, 40),
      disc(299, 100, 40),  // across the left and right edges
      disc(150, 0, 40),
      disc(150, 199, 40),  // across the top and bottom
      disc(-20, -20, 50),
      disc(320, 220, 50),  // centres outside
      disc(150, -300, 250),
      disc(150, 100, 32767),  // far outside, and over all of it
      disc(-20000, 100, 20000),
      disc(20300, 100, 20000),  // edges of huge discs
      disc(150, 260, 50),
      disc(150, -60, 50),  // wholly below or above
      bar(10, 10, 289, 189),
      bar(289, 189, 10, 10),
      bar(-5, -5, 310, 210),
      bar(100, 50, 100, 50),
      bar(-100, 20, -1, 40),
      bar(300, 20, 400, 40),
      bar(-32768, -32768, 32767, 32767),
      polygon({{150, 20}, {280, 90}, {230, 180}, {70, 180}, {20, 90}}),
      polygon({{10, 10}, {290, 20}, {150, 190}}),
      polygon({{20, 20}, {280, 20}, {280, 180}, {150, 60}, {20, 180}}),  // concave
      polygon({{75, 75}}),
      polygon({{10, 190}, {290, 5}}),
      polygon({{-100, -50}, {400, 100}, {-50, 300}}),
      polygon({{-32768, 0}, {32767, 100}, {0, 32767}}),
      polygon({{5, 5}, {5, 195}, {295, 195}, {295, 5}}),
  };
  ExpectSameFills(300, 200, shapes);
}

// Rows longer than the wide stores take inline, on a surface wider than they are.
TEST_P(OwnFillsTest, LongRows) {
  ExpectSameFills(
      2100, 24,
      {Shape{Shape::kBar, {{0, 0}, {2099, 23}}, 0, 9},
       Shape{Shape::kBar, {{1, 3}, {2050, 7}}, 0, 8}, Shape{Shape::kDisc, {{1050, 12}}, 1500, 6},
       Shape{Shape::kPolygon, {{0, 0}, {2099, 2}, {1000, 23}}, 0, 4}});
}

TEST_P(OwnFillsTest, RandomShapes) {
  std::mt19937 rng(417);
  auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  auto coord = [&](int size) {
    return int16_t(uniform(0, 9) == 0 ? uniform(-32768, 32767) : uniform(-size / 2, size * 3 / 2));
  };
  std::vector<Shape> shapes;
  for (int i = 0; i < 600; ++i) {
    Shape s{Shape::Kind(i % 3), {}, 0, uniform(1, 255)};
    const int points = s.kind == Shape::kDisc ? 1 : s.kind == Shape::kBar ? 2 : uniform(1, 12);
    for (int p = 0; p < points; ++p)
      s.points.push_back(Point{coord(211), coord(97)});
    s.radius = int16_t(uniform(0, 9) == 0 ? uniform(-10, 32767) : uniform(-2, 150));
    shapes.push_back(s);
  }
  ExpectSameFills(211, 97, shapes);
}

INSTANTIATE_TEST_SUITE_P(WideStores, OwnFillsTest, testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "On" : "Off"); });

}  // namespace
}  // namespace glyf
