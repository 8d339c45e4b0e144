// Text through colour maps, for the three font formats, against the font's own DrawText:
// the pixels DrawText draws (on an empty surface) change, each to the map's entry for the
// colour DrawText gives it and the pixel under it; nothing else changes, nothing outside
// the view is touched.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <glyf/colour_maps/map_text.h>
#include "map_test_support.h"
#include "support/machine_test.h"

namespace glyf {
namespace {

using test::GuardedSurface;
using test::MakeSurface;
using test::PixelAt;

constexpr uint16_t kW = 50, kH = 24;

enum class Rule { Pairs, Recolour };

class MapTextTest : public test::MachineTest {};

TEST_F(MapTextTest, EachFormatDrawsWhatDrawTextDrawsThroughTheMap) {
  ColourMap map;
  test::FillRandomMap(map, 31);
  RemapTable table;
  for (int i = 0; i < 256; ++i)
    table.map[i] = uint8_t(255 - i);
  const ByteString text = ByteString(
      "AB CA\x01"
      "BC");
  const int16_t positions[][2] = {{0, 0},      {-9, -4},   {30, 15},
                                  {-32768, 3}, {5, 32767}, {kW - 3, -10}};
  struct Font3 {
    const char* name;
    Rule rule;
    // Draws through the map (or the opaque form when mapped is false) on the screen.
    std::function<void(Screen&, int16_t, int16_t, bool)> draw;
  };
  test::ScreenPtr anchor = MakeSurface(1, 1);  // the fonts' screen between drawings
  BlfFont blf(*anchor);
  BmfFont bmf(*anchor);
  DpfFont dpf(*anchor);
  test::MakeBlfGlyphs(blf, 41);
  test::MakeBmfGlyphs(bmf, 42);
  test::MakeDpfGlyphs(dpf, 43);
  const Font3 fonts[] = {
      {"BLF", Rule::Pairs,
       [&](Screen& s, int16_t x, int16_t y, bool mapped) {
         blf.screen = &s;
         mapped ? TransText(blf, x, y, text, map) : blf.DrawText(x, y, text);
       }},
      {"BLF remapped", Rule::Recolour,
       [&](Screen& s, int16_t x, int16_t y, bool mapped) {
         blf.screen = &s;
         mapped ? RemapText(blf, x, y, text, table) : blf.DrawText(x, y, text);
       }},
      {"BMF", Rule::Pairs,
       [&](Screen& s, int16_t x, int16_t y, bool mapped) {
         bmf.screen = &s;
         mapped ? TransText(bmf, x, y, text, map) : bmf.DrawText(x, y, text);
       }},
      {"DPF", Rule::Pairs,
       [&](Screen& s, int16_t x, int16_t y, bool mapped) {
         dpf.screen = &s;
         mapped ? TransText(dpf, x, y, text, map) : dpf.DrawText(x, y, text);
       }},
  };
  for (const Font3& f : fonts)
    for (const auto& at : positions) {
      SCOPED_TRACE(std::string(f.name) + " at " + std::to_string(at[0]) + "," +
                   std::to_string(at[1]));
      GuardedSurface guarded(kW, kH);
      Screen& s = guarded.view();
      test::FillPattern(s, 6, true);
      const std::vector<uint8_t> before = test::Pixels(s, 0, 0, kW - 1, kH - 1);
      test::ScreenPtr drawn = MakeSurface(kW, kH);
      f.draw(*drawn, at[0], at[1], false);
      f.draw(s, at[0], at[1], true);
      EXPECT_TRUE(guarded.GuardsIntact());
      int wrong = 0;
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
          const uint8_t under = before[size_t(y) * kW + x], a = PixelAt(*drawn, x, y);
          const uint8_t expected = a == 0                  ? under
                                   : f.rule == Rule::Pairs ? map.At(a, under)
                                                           : table.map[a];
          if (PixelAt(s, x, y) != expected && wrong++ < 3) {
            ADD_FAILURE() << "pixel " << x << "," << y;
          }
        }
    }
  // One colour for every BLF glyph pixel.
  test::ScreenPtr s = MakeSurface(kW, kH);
  blf.screen = s.get();
  ColourText(blf, 1, 1, text, 9);
  test::ScreenPtr drawn = MakeSurface(kW, kH);
  blf.screen = drawn.get();
  blf.DrawText(1, 1, text);
  int inked = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      EXPECT_EQ(PixelAt(*s, x, y), PixelAt(*drawn, x, y) ? 9 : 0);
      inked += PixelAt(*drawn, x, y) != 0;
    }
  EXPECT_GT(inked, 100);
  blf.Destroy();
  bmf.Destroy();
  dpf.Destroy();
}

}  // namespace
}  // namespace glyf
