// examples/fonts: on a 640 x 480 VBE mode, a centred title in a BMF font drawn in three
// golds, a centred line and eight justified words in a BLF font drawn in four greys.
#include <gtest/gtest.h>

#include "demo_expectations.h"
#include "demo_runner.h"

namespace glyf::test {
namespace {

TEST(FontsExample, CentredAndJustifiedTextInBothFonts) {
  DemoRun run = RunDemo("example-fonts");
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  ASSERT_EQ(run.frames.size(), 1u);
  const IndexedImage& frame = run.frames[0];
  ASSERT_EQ(frame.width, 640);
  ASSERT_EQ(frame.height, 480);

  // The palette entries the program set (6-bit DAC values).
  EXPECT_EQ(frame.palette[3 * 101], Expand6(56));
  EXPECT_EQ(frame.palette[3 * 255], Expand6(63));

  // The title and the line below it, around the middle column, each in its own colours.
  const Box title{170, 150, 300, 30};
  const Box line{120, 180, 400, 30};
  EXPECT_GT(InkInside(frame, title), 500);
  EXPECT_TRUE(InkColoursWithin(frame, title, 100, 102));
  EXPECT_GT(InkInside(frame, line), 500);
  EXPECT_TRUE(InkColoursWithin(frame, line, 252, 255));

  // The eight justified words, in boxes at the corners and the middles of the edges.
  const Box places[] = {{0, 0, 160, 24},     {240, 0, 160, 24},   {480, 0, 160, 24},
                        {0, 228, 160, 24},   {480, 228, 160, 24}, {0, 456, 160, 24},
                        {240, 456, 160, 24}, {480, 456, 160, 24}};
  std::vector<Box> boxes{title, line};
  for (const Box& b : places) {
    SCOPED_TRACE(::testing::Message() << "box at " << b.x << "," << b.y);
    EXPECT_GT(InkInside(frame, b), 50);
    EXPECT_TRUE(InkColoursWithin(frame, b, 252, 255));
    boxes.push_back(b);
  }
  // Justified at the edges: ink within four pixels of each side (the glyphs' own margins).
  const Box edges[] = {{0, 0, 4, 480}, {636, 0, 4, 480}, {0, 0, 640, 4}, {0, 476, 640, 4}};
  for (const Box& b : edges)
    EXPECT_NE(InkInside(frame, b), 0) << "no ink near the edge at " << b.x << "," << b.y;
  EXPECT_EQ(InkOutside(frame, boxes), 0);
}

TEST(FontsExample, CardWithoutVbeEndsWithOneLine) {
  DemoOptions options;
  options.card = "vga";
  DemoRun run = RunDemo("example-fonts", options);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, "fonts: cannot enter VBE mode 101h (640 x 480)\n");
}

}  // namespace
}  // namespace glyf::test
