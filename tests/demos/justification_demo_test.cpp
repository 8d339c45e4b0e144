// glyfdem1 and glyfdem2: nine texts at the justified places, a line at a fixed place, a
// centred line and one below it.
#include <gtest/gtest.h>

#include <glyf/fonts/blf_font.h>
#include "demo_expectations.h"
#include "demo_runner.h"
#include "support/machine_test.h"

namespace glyf::test {
namespace {

// h is 0 for left, 1 for centre and 2 for right; v runs upwards, with 0 for bottom, 1 for centre
// and 2 for top.
struct Justified {
  uint8_t h, v;
  const char* text;
};

const Justified kNine[] = {
    {0, 2, "Left Top justification"},     {1, 2, "Center Top justification"},
    {2, 2, "Right Top justification"},    {0, 1, "Left center justification"},
    {1, 1, "This text is centered"},      {2, 1, "Right center justification"},
    {0, 0, "Left bottom justification"},  {1, 0, "Center bottom justification"},
    {2, 0, "Right bottom justification"},
};

// Where DrawJustified puts a text: maxX and maxY themselves, unsigned 16-bit halves.
Box JustifiedBox(Font& font, uint16_t maxX, uint16_t maxY, uint8_t h, uint8_t v, const char* text) {
  uint16_t w = font.TextWidth(text), t = font.TextHeight(text);
  // With maxX = 639 and w = 200, left gives 0, centre 439 >> 1 = 219 and right 439. The right-hand
  // text then fills columns 439 to 638 and leaves 639 free. For a text wider than the screen,
  // right goes negative while centre wraps: w = 700 gives -61 and 65475 >> 1 = 32737.
  int x = h == 0 ? 0 : h == 1 ? uint16_t(maxX - w) >> 1 : int16_t(maxX - w);
  // The same sums by height: maxY = 479 and t = 16 put a bottom text on rows 463 to 478.
  int y = v == 2 ? 0 : v == 1 ? uint16_t(maxY - t) >> 1 : int16_t(maxY - t);
  return Box{x, y, w, t};
}

// Palette indexes 252 to 255 should hold four greys, with one level in all three channels. The
// levels are 6-bit: 31 shows as 125 and 53 as 215.
void ExpectGreys(const IndexedImage& frame) {
  const uint8_t levels[] = {0, 31, 53, 63};
  for (int i = 0; i < 4; ++i)
    for (int c = 0; c < 3; ++c)
      EXPECT_EQ(frame.palette[3 * (252 + i) + c], Expand6(levels[i]));
}

class JustificationDemoTest : public MachineTest {};

TEST_F(JustificationDemoTest, Glyfdem1PutsNineTextsInTheirRegions) {
  DemoRun run = RunDemo("glyfdem1");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  ASSERT_EQ(run.frames.size(), 1u) << run.err;
  const IndexedImage& frame = run.frames[0];
  ASSERT_EQ(frame.width, 640);
  ASSERT_EQ(frame.height, 480);
  ExpectGreys(frame);

  Screen expected;
  MakeSurface(expected, 640, 480);
  BlfFont font(expected);
  ASSERT_TRUE(font.Load((RunFolder() + "/WC2.BLF").c_str()));
  std::vector<Box> boxes;
  std::vector<PlacedLine> lines;
  // One pass checks the frame, records the box and draws the expected text, so the lists and the
  // surface describe the same nine texts when the checks after the loop use them.
  for (const Justified& j : kNine) {
    SCOPED_TRACE(j.text);
    Box b = JustifiedBox(font, 639, 479, j.h, j.v, j.text);
    EXPECT_GT(InkInside(frame, b), 0);
    EXPECT_TRUE(InkColoursWithin(frame, b, 252, 255));
    boxes.push_back(b);
    lines.push_back({j.text, b});
    font.DrawJustified(j.h, j.v, j.text);
  }
  ExpectLinesApart(lines, 640, 480);
  // Needs all nine boxes, since ink of one text lies outside the other eight.
  EXPECT_EQ(InkOutside(frame, boxes), 0);
  // Right and bottom justification leave the last column and row free.
  EXPECT_EQ(InkInside(frame, Box{639, 0, 1, 480}), 0);
  EXPECT_EQ(InkInside(frame, Box{0, 479, 640, 1}), 0);
  std::string first;
  EXPECT_EQ(Differences(frame, expected, "glyfdem1", &first), 0) << first;
}

TEST_F(JustificationDemoTest, Glyfdem1WithoutItsFontShowsABlankScreen) {
  DemoRun run = RunDemo("glyfdem1", Omitting({"WC2.BLF"}));
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, "");
  // Unlike the other demos, this one still enters its mode and shows a frame when the font is
  // missing.
  ASSERT_EQ(run.frames.size(), 1u);
  EXPECT_EQ(run.frames[0].width, 640);
  // With an empty list of boxes, any ink on the screen counts.
  EXPECT_EQ(InkOutside(run.frames[0], {}), 0);
}

TEST_F(JustificationDemoTest, Glyfdem2DrawsFixedCentredAndJustifiedTexts) {
  DemoRun run = RunDemo("glyfdem2");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  ASSERT_EQ(run.frames.size(), 1u) << run.err;
  const IndexedImage& frame = run.frames[0];
  ASSERT_EQ(frame.width, 800);
  ASSERT_EQ(frame.height, 600);
  ExpectGreys(frame);

  Screen expected;
  MakeSurface(expected, 800, 600);
  BlfFont font(expected);
  ASSERT_TRUE(font.Load((RunFolder() + "/WC2.BLF").c_str()));
  const char* fixed = "Standard text drawing at (100,100)";
  const char* centred = "Centered text starting at y=400";
  const char* below = "Text placed below previous line using TextHeight()";
  uint16_t t = font.TextHeight("|");
  // The centred boxes halve 800 - w, but the justified ones halve 799 - w. For an even width they
  // differ by one column: w = 300 gives 250 here and 249 there. The second centred line starts
  // exactly one text height below the first, so the two boxes may touch.
  std::vector<Box> boxes = {
      Box{100, 100, font.TextWidth(fixed), font.TextHeight(fixed)},
      Box{uint16_t(800 - font.TextWidth(centred)) >> 1, 400, font.TextWidth(centred),
          font.TextHeight(centred)},
      Box{uint16_t(800 - font.TextWidth(below)) >> 1, 400 + t, font.TextWidth(below),
          font.TextHeight(below)},
  };
  font.DrawText(100, 100, fixed);
  font.DrawCentered(400, centred);
  font.DrawCentered(int16_t(400 + t), below);
  // Taken by value because the middle text is replaced for this demo, whose wording differs there,
  // and kNine itself is const.
  for (Justified j : kNine) {
    if (j.h == 1 && j.v == 1) j.text = "This is text is centered";
    boxes.push_back(JustifiedBox(font, 799, 599, j.h, j.v, j.text));
    font.DrawJustified(j.h, j.v, j.text);
  }
  std::vector<PlacedLine> lines;
  for (const Box& b : boxes) {
    EXPECT_GT(InkInside(frame, b), 0);
    lines.push_back({"line " + std::to_string(lines.size() + 1), b});
  }
  EXPECT_EQ(InkOutside(frame, boxes), 0);
  ExpectLinesApart(lines, 800, 600);
  std::string first;
  EXPECT_EQ(Differences(frame, expected, "glyfdem2", &first), 0) << first;
}

}  // namespace
}  // namespace glyf::test
