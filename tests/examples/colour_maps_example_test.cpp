// examples/colour_maps: a translucent window over a drawn scene, and a ball lit less the
// farther away it is, in mode 13h; the screenshot holds what the frame shows.
#include <gtest/gtest.h>

#include <glyf/colour_maps/build_maps.h>
#include <glyf/images/palette_depth.h>
#include "demo_runner.h"
#include "support/machine_test.h"
#include "support/png_image.h"

namespace glyf::test {
namespace {

TEST(ColourMapsExample, DrawsTheSceneThroughItsMaps) {
  DemoRun run = RunDemo("example-colour_maps");
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_EQ(run.out, "colour_maps: saved colour_maps.png\n");
  ASSERT_EQ(run.frames.size(), 1u);
  const IndexedImage& frame = run.frames[0];
  ASSERT_EQ(frame.width, 320);
  ASSERT_EQ(frame.height, 200);

  // The maps again, from the palette the frame shows (the DAC's 6-bit values, widened).
  FreshMachine();
  uint8_t dac[768];
  for (int i = 0; i < 768; ++i)
    dac[i] = NarrowToDac(frame.palette[i]);
  ColourMap glass, light;
  BuildTransMap(glass, dac, Rgb{102, 102, 102});
  BuildLightMap(light, dac, Rgb{0, 0, 0});
  // Inside the window's body, over the sky of rows 50..100 (entry 16 + y x 63 / 199): grey
  // 140 through the translucency map; outside it the sky itself.
  for (int y : {50, 80, 100}) {
    const uint8_t sky = uint8_t(16 + y * 63 / 199);
    EXPECT_EQ(frame.at(150, y), glass.At(140, sky)) << y;
    EXPECT_EQ(frame.at(20, y), sky) << y;
  }
  // The nearest ball in its own colours, the farthest (drawn over the window) darker: the
  // same pixel of the sprite lit at level 255 - 5 x 42.
  const uint8_t nearPixel = uint8_t(frame.at(230 + 8, 160 + 8));
  EXPECT_GE(nearPixel, 80);
  EXPECT_LT(nearPixel, 112);
  EXPECT_EQ(frame.at(80 + 8, 70 + 8), light.At(255 - 5 * 42, nearPixel));
  EXPECT_NE(frame.at(80 + 8, 70 + 8), nearPixel);

  IndexedImage shot;
  std::string error;
  ASSERT_TRUE(ReadIndexedPng(run.folder + "/colour_maps.png", shot, &error)) << error;
  EXPECT_EQ(shot.pixels, frame.pixels);
}

}  // namespace
}  // namespace glyf::test
