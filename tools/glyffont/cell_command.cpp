// glyffont build and source with a bitmap source: console fonts, ROM dumps, glyph sheets.
#include <cstdio>

#include "tools/glyffont/cell_build.h"
#include "tools/glyffont/commands.h"
#include "tools/glyffont/font_image.h"
#include "tools/glyffont/font_save.h"

namespace glyffont {

namespace {

// "WxH" with each part 1 to high.
bool ParseTimes(const std::string& option, const std::string& text, long high, int& a, int& b,
                std::string& error) {
  // Splits at the first x or X, so "8x14" gives 8 and 14. The results are written only when both
  // parts are within 1 to high, which leaves the caller's values alone on failure.
  const size_t x = text.find_first_of("xX");
  long first = 0, second = 0;
  if (x == std::string::npos || !ParseNumber(text.substr(0, x), 1, high, first) ||
      !ParseNumber(text.substr(x + 1), 1, high, second)) {
    error = "--" + option + " needs two whole numbers 1 to " + std::to_string(high) +
            " as AxB, not '" + text + "'";
    return false;
  }
  a = int(first);
  b = int(second);
  return true;
}

}  // namespace

// Shared by build and source, and called before the source is opened, since IsCellSource needs the
// result. The options are reset first, so sheetColumns stays 0 unless --sheet is given; the other
// functions take a value above 0 as the sign of a sheet.
bool ReadCellSourceOptions(const Arguments& a, CellSourceOptions& options, std::string& error) {
  options = CellSourceOptions{};
  if (a.Has("rom") && a.Has("sheet")) {
    error = "choose --rom or --sheet, not both";
    return false;
  }
  if (std::optional<std::string> rom = a.Value("rom")) {
    if (!ParseTimes("rom", *rom, 255, options.romWidth, options.romHeight, error)) return false;
    options.rom = true;
  }
  if (std::optional<std::string> sheet = a.Value("sheet")) {
    if (!ParseTimes("sheet", *sheet, 256, options.sheetColumns, options.sheetRows, error))
      return false;
    if (options.sheetColumns * options.sheetRows > 65536) {
      error = "--sheet " + *sheet + " holds more than 65536 cells";
      return false;
    }
  }
  return true;
}

// Builds from the first source only; a --fallback on the command line is refused by
// CheckCellOptions. The result is the exit status for BuildCommand.
int BuildCellCommand(const Arguments& a, const BuildOptions& o,
                     const CellSourceOptions& cellOptions, const std::string& output) {
  std::string error;
  CellFont cells;
  // The cells must be loaded before the options are checked, because --size and --cell are
  // compared with the cell size found in the source.
  if (!LoadCellFont(o.sources[0], cellOptions, o.charset, cells, error)) return Fail(error);
  // The source was read without trouble, so a mismatch here is a mistake in the command line and
  // is reported as one.
  if (!CheckCellOptions(a, cells, error)) return UsageError(error);
  BuiltFont font;
  FontImage image;
  // Each step takes the result of the one before, and the first failure skips the rest, so no save
  // is tried without a finished image.
  if (!BuildFromCells(cells, o, font, error) || !MakeFontImage(font, image, error) ||
      !SaveFontImage(image, output, error)) {
    return Fail(error);
  }
  for (const std::string& w : font.warnings)
    Warn(w);
  if (!a.Has("quiet")) {
    std::printf(
        "%s: %s, %d of %d %s codes, cell %d x %d from a %s source of %zu glyphs, %zu "
        "bytes of glyph data\n",
        output.c_str(), FormatName(o.format), font.covered, font.covered + int(font.missing.size()),
        font.rawCodes ? "raw" : CharsetName(o.charset), font.cellWidth, font.cellHeight,
        cells.source.kind.c_str(), cells.source.glyphs.size(), image.data.size());
  }
  return 0;
}

// Loads and places the glyphs just as a build would, then prints what was found, so the counts
// match those of a build with the same character set.
int CellSourceCommand(const std::string& path, const CellSourceOptions& cellOptions,
                      Charset charset) {
  std::string error;
  CellFont cells;
  if (!LoadCellFont(path, cellOptions, charset, cells, error)) return Fail(error);
  const CellGlyphs& s = cells.source;
  std::printf("font: %s\n", path.c_str());
  std::printf("kind: %s bitmap cells\n", s.kind.c_str());
  std::printf("cell: %d x %d, %zu glyphs%s\n", s.width, s.height, s.glyphs.size(),
              s.unicodeTable ? ", with a Unicode table" : "");
  int total = 0;
  std::string missing;
  // With a Unicode table code 0 is never placed, so counting starts at 1. Without one, glyph 0
  // sits at code 0 and counts.
  for (int code = s.unicodeTable ? 1 : 0; code < 256; ++code) {
    // The same rule as in BuildFromCells: codes of the character set with a table, codes below the
    // number of glyphs without one.
    const bool inSet = s.unicodeTable ? !CharactersFor(charset, uint8_t(code)).empty()
                                      : code < int(s.glyphs.size());
    if (!inSet) continue;
    ++total;
    if (cells.glyphAt[code] < 0) {
      char b[4];
      std::snprintf(b, sizeof b, "%02X", code);
      missing += std::string(missing.empty() ? "" : " ") + b;
    }
  }
  // The number placed comes from LoadCellFont and the total from the loop above. A dump of 256
  // glyphs prints "raw codes: 256 of 256" and no missing list.
  std::printf("%s codes: %d of %d%s%s\n", s.unicodeTable ? CharsetName(charset) : "raw",
              cells.placed, total, missing.empty() ? "" : "; missing ", missing.c_str());
  return 0;
}

}  // namespace glyffont
