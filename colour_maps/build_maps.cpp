/*
 * Builds the two kinds of 256 x 256 map by working out an ideal colour for each index pair and
 * storing the index the finder picks for it. One finder serves all 65,536 searches of a map. The
 * entry limit narrows only what the finder may choose: the loops still read all 256 palette
 * colours.
 */
#include <glyf/colour_maps/build_maps.h>

namespace glyf {

namespace {

Rgb Entry(const uint8_t* palette, uint32_t i) {
  return Rgb{palette[3 * i], palette[3 * i + 1], palette[3 * i + 2]};
}

// The weights sum to 255, so the result stays between the two inputs. With 63 over 10 at weight
// 128: (8064 + 1270) / 255 = 36.
uint8_t BlendComponent(uint32_t drawn, uint32_t under, uint32_t weight) {
  return uint8_t((drawn * weight + under * (255 - weight)) / 255);
}

// Signed: the colour may lie below the target; C++ division truncates toward zero.
uint8_t LightComponent(int32_t c, int32_t target, int32_t level) {
  // With c 10, target 63, level 128: -53 * 128 / 255 gives -26, so the result is 37.
  return uint8_t(target + (c - target) * level / 255);
}

}  // namespace

Rgb BlendColour(Rgb drawn, Rgb under, Rgb w) {
  return Rgb{BlendComponent(drawn.red, under.red, w.red),
             BlendComponent(drawn.green, under.green, w.green),
             BlendComponent(drawn.blue, under.blue, w.blue)};
}

Rgb LightColour(Rgb c, Rgb t, uint8_t level) {
  return Rgb{LightComponent(c.red, t.red, level), LightComponent(c.green, t.green, level),
             LightComponent(c.blue, t.blue, level)};
}

bool BuildTransMap(ColourMap& map, const uint8_t* palette, Rgb weights, uint16_t entries) {
  uint8_t* out = map.Bytes();
  if (!out) return false;
  NearestColourFinder finder(palette, entries);
  for (uint32_t a = 0; a < 256; ++a) {
    const Rgb drawn = Entry(palette, a);
    for (uint32_t b = 0; b < 256; ++b)
      out[a << 8 | b] = finder.Find(BlendColour(drawn, Entry(palette, b), weights));
  }
  return true;
}

bool BuildLightMap(ColourMap& map, const uint8_t* palette, Rgb target, uint16_t entries) {
  uint8_t* out = map.Bytes();
  if (!out) return false;
  NearestColourFinder finder(palette, entries);
  for (uint32_t level = 0; level < 256; ++level)
    for (uint32_t c = 0; c < 256; ++c)
      out[level << 8 | c] = finder.Find(LightColour(Entry(palette, c), target, uint8_t(level)));
  return true;
}

}  // namespace glyf
