// glyffont build: a font file from source fonts.
#include <cstdio>

#include "tools/glyffont/arguments.h"
#include "tools/glyffont/commands.h"
#include "tools/glyffont/font_builder.h"
#include "tools/glyffont/font_check.h"
#include "tools/glyffont/font_image.h"
#include "tools/glyffont/font_save.h"
#include "tools/glyffont/source_font.h"

namespace glyffont {

namespace {

// The flag beside each name says whether the option takes a value. Options of every output format
// are listed together, so parsing accepts them all and ReadOptions turns away those that do not
// fit the chosen format.
const std::vector<OptionRule> kBuildOptions = {
    {"o", true},       {"output", true},   {"size", true},     {"format", true},
    {"charset", true}, {"fallback", true}, {"ascent", true},   {"descent", true},
    {"levels", true},  {"shadow", false},  {"outline", false}, {"edge-colour", true},
    {"style", true},   {"colour", true},   {"depth", true},    {"cell", true},
    {"first", true},   {"count", true},    {"align", true},    {"quiet", false},
    {"rom", true},     {"boxes", true},    {"sheet", true},
};

// "253,254,255" to palette indices.
bool ParseLevels(const std::string& text, std::vector<uint8_t>& levels, std::string& error) {
  levels.clear();
  size_t start = 0;
  // The test is <= so that empty text or a trailing comma still hands an empty item to ParseNumber
  // instead of being passed over: "253,254," has 8 characters, and the last round starts at 8.
  while (start <= text.size()) {
    size_t comma = text.find(',', start);
    // Without a further comma the item runs to the end of the text. In "253,254,255" the commas
    // are at 3 and 7, so the items start at 0, 4 and 8.
    std::string item =
        text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    long v = 0;
    if (!ParseNumber(item, 1, 255, v)) {
      error = "--levels needs palette indices 1 to 255 separated by commas, not '" + text + "'";
      return false;
    }
    levels.push_back(uint8_t(v));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return true;
}

bool ParseCell(const std::string& text, int& width, int& height, std::string& error) {
  size_t x = text.find_first_of("xX");
  long w = 0, h = 0;
  // The npos test must come first, because npos + 1 wraps to 0 and the second substr would then
  // take the whole text. "8x16" splits at 1 into "8" and "16"; width and height are written only
  // once both parts have passed.
  if (x == std::string::npos || !ParseNumber(text.substr(0, x), 1, 255, w) ||
      !ParseNumber(text.substr(x + 1), 1, 255, h)) {
    error = "--cell needs WIDTHxHEIGHT, each 1 to 255 pixels, not '" + text + "'";
    return false;
  }
  width = int(w);
  height = int(h);
  return true;
}

// Fills o and output from the parsed arguments and stops at the first mistake with its reason in
// error. By then o may be partly filled, so a caller must not use it after false. The format is
// settled early because the last check compares the options given with it.
bool ReadOptions(const Arguments& a, BuildOptions& o, std::string& output, std::string& error) {
  if (a.positional().size() != 1) {
    error = a.positional().empty() ? "build needs a source font (see glyffont --help)"
                                   : "build takes one source font; more follow --fallback";
    return false;
  }
  // The positional source goes in first and the fallbacks follow in the order given. BuildCommand
  // relies on this when it looks at sources[0] to choose between cells and outlines.
  o.sources.push_back(a.positional()[0]);
  for (const std::string& f : a.Values("fallback"))
    o.sources.push_back(f);
  // -o and --output are separate entries in the option table, and -o wins when both are given. An
  // empty name counts as no name.
  output = a.Value("o").value_or(a.Value("output").value_or(""));
  if (output.empty()) {
    error = "build needs an output file (-o FILE)";
    return false;
  }
  // A given --format wins over the extension, so an output name with an unknown extension is
  // accepted as long as the format is named.
  if (std::optional<std::string> f = a.Value("format")) {
    std::optional<FontFormat> format = FormatByName(*f);
    if (!format) {
      error = "unknown format '" + *f + "' (blf, bmf or dpf)";
      return false;
    }
    o.format = *format;
  } else if (std::optional<FontFormat> format = FormatByExtension(output)) {
    o.format = *format;
  } else {
    error = "cannot tell the format from the name " + output + ": give --format blf|bmf|dpf";
    return false;
  }
  // The -1 of ascent and descent lies outside their accepted range and stands for "not given",
  // since 0 is a real value for both. Likewise size 0 cannot be asked for with --size, which
  // starts at 1.
  long size = 0, ascent = -1, descent = -1, colour = 1, depth = 3, first = 0, count = 256;
  long edge = 252;
  if (!a.Number("size", 1, 255, size, error) || !a.Number("ascent", 0, 255, ascent, error) ||
      !a.Number("descent", 0, 255, descent, error) || !a.Number("colour", 1, 255, colour, error) ||
      !a.Number("depth", 1, 16, depth, error) || !a.Number("first", 0, 255, first, error) ||
      !a.Number("count", 1, 256, count, error) || !a.Number("edge-colour", 1, 255, edge, error)) {
    return false;
  }
  // The sum can only be checked here when both are given: 200 and 55 make 255 rows and pass, 200
  // and 56 make 256 and are refused.
  if (ascent >= 0 && descent >= 0 && ascent + descent > 255) {
    error = "--ascent " + std::to_string(ascent) + " and --descent " + std::to_string(descent) +
            " make a cell of " + std::to_string(ascent + descent) + " rows (at most 255)";
    return false;
  }
  o.pixelSize = int(size);
  // A value not given is not copied, so o keeps its own default instead of receiving -1.
  if (ascent >= 0) o.ascent = int(ascent);
  if (descent >= 0) o.descent = int(descent);
  o.colour = uint8_t(colour);
  o.depth = int(depth);
  o.firstCode = int(first);
  o.count = int(count);
  o.edgeColour = uint8_t(edge);
  if (std::optional<std::string> c = a.Value("charset")) {
    std::optional<Charset> charset = CharsetByName(*c);
    if (!charset) {
      error = "unknown character set '" + *c + "' (cp437, latin1 or ascii)";
      return false;
    }
    o.charset = *charset;
  }
  if (std::optional<std::string> l = a.Value("levels")) {
    // ParseLevels clears the list first, so the levels given replace the defaults and are not
    // added to them.
    if (!ParseLevels(*l, o.levels, error)) return false;
  }
  // Both options write the single field o.edge, so without this check the outline would silently
  // win.
  if (a.Has("shadow") && a.Has("outline")) {
    error = "choose --shadow or --outline, not both";
    return false;
  }
  if (a.Has("shadow")) o.edge = BlfEdge::Shadow;
  if (a.Has("outline")) o.edge = BlfEdge::Outline;
  if (std::optional<std::string> s = a.Value("style")) {
    if (*s == "plain") {
      o.style = BmfStyle::Plain;
    } else if (*s == "bevel") {
      o.style = BmfStyle::Bevel;
    } else if (*s == "3d") {
      o.style = BmfStyle::Extrude;
    } else {
      error = "unknown style '" + *s + "' (plain, bevel or 3d)";
      return false;
    }
  }
  if (std::optional<std::string> c = a.Value("cell")) {
    if (!ParseCell(*c, o.cellWidth, o.cellHeight, error)) return false;
  }
  if (std::optional<std::string> b = a.Value("boxes")) {
    if (*b != "drawn" && *b != "source") {
      error = "unknown box drawing '" + *b + "' (drawn or source)";
      return false;
    }
    // Only two words get past the check above, so anything that is not "drawn" is "source" here.
    o.drawBoxes = *b == "drawn";
  }
  if (std::optional<std::string> al = a.Value("align")) {
    if (*al != "left" && *al != "centre" && *al != "center") {
      error = "unknown alignment '" + *al + "' (left or centre)";
      return false;
    }
    o.centre = *al != "left";
  }
  // Options of another format are a mistake worth saying, by name.
  struct FormatOnly {
    const char* option;
    FontFormat format;
  };
  // Each option here belongs to exactly one format. An option shared by formats must stay out of
  // the table, and a new one for a single format needs a row, or it is accepted and ignored for
  // the others.
  static const FormatOnly kFormatOnly[] = {
      {"levels", FontFormat::Blf},      {"shadow", FontFormat::Blf}, {"outline", FontFormat::Blf},
      {"edge-colour", FontFormat::Blf}, {"style", FontFormat::Bmf},  {"colour", FontFormat::Bmf},
      {"depth", FontFormat::Bmf},       {"cell", FontFormat::Dpf},   {"first", FontFormat::Dpf},
      {"count", FontFormat::Dpf},       {"align", FontFormat::Dpf},
  };
  for (const FormatOnly& f : kFormatOnly) {
    // Presence counts, not the value: --depth 3 is refused for a BLF font even though 3 is the
    // default depth.
    if (a.Has(f.option) && o.format != f.format) {
      error = std::string("--") + f.option + " applies to " + FormatName(f.format) +
              " fonts only, not to a " + FormatName(o.format) + " font";
      return false;
    }
  }
  return true;
}

}  // namespace

// Mistakes in the command line end in UsageError, while failures of the work itself end in Fail.
// In both chains of || the first step to fail stops the rest, so error holds the reason of that
// step.
int BuildCommand(int argc, char** argv) {
  Arguments a;
  std::string error, output;
  BuildOptions o;
  CellSourceOptions cellOptions;
  if (!a.Parse(argc, argv, 2, kBuildOptions, error) || !ReadOptions(a, o, output, error) ||
      !ReadCellSourceOptions(a, cellOptions, error)) {
    return UsageError(error);
  }
  // The source kind has to be decided before BuildGlyphs: cell sources leave here for their own
  // build and report, and what follows handles the other source fonts.
  if (IsCellSource(o.sources[0], cellOptions)) return BuildCellCommand(a, o, cellOptions, output);
  BuiltFont font;
  FontImage image;
  // Glyphs, image and file are made in this order, each from the result before it, so saving is
  // not reached when building the glyphs or the image fails.
  if (!BuildGlyphs(o, font, error) || !MakeFontImage(font, image, error) ||
      !SaveFontImage(image, output, error)) {
    return Fail(error);
  }
  // Warnings are shown even with --quiet, which holds back only the summary line.
  for (const std::string& w : font.warnings)
    Warn(w);
  if (!a.Has("quiet")) {
    std::string cell =
        o.format == FontFormat::Dpf
            ? "cell " + std::to_string(font.cellWidth) + " x " + std::to_string(font.cellHeight)
            : "cell " + std::to_string(font.cellHeight) + " rows";
    // The total is the covered codes plus the missing ones, not a fixed 256: 250 covered and 5
    // missing print as "250 of 255".
    std::printf("%s: %s, %d of %d %s codes, %s (baseline %d), %zu bytes of glyph data\n",
                output.c_str(), FormatName(o.format), font.covered,
                font.covered + int(font.missing.size()),
                font.rawCodes ? "raw" : CharsetName(o.charset), cell.c_str(), font.ascent,
                image.data.size());
  }
  return 0;
}

// Reports on a source font without building anything. It parses with a much shorter option table
// than build, since only the choices that affect how a source is opened or its codes are counted
// matter here.
int SourceCommand(int argc, char** argv) {
  Arguments a;
  std::string error;
  CellSourceOptions cellOptions;
  if (!a.Parse(argc, argv, 2, {{"size", true}, {"charset", true}, {"rom", true}, {"sheet", true}},
               error) ||
      !ReadCellSourceOptions(a, cellOptions, error)) {
    return UsageError(error);
  }
  if (a.positional().size() != 1) return UsageError("source needs one source font");
  long size = 0;
  if (!a.Number("size", 1, 255, size, error)) return UsageError(error);
  Charset charset = Charset::Cp437;
  if (std::optional<std::string> c = a.Value("charset")) {
    std::optional<Charset> cs = CharsetByName(*c);
    if (!cs) return UsageError("unknown character set '" + *c + "' (cp437, latin1 or ascii)");
    charset = *cs;
  }
  // Cell sources are reported by their own command, so this must come before SourceFont::Open.
  if (IsCellSource(a.positional()[0], cellOptions))
    return CellSourceCommand(a.positional()[0], cellOptions, charset);
  std::unique_ptr<SourceFont> f = SourceFont::Open(a.positional()[0], int(size), error);
  if (!f) return Fail(error);
  std::printf("font: %s\n", f->FamilyName().c_str());
  std::printf("kind: %s\n", f->scalable() ? "scalable outlines" : "bitmap strikes");
  if (!f->strikes().empty()) {
    std::string s;
    for (int h : f->strikes())
      s += (s.empty() ? "" : ", ") + std::to_string(h);
    std::printf("strikes: %s px\n", s.c_str());
  }
  std::printf("size: %d px, ascent %d, descent %d\n", f->pixelSize(), f->ascent(), f->descent());
  int covered = 0, total = 0;
  std::string missing;
  // Code 0 is left out because NUL has no character in any of the character sets.
  for (int code = 1; code < 256; ++code) {
    // Codes outside the character set are not counted as missing, for example 128 to 255 in ASCII.
    // A source with raw codes has no such limit, so all 255 codes are counted.
    if (CharactersFor(charset, uint8_t(code)).empty() && !f->rawCodes()) continue;
    ++total;
    if (f->GlyphFor(charset, uint8_t(code))) {
      ++covered;
    } else {
      // Two hex digits and the terminator need 3 bytes; code stays below 256, so "FF" is the
      // longest text.
      char b[4];
      std::snprintf(b, sizeof b, "%02X", code);
      missing += std::string(missing.empty() ? "" : " ") + b;
    }
  }
  std::printf("%s codes: %d of %d%s%s\n", f->rawCodes() ? "raw" : CharsetName(charset), covered,
              total, missing.empty() ? "" : "; missing ", missing.c_str());
  return 0;
}

}  // namespace glyffont
