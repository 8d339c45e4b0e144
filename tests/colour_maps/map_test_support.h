// Helpers of the colour-map tests: maps of seeded random entries (so that a map row or
// column taken the wrong way round shows), sprites and image blocks captured from seeded
// surfaces, and fonts whose glyph data the test writes itself.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include <glyf/colour_maps/colour_map.h>
#include <glyf/fonts/blf_font.h>
#include <glyf/fonts/bmf_font.h>
#include <glyf/fonts/dpf_font.h>
#include <glyf/screen/screen.h>
#include "support/surface_support.h"

namespace glyf::test {

inline void FillRandomMap(ColourMap& map, uint32_t seed) {
  std::mt19937 rng(seed);
  uint8_t* m = map.Bytes();
  for (uint32_t i = 0; i < ColourMap::kSize; ++i)
    m[i] = uint8_t(rng());
}

// A w x h sprite of seeded pixels, about a third of them transparent (0).
inline std::vector<uint8_t> RandomSprite(uint16_t w, uint16_t h, uint32_t seed) {
  ScreenPtr s = MakeSurface(w, h);
  std::mt19937 rng(seed);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      SetPixelAt(*s, x, y, rng() % 3 == 0 ? 0 : uint8_t(1 + rng() % 255));
  const int32_t size = s->SpriteSize(0, 0, uint16_t(w - 1), uint16_t(h - 1));
  Block block{uint32_t(size)};
  s->GetSprite(0, 0, uint16_t(w - 1), uint16_t(h - 1), block.At());
  return block.Bytes();
}

// A w x h image block of seeded pixels, none of them 0.
inline std::vector<uint8_t> RandomImage(uint16_t w, uint16_t h, uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<uint8_t> bytes{uint8_t(w), uint8_t(w >> 8), uint8_t(h), uint8_t(h >> 8)};
  for (uint32_t i = 0; i < uint32_t(w) * h; ++i)
    bytes.push_back(uint8_t(1 + rng() % 255));
  return bytes;
}

// Gives the font a glyph block holding the bytes (the font's Destroy releases it).
inline void GiveGlyphs(Font& font, const std::vector<uint8_t>& bytes) {
  AllocLarge(font.glyphBlock, int32_t(bytes.size()));
  WriteBlock(font.glyphBlock, 0, bytes);
  font.glyphDataSize = uint32_t(bytes.size());
}

// Glyphs for codes 'A', 'B', 'C' of each format, drawn from seeded pixels; 'B' and 'C' are
// cut short by the end of the glyph data in the BMF and DPF fonts.
inline void MakeBlfGlyphs(BlfFont& font, uint32_t seed) {
  std::vector<uint8_t> data;
  for (int c = 0; c < 3; ++c) {
    const std::vector<uint8_t> sprite =
        RandomSprite(uint16_t(9 + 3 * c), uint16_t(11 + c), seed + c);
    font.glyphOffsets['A' + c] = uint32_t(data.size());
    font.charWidths['A' + c] = uint16_t(10 + 3 * c);
    font.charHeights['A' + c] = uint16_t(11 + c);
    data.insert(data.end(), sprite.begin(), sprite.end());
  }
  GiveGlyphs(font, data);
}

inline void MakeBmfGlyphs(BmfFont& font, uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<uint8_t> data;
  for (int c = 0; c < 3; ++c) {
    const uint16_t w = uint16_t(7 + 2 * c), h = uint16_t(9 + c);
    font.glyphOffsets['A' + c] = uint32_t(data.size());
    font.charWidths['A' + c] = w;
    font.charHeights['A' + c] = h;
    for (int i = 0; i < w * h; ++i)
      data.push_back(rng() % 3 == 0 ? 0 : uint8_t(1 + rng() % 5));
  }
  data.resize(data.size() - 5);  // the last glyph's last row cut short
  for (int v = 1; v < 6; ++v)
    font.SetColorMapEntry(uint8_t(v), uint8_t(40 * v));
  GiveGlyphs(font, data);
}

inline void MakeDpfGlyphs(DpfFont& font, uint32_t seed) {
  std::mt19937 rng(seed);
  font.cellWidth = 11;
  font.cellHeight = 9;
  const uint32_t rowBytes = 2, cell = rowBytes * font.cellHeight;
  std::vector<uint8_t> data(3 * cell - 3);  // the last cell cut inside a row
  for (uint8_t& b : data)
    b = uint8_t(rng());
  for (int c = 0; c < 3; ++c) {
    font.glyphOffsets['A' + c] = c * cell;
    font.charWidths['A' + c] = font.cellWidth;
    font.charHeights['A' + c] = font.cellHeight;
  }
  font.SetColor(77);
  GiveGlyphs(font, data);
}

}  // namespace glyf::test
