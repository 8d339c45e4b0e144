// examples/pacing: a ball moved one step per retrace; with a frame at every retrace wait the
// ball is found exactly one step further in each frame, and the frame rate it prints,
// measured with the BIOS clock, is mode 13h's 70 a second.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <string>

#include "demo_runner.h"

namespace glyf::test {
namespace {

constexpr uint8_t kBackground = 1;

struct Extent {
  int left = INT_MAX, top = INT_MAX;
};
Extent BallExtent(const IndexedImage& frame) {
  Extent e;
  for (int y = 0; y < frame.height; ++y)
    for (int x = 0; x < frame.width; ++x)
      if (frame.at(x, y) != kBackground) {
        e.left = std::min(e.left, x);
        e.top = std::min(e.top, y);
      }
  return e;
}

TEST(PacingExample, OneStepPerRetraceAndSeventyFramesASecond) {
  DemoOptions options;
  options.keys = "esc@140";
  options.framesAt = "retrace";
  const DemoRun run = RunDemo("example-pacing", options);
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  ASSERT_EQ(run.frames.size(), 140u);  // the key is seen after the 140th retrace
  // Frame i shows what was drawn after retrace i: the ball at (2 (i - 1), i - 1).
  const Extent home = BallExtent(run.frames[1]);
  ASSERT_NE(home.left, INT_MAX) << "no ball";
  for (size_t i = 2; i < run.frames.size(); ++i) {
    SCOPED_TRACE(i);
    const Extent at = BallExtent(run.frames[i]);
    EXPECT_EQ(at.left - home.left, 2 * int(i - 1));
    EXPECT_EQ(at.top - home.top, int(i - 1));
  }
  // "pacing: NN.N frames a second"
  const std::string prefix = "pacing: ";
  ASSERT_EQ(run.out.rfind(prefix, 0), 0u) << run.out;
  const double rate = std::atof(run.out.c_str() + prefix.size());
  EXPECT_NEAR(rate, 70.0, 1.0) << run.out;
  EXPECT_NE(run.out.find(" frames a second\n"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace glyf::test
