// The glyffont command line: one clear line and a non-zero exit for every error, nothing
// left behind when a build fails, and pictures of what the library draws.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/png_image.h"
#include "tool_support.h"

namespace glyffont {
namespace {

// A bitmap font of one 8-pixel strike with two glyphs, in the BDF text format.
const char kTinyBdf[] = R"(STARTFONT 2.1
FONT -test-tiny-medium-r-normal--8-80-75-75-c-80-iso10646-1
SIZE 8 75 75
FONTBOUNDINGBOX 8 8 0 -1
STARTPROPERTIES 4
FONT_ASCENT 7
FONT_DESCENT 1
CHARSET_REGISTRY "ISO10646"
CHARSET_ENCODING "1"
ENDPROPERTIES
CHARS 2
STARTCHAR A
ENCODING 65
SWIDTH 500 0
DWIDTH 8 0
BBX 8 8 0 -1
BITMAP
18
24
42
7E
42
42
42
00
ENDCHAR
STARTCHAR B
ENCODING 66
SWIDTH 500 0
DWIDTH 8 0
BBX 8 8 0 -1
BITMAP
7C
42
7C
42
42
7C
00
00
ENDCHAR
ENDFONT
)";

// The empty test comes first because find gives npos on an empty string and size() - 1 wraps to
// the same value. "a\nb\n" is refused: its first newline is at 1, not 3.
bool OneLine(const std::string& s) {
  return !s.empty() && s.find('\n') == s.size() - 1;
}

TEST(GlyffontCommandLine, ErrorsAreOneLineAndLeaveNothingBehind) {
  test::ScratchFolder folder;
  // The file exists and can be opened, so this source gets past the "cannot open" error and fails
  // on its content.
  test::WriteBytes(folder.Path("notafont.ttf"), std::vector<uint8_t>(100, 'x'));
  std::string bdf = kTinyBdf;
  test::WriteBytes(folder.Path("tiny.bdf"), std::vector<uint8_t>(bdf.begin(), bdf.end()));
  // No case creates this file. Cases that name it for info or render and still expect exit code 2
  // show that options and text are checked before the font is opened.
  const std::string out = folder.Path("OUT.BLF");
  // Exit code 2 for a command line that cannot be used (checked before any work), 1 for
  // work that fails.
  struct Case {
    const char* name;
    std::vector<std::string> args;
    int exitCode;
    // A std::string, unlike a plain literal, can hold the message that is put together from the
    // scratch folder's path.
    std::string message;
  };
  // The two tall cells show where the exit codes part. Ascent 200 plus descent 100 is 300 rows,
  // known from the command line alone, so it gives 2. The 298 rows of size 255 come from measuring
  // the font, so that gives 1. The scale case names a missing font on purpose: exit code 2 proves
  // that the option was checked first.
  const std::vector<Case> cases = {
      {"missing source",
       {"build", folder.Path("missing.ttf"), "--size", "16", "-o", out},
       1,
       "cannot open source font"},
      {"unsupported source",
       {"build", folder.Path("notafont.ttf"), "--size", "16", "-o", out},
       1,
       "unsupported source font"},
      {"strike that does not exist",
       {"build", folder.Path("tiny.bdf"), "--size", "13", "-o", out},
       1,
       "pixel size 13 cannot be made from the bitmap font"},
      {"cell too tall",
       {"build", GLYF_FONT_SANS, "--size", "255", "-o", folder.Path("X.DPF")},
       1,
       "a cell of 298 rows; a cell holds at most 255"},
      {"ascent and descent too tall",
       {"build", GLYF_FONT_SANS, "--size", "16", "--ascent", "200", "--descent", "100", "-o", out},
       2,
       "make a cell of 300 rows (at most 255)"},
      {"cell too wide",
       {"build", GLYF_FONT_SANS, "--size", "16", "--cell", "300x16", "-o", folder.Path("X.DPF")},
       2,
       "--cell needs WIDTHxHEIGHT, each 1 to 255 pixels"},
      {"size out of range", {"build", GLYF_FONT_SANS, "--size", "0", "-o", out}, 2, "--size needs"},
      {"no output", {"build", GLYF_FONT_SANS, "--size", "16"}, 2, "needs an output file"},
      {"unknown format",
       {"build", GLYF_FONT_SANS, "--size", "16", "-o", folder.Path("X.FNT")},
       2,
       "cannot tell the format"},
      {"option of another format",
       {"build", GLYF_FONT_SANS, "--size", "16", "--style", "3d", "-o", out},
       2,
       "--style applies to BMF fonts only, not to a BLF font"},
      {"DPF option for a BMF font",
       {"build", GLYF_FONT_SANS, "--size", "16", "--cell", "8x8", "-o", folder.Path("X.BMF")},
       2,
       "--cell applies to DPF fonts only, not to a BMF font"},
      {"unknown box drawing",
       {"build", GLYF_FONT_SANS, "--size", "16", "--boxes", "thin", "-o", out},
       2,
       "unknown box drawing 'thin'"},
      {"folder that does not exist",
       {"build", GLYF_FONT_SANS, "--size", "16", "-o", folder.Path("none/OUT.BLF")},
       1,
       "cannot create " + folder.Path("none/OUT.BLF") + ": No such file or directory"},
      {"unknown option", {"info", out, "--colour", "3"}, 2, "unknown option --colour"},
      {"unknown format for info", {"info", out, "--format", "fnt"}, 2, "unknown format 'fnt'"},
      {"missing font file", {"info", folder.Path("NONE.BLF")}, 1, "cannot open"},
      {"unknown command", {"make"}, 2, "unknown command 'make'"},
      {"no command", {}, 2, "no command given"},
      {"text outside the set",
       {"render", out, "--text", "€", "-o", folder.Path("x.png")},
       2,
       "U+20AC has no code in the cp437 set"},
      {"picture of a missing font",
       {"grid", folder.Path("NONE.BLF"), "-o", folder.Path("x.png")},
       1,
       "cannot open"},
      {"picture scale out of range",
       {"grid", folder.Path("NONE.BLF"), "-o", folder.Path("x.png"), "--scale", "99"},
       2,
       "--scale needs"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::RunResult r = test::RunGlyffont(c.args);
    EXPECT_EQ(r.exitCode, c.exitCode);
    EXPECT_TRUE(OneLine(r.err)) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(r.err.rfind("glyffont: ", 0), 0u) << r.err;
    // Only the two sources written above may remain. The folder is not emptied between cases, so
    // the first failure reported here is the one to look at.
    EXPECT_EQ(folder.Files(), (std::vector<std::string>{"notafont.ttf", "tiny.bdf"}));
  }
}

TEST(GlyffontCommandLine, BuildsFromABitmapStrikeAndReplacesAnOldFile) {
  test::ScratchFolder folder;
  std::string bdf = kTinyBdf;
  test::WriteBytes(folder.Path("tiny.bdf"), std::vector<uint8_t>(bdf.begin(), bdf.end()));
  // The old file must be longer than the new one, or a partial overwrite would not show in the
  // size check.
  test::WriteBytes(folder.Path("T.BMF"), std::vector<uint8_t>(10000, 0x55));
  // Size 8 is the only strike kTinyBdf has; the error test above shows that 13 is refused.
  test::RunResult r = test::RunGlyffont({"build", folder.Path("tiny.bdf"), "--size", "8",
                                         "--charset", "ascii", "-o", folder.Path("T.BMF")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("BMF, 2 of 127 ascii codes, cell 8 rows (baseline 7)"), std::string::npos)
      << r.out;
  // The old, longer file is gone, not overwritten in part.
  EXPECT_EQ(test::ReadBytes(folder.Path("T.BMF")).size(), 2067u + 2 * 8 * 8);
  // The exact list also shows that no temporary file stays after a successful build.
  EXPECT_EQ(folder.Files(), (std::vector<std::string>{"T.BMF", "tiny.bdf"}));
}

TEST(GlyffontCommandLine, PicturesShowTheGlyphsInTheFontsColours) {
  test::ScratchFolder folder;
  std::string bdf = kTinyBdf;
  test::WriteBytes(folder.Path("tiny.bdf"), std::vector<uint8_t>(bdf.begin(), bdf.end()));
  // The DPF made here feeds both pictures below, so the test stops if this build fails.
  ASSERT_EQ(test::RunGlyffont({"build", folder.Path("tiny.bdf"), "--size", "8", "--cell", "8x8",
                               "-o", folder.Path("T.DPF")})
                .exitCode,
            0);
  test::RunResult r = test::RunGlyffont({"render", folder.Path("T.DPF"), "--text", "AB", "-o",
                                         folder.Path("ab.png"), "--scale", "2"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  glyf::test::IndexedImage ab;
  ASSERT_TRUE(glyf::test::ReadIndexedPng(folder.Path("ab.png"), ab));
  // Two cells of 8 and a margin of 2 on each side, twice as large.
  ASSERT_EQ(ab.width, 2 * (16 + 4));
  ASSERT_EQ(ab.height, 2 * (8 + 4));
  // Row 0 of "A" (18h: columns 3 and 4) in colour 15, which DPF pictures draw in.
  auto at = [&](int x, int y) { return ab.at(2 * x, 2 * y); };
  // The first 2 is the margin and 3 the glyph column. The lambda doubles both coordinates for the
  // scale, so this reads image pixel (10, 4).
  EXPECT_EQ(at(2 + 3, 2), 15);
  // Column 2 of 18h is clear, which pins the left edge of the stroke: a glyph drawn one pixel too
  // far left would fail here.
  EXPECT_EQ(at(2 + 2, 2), 0);
  // The second cell starts at 2 + 8 = 10, so column 1 of "B" is at 11 before scaling.
  EXPECT_EQ(at(2 + 8 + 1, 2), 15);  // row 0 of "B" (7Ch: columns 1 to 5)
  // The palette holds three bytes per colour, so colour 15 begins at byte 45.
  EXPECT_EQ(ab.palette[3 * 15], 255);

  r = test::RunGlyffont({"grid", folder.Path("T.DPF"), "-o", folder.Path("grid.png")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  glyf::test::IndexedImage grid;
  ASSERT_TRUE(glyf::test::ReadIndexedPng(folder.Path("grid.png"), grid));
  // Each of the 16 columns takes 8 glyph pixels and 3 more for line and spacing, and one last line
  // closes the grid: 16 * 11 + 1 = 177. No scale is given, so these are image pixels.
  EXPECT_EQ(grid.width, 16 * (8 + 3) + 1);
  EXPECT_EQ(grid.height, 16 * (8 + 3) + 1);
  // "A" is code 41h: row 4, column 1 of the grid; its glyph sits 2 pixels into the cell.
  EXPECT_EQ(grid.at(1 * 11 + 2 + 3, 4 * 11 + 2), 15);
  // Index 16 lies just past the sixteen colours 0 to 15, so a line cannot be mistaken for the ink,
  // 15.
  EXPECT_EQ(grid.at(0, 0), 16);  // the grid lines
}

}  // namespace
}  // namespace glyffont
