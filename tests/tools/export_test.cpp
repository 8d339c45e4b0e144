// glyffont export and the tools that read what it writes: BDF read by FreeType and by
// Pillow's BDF reader gives our glyph bitmaps, PSF2 read by kbd's psfgettable gives our
// Unicode table, and a console font taken through DPF to PSF2 keeps every cell at its code.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/machine_test.h"
#include "tool_support.h"
#include "tools/glyffont/cell_source.h"
#include "tools/glyffont/font_export.h"
#include "tools/glyffont/font_pixels.h"

namespace glyffont {
namespace {

const std::string kRun = GLYF_RUN_DIR;
// Ends in a slash so that a file name can follow directly; kRun does not, so its users add one.
const std::string kConsole = "/usr/share/consolefonts/";

// Standard output of a shell command.
std::string Output(const std::string& command) {
  std::string out;
  std::FILE* p = ::popen(command.c_str(), "r");
  // A pipe that cannot be opened looks like a command that printed nothing. The exit status is not
  // passed on either, so callers have to judge by the text they get.
  if (!p) return out;
  char buffer[4096];
  size_t got = 0;
  // Reading in units of one byte makes got the exact byte count, so a short last piece is kept;
  // zero ends the loop at end of file or on an error.
  while ((got = std::fread(buffer, 1, sizeof buffer, p)) > 0)
    out.append(buffer, got);
  ::pclose(p);
  return out;
}

// The one-bit bitmap export promises for code: the drawn glyph with InkValues' ink.
std::vector<std::string> ExpectedRows(const FontPixels& font, int code) {
  // Indexed by pixel value: one table for the whole font decides which shades become set bits.
  const std::array<bool, 256> ink = InkValues(font);
  const Bitmap& g = font.glyphs[code];
  std::vector<std::string> rows;
  for (int y = 0; y < g.height; ++y) {
    // The form with # and . is the one the FreeType and Pillow tests build from their own bitmaps,
    // so rows compare as plain strings.
    std::string row;
    for (int x = 0; x < g.width; ++x)
      row += ink[g.At(x, y)] ? '#' : '.';
    rows.push_back(row);
  }
  return rows;
}

// Our font files exported as BDF, and the console font made a DPF first.
struct Exported {
  std::string name;
  // Read from the font file itself and not from the BDF, so it serves as the expected side.
  FontPixels pixels;
  std::string bdf;
  // Rows from the top of the cell down to the baseline, which readers of the BDF must report as
  // the glyph's top.
  int ascent;
};

class ExportTest : public glyf::test::MachineTest {
 protected:
  // Exports each font to BDF and keeps its pixels beside it. The returned paths point into folder,
  // so the caller must keep it alive. Failures use EXPECT, since ASSERT cannot be used in a
  // function that returns a value.
  std::vector<Exported> ExportAll(const test::ScratchFolder& folder) {
    test::RunResult made = test::RunGlyffont(
        {"build", kConsole + "Lat15-Terminus20x10.psf.gz", "-o", folder.Path("T20.DPF")});
    EXPECT_EQ(made.exitCode, 0) << made.err;
    std::vector<Exported> all;
    for (const std::string& font :
         {kRun + "/COURIER.DPF", kRun + "/WC2.BLF", kRun + "/VORN.BMF", folder.Path("T20.DPF")}) {
      Exported e;
      e.name = font;
      // The name comes from the font's stem, so two fonts with the same stem would overwrite each
      // other's export.
      e.bdf = folder.Path(std::filesystem::path(font).stem().string() + ".bdf");
      test::RunResult r = test::RunGlyffont({"export", font, e.bdf});
      EXPECT_EQ(r.exitCode, 0) << r.err;
      std::string error;
      // Chosen by the last three letters of the name; whatever is neither BLF nor BMF is read as
      // DPF.
      const FontFormat format = font.substr(font.size() - 3) == "BLF"   ? FontFormat::Blf
                                : font.substr(font.size() - 3) == "BMF" ? FontFormat::Bmf
                                                                        : FontFormat::Dpf;
      EXPECT_TRUE(ReadFontPixels(font, format, 0, e.pixels, error)) << error;
      // Needs the pixels that ReadFontPixels has just filled in.
      e.ascent = BaselineBelowH(e.pixels);
      all.push_back(std::move(e));
    }
    return all;
  }
};

TEST_F(ExportTest, BdfReadByFreeTypeGivesOurGlyphBitmaps) {
  test::ScratchFolder folder;
  for (const Exported& e : ExportAll(folder)) {
    SCOPED_TRACE(e.name);
    FT_Library library;
    FT_Face face;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    ASSERT_EQ(FT_New_Face(library, e.bdf.c_str(), 0, &face), 0);
    // Picks the first bitmap strike. FreeType has no active size after opening a face, and a glyph
    // cannot be loaded without one.
    ASSERT_EQ(FT_Select_Size(face, 0), 0);
    // Counted so that a loop that skipped nearly all codes cannot pass.
    int compared = 0;
    for (int code = 0; code < 256; ++code) {
      // The qualified name is needed: here plain Exported means the struct above, which hides the
      // function of that name in the enclosing namespace.
      if (!glyffont::Exported(e.pixels, Charset::Cp437, code)) continue;
      SCOPED_TRACE(code);
      // The lookup goes by Unicode character, so the code must be translated first.
      const char32_t u = UnicodeOf(Charset::Cp437, code);
      // Index 0 is FreeType's missing glyph, which would otherwise load without an error.
      ASSERT_NE(FT_Get_Char_Index(face, u), 0u);
      ASSERT_EQ(FT_Load_Char(face, u, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO), 0);
      const FT_GlyphSlot slot = face->glyph;
      // Advances are in 1/64 pixel: 8 pixels arrive as 512, and 512 >> 6 is 8.
      EXPECT_EQ(slot->advance.x >> 6, e.pixels.advance[code]);
      EXPECT_EQ(slot->bitmap_left, 0);
      EXPECT_EQ(slot->bitmap_top, e.ascent);
      std::vector<std::string> rows;
      for (unsigned y = 0; y < slot->bitmap.rows; ++y) {
        std::string row;
        for (unsigned x = 0; x < slot->bitmap.width; ++x) {
          // Rows are pitch bytes apart, which may be more than the width needs. Pitch is signed,
          // hence the signed offset.
          const unsigned char* line = slot->bitmap.buffer + ptrdiff_t(y) * slot->bitmap.pitch;
          // Eight pixels to a byte, high bit leftmost: x = 10 is byte 1, mask 80h >> 2 = 20h.
          row += (line[x >> 3] & (0x80 >> (x & 7))) ? '#' : '.';
        }
        rows.push_back(row);
      }
      ASSERT_EQ(rows, ExpectedRows(e.pixels, code));
      ++compared;
    }
    EXPECT_GE(compared, 200);
    // The face goes first, because FT_Done_FreeType also destroys the faces the library still has.
    FT_Done_Face(face);
    FT_Done_FreeType(library);
  }
}

TEST_F(ExportTest, BdfReadByPillowGivesOurGlyphBitmaps) {
  // Tried first so that a missing package is reported by name and not as hundreds of empty glyphs.
  ASSERT_EQ(Output("/usr/bin/python3 -c 'import PIL.BdfFontFile; print(1)' 2>/dev/null"), "1\n")
      << "Debian's python3-pil is needed (scripts/bootstrap)";
  test::ScratchFolder folder;
  // Pillow keeps the glyphs whose encoding is below 256: each printed as its encoding,
  // advance, then rows of # and . (its bitmap as Pillow decoded it).
  const std::string script = folder.Path("read.py");
  const std::string code = R"(import sys
from PIL import BdfFontFile
font = BdfFontFile.BdfFontFile(open(sys.argv[1], 'rb'))
for ch, g in enumerate(font.glyph):
    if not g:
        continue
    (dx, dy), dst, src, im = g
    rows = [''.join('#' if im.getpixel((x, y)) else '.' for x in range(im.size[0]))
            for y in range(im.size[1])]
    print(ch, dx, dst[1], ' '.join(rows) if rows else '-')
)";
  test::WriteBytes(script, std::vector<uint8_t>(code.begin(), code.end()));
  for (const Exported& e : ExportAll(folder)) {
    SCOPED_TRACE(e.name);
    std::map<int, std::string> read;
    std::istringstream lines(Output("/usr/bin/python3 " + script + " " + e.bdf));
    std::string line;
    while (std::getline(lines, line)) {
      // Only the first space separates the encoding from the rest; the remainder has spaces of its
      // own between advance, top and rows.
      const size_t space = line.find(' ');
      read[std::stoi(line.substr(0, space))] = line.substr(space + 1);
    }
    int compared = 0;
    for (int code = 0; code < 256; ++code) {
      const char32_t u = UnicodeOf(Charset::Cp437, code);
      // Codes whose character is U+0100 or above are left out because Pillow drops them. 80h is
      // U+00C7 and stays, found under key 199; DBh is U+2588 and is skipped.
      if (!glyffont::Exported(e.pixels, Charset::Cp437, code) || u >= 256) continue;
      SCOPED_TRACE(code);
      std::string rows;
      for (const std::string& r : ExpectedRows(e.pixels, code))
        rows += (rows.empty() ? "" : " ") + r;
      // Pillow puts the bitmap's top at -ascent from the baseline.
      EXPECT_EQ(read[int(u)], std::to_string(e.pixels.advance[code]) + " " +
                                  std::to_string(-e.ascent) + " " + rows);
      ++compared;
    }
    // Lower than the 200 of the FreeType test because of the characters skipped above.
    EXPECT_GE(compared, 150);
  }
}

TEST_F(ExportTest, Psf2ReadByPsfgettableGivesOurUnicodeTable) {
  test::ScratchFolder folder;
  struct Case {
    std::string font;
    int unmapped;  // codes without a character in the table (NUL, a DPF's blank cells)
  };
  ASSERT_EQ(
      test::RunGlyffont({"build", kConsole + "Lat15-Fixed16.psf.gz", "-o", folder.Path("L16.DPF")})
          .exitCode,
      0);
  // L16.DPF has characters at 219 codes, so 256 - 219 = 37 are unmapped: NUL and the 36 codes the
  // source font lacks.
  for (const Case& c : {Case{kRun + "/ROM8X8.DPF", 1}, Case{kRun + "/VORN3D.BMF", 1},
                        Case{folder.Path("L16.DPF"), 256 - 219}}) {
    SCOPED_TRACE(c.font);
    const std::string psf = folder.Path("out.psf");
    test::RunResult r = test::RunGlyffont({"export", c.font, psf});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Standard error is merged in so that a complaint from psfgettable, or from the shell if it is
    // not installed, reaches the tab check below and is shown.
    std::istringstream lines(Output("psfgettable " + psf + " 2>&1"));
    std::string line;
    std::map<int, std::string> table;
    while (std::getline(lines, line)) {
      if (line.empty() || line[0] == '#') continue;
      const size_t tab = line.find('\t');
      ASSERT_NE(tab, std::string::npos) << line;
      table[std::stoi(line.substr(0, tab), nullptr, 16)] = line.substr(tab + 1);
    }
    // All 256 positions need a line, even those without a character. This also means that
    // table[code] below adds no entries.
    ASSERT_EQ(table.size(), 256u);
    int unmapped = 0;
    for (int code = 0; code < 256; ++code) {
      char want[16] = "";
      // An empty entry is accepted here and only counted; the total checked after the loop keeps a
      // lost character from passing. NUL must be empty.
      if (code && !table[code].empty())
        std::snprintf(want, sizeof want, "U+%04x", unsigned(UnicodeOf(Charset::Cp437, code)));
      if (table[code].empty()) ++unmapped;
      EXPECT_EQ(table[code], want) << code;
    }
    EXPECT_EQ(unmapped, c.unmapped);
  }
}

TEST_F(ExportTest, AConsoleFontThroughDpfToPsf2KeepsEveryCellAtItsCode) {
  test::ScratchFolder folder;
  for (const char* name : {"Lat15-Fixed16.psf.gz", "Uni2-Terminus32x16.psf.gz",
                           "Uni3-Terminus12x6.psf.gz", "Lat2-VGA8.psf.gz"}) {
    SCOPED_TRACE(name);
    const std::string source = kConsole + name;
    ASSERT_EQ(test::RunGlyffont({"build", source, "-o", folder.Path("F.DPF")}).exitCode, 0);
    ASSERT_EQ(test::RunGlyffont({"export", folder.Path("F.DPF"), folder.Path("F.psf")}).exitCode,
              0);
    CellFont before, after;
    std::string error;
    ASSERT_TRUE(LoadCellFont(source, {}, Charset::Cp437, before, error)) << error;
    ASSERT_TRUE(LoadCellFont(folder.Path("F.psf"), {}, Charset::Cp437, after, error)) << error;
    EXPECT_EQ(after.source.kind, "PSF2");
    EXPECT_EQ(after.source.width, before.source.width);
    EXPECT_EQ(after.source.height, before.source.height);
    for (int code = 0; code < 256; ++code) {
      // A negative index means that the code has no glyph.
      const int was = before.glyphAt[code], is = after.glyphAt[code];
      // Both must have a glyph or both lack one; a blank cell that came back as a real glyph would
      // fail here.
      ASSERT_EQ(was >= 0, is >= 0) << code;
      if (was < 0) continue;
      // The source font may keep a glyph anywhere and find it through its Unicode table, but the
      // export writes cells in code order, so index and code agree.
      EXPECT_EQ(is, code);
      EXPECT_EQ(after.source.glyphs[size_t(is)].pixels, before.source.glyphs[size_t(was)].pixels)
          << code;
    }
  }
}

}  // namespace
}  // namespace glyffont

namespace glyffont {
namespace {

TEST(ExportInk, LevelsFromHalfWayToTheHighestAreInk) {
  struct Case {
    const char* name;
    std::vector<uint8_t> values;  // the pixel values a font uses
    std::vector<uint8_t> ink;
  };
  // The expected values fit counting the levels in use by rank, from 1: level k of n is ink once
  // 2k reaches n. Of two levels both are ink, of three the upper two, of four the upper three. The
  // distance between values plays no part, as 3 and 9 show.
  const std::vector<Case> cases = {
      {"one colour", {15}, {15}},
      {"two", {3, 9}, {3, 9}},
      {"three shades", {1, 2, 3}, {2, 3}},
      {"three greys", {253, 254, 255}, {254, 255}},
      {"greys and an edge", {252, 253, 254, 255}, {253, 254, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FontPixels font;
    font.present['A'] = true;
    // One row with one pixel per value, so the font uses exactly the values listed and no
    // background 0.
    font.glyphs['A'] = Bitmap(int(c.values.size()), 1);
    for (size_t i = 0; i < c.values.size(); ++i)
      font.glyphs['A'].Set(int(i), 0, c.values[i]);
    const std::array<bool, 256> ink = InkValues(font);
    std::vector<uint8_t> got;
    // Collected in rising order, so the ink lists above must be sorted.
    for (int v = 0; v < 256; ++v) {
      if (ink[v]) got.push_back(uint8_t(v));
    }
    EXPECT_EQ(got, c.ink);
  }
}

TEST(ExportCommandLine, MistakesGiveOneLineAndWriteNothing) {
  test::ScratchFolder folder;
  const std::string font = std::string(GLYF_RUN_DIR) + "/COURIER.DPF";
  // Ten zero bytes: the file opens, so the failure comes from reading it and gives exit code 1.
  test::WriteBytes(folder.Path("CUT.DPF"), std::vector<uint8_t>(10, 0));
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* message;
    int exitCode;  // 2 for a command line that cannot be used, 1 for a font that cannot
  };
  // The ascent of 17 can only be judged once the font is read and its 16 rows are known, yet it
  // still counts as a command line mistake and gives 2.
  const std::vector<Case> cases = {
      {"unknown target", {"export", font, folder.Path("x.fnt")}, "cannot tell what to write", 2},
      {"ascent for PSF",
       {"export", font, folder.Path("x.psf"), "--ascent", "3"},
       "BDF export only",
       2},
      {"ascent past the cell",
       {"export", font, folder.Path("x.bdf"), "--ascent", "17"},
       "an ascent of 17 rows does not fit glyphs of 16 rows",
       2},
      {"no output", {"export", font}, "needs a font file and an output file", 2},
      {"damaged font", {"export", folder.Path("CUT.DPF"), folder.Path("x.bdf")}, "CUT.DPF", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::RunResult r = test::RunGlyffont(c.args);
    EXPECT_EQ(r.exitCode, c.exitCode);
    EXPECT_EQ(r.err.rfind("glyffont: ", 0), 0u) << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    // The damaged input alone remains, so neither a BDF nor a PSF was started and left behind.
    EXPECT_EQ(folder.Files(), std::vector<std::string>{"CUT.DPF"});
  }
}

}  // namespace
}  // namespace glyffont
