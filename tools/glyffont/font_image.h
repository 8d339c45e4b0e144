// A built font as the bytes its file holds: the three 256-entry tables and the glyph data
// (BLF: one sprite per glyph, captured with the library's GetSprite from a memory screen
// the glyph was drawn on; BMF: width x height pixel bytes per glyph; DPF: the packed
// one-bit cells of its run of codes).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/glyffont/font_builder.h"

namespace glyffont {

struct FontImage {
  FontFormat format = FontFormat::Blf;
  std::array<uint16_t, 256> widths{};
  std::array<uint16_t, 256> heights{};
  std::array<uint32_t, 256> offsets{};
  std::vector<uint8_t> data;
  // DPF only
  int cellWidth = 0, cellHeight = 0, firstCode = 0, count = 256;
};

// Encodes the built glyphs; false with a reason (a glyph too big for its format).
bool MakeFontImage(const BuiltFont& font, FontImage& image, std::string& error);

// The sprite GetSprite captures from a memory screen holding pixels (0 transparent).
bool CaptureSprite(const Bitmap& pixels, std::vector<uint8_t>& sprite, std::string& error);

// The 16-byte DPF header and cells as they go into a file.
std::vector<uint8_t> DpfFileBytes(const FontImage& image);

}  // namespace glyffont
