// Our fonts in the formats other tools read: BDF 2.1 (editors, game libraries, Pillow),
// PSF2 with a Unicode table (the Linux console's setfont), and a PNG sheet of all 256
// codes that --sheet reads back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/glyffont/charset.h"
#include "tools/glyffont/font_pixels.h"

namespace glyffont {

struct ExportOptions {
  Charset charset = Charset::Cp437;  // what the codes show, for the Unicode of each glyph
  std::optional<int> ascent;         // BDF: rows above the baseline (default BaselineBelowH)
  std::string family = "glyf";       // BDF: the family named in FONT and FAMILY_NAME
};

// A BDF 2.1 font of every code that has a glyph and a Unicode character, each a bitmap of
// the font's full cell height hanging ascent rows above the baseline; ink as InkValues.
// False with a reason when the ascent does not fit the cell.
bool BdfText(const FontPixels& font, const ExportOptions& options, std::string& text,
             std::string& error);

// A PSF2 font of 256 glyphs (glyph i for code i, blank where the font has none) in cells as
// wide as the widest glyph, each with its Unicode character in the table; ink as InkValues.
std::vector<uint8_t> Psf2Bytes(const FontPixels& font, const ExportOptions& options);

// The sheet's pixels: 16 x 16 cells of cellWidth x cellHeight without gaps, code 0 at the
// top left, rows of 16 codes, each glyph drawn at its cell's corner on palette index 0 in
// the demos' colours (a DPF in 15, a BMF's values 1-3 in entries 1-3, a BLF's own greys).
std::vector<uint8_t> SheetPixels(const FontPixels& font, int& width, int& height);

}  // namespace glyffont
