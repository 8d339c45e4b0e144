// Bitmap sources whose glyphs are fixed cells taken pixel for pixel, with no rasterising:
// Linux console fonts (PSF1, PSF2, plain or gzip-compressed), raw ROM dumps of a video
// card's character set, and PNG glyph sheets. Each is read into the glyphs as the file
// holds them, then placed onto the 256 codes of a character set.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/glyffont/bitmap.h"
#include "tools/glyffont/charset.h"

namespace glyffont {

// The glyphs of a bitmap source as its file holds them: pixels 0 (clear) or 255 (ink).
struct CellGlyphs {
  std::string kind;  // "PSF1", "PSF2", "ROM", "sheet"
  int width = 0;
  int height = 0;
  std::vector<Bitmap> glyphs;
  bool unicodeTable = false;
  // With a table: the characters each glyph shows (sequences of several left out).
  std::vector<std::vector<char32_t>> characters;
};

// A bitmap source placed onto codes: the glyph shown at each code, -1 for none.
struct CellFont {
  CellGlyphs source;
  std::array<int, 256> glyphAt{};
  int placed = 0;  // codes that show a glyph
};

// How to read a file that is not recognised by its first bytes.
struct CellSourceOptions {
  int romWidth = 0;  // --rom WxH: a raw dump of cells of this size (0: by the file's size)
  int romHeight = 0;
  bool rom = false;
  int sheetColumns = 0;  // --sheet CxR: a PNG of columns x rows cells
  int sheetRows = 0;
};

// The size of a file of bytes read whole, and of a gzip stream unpacked: console fonts
// hold at most some hundred kilobytes.
constexpr size_t kMaxSourceBytes = 16u << 20;

// True when path is to be read as a bitmap source: it starts with a PSF magic (plain or
// inside gzip), --rom or --sheet was given, or it has the size of a ROM dump (2048, 3584
// or 4096 bytes) and none of the outline or PCF/BDF signatures.
bool IsCellSource(const std::string& path, const CellSourceOptions& options);

// Reads a bitmap source and places it onto the codes of charset; false with a one-line
// reason.
bool LoadCellFont(const std::string& path, const CellSourceOptions& options, Charset charset,
                  CellFont& font, std::string& error);

// Readers of each kind, from the file's bytes (name is used in messages).
bool ReadPsf(const std::vector<uint8_t>& bytes, const std::string& name, CellGlyphs& out,
             std::string& error);
bool ReadRom(const std::vector<uint8_t>& bytes, const std::string& name,
             const CellSourceOptions& options, CellGlyphs& out, std::string& error);
bool ReadSheet(const std::string& path, const CellSourceOptions& options, CellGlyphs& out,
               std::string& error);

// A ROM dump's cell height from its size (2048, 3584, 4096 bytes: 8, 14, 16 rows).
bool RomHeightForSize(size_t bytes, int& height);

// One glyph from rows of whole bytes, leftmost pixel in bit 7 (width x height pixels; the
// caller keeps the bytes in bounds).
Bitmap UnpackCell(const uint8_t* rows, int width, int height);

// The glyph shown at each code: by the Unicode table (the first glyph listing one of the
// code's characters, best character first), or glyph i at code i without one.
std::array<int, 256> PlaceGlyphs(const CellGlyphs& glyphs, Charset charset);

}  // namespace glyffont
