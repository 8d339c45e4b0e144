#include "tools/glyffont/font_builder.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "tools/glyffont/box_drawing.h"
#include "tools/glyffont/glyph_art.h"
#include "tools/glyffont/source_font.h"

namespace glyffont {

const char* FormatName(FontFormat format) {
  switch (format) {
    case FontFormat::Blf:
      return "BLF";
    case FontFormat::Bmf:
      return "BMF";
    case FontFormat::Dpf:
      return "DPF";
  }
  return "?";
}

namespace {

// One code's glyph before layout: its pixels placed relative to the pen and the baseline
// (y counts rows down from the baseline, so ink above it has y < 0).
struct Drawn {
  bool present = false;
  Placed ink;
  int advance = 0;
  const SourceFont* source = nullptr;
  unsigned index = 0;
};

// Box drawing and block characters of code page 437: in a fixed cell they must fill its
// width to join their neighbours.
bool JoinsNeighbours(Charset charset, int code) {
  return charset == Charset::Cp437 && code >= 0xB0 && code <= 0xDF;
}

std::string Hex2(int code) {
  char b[4];
  std::snprintf(b, sizeof b, "%02X", code & 0xFF);
  return b;
}

std::string CodeList(const std::vector<uint8_t>& codes) {
  std::string s;
  size_t shown = 0;
  for (uint8_t c : codes) {
    if (shown == 16) {
      s += " ...";
      break;
    }
    s += (s.empty() ? "" : " ") + Hex2(c);
    ++shown;
  }
  return s;
}

bool CheckOptions(const BuildOptions& o, std::string& error) {
  if (o.sources.empty()) {
    error = "no source font given";
    return false;
  }
  if (o.format == FontFormat::Blf && (o.levels.empty() || o.levels.size() > 16)) {
    error = "a BLF font needs 1 to 16 grey levels";
    return false;
  }
  for (uint8_t v : o.levels) {
    if (v == 0) {
      error = "palette index 0 is transparent in a sprite and cannot be a grey level";
      return false;
    }
  }
  if (o.edge != BlfEdge::None && o.edgeColour == 0) {
    error = "palette index 0 is transparent in a sprite and cannot be the edge colour";
    return false;
  }
  if (o.format == FontFormat::Bmf && o.style == BmfStyle::Plain && o.colour == 0) {
    error = "pixel value 0 is transparent in a BMF glyph and cannot be the colour";
    return false;
  }
  if (o.depth < 1 || o.depth > 16) {
    error = "extrusion depth " + std::to_string(o.depth) + " cannot be made (1 to 16)";
    return false;
  }
  if (o.ascent && (*o.ascent < 0 || *o.ascent > 255)) {
    error = "ascent " + std::to_string(*o.ascent) + " cannot be made (0 to 255)";
    return false;
  }
  if (o.descent && (*o.descent < 0 || *o.descent > 255)) {
    error = "descent " + std::to_string(*o.descent) + " cannot be made (0 to 255)";
    return false;
  }
  if (o.format == FontFormat::Dpf) {
    if (o.cellWidth < 0 || o.cellWidth > 255 || o.cellHeight < 0 || o.cellHeight > 255) {
      error = "cell " + std::to_string(o.cellWidth) + " x " + std::to_string(o.cellHeight) +
              " cannot be made: a DPF cell is 1 to 255 pixels each way";
      return false;
    }
    if (o.firstCode < 0 || o.firstCode > 255 || o.count < 1 || o.count > 256) {
      error = "a DPF font holds 1 to 256 codes from a first code of 0 to 255";
      return false;
    }
  }
  return true;
}

// The format's pixels for one rasterised glyph.
Placed Art(const BuildOptions& o, const RasterGlyph& r) {
  Placed p{r.coverage, r.left, -r.top};
  switch (o.format) {
    case FontFormat::Blf:
      p = QuantiseLevels(p, o.levels);
      if (o.edge == BlfEdge::Shadow) p = AddShadow(p, o.edgeColour);
      if (o.edge == BlfEdge::Outline) p = AddOutline(p, o.edgeColour);
      break;
    case FontFormat::Bmf:
      switch (o.style) {
        case BmfStyle::Plain:
          p = Solid(p, o.colour);
          break;
        case BmfStyle::Bevel:
          p = Bevel(p);
          break;
        case BmfStyle::Extrude:
          p = Extrude(p, o.depth);
          break;
      }
      break;
    case FontFormat::Dpf:
      p = Solid(p, 1);
      break;
  }
  return Trim(p);
}

// Copies ink into a cell image with its pixel (0, 0) at (x, y); true when ink was cut off.
bool Paint(Bitmap& cell, const Bitmap& ink, int x, int y) {
  bool cut = false;
  for (int row = 0; row < ink.height; ++row) {
    for (int col = 0; col < ink.width; ++col) {
      uint8_t v = ink.At(col, row);
      if (!v) continue;
      if (cell.Inside(x + col, y + row)) {
        cell.Set(x + col, y + row, v);
      } else {
        cut = true;
      }
    }
  }
  return cut;
}

// Outline glyphs redrawn narrower or wider to suit a fixed cell of width columns: glyphs
// whose ink is wider than the cell are squeezed into it, box drawing and block characters
// are stretched or squeezed to its exact width.
bool FitCells(const BuildOptions& o, int width, std::array<Drawn, 256>& drawn, std::string& error) {
  for (int code = 0; code < 256; ++code) {
    Drawn& d = drawn[code];
    if (!d.present || !d.source || !d.source->scalable() || d.ink.image.width == 0) continue;
    const bool join = JoinsNeighbours(o.charset, code) && d.advance > 0;
    if (!join && d.ink.image.width <= width) continue;
    double scale = join ? double(width) / d.advance : double(width) / d.ink.image.width;
    // Rounding of the scaled outline can leave a column too many: narrow until it fits.
    for (int attempt = 0; attempt < 8; ++attempt) {
      RasterGlyph r;
      if (!d.source->Rasterise(d.index, RasterMode::Mono, r, error, scale)) return false;
      Placed ink = Art(o, r);
      if (ink.image.width <= width || attempt == 7) {
        d.ink = ink;
        d.advance = join ? width : std::min(std::max(r.advance, 0), width);
        break;
      }
      scale *= double(width) / ink.image.width;
    }
  }
  return true;
}

// True when the first source that shows the code is a bitmap face: its glyph is kept
// pixel for pixel.
bool FromBitmapFace(const std::vector<std::unique_ptr<SourceFont>>& sources, Charset charset,
                    uint8_t code) {
  for (const auto& source : sources) {
    if (source->GlyphFor(charset, code) != 0) return !source->scalable();
  }
  return false;
}

// The advance of the glyphs drawn from strokes, so that they line up in a proportional
// font too: the source's own for the horizontal line (C4h), else for the digit zero.
bool StrokeAdvance(const std::vector<std::unique_ptr<SourceFont>>& sources, Charset charset,
                   int& advance, std::string& error) {
  for (uint8_t code : {uint8_t(0xC4), uint8_t('0')}) {
    for (const auto& source : sources) {
      unsigned index = source->GlyphFor(charset, code);
      if (index == 0) continue;
      RasterGlyph r;
      if (!source->Rasterise(index, RasterMode::Mono, r, error)) return false;
      if (r.advance > 0) {
        advance = r.advance;
        return true;
      }
    }
  }
  advance = std::max(3, sources[0]->pixelSize() / 2);
  return true;
}

// The pixel value of stroke-drawn glyphs: the brightest grey (BLF), the colour (plain BMF),
// the body or face shade (bevelled and 3D BMF: edges and extrusion would fill the gaps of
// double lines), 1 (DPF).
uint8_t StrokeValue(const BuildOptions& o) {
  switch (o.format) {
    case FontFormat::Blf:
      return o.levels.back();
    case FontFormat::Bmf:
      return o.style == BmfStyle::Plain ? o.colour : 2;
    case FontFormat::Dpf:
      return 1;
  }
  return 1;
}

}  // namespace

bool BuildGlyphs(const BuildOptions& o, BuiltFont& font, std::string& error) {
  if (!CheckOptions(o, error)) return false;
  std::vector<std::unique_ptr<SourceFont>> sources;
  for (const std::string& path : o.sources) {
    std::unique_ptr<SourceFont> f = SourceFont::Open(path, o.pixelSize, error);
    if (!f) return false;
    sources.push_back(std::move(f));
  }
  // The cell the size asks for must be possible before any glyph is made.
  const int rows =
      o.ascent.value_or(sources[0]->ascent()) + o.descent.value_or(sources[0]->descent());
  const bool cellGiven = o.format == FontFormat::Dpf && o.cellHeight > 0;
  if (!cellGiven && rows > 255) {
    error = "--size " + std::to_string(o.pixelSize) + " gives " + o.sources[0] + " a cell of " +
            std::to_string(rows) + " rows; a cell holds at most 255 (choose a smaller size)";
    return false;
  }
  const RasterMode mode = o.format == FontFormat::Blf ? RasterMode::Grey : RasterMode::Mono;

  font = BuiltFont{};
  font.format = o.format;
  font.rawCodes = sources[0]->rawCodes();
  std::array<Drawn, 256> drawn;
  std::array<bool, 256> strokes{};  // codes drawn from the stroke table
  int inkAscent = 0, inkDescent = 0;
  int strokeAdvance = 0;  // their advance: the source's own for the horizontal line
  for (int code = 0; code < 256; ++code) {
    if (CharactersFor(o.charset, uint8_t(code)).empty() && !sources[0]->rawCodes()) continue;
    if (code == 0) continue;
    if (o.drawBoxes && o.charset == Charset::Cp437 && IsBoxDrawingCode(uint8_t(code)) &&
        !FromBitmapFace(sources, o.charset, uint8_t(code))) {
      strokes[code] = true;
      drawn[code].present = true;
      ++font.covered;
      continue;
    }
    for (const auto& source : sources) {
      unsigned index = source->GlyphFor(o.charset, uint8_t(code));
      if (index == 0) continue;
      RasterGlyph r;
      if (!source->Rasterise(index, mode, r, error)) return false;
      Drawn& d = drawn[code];
      d.present = true;
      d.advance = std::max(r.advance, 0);
      d.ink = Art(o, r);
      d.source = source.get();
      d.index = index;
      if (d.ink.image.width > 0) {
        inkAscent = std::max(inkAscent, -d.ink.y);
        inkDescent = std::max(inkDescent, d.ink.y + d.ink.image.height);
      }
      break;
    }
    if (drawn[code].present) {
      ++font.covered;
    } else {
      font.missing.push_back(uint8_t(code));
    }
  }
  if (font.covered == 0) {
    error = "no code of the " + std::string(CharsetName(o.charset)) + " set has a glyph in " +
            o.sources[0];
    return false;
  }
  if (std::find(strokes.begin(), strokes.end(), true) != strokes.end()) {
    if (!StrokeAdvance(sources, o.charset, strokeAdvance, error)) return false;
    for (int code = 0; code < 256; ++code) {
      if (strokes[code]) drawn[code].advance = strokeAdvance;
    }
  }
  // The cell holds the font's own ascent and descent, and any ink reaching beyond them
  // (glyphs drawn from strokes fit any cell).
  inkAscent = std::max(inkAscent, sources[0]->ascent());
  inkDescent = std::max(inkDescent, sources[0]->descent());

  font.ascent = o.ascent.value_or(inkAscent);
  font.descent = o.descent.value_or(inkDescent);
  int cellHeight = font.ascent + font.descent;
  if (o.format == FontFormat::Dpf && o.cellHeight > 0) {
    cellHeight = o.cellHeight;
    if (!o.ascent) font.ascent = std::min(inkAscent, cellHeight);
    if (font.ascent > cellHeight) {
      error = "an ascent of " + std::to_string(font.ascent) + " rows does not fit a cell of " +
              std::to_string(cellHeight) + " rows";
      return false;
    }
    font.descent = cellHeight - font.ascent;
  }
  if (cellHeight < 1 || cellHeight > 255) {
    error = "a cell of " + std::to_string(cellHeight) + " rows cannot be made (1 to 255)";
    return false;
  }
  font.cellHeight = cellHeight;

  int widest = 0;
  for (const Drawn& d : drawn) {
    if (d.present) widest = std::max({widest, d.advance, d.ink.image.width});
  }
  font.cellWidth = o.format == FontFormat::Dpf && o.cellWidth > 0 ? o.cellWidth : widest;
  if (o.format == FontFormat::Dpf && (font.cellWidth < 1 || font.cellWidth > 255)) {
    error = "a cell of " + std::to_string(font.cellWidth) +
            " columns cannot be made: a DPF cell is 1 to 255 pixels wide (try a smaller size)";
    return false;
  }
  font.firstCode = o.firstCode;
  font.count = o.count;
  if (o.format == FontFormat::Dpf) {
    if (!FitCells(o, font.cellWidth, drawn, error)) return false;
  }

  std::vector<uint8_t> cut;
  for (int code = 0; code < 256; ++code) {
    const Drawn& d = drawn[code];
    BuiltGlyph& g = font.glyphs[code];
    if (strokes[code]) {
      if (o.format == FontFormat::Dpf && (code - o.firstCode + 256) % 256 >= o.count) continue;
      const int width = o.format == FontFormat::Dpf ? font.cellWidth : d.advance;
      g.pixels = DrawBoxCharacter(uint8_t(code), width, font.cellHeight, StrokeValue(o));
      if (g.pixels.width == 0) {
        error = "a cell of " + std::to_string(width) + " x " + std::to_string(font.cellHeight) +
                " pixels is too small for double lines (at least 3 x 3)";
        return false;
      }
      g.present = true;
      g.width = uint16_t(width);
      g.height = uint16_t(font.cellHeight);
      continue;
    }
    if (o.format == FontFormat::Dpf) {
      // Every code of the run has a cell, blank where the sources have no glyph.
      const int index = (code - o.firstCode + 256) % 256;
      if (index >= o.count) continue;
      g.present = true;
      g.width = uint16_t(font.cellWidth);
      g.height = uint16_t(font.cellHeight);
      g.pixels = Bitmap(font.cellWidth, font.cellHeight);
      if (!d.present || d.ink.image.width == 0) continue;
      int x = d.ink.x;
      if (o.centre) x += (font.cellWidth - d.advance) / 2;
      if (x + d.ink.image.width > font.cellWidth) x = font.cellWidth - d.ink.image.width;
      if (x < 0) x = 0;
      if (Paint(g.pixels, d.ink.image, x, font.ascent + d.ink.y)) cut.push_back(uint8_t(code));
      continue;
    }
    if (!d.present) continue;
    // Ink left of the pen cannot be drawn (a glyph starts at the pen): move the glyph right
    // and widen its advance by as much.
    const int shift = d.ink.image.width > 0 ? std::max(0, -d.ink.x) : 0;
    const int x = d.ink.x + shift;
    const int advance = d.advance + shift;
    const int inkRight = d.ink.image.width > 0 ? x + d.ink.image.width : 0;
    int width = 0;
    if (o.format == FontFormat::Blf) {
      // A sprite may reach past the advance: its transparent pixels cost nothing.
      g.width = uint16_t(advance);
      width = std::max({advance, inkRight, 1});
    } else {
      // A BMF bitmap is as wide as the advance, so the advance covers all the ink.
      width = std::max(advance, inkRight);
      g.width = uint16_t(width);
    }
    if (width > 65535) {
      error = "glyph " + Hex2(code) + " is " + std::to_string(width) + " pixels wide";
      return false;
    }
    g.present = true;
    g.height = uint16_t(font.cellHeight);
    g.pixels = Bitmap(width, font.cellHeight);
    if (Paint(g.pixels, d.ink.image, x, font.ascent + d.ink.y)) cut.push_back(uint8_t(code));
  }
  if (!cut.empty()) {
    font.warnings.push_back(std::to_string(cut.size()) + " glyph(s) lose ink outside the cell of " +
                            std::to_string(font.cellHeight) + " rows: " + CodeList(cut));
  }
  if (!font.missing.empty()) {
    font.warnings.push_back(std::to_string(font.missing.size()) + " code(s) of the " +
                            CharsetName(o.charset) +
                            " set have no glyph: " + CodeList(font.missing));
  }
  return true;
}

}  // namespace glyffont
