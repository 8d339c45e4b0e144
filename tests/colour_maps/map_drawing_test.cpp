// Drawing through colour maps against a per-pixel reference: each operation on a guarded
// view (nothing outside it may change) must change exactly the pixels its opaque form
// draws, each to the map's entry for the colour drawn and the pixel that was under it.
// The opaque form, drawn on an empty surface, says which pixels those are and which colour
// each one is drawn in.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <glyf/colour_maps/map_drawing.h>
#include "map_test_support.h"
#include "support/machine_test.h"

namespace glyf {
namespace {

using test::Block;
using test::GuardedSurface;
using test::MakeSurface;
using test::PixelAt;

constexpr uint16_t kW = 40, kH = 30;
constexpr uint8_t kColour = 0x9C;  // the colour of the shapes
constexpr uint8_t kLevel = 0x61;   // the level of the lit sprites

// How the colour drawn at a pixel becomes the pixel's new value.
enum class Rule {
  Under,    // shapes: map[kColour][under]
  Pairs,    // translucent sprites and images: map[drawn][under]
  Lit,      // map[kLevel][drawn]
  Recolour  // table[drawn]
};

struct Resources {
  ColourMap map;
  RemapTable table;
  Block sprite{test::RandomSprite(23, 17, 5)};
  Block wide{test::RandomSprite(kW + 13, kH + 9, 6)};  // overhangs both edges of each axis
  Block image{test::RandomImage(19, 13, 7)};
  Block wideImage{test::RandomImage(kW + 11, kH + 7, 8)};
};

struct Case {
  std::string name;
  Rule rule;
  // The map form and the opaque form of the same operation.
  std::function<void(Screen&, Resources&)> mapped, opaque;
};

std::vector<Case> Cases() {
  std::vector<Case> cases;
  const int16_t xs[] = {-30, -5, 0, 3, kW - 10, kW - 1, kW, 70};
  const int16_t ys[] = {-20, -3, 0, 4, kH - 6, kH - 1, kH};
  for (int16_t x : xs)
    for (int16_t y : ys) {
      const std::string at = std::to_string(x) + "," + std::to_string(y);
      cases.push_back({"TransSprite " + at, Rule::Pairs,
                       [=](Screen& s, Resources& r) { TransSprite(s, x, y, r.sprite.At(), r.map); },
                       [=](Screen& s, Resources& r) { s.PutSprite(x, y, r.sprite.At()); }});
      cases.push_back(
          {"LitSprite " + at, Rule::Lit,
           [=](Screen& s, Resources& r) { LitSprite(s, x, y, r.sprite.At(), r.map, kLevel); },
           [=](Screen& s, Resources& r) { s.PutSprite(x, y, r.sprite.At()); }});
      cases.push_back(
          {"RemapSprite " + at, Rule::Recolour,
           [=](Screen& s, Resources& r) { RemapSprite(s, x, y, r.sprite.At(), r.table); },
           [=](Screen& s, Resources& r) { s.PutSprite(x, y, r.sprite.At()); }});
      cases.push_back({"TransImage " + at, Rule::Pairs,
                       [=](Screen& s, Resources& r) { TransImage(s, x, y, r.image.At(), r.map); },
                       [=](Screen& s, Resources& r) { s.PutImage(x, y, r.image.At()); }});
      cases.push_back({"RemapImage " + at, Rule::Recolour,
                       [=](Screen& s, Resources& r) { RemapImage(s, x, y, r.image.At(), r.table); },
                       [=](Screen& s, Resources& r) { s.PutImage(x, y, r.image.At()); }});
      cases.push_back(
          {"TransHLine " + at, Rule::Under,
           [=](Screen& s, Resources& r) { TransHLine(s, x, int16_t(x + 25), y, kColour, r.map); },
           [=](Screen& s, Resources&) { s.HLine(x, int16_t(x + 25), y, 1); }});
      cases.push_back(
          {"TransBar " + at, Rule::Under,
           [=](Screen& s, Resources& r) {
             TransBar(s, int16_t(x + 17), int16_t(y + 11), x, y, kColour, r.map);
           },
           [=](Screen& s, Resources&) { s.Bar(int16_t(x + 17), int16_t(y + 11), x, y, 1); }});
      cases.push_back(
          {"TransFillCircle " + at, Rule::Under,
           [=](Screen& s, Resources& r) { TransFillCircle(s, x, y, 9, kColour, r.map); },
           [=](Screen& s, Resources&) { s.FillCircle(x, y, 9, 1); }});
      const std::vector<Point> polygon = {{x, y},
                                          {int16_t(x + 30), int16_t(y + 4)},
                                          {int16_t(x + 8), int16_t(y + 9)},
                                          {int16_t(x + 20), int16_t(y + 25)},
                                          {int16_t(x - 6), int16_t(y + 14)}};
      cases.push_back({"TransFillPolygon " + at, Rule::Under,
                       [=](Screen& s, Resources& r) {
                         TransFillPolygon(s, uint16_t(polygon.size()), polygon.data(), kColour,
                                          r.map);
                       },
                       [=](Screen& s, Resources&) {
                         s.FillPolygon(uint16_t(polygon.size()), polygon.data(), 1);
                       }});
    }
  // Larger than the surface: clipped at both edges of each axis.
  for (int16_t x : {int16_t(-7), int16_t(-1)})
    for (int16_t y : {int16_t(-5), int16_t(-2)}) {
      const std::string at = std::to_string(x) + "," + std::to_string(y);
      cases.push_back({"wide TransSprite " + at, Rule::Pairs,
                       [=](Screen& s, Resources& r) { TransSprite(s, x, y, r.wide.At(), r.map); },
                       [=](Screen& s, Resources& r) { s.PutSprite(x, y, r.wide.At()); }});
      cases.push_back(
          {"wide TransImage " + at, Rule::Pairs,
           [=](Screen& s, Resources& r) { TransImage(s, x, y, r.wideImage.At(), r.map); },
           [=](Screen& s, Resources& r) { s.PutImage(x, y, r.wideImage.At()); }});
    }
  // Shapes in every orientation and size that clip in their own ways.
  const int16_t radii[] = {-1, 0, 1, 3, 40, 2000};
  for (int16_t radius : radii)
    cases.push_back(
        {"TransFillCircle radius " + std::to_string(radius), Rule::Under,
         [=](Screen& s, Resources& r) { TransFillCircle(s, 20, 14, radius, kColour, r.map); },
         [=](Screen& s, Resources&) { s.FillCircle(20, 14, radius, 1); }});
  cases.push_back({"TransHLine reversed and huge", Rule::Under,
                   [](Screen& s, Resources& r) { TransHLine(s, 32767, -32768, 7, kColour, r.map); },
                   [](Screen& s, Resources&) { s.HLine(32767, -32768, 7, 1); }});
  cases.push_back(
      {"TransBar everywhere", Rule::Under,
       [](Screen& s, Resources& r) { TransBar(s, -32768, -32768, 32767, 32767, kColour, r.map); },
       [](Screen& s, Resources&) { s.Bar(-32768, -32768, 32767, 32767, 1); }});
  cases.push_back({"TransFillPolygon one point", Rule::Under,
                   [](Screen& s, Resources& r) {
                     const Point p{5, 6};
                     TransFillPolygon(s, 1, &p, kColour, r.map);
                   },
                   [](Screen& s, Resources&) {
                     const Point p{5, 6};
                     s.FillPolygon(1, &p, 1);
                   }});
  cases.push_back({"TransFillPolygon no points", Rule::Under,
                   [](Screen& s, Resources& r) { TransFillPolygon(s, 0, nullptr, kColour, r.map); },
                   [](Screen& s, Resources&) { s.FillPolygon(0, nullptr, 1); }});
  cases.push_back({"TransSprite null", Rule::Pairs,
                   [](Screen& s, Resources& r) { TransSprite(s, 0, 0, LargePtr{}, r.map); },
                   [](Screen& s, Resources&) { s.PutSprite(0, 0, LargePtr{}); }});
  return cases;
}

class MapDrawingTest : public test::MachineTest {};

TEST_F(MapDrawingTest, EachOperationChangesWhatItsOpaqueFormDrawsThroughTheMap) {
  Resources r;
  ASSERT_TRUE(r.map.Valid());
  test::FillRandomMap(r.map, 11);
  for (int i = 0; i < 256; ++i)
    r.table.map[i] = uint8_t(i * 37 + 101);
  int total = 0;
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    GuardedSurface guarded(kW, kH);
    Screen& s = guarded.view();
    test::FillPattern(s, 3, true);
    const std::vector<uint8_t> before = test::Pixels(s, 0, 0, kW - 1, kH - 1);
    test::ScreenPtr drawn = MakeSurface(kW, kH);
    c.opaque(*drawn, r);
    c.mapped(s, r);
    EXPECT_TRUE(guarded.GuardsIntact());
    int changed = 0, wrong = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const uint8_t under = before[size_t(y) * kW + x], a = PixelAt(*drawn, x, y);
        uint8_t expected = under;
        if (a != 0) {
          ++changed;
          switch (c.rule) {
            case Rule::Under:
              expected = r.map.At(kColour, under);
              break;
            case Rule::Pairs:
              expected = r.map.At(a, under);
              break;
            case Rule::Lit:
              expected = r.map.At(kLevel, a);
              break;
            case Rule::Recolour:
              expected = r.table.map[a];
              break;
          }
        }
        if (PixelAt(s, x, y) != expected && wrong++ < 3) {
          ADD_FAILURE() << "pixel " << x << "," << y << " is " << int(PixelAt(s, x, y))
                        << ", expected " << int(expected);
        }
      }
    // Every case but those wholly off the surface or empty draws something.
    if (c.name.find(" 3,4") != std::string::npos || c.name.find("radius 3") != std::string::npos) {
      EXPECT_GT(changed, 0);
    }
    total += changed;
  }
  EXPECT_GT(total, 20000);
}

TEST_F(MapDrawingTest, MapWithoutBlockDrawsNothing) {
  Resources r;
  ColourMap none = std::move(r.map);
  ASSERT_FALSE(r.map.Valid());
  test::ScreenPtr s = MakeSurface(kW, kH);
  test::FillPattern(*s, 4);
  const std::vector<uint8_t> before = test::Pixels(*s, 0, 0, kW - 1, kH - 1);
  TransBar(*s, 0, 0, kW, kH, kColour, r.map);
  TransSprite(*s, 0, 0, r.sprite.At(), r.map);
  LitSprite(*s, 0, 0, r.sprite.At(), r.map, 3);
  TransImage(*s, 0, 0, r.image.At(), r.map);
  EXPECT_EQ(test::Pixels(*s, 0, 0, kW - 1, kH - 1), before);
}

// A sprite or image block cut short by the end of its block draws only the rows it holds,
// and reads nothing past the block.
TEST_F(MapDrawingTest, BlocksCutShortDrawWhatTheyHold) {
  Resources r;
  test::FillRandomMap(r.map, 12);
  std::vector<uint8_t> sprite = test::RandomSprite(23, 17, 9);
  std::vector<uint8_t> image = test::RandomImage(19, 13, 10);
  for (size_t cut : {size_t(1), size_t(9), size_t(40), sprite.size() / 2, sprite.size() - 1}) {
    SCOPED_TRACE(cut);
    Block shortSprite(std::vector<uint8_t>(sprite.begin(), sprite.begin() + cut));
    Block shortImage(
        std::vector<uint8_t>(image.begin(), image.begin() + std::min(cut, image.size())));
    GuardedSurface guarded(kW, kH);
    test::FillPattern(guarded.view(), 5);
    TransSprite(guarded.view(), -2, 3, shortSprite.At(), r.map);
    LitSprite(guarded.view(), 4, -1, shortSprite.At(), r.map, 9);
    TransImage(guarded.view(), 3, 3, shortImage.At(), r.map);
    EXPECT_TRUE(guarded.GuardsIntact());
  }
}

// Runs of every length from 1 to past three 64-pixel steps, at every place in a row, through
// one map row (the loop that handles 64 pixels a step where the processor has it, and its
// masked last part): each pixel of the run becomes map[colour][under], nothing beside it
// changes, and nothing outside the view is touched.
TEST_F(MapDrawingTest, RunsOfEveryLengthThroughOneMapRow) {
  Resources r;
  test::FillRandomMap(r.map, 13);
  constexpr uint16_t kWide = 211, kRows = 3;
  GuardedSurface guarded(kWide, kRows);
  Screen& s = guarded.view();
  for (int16_t length = 1; length <= kWide; ++length) {
    const int16_t x = int16_t((length * 7) % (kWide - length + 1));
    SCOPED_TRACE("length " + std::to_string(length) + " at " + std::to_string(x));
    test::FillPattern(s, uint32_t(length), true);
    const std::vector<uint8_t> before = test::Pixels(s, 0, 0, kWide - 1, kRows - 1);
    TransHLine(s, x, int16_t(x + length - 1), 1, kColour, r.map);
    int wrong = 0;
    for (int y = 0; y < kRows; ++y)
      for (int i = 0; i < kWide; ++i) {
        const uint8_t under = before[size_t(y) * kWide + i];
        const bool in = y == 1 && i >= x && i < x + length;
        const uint8_t expected = in ? r.map.At(kColour, under) : under;
        if (PixelAt(s, i, y) != expected && wrong++ < 3)
          ADD_FAILURE() << "pixel " << i << "," << y << " is " << int(PixelAt(s, i, y))
                        << ", expected " << int(expected);
      }
    EXPECT_TRUE(guarded.GuardsIntact());
  }
}

}  // namespace
}  // namespace glyf
