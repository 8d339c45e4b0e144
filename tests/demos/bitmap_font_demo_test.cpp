// glyfdem3 and glyfdem4: BMF fonts, centred lines placed by the font's height, and one
// three-shade font shown in three colour sets.
#include <gtest/gtest.h>

#include <glyf/fonts/bmf_font.h>
#include "demo_expectations.h"
#include "demo_runner.h"
#include "demos/common/demo_support.h"
#include "support/machine_test.h"

namespace glyf::test {
namespace {

// Expected 6-bit red, green and blue values for palette indexes 1 to 9, in three sets of three
// shades: 1-3, 4-6 and 7-9. Index 0, the background, has no row here.
const uint8_t kPalette[9][3] = {{0, 25, 19},  {0, 41, 40}, {0, 63, 54}, {25, 25, 19}, {40, 41, 40},
                                {63, 63, 54}, {25, 0, 0},  {40, 0, 0},  {63, 0, 0}};

// Row i of the table belongs to palette index i + 1, so row 0 is compared with bytes 3 to 5 of the
// frame's palette. Expand6 widens each value to 8 bits first: 25 becomes 100 | 1 = 101, and 63
// becomes 255.
void ExpectColourSets(const IndexedImage& frame) {
  for (int i = 0; i < 9; ++i)
    for (int c = 0; c < 3; ++c)
      EXPECT_EQ(frame.palette[3 * (i + 1) + c], Expand6(kPalette[i][c])) << "entry " << i + 1;
}

// Sets count from 1. The font's entries 1 to 3 get absolute indexes, so set 2 gives 4, 5, 6 and
// set 3 gives 7, 8, 9, whichever set was chosen before. The choice applies to later draws, so it
// has to come before the text it colours.
void UseColourSet(BmfFont& font, uint8_t set) {
  for (uint8_t i = 1; i <= 3; ++i)
    font.SetColorMapEntry(i, uint8_t(i + 3 * (set - 1)));
}

// The box a centred line should fill on a screen 800 wide. An odd remainder leaves the spare
// column on the right: a width of 301 gives 499 >> 1 = 249, so columns 249 to 549. A text wider
// than 800 wraps in the 16-bit cast and lands far off screen, which ExpectLinesApart reports.
Box Centred(Font& font, int y, const char* text) {
  uint16_t w = font.TextWidth(text);
  return Box{uint16_t(800 - w) >> 1, y, w, font.TextHeight(text)};
}

Box At(Font& font, int x, int y, const char* text) {
  return Box{x, y, font.TextWidth(text), font.TextHeight(text)};
}

class BitmapFontDemoTest : public MachineTest {};

TEST_F(BitmapFontDemoTest, Glyfdem3ShowsThreeCentredLinesAndThreeColourSets) {
  DemoRun run = RunDemo("glyfdem3");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // ASSERT rather than EXPECT, because frames[0] does not exist when the demo showed nothing.
  ASSERT_EQ(run.frames.size(), 1u) << run.err;
  const IndexedImage& frame = run.frames[0];
  ASSERT_EQ(frame.width, 800);
  ExpectColourSets(frame);

  Screen expected;
  MakeSurface(expected, 800, 600);
  BmfFont font(expected);
  ASSERT_TRUE(font.Load((RunFolder() + "/VORN.BMF").c_str()));
  const uint16_t t = font.TextHeight("|");
  const char* lines[] = {"Centered text starting at y=400",
                         "Text placed below previous line using TextHeight()",
                         "Multi-coloured text in a different colour"};
  // Each row adds one text height and a gap of 5 to the row before it. With t = 16 the lines start
  // at 400, 421 and 442.
  const int rows[] = {400, 400 + t + 5, 400 + 2 * t + 10};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(lines[i]);
    Box b = Centred(font, rows[i], lines[i]);
    EXPECT_GT(InkInside(frame, b), 0);
    // A set spans three indexes, so low = 4 accepts 4 to 6 and low = 1 accepts 1 to 3.
    uint8_t low = i == 2 ? 4 : 1;  // the third line in the second colour set
    EXPECT_TRUE(InkColoursWithin(frame, b, low, uint8_t(low + 2)));
  }
  EXPECT_TRUE(InkColoursWithin(frame, At(font, 400, 200, "'Vorn' proportional"), 1, 3));

  // The same texts are now drawn on the memory surface for the pixel comparison. The first two
  // lines use the colour map the font has straight after Load; from the third on, each change of
  // set must precede its line.
  font.DrawCentered(400, lines[0]);
  font.DrawCentered(int16_t(rows[1]), lines[1]);
  UseColourSet(font, 2);
  font.DrawCentered(int16_t(rows[2]), lines[2]);
  UseColourSet(font, 1);
  font.DrawText(400, 200, "'Vorn' proportional");
  UseColourSet(font, 2);
  font.DrawText(450, int16_t(200 + t), demo::kCreditYear);
  UseColourSet(font, 3);
  font.DrawText(430, int16_t(200 + 2 * t), demo::kCreditAuthor);
  std::string first;
  EXPECT_EQ(Differences(frame, expected, "glyfdem3", &first), 0) << first;

  // The name, year and author lines share columns and are kept apart by their rows alone, one text
  // height after another. Boxes that merely touch still count as apart.
  ExpectLinesApart({{lines[0], Centred(font, rows[0], lines[0])},
                    {lines[1], Centred(font, rows[1], lines[1])},
                    {lines[2], Centred(font, rows[2], lines[2])},
                    {"name", At(font, 400, 200, "'Vorn' proportional")},
                    {"year", At(font, 450, 200 + t, demo::kCreditYear)},
                    {"author", At(font, 430, 200 + 2 * t, demo::kCreditAuthor)}},
                   800, 600);
}

// Two fonts draw on one surface here, and each keeps its own colouring: the first through
// SetColor, the second through its colour map. The region checks look at the demo's frame alone;
// the redraw afterwards compares every pixel.
TEST_F(BitmapFontDemoTest, Glyfdem4DrawsTheOneColourFontInIndex15) {
  DemoRun run = RunDemo("glyfdem4");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  ASSERT_EQ(run.frames.size(), 1u) << run.err;
  const IndexedImage& frame = run.frames[0];
  ExpectColourSets(frame);

  Screen expected;
  MakeSurface(expected, 800, 600);
  BmfFont a(expected), b(expected);
  ASSERT_TRUE(a.Load((RunFolder() + "/VORNMC.BMF").c_str()));
  ASSERT_TRUE(b.Load((RunFolder() + "/VORN3D.BMF").c_str()));
  // The fonts may differ in height, so each row is built from the heights of the lines above it.
  // With tA = 8 and tB = 20 the lines start at 400, 413 and 438.
  const uint16_t tA = a.TextHeight("|"), tB = b.TextHeight("|");
  Box one = Centred(a, 400, "Centered text using one font");
  EXPECT_GT(InkInside(frame, one), 0);
  // Equal bounds allow a single index, so any other non-zero value in this box fails.
  EXPECT_TRUE(InkColoursWithin(frame, one, 15, 15));
  Box another = Centred(b, 400 + tA + 5, "Centered text using another font");
  EXPECT_TRUE(InkColoursWithin(frame, another, 1, 3));
  Box shaded = Centred(b, 400 + tA + tB + 10, "Multi-coloured text in a different colour");
  EXPECT_GT(InkInside(frame, shaded), 0);
  EXPECT_TRUE(InkColoursWithin(frame, shaded, 4, 6));

  // Set once, before the font's first line, and used for its year line too; the later UseColourSet
  // calls go to b only.
  a.SetColor(15);
  a.DrawCentered(400, "Centered text using one font");
  b.DrawCentered(int16_t(400 + tA + 5), "Centered text using another font");
  UseColourSet(b, 2);
  b.DrawCentered(int16_t(400 + tA + tB + 10), "Multi-coloured text in a different colour");
  UseColourSet(b, 1);
  b.DrawText(300, 200, "'Vorn-3d' & 'Vorn-Micro' proportional");
  a.DrawText(450, 220, demo::kCreditYear);
  UseColourSet(b, 3);
  b.DrawText(430, 230, demo::kCreditAuthor);
  std::string first;
  EXPECT_EQ(Differences(frame, expected, "glyfdem4", &first), 0) << first;

  ExpectLinesApart({{"one font", one},
                    {"another font", another},
                    {"multi-coloured", shaded},
                    {"names", At(b, 300, 200, "'Vorn-3d' & 'Vorn-Micro' proportional")},
                    {"year", At(a, 450, 220, demo::kCreditYear)},
                    {"author", At(b, 430, 230, demo::kCreditAuthor)}},
                   800, 600);
}

}  // namespace
}  // namespace glyf::test
