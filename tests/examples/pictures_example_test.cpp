// examples/pictures: without arguments, a scene drawn and saved as picture.pcx, loaded back,
// shown centred in mode 13h with its palette (narrowed to the DAC's 6 bits) and saved as a
// screenshot that holds what the frame shows.
#include <gtest/gtest.h>

#include <glyf/images/palette_depth.h>
#include <glyf/images/picture.h>
#include "demo_expectations.h"
#include "demo_runner.h"
#include "support/machine_test.h"
#include "support/png_image.h"

namespace glyf::test {
namespace {

TEST(PicturesExample, ShowsItsPictureCentredAndSavesWhatTheScreenShows) {
  DemoRun run = RunDemo("example-pictures");
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_EQ(run.out, "pictures: showed picture.pcx, saved screenshot.png\n");
  ASSERT_EQ(run.frames.size(), 1u);
  const IndexedImage& frame = run.frames[0];
  ASSERT_EQ(frame.width, 320);
  ASSERT_EQ(frame.height, 200);

  // The picture it saved, read with the library: the frame shows it at (80, 50).
  FreshMachine();
  Screen picture;
  PicturePalette palette;
  PictureResult r = LoadPicture(run.folder + "/picture.pcx", picture, palette);
  ASSERT_TRUE(r) << r.reason;
  ASSERT_EQ(picture.maxX, 159);
  ASSERT_EQ(picture.maxY, 99);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) {
      const bool inside = x >= 80 && x < 240 && y >= 50 && y < 150;
      const int want = inside ? picture.GetPixel(int16_t(x - 80), int16_t(y - 50)) : 0;
      ASSERT_EQ(frame.at(x, y), want) << x << ", " << y;
    }
  picture.Destroy();
  // 8-bit entries shown through the 6-bit DAC: the top 6 bits, widened back.
  for (int i : {1, 2, 16, 79})
    for (int k = 0; k < 3; ++k)
      EXPECT_EQ(frame.palette[3 * i + k], WidenFromDac(NarrowToDac(palette.colours[i][k])));

  IndexedImage shot;
  std::string error;
  ASSERT_TRUE(ReadIndexedPng(run.folder + "/screenshot.png", shot, &error)) << error;
  EXPECT_EQ(shot.pixels, frame.pixels);
  EXPECT_EQ(shot.palette, frame.palette);
}

}  // namespace
}  // namespace glyf::test
