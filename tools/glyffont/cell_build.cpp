/*
 * Turns glyphs already placed on codes into the font structure that the image step takes, copying
 * each cell pixel for pixel. CheckCellOptions comes first and refuses command line options that
 * would reshape a cell or contradict its size. BuildFromCells then checks the build options, picks
 * one ink value for the format and walks all 256 codes, filling glyphs and counting covered and
 * missing ones. Missing codes lead to a warning, not a failure.
 */
#include "tools/glyffont/cell_build.h"

#include <cstdio>

namespace glyffont {

bool CheckCellOptions(const Arguments& a, const CellFont& cells, std::string& error) {
  const CellGlyphs& s = cells.source;
  const std::string what = "a " + s.kind + " source's " + std::to_string(s.width) + " x " +
                           std::to_string(s.height) + " cells";
  for (const char* name : {"fallback", "ascent", "descent", "shadow", "outline", "edge-colour",
                           "depth", "align", "boxes"}) {
    if (a.Has(name)) {
      error = "--" + std::string(name) + " does not apply to " + what +
              ", which are taken pixel for pixel";
      return false;
    }
  }
  if (std::optional<std::string> style = a.Value("style"); style && *style != "plain") {
    error = "--style " + *style + " does not apply to " + what + " (only plain)";
    return false;
  }
  long size = 0;
  // A size equal to the cell height is harmless and passes: with cells 16 rows high, --size 16 is
  // accepted and --size 14 refused.
  if (a.Has("size") && ParseNumber(*a.Value("size"), 1, 255, size) && size != s.height) {
    error = "--size " + *a.Value("size") + " does not match " + what + " (leave it out, or give " +
            std::to_string(s.height) + ")";
    return false;
  }
  if (std::optional<std::string> cell = a.Value("cell")) {
    const std::string own = std::to_string(s.width) + "x" + std::to_string(s.height);
    if (*cell != own) {
      error = "--cell " + *cell + " does not match " + what + " (leave it out)";
      return false;
    }
  }
  return true;
}

bool BuildFromCells(const CellFont& cells, const BuildOptions& o, BuiltFont& font,
                    std::string& error) {
  const CellGlyphs& s = cells.source;
  if (s.width < 1 || s.height < 1 || s.width > 255 || s.height > 255) {
    error = "cells of " + std::to_string(s.width) + " x " + std::to_string(s.height) +
            " cannot be made into a font (1 to 255 pixels each way)";
    return false;
  }
  if (o.format == FontFormat::Blf && o.levels.empty()) {
    error = "a BLF font needs a grey level";
    return false;
  }
  if (o.format == FontFormat::Dpf &&
      (o.firstCode < 0 || o.firstCode > 255 || o.count < 1 || o.count > 256)) {
    error = "a DPF font holds 1 to 256 codes from a first code of 0 to 255";
    return false;
  }
  uint8_t ink = 1;
  // The last level in the list is the ink, 255 for "253,254,255". back() needs the list to be
  // non-empty, which the check above ensures. A DPF keeps the 1 set before.
  if (o.format == FontFormat::Blf) ink = o.levels.back();
  if (o.format == FontFormat::Bmf) ink = o.colour;
  if (ink == 0) {
    error = "pixel value 0 is transparent and cannot be the ink";
    return false;
  }
  font = BuiltFont{};
  font.format = o.format;
  font.cellWidth = s.width;
  font.cellHeight = s.height;
  // The ascent is the full cell height, which puts the baseline at the bottom edge of the cell.
  font.ascent = s.height;
  font.firstCode = o.format == FontFormat::Dpf ? o.firstCode : 0;
  font.count = o.format == FontFormat::Dpf ? o.count : 256;
  font.rawCodes = !s.unicodeTable;
  for (int code = 0; code < 256; ++code) {
    const int g = cells.glyphAt[code];
    // Without a Unicode table a code is expected only if the source has a glyph of that number, so
    // a source of 128 glyphs does not report codes 128 to 255 as missing.
    const bool inSet = font.rawCodes ? code < int(s.glyphs.size())
                                     : !CharactersFor(o.charset, uint8_t(code)).empty();
    if (g >= 0) {
      ++font.covered;
    } else if (inSet) {
      font.missing.push_back(uint8_t(code));
    }
    // The run of a DPF wraps past 255 to 0. With first 250 and count 10, code 3 gives (3 - 250 +
    // 256) % 256 = 9 and is in, while code 4 gives 10 and is out.
    const bool inRun = o.format != FontFormat::Dpf || (code - o.firstCode + 256) % 256 < o.count;
    // A code without a glyph is skipped in BLF and BMF, but inside a DPF run it still gets a
    // present, blank cell.
    if (!inRun || (g < 0 && o.format != FontFormat::Dpf)) continue;
    BuiltGlyph& out = font.glyphs[code];
    out.present = true;
    out.width = uint16_t(s.width);
    out.height = uint16_t(s.height);
    out.pixels = Bitmap(s.width, s.height);
    if (g < 0) continue;
    const Bitmap& cell = s.glyphs[size_t(g)];
    for (int y = 0; y < s.height; ++y) {
      for (int x = 0; x < s.width; ++x) {
        if (cell.At(x, y)) out.pixels.Set(x, y, ink);
      }
    }
  }
  if (!font.missing.empty()) {
    std::string list;
    // At most 16 codes are named so that the warning stays short; the count in front of them is
    // the full one.
    for (size_t i = 0; i < font.missing.size() && i < 16; ++i) {
      char b[4];
      std::snprintf(b, sizeof b, "%02X", font.missing[i]);
      list += (list.empty() ? "" : " ") + std::string(b);
    }
    if (font.missing.size() > 16) list += " ...";
    font.warnings.push_back(std::to_string(font.missing.size()) + " code(s) of the " +
                            CharsetName(o.charset) + " set have no glyph: " + list);
  }
  return true;
}

}  // namespace glyffont
