// Building colour maps: the nearest-colour rule on hand-made palettes, the blend and light
// formulas with their truncation, and whole maps against a plain search of every entry.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include <glyf/colour_maps/build_maps.h>
#include "support/machine_test.h"

namespace glyf {
namespace {

using Palette = std::vector<uint8_t>;

// Puts the listed colours at indexes 0 upward and fills the others with rest. The list must not
// exceed 256 entries, since the palette is 768 bytes.
Palette PaletteOf(std::initializer_list<Rgb> entries, Rgb rest = {63, 63, 63}) {
  Palette p(768);
  size_t i = 0;
  for (const Rgb& e : entries) {
    p[3 * i] = e.red, p[3 * i + 1] = e.green, p[3 * i + 2] = e.blue;
    ++i;
  }
  for (; i < 256; ++i)
    p[3 * i] = rest.red, p[3 * i + 1] = rest.green, p[3 * i + 2] = rest.blue;
  return p;
}

Palette RandomPalette(uint32_t seed) {
  // The standard fixes this generator's sequence, so a seed gives the same palette on every run.
  // Colours can repeat, which brings the tie rule into play.
  std::mt19937 rng(seed);
  Palette p(768);
  for (uint8_t& v : p)
    v = uint8_t(rng() % 64);
  return p;
}

// The rule written as plainly as it reads.
uint8_t PlainNearest(const Palette& p, Rgb c) {
  int best = -1;
  long bestDistance = 0;
  for (int i = 0; i < 256; ++i) {
    // Signed differences are needed because an entry may be darker than the colour. The largest
    // sum, 3 x 255 x 255 = 195075, fits easily.
    const long dr = long(p[3 * i]) - c.red, dg = long(p[3 * i + 1]) - c.green,
               db = long(p[3 * i + 2]) - c.blue;
    const long d = dr * dr + dg * dg + db * db;
    // The strict comparison keeps the lower index on a tie; best < 0 accepts entry 0 whatever its
    // distance.
    if (best < 0 || d < bestDistance) best = i, bestDistance = d;
  }
  return uint8_t(best);
}

TEST(NearestColour, SquaredDistanceWithTiesToTheLowerIndex) {
  struct Example {
    const char* name;
    Palette palette;
    Rgb colour;
    uint8_t nearest;
  };
  // In the second example 12 and 8 both lie 2 from red 10, a squared distance of 4 each, so index
  // 1 wins over 2.
  const Example examples[] = {
      {"exact entry", PaletteOf({{0, 0, 0}, {10, 20, 30}, {11, 20, 30}}), {10, 20, 30}, 1},
      {"equal distance: lower index", PaletteOf({{0, 0, 0}, {12, 0, 0}, {8, 0, 0}}), {10, 0, 0}, 1},
      {"equal entries: the first", PaletteOf({{5, 5, 5}, {9, 9, 9}, {9, 9, 9}}), {9, 9, 9}, 1},
      // (2,2,2) is 12 away by squares but 6 by absolute sums; (5,0,0) is 25, and 5.
      {"squared, not absolute", PaletteOf({{60, 60, 60}, {5, 0, 0}, {2, 2, 2}}), {0, 0, 0}, 2},
      {"every entry alike", PaletteOf({}, {7, 7, 7}), {63, 0, 0}, 0},
      {"last entry", PaletteOf({}, {0, 0, 0}), {0, 0, 0}, 0},
  };
  for (const Example& e : examples) {
    SCOPED_TRACE(e.name);
    EXPECT_EQ(NearestColour(e.palette.data(), e.colour), e.nearest);
    NearestColourFinder finder(e.palette.data());
    EXPECT_EQ(finder.Find(e.colour), e.nearest);
    EXPECT_EQ(finder.Find(e.colour), e.nearest);  // the kept answer
  }
  // Only the first entries are candidates: the nearest of those, even far away.
  const Palette three = PaletteOf({{0, 0, 0}, {40, 0, 0}, {63, 63, 63}}, {63, 63, 63});
  // Entry 2 is only 9 away but lies outside the count of 2. Of the two candidates, entry 1 at 8098
  // beats entry 0 at 11538.
  EXPECT_EQ(NearestColour(three.data(), Rgb{63, 63, 60}, 2), 1);
  EXPECT_EQ(NearestColourFinder(three.data(), 2).Find(Rgb{63, 63, 60}), 1);
  EXPECT_EQ(NearestColour(three.data(), Rgb{63, 63, 60}, 0), 0);  // at least one
  // The last entry when only it is nearest.
  Palette last = PaletteOf({}, {0, 0, 0});
  // Byte 765 is 3 x 255, the red of entry 255, which now matches exactly while the others are 1600
  // away.
  last[765] = 40;
  EXPECT_EQ(NearestColour(last.data(), Rgb{40, 0, 0}), 255);
  EXPECT_EQ(NearestColourFinder(last.data()).Find(Rgb{40, 0, 0}), 255);
}

TEST(NearestColour, FinderAgreesWithThePlainRuleBeyondSixBits) {
  // Palettes of 8-bit values too: the finder searches without keeping those answers.
  std::mt19937 rng(3);
  Palette p(768);
  for (uint8_t& v : p)
    v = uint8_t(rng());
  NearestColourFinder finder(p.data());
  for (int i = 0; i < 2000; ++i) {
    const Rgb c{uint8_t(rng()), uint8_t(rng()), uint8_t(rng())};
    ASSERT_EQ(finder.Find(c), PlainNearest(p, c));
  }
}

// Each component is expected to be (drawn x weight + under x (255 - weight)) / 255 with the
// fraction dropped. With weight 85, 60 over 0 gives 60 x 85 / 255 = 20.
TEST(BlendFormulas, TruncateAsStated) {
  struct Example {
    const char* name;
    Rgb drawn, under, weights, blend;
  };
  const Example examples[] = {
      {"weight 255 shows the colour drawn", {63, 1, 30}, {0, 50, 2}, {255, 255, 255}, {63, 1, 30}},
      {"weight 0 shows the colour under", {63, 1, 30}, {0, 50, 2}, {0, 0, 0}, {0, 50, 2}},
      // 63 x 128 / 255 = 31.6 -> 31; 63 x 127 / 255 = 31.4 -> 31; (10 x 1 + 20 x 254) / 255
      // = 19.96 -> 19.
      {"halves truncate", {63, 0, 10}, {0, 63, 20}, {128, 128, 1}, {31, 31, 19}},
      {"per component", {60, 60, 60}, {0, 0, 0}, {255, 85, 0}, {60, 20, 0}},
  };
  for (const Example& e : examples) {
    SCOPED_TRACE(e.name);
    const Rgb b = BlendColour(e.drawn, e.under, e.weights);
    EXPECT_EQ(b.red, e.blend.red);
    EXPECT_EQ(b.green, e.blend.green);
    EXPECT_EQ(b.blue, e.blend.blue);
  }
}

// The direction of rounding shows only when the colour is darker than the target: -58 x 128 / 255
// is -29.1, so truncation gives 63 - 29 = 34, where rounding down would give 33.
TEST(LightFormulas, TruncateTowardZero) {
  struct Example {
    const char* name;
    Rgb colour, target;
    uint8_t level;
    Rgb lit;
  };
  const Example examples[] = {
      {"level 255 is the colour", {5, 40, 63}, {63, 0, 20}, 255, {5, 40, 63}},
      {"level 0 is the target", {5, 40, 63}, {63, 0, 20}, 0, {63, 0, 20}},
      // 63 + (5 - 63) x 128 / 255 = 63 - 29.1 -> 34 (toward zero: -29); 0 + 40 x 128 / 255
      // = 20.08 -> 20; 20 + 43 x 128 / 255 = 41.58 -> 41.
      {"half way", {5, 40, 63}, {63, 0, 20}, 128, {34, 20, 41}},
      // 63 + (0 - 63) x 1 / 255 = 63 - 0.25: stays 63, never past the exact value.
      {"a small step toward a darker colour", {0, 0, 0}, {63, 63, 63}, 1, {63, 63, 63}},
  };
  for (const Example& e : examples) {
    SCOPED_TRACE(e.name);
    const Rgb l = LightColour(e.colour, e.target, e.level);
    EXPECT_EQ(l.red, e.lit.red);
    EXPECT_EQ(l.green, e.lit.green);
    EXPECT_EQ(l.blue, e.lit.blue);
  }
}

// The tests that build whole maps run on the machine fixture; the formula tests above do without
// it.
class BuildMapsTest : public test::MachineTest {};

// Whole maps against the plain rule: every row of a few, a spread of entries of all.
TEST_F(BuildMapsTest, MapsHoldTheNearestColourOfEachFormula) {
  struct Setting {
    const char* name;
    uint32_t seed;
    Rgb weights;
  };
  const Setting settings[] = {
      {"even", 1, {128, 128, 128}}, {"mostly drawn", 2, {200, 190, 255}}, {"none", 3, {0, 0, 0}}};
  for (const Setting& st : settings) {
    SCOPED_TRACE(st.name);
    const Palette p = RandomPalette(st.seed);
    ColourMap trans, light;
    ASSERT_TRUE(BuildTransMap(trans, p.data(), st.weights));
    // The weights double here as the light's target colour, which also takes the formula past 63,
    // for example with a target blue of 255.
    ASSERT_TRUE(BuildLightMap(light, p.data(), st.weights));
    auto entry = [&](uint32_t i) { return Rgb{p[3 * i], p[3 * i + 1], p[3 * i + 2]}; };
    // Every sixteenth row is checked at each column from its start onward, the others at every
    // thirteenth. The start shifts with the row, so row 1 checks 7, 20, 33 and so on, and the
    // columns differ between rows.
    for (uint32_t a = 0; a < 256; ++a)
      for (uint32_t b = (a * 7) % 13; b < 256; b += (a % 16 == 0 ? 1 : 13)) {
        // The first index of a translucency map is the colour drawn and the second the colour
        // under it. A light map takes the level first, then the colour.
        ASSERT_EQ(trans.At(uint8_t(a), uint8_t(b)),
                  PlainNearest(p, BlendColour(entry(a), entry(b), st.weights)))
            << a << " over " << b;
        ASSERT_EQ(light.At(uint8_t(a), uint8_t(b)),
                  PlainNearest(p, LightColour(entry(b), st.weights, uint8_t(a))))
            << b << " at level " << a;
      }
  }
}

TEST_F(BuildMapsTest, EndsOfTheFormulasOnADistinctPalette) {
  // 256 distinct colours: each is its own nearest.
  Palette p(768);
  // Red holds the low six bits of i and green the top two, so those two alone tell all entries
  // apart. Entry 70 is (6, 1, 0).
  for (int i = 0; i < 256; ++i)
    p[3 * i] = uint8_t(i & 63), p[3 * i + 1] = uint8_t(i >> 6), p[3 * i + 2] = uint8_t(i % 7);
  ColourMap drawnOnly, underOnly, light;
  BuildTransMap(drawnOnly, p.data(), Rgb{255, 255, 255});
  BuildTransMap(underOnly, p.data(), Rgb{0, 0, 0});
  BuildLightMap(light, p.data(), Rgb{0, 3, 6});
  // No entry equals (0, 3, 6). Entries 193 (1, 3, 4) and 194 (2, 3, 5) are both 5 away, and the
  // lower index is the target.
  const uint8_t target = NearestColour(p.data(), Rgb{0, 3, 6});
  for (int a = 0; a < 256; ++a)
    for (int b = 0; b < 256; b += 5) {
      ASSERT_EQ(drawnOnly.At(uint8_t(a), uint8_t(b)), a);
      ASSERT_EQ(underOnly.At(uint8_t(a), uint8_t(b)), b);
      ASSERT_EQ(light.At(255, uint8_t(b)), b);
      ASSERT_EQ(light.At(0, uint8_t(b)), target);
    }
}

TEST_F(BuildMapsTest, MapWithoutBlockIsNotBuilt) {
  ColourMap map;
  // The move takes the block out of map. Building into it must then return false and leave Bytes()
  // null, while taken stays valid.
  ColourMap taken = std::move(map);
  const Palette p = RandomPalette(4);
  EXPECT_FALSE(BuildTransMap(map, p.data(), Rgb{1, 2, 3}));
  EXPECT_FALSE(BuildLightMap(map, p.data(), Rgb{1, 2, 3}));
  EXPECT_EQ(map.Bytes(), nullptr);
  EXPECT_TRUE(taken.Valid());
}

TEST_F(BuildMapsTest, RemapTables) {
  const RemapTable same = IdentityRemap();
  const RemapTable one = SingleColourRemap(42);
  for (int i = 0; i < 256; ++i) {
    EXPECT_EQ(same.map[i], i);
    // Entry 0 stays 0 even when all other colours become 42.
    EXPECT_EQ(one.map[i], i == 0 ? 0 : 42);
  }
}

}  // namespace
}  // namespace glyf
