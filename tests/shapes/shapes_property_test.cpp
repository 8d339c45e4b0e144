// Random shapes with coordinates across the whole int16 range on a small surface with
// guard bytes around it, and with guard entries around the span table: no shape writes
// outside the surface or the table, and none faults.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include <glyf/screen/span_table.h>
#include "support/machine_test.h"
#include "support/surface_support.h"

namespace glyf {
namespace {

// A write up to this many rows before or after the table lands in memory the test owns, where it
// can be detected.
constexpr int kGuardEntries = 64;
// Left lies above right, so widening this entry with any x changes at least one end: x = 30000
// leaves left alone but raises right.
constexpr SpanEntry kGuardEntry{0x5A5A, -0x5A5B};

// Puts SpanTable between guard entries for the test's lifetime.
class GuardedSpanTable {
 public:
  // saved_ takes the old pointer here, before the body redirects SpanTable. entries_ must not be
  // resized afterwards, since SpanTable points into its storage.
  GuardedSpanTable() : entries_(kSpanRows + 2 * kGuardEntries, kGuardEntry), saved_(SpanTable) {
    SpanTable = entries_.data() + kGuardEntries;
  }
  // Runs before entries_ is freed, so SpanTable is not left pointing at released memory.
  ~GuardedSpanTable() { SpanTable = saved_; }
  bool GuardsIntact() const {
    for (int i = 0; i < kGuardEntries; ++i) {
      const SpanEntry& before = entries_[i];
      // The trailing guards start after the leading ones and the kSpanRows usable rows.
      const SpanEntry& after = entries_[kGuardEntries + kSpanRows + i];
      if (before.left != kGuardEntry.left || before.right != kGuardEntry.right ||
          after.left != kGuardEntry.left || after.right != kGuardEntry.right)
        return false;
    }
    return true;
  }

 private:
  std::vector<SpanEntry> entries_;
  SpanEntry* saved_;
};

class ShapesPropertyTest : public test::MachineTest {};

TEST_F(ShapesPropertyTest, RandomShapesStayInsideSurfaceAndSpanTable) {
  test::GuardedSurface g(37, 23);
  GuardedSpanTable table;
  Screen& s = g.view();
  std::mt19937 rng(2024);
  auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  // Besides the int16 ends, 16385 is just large enough that doubling it, to 32770, no longer fits
  // in 16 bits.
  const int16_t extremes[] = {-32768, -32767, -16385, -1, 0, 1, 16385, 32766, 32767};
  // Mixes the full range, values on or near the surface, and the extremes, about a third each, so
  // one shape can combine near and far points.
  auto coord = [&]() -> int16_t {
    switch (uniform(0, 2)) {
      case 0:
        return int16_t(uniform(-32768, 32767));
      case 1:
        return int16_t(uniform(-60, 100));
      default:
        return extremes[uniform(0, 8)];
    }
  };
  // A count of 0 is allowed, so the polygon and spline calls also see empty point lists.
  auto points = [&](int count) {
    std::vector<Point> pts(count);
    for (Point& p : pts)
      p = Point{coord(), coord()};
    return pts;
  };

  for (int i = 0; i < 1500; ++i) {
    const int shape = i % 11;
    const int32_t colour = uniform(1, 255);
    SCOPED_TRACE(testing::Message() << "shape " << i);
    switch (shape) {
      case 0:
        s.Line(coord(), coord(), coord(), coord(), colour);
        break;
      case 1:
        s.Circle(coord(), coord(), coord(), colour);
        break;
      case 2:
        s.Arc(coord(), coord(), uint16_t(coord()), uint16_t(uniform(0, 65535)),
              uint16_t(uniform(0, 65535)), colour);
        break;
      case 3:
        s.Rectangle(coord(), coord(), coord(), coord(), colour);
        break;
      case 4: {
        const std::vector<Point> pts = points(uniform(0, 12));
        s.Polygon(uint16_t(pts.size()), pts.data(), colour);
        break;
      }
      case 5:
        s.Bezier(coord(), coord(), coord(), coord(), coord(), coord(), coord(), coord(),
                 uint16_t(uniform(0, 65535)), colour);
        break;
      case 6: {
        const std::vector<Point> pts = points(uniform(0, 9));
        // Every fifth spline may take any step count, the rest at most 40: i = 6 gives the short
        // range, i = 50 the full one.
        const uint16_t steps = uint16_t(i % 5 == 0 ? uniform(0, 65535) : uniform(0, 40));
        s.BSpline(uint16_t(pts.size()), pts.data(), steps, colour);
        break;
      }
      case 7:
        s.QuadCurve(coord(), coord(), coord(), coord(), coord(), coord(),
                    uint16_t(uniform(0, 65535)), colour);
        break;
      case 8:
        s.Bar(coord(), coord(), coord(), coord(), colour);
        break;
      case 9:
        s.FillCircle(coord(), coord(), coord(), colour);
        break;
      default: {
        const std::vector<Point> pts = points(uniform(0, 12));
        s.FillPolygon(uint16_t(pts.size()), pts.data(), colour);
        break;
      }
    }
    // Checked after each shape, so a failure stops the loop with the trace naming the shape that
    // caused it.
    ASSERT_TRUE(g.GuardsIntact());
    ASSERT_TRUE(table.GuardsIntact());
  }
  // The shapes did draw: most of the surface has been painted over the guard pattern.
  int painted = 0;
  // A pixel painted in colour 0xA5 counts as unpainted, which can only lower the total. The bound
  // is 851 / 2 = 425, so 426 pixels are enough.
  for (uint8_t v : test::Pixels(s, 0, 0, s.maxX, s.maxY))
    painted += v != 0xA5;
  EXPECT_GT(painted, 37 * 23 / 2);
}

}  // namespace
}  // namespace glyf
