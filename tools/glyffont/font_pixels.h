// The glyphs of one of our font files as pixels, read back with the library's LoadAt and
// drawn with its DrawText one code at a time onto a memory screen: the bitmaps other
// formats are exported from, exactly as the demos show them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/glyffont/bitmap.h"
#include "tools/glyffont/charset.h"
#include "tools/glyffont/font_builder.h"

namespace glyffont {

struct FontPixels {
  FontFormat format = FontFormat::Dpf;
  int cellWidth = 0;                // the widest glyph bitmap (a DPF: its cell)
  int cellHeight = 0;               // the tallest (a DPF: its cell)
  std::array<bool, 256> present{};  // the code has a width, so the library draws it
  std::array<int, 256> advance{};   // its pen advance
  std::array<Bitmap, 256> glyphs;   // cellHeight rows, as wide as the advance or the ink
                                    // reaching past it; pixel values as stored (a BLF's
                                    // palette indices, a BMF's values, a DPF's 1)
};

// Reads the record at position of path as format; false with a one-line reason.
bool ReadFontPixels(const std::string& path, FontFormat format, uint32_t position, FontPixels& out,
                    std::string& error);

// Which pixel values are ink in a one-bit export: the font's values taken as levels in
// rising order, ink from the level half way to the highest (so a one-colour font is all
// ink, a three-shade BMF keeps body and highlight, a BLF its two strongest greys).
std::array<bool, 256> InkValues(const FontPixels& font);

// The Unicode character code shows in charset, 0 for none (NUL, or outside the set).
char32_t UnicodeOf(Charset charset, int code);

// True when code goes into a BDF or the PSF2 table: it has a glyph and a character, and a
// DPF's cell (which every code of its run has) shows ink or the code is a space.
bool Exported(const FontPixels& font, Charset charset, int code);

// The row of code 'H's lowest ink plus one: where a baseline sits (cellHeight without it).
int BaselineBelowH(const FontPixels& font);

}  // namespace glyffont
