// examples/hello: mode 13h with a red filled circle, a blue bar and a centred white line of
// 8 x 8 text, shown until a key.
#include <gtest/gtest.h>

#include "demo_expectations.h"
#include "demo_runner.h"

namespace glyf::test {
namespace {

TEST(HelloExample, DrawsCircleBarAndCentredText) {
  DemoRun run = RunDemo("example-hello");
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  ASSERT_EQ(run.frames.size(), 1u);
  const IndexedImage& frame = run.frames[0];
  ASSERT_EQ(frame.width, 320);
  ASSERT_EQ(frame.height, 200);

  // The circle of radius 50 around (160, 80), in colour 4 only.
  const Box circle{109, 29, 103, 103};
  EXPECT_EQ(frame.at(160, 80), 4);
  EXPECT_EQ(frame.at(110, 80), 4);
  EXPECT_EQ(frame.at(160, 30), 4);
  // Filled circles span radius + 1 at the middle rows: about pi * 51 * 51 pixels.
  EXPECT_NEAR(InkInside(frame, circle), 8171, 200);
  EXPECT_TRUE(InkColoursWithin(frame, circle, 4, 4));

  // The bar fills its rectangle.
  const Box bar{60, 145, 200, 16};
  EXPECT_EQ(InkInside(frame, bar), bar.w * bar.h);
  EXPECT_TRUE(InkColoursWithin(frame, bar, 1, 1));

  // The text: white, in the eight rows from 176, centred on the screen.
  const Box text{0, 176, 320, 8};
  EXPECT_TRUE(InkColoursWithin(frame, text, 15, 15));
  int left = 320, right = -1;
  for (int y = text.y; y < text.y + text.h; ++y)
    for (int x = 0; x < 320; ++x)
      if (frame.at(x, y) != 0) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
  ASSERT_GE(right, 0) << "no text";
  const int width = 15 * 8;  // "Hello from glyf"
  EXPECT_GE(left, 160 - width / 2);
  EXPECT_LE(right, 160 + width / 2 - 1);
  EXPECT_LE(std::abs((left + right) / 2 - 160), 8);

  EXPECT_EQ(InkOutside(frame, {circle, bar, text}), 0);
}

TEST(HelloExample, ReportsAMissingFontInOneLine) {
  DemoRun run = RunDemo("example-hello", Omitting({"ROM8X8.DPF"}));
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, "hello: cannot read the font ROM8X8.DPF\n");
  EXPECT_TRUE(run.frames.empty());
}

}  // namespace
}  // namespace glyf::test
