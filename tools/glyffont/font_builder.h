// Making a font's glyphs from source fonts: which glyph each code shows, rasterising it,
// turning it into the format's pixels, and laying it into the character cell that every
// glyph of the font hangs from (the fonts draw each glyph with its top-left corner at the
// pen, so all glyphs share one top row and one baseline inside their cell).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/glyffont/bitmap.h"
#include "tools/glyffont/charset.h"

namespace glyffont {

enum class FontFormat { Blf, Bmf, Dpf };
const char* FormatName(FontFormat format);

enum class BlfEdge { None, Shadow, Outline };
enum class BmfStyle { Plain, Bevel, Extrude };

struct BuildOptions {
  std::vector<std::string> sources;  // the first font, then fallbacks for codes it lacks
  int pixelSize = 0;                 // pixels per em (a bitmap font: its strike; 0 = first)
  Charset charset = Charset::Cp437;
  FontFormat format = FontFormat::Blf;
  std::optional<int> ascent;   // rows of the cell above the baseline (default: the font's,
                               // grown to the ink's)
  std::optional<int> descent;  // rows below it
  // Code page 437's box drawing and blocks drawn from the stroke table unless a bitmap
  // face shows them; false keeps every source's own glyphs (a pixel-exact outline).
  bool drawBoxes = true;

  // BLF: palette indices of the grey levels, lowest coverage first; an optional edge.
  std::vector<uint8_t> levels{253, 254, 255};
  BlfEdge edge = BlfEdge::None;
  uint8_t edgeColour = 252;

  // BMF: one colour, or three shades (1 shadow, 2 body, 3 highlight).
  BmfStyle style = BmfStyle::Plain;
  uint8_t colour = 1;
  int depth = 3;  // extrusion of the 3D style

  // DPF: the fixed cell (0 = from the glyphs) and the run of codes stored.
  int cellWidth = 0;
  int cellHeight = 0;
  int firstCode = 0;
  int count = 256;
  bool centre = true;  // centre narrower glyphs in the cell
};

struct BuiltGlyph {
  bool present = false;  // the code has a glyph (it may be blank, like the space)
  uint16_t width = 0;    // pen advance (BMF and DPF: also the bitmap's row length)
  uint16_t height = 0;   // TextHeight value (BMF and DPF: also the bitmap's rows)
  Bitmap pixels;         // BLF: the sprite's rectangle; BMF: width x height; DPF: the cell
};

struct BuiltFont {
  FontFormat format = FontFormat::Blf;
  std::array<BuiltGlyph, 256> glyphs;
  int ascent = 0;   // baseline row within the cell
  int descent = 0;  // rows below the baseline
  int cellWidth = 0;
  int cellHeight = 0;
  int firstCode = 0;  // DPF: the run of codes stored
  int count = 256;
  bool rawCodes = false;              // the source has no Unicode map: codes are its own
  int covered = 0;                    // codes of the charset that found a glyph
  std::vector<uint8_t> missing;       // codes of the charset without one
  std::vector<std::string> warnings;  // one line each
};

// Builds the glyphs; false with a one-line reason in error.
bool BuildGlyphs(const BuildOptions& options, BuiltFont& font, std::string& error);

}  // namespace glyffont
