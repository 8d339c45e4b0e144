// examples/sprites: a 24 x 24 sprite moved by the arrow keys across grey stripes, one frame
// per key wait, drawn on a memory surface and copied to the screen.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "demo_expectations.h"
#include "demo_runner.h"

namespace glyf::test {
namespace {

constexpr int kSize = 24;

// The stripe colour of row y.
uint8_t Stripe(int y) {
  return y / 10 % 2 ? 8 : 7;
}

// Columns and rows of the pixels that are not the stripes': the sprite's ink.
struct Extent {
  int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
};
Extent SpriteExtent(const IndexedImage& frame) {
  Extent e;
  for (int y = 0; y < frame.height; ++y)
    for (int x = 0; x < frame.width; ++x)
      if (frame.at(x, y) != Stripe(y)) {
        e.left = std::min(e.left, x);
        e.top = std::min(e.top, y);
        e.right = std::max(e.right, x);
        e.bottom = std::max(e.bottom, y);
      }
  return e;
}

// One key step: the keys typed before the frame and where the sprite's box then starts.
struct Step {
  const char* key;
  int x, y;
};

TEST(SpritesExample, ArrowKeysMoveTheSpriteOverTheStripes) {
  const Step steps[] = {{"", 0, 88},     {"right", 8, 88}, {"right", 16, 88}, {"down", 16, 96},
                        {"left", 8, 96}, {"up", 8, 88},    {"space", 16, 88}};
  std::string keys;
  for (const Step& s : steps)
    if (*s.key) keys += std::string(s.key) + ",";
  DemoRun run = RunDemo("example-sprites", Typing(keys + "esc"));
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  ASSERT_EQ(run.frames.size(), std::size(steps));

  const IndexedImage& first = run.frames[0];
  ASSERT_EQ(first.width, 320);
  ASSERT_EQ(first.height, 200);
  Extent home = SpriteExtent(first);
  ASSERT_GE(home.right, 0) << "no sprite";
  EXPECT_LE(home.right - home.left, kSize - 1);
  EXPECT_LE(home.bottom - home.top, kSize - 1);
  // The ring in yellow (14), the bar across it in light red (12).
  for (int y = home.top; y <= home.bottom; ++y)
    for (int x = home.left; x <= home.right; ++x)
      if (first.at(x, y) != Stripe(y)) {
        ASSERT_TRUE(first.at(x, y) == 12 || first.at(x, y) == 14) << x << "," << y;
      }

  for (size_t i = 1; i < std::size(steps); ++i) {
    SCOPED_TRACE(std::string("after ") + steps[i].key);
    const IndexedImage& frame = run.frames[i];
    int dx = steps[i].x - steps[0].x, dy = steps[i].y - steps[0].y;
    Extent e = SpriteExtent(frame);
    EXPECT_EQ(e.left, home.left + dx);
    EXPECT_EQ(e.top, home.top + dy);
    // The same sprite pixels over its own box, the stripes showing through colour 0.
    int different = 0;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        uint8_t was = first.at(steps[0].x + x, steps[0].y + y);
        uint8_t now = frame.at(steps[i].x + x, steps[i].y + y);
        bool wasInk = was != Stripe(steps[0].y + y), nowInk = now != Stripe(steps[i].y + y);
        if (wasInk != nowInk || (wasInk && was != now)) ++different;
      }
    EXPECT_EQ(different, 0);
  }
}

TEST(SpritesExample, SpritePastTheLeftEdgeIsClipped) {
  DemoRun run = RunDemo("example-sprites", Typing("left,esc"));
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  ASSERT_EQ(run.frames.size(), 2u);
  Extent before = SpriteExtent(run.frames[0]), after = SpriteExtent(run.frames[1]);
  EXPECT_EQ(after.left, 0);
  EXPECT_EQ(after.right, before.right - 8);
  EXPECT_EQ(after.top, before.top);
}

}  // namespace
}  // namespace glyf::test
