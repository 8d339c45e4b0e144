// examples/pictures: a picture shown centred in mode 13h with its palette (narrowed to the
// DAC's 6 bits) and saved as a screenshot that holds what the frame shows.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <glyf/images/picture.h>
#include "demo_expectations.h"
#include "demo_runner.h"
#include "support/machine_test.h"
#include "support/png_image.h"

namespace glyf::test {
namespace {

// A 100 x 60 PCX picture whose pixel (x, y) is Value(x, y), with a palette of 256 entries.
uint8_t Value(int x, int y) {
  return uint8_t(1 + (x / 10 + y / 6 * 10) % 200);
}
std::string PictureBytes() {
  FreshMachine();
  Screen s;
  s.AllocBuffer(100, 60);
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 100; ++x)
      s.PutPixel(int16_t(x), int16_t(y), Value(x, y));
  PicturePalette p;
  p.count = 256;
  for (int i = 0; i < 256; ++i)
    p.colours[i][0] = uint8_t(i), p.colours[i][1] = uint8_t(255 - i), p.colours[i][2] = 0x81;
  const std::string file =
      (std::filesystem::temp_directory_path() / "glyf-example-picture.pcx").string();
  EXPECT_TRUE(SavePicture(file, s, p));
  s.Destroy();
  std::ifstream in(file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  std::filesystem::remove(file);
  return bytes;
}

TEST(PicturesExample, ShowsThePictureCentredAndSavesWhatTheScreenShows) {
  DemoOptions options;
  options.files["picture.png"] = PictureBytes();  // a PCX under a PNG name: read by content
  DemoRun run = RunDemo("example-pictures", options);
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_EQ(run.out, "pictures: saved screenshot.png\n");
  ASSERT_EQ(run.frames.size(), 1u);
  const IndexedImage& frame = run.frames[0];
  ASSERT_EQ(frame.width, 320);
  ASSERT_EQ(frame.height, 200);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) {
      const bool inside = x >= 110 && x < 210 && y >= 70 && y < 130;
      ASSERT_EQ(frame.at(x, y), inside ? Value(x - 110, y - 70) : 0) << x << ", " << y;
    }
  // 8-bit entries shown through the 6-bit DAC: the top 6 bits, widened back.
  EXPECT_EQ(frame.palette[3 * 77], Expand6(77 >> 2));
  EXPECT_EQ(frame.palette[3 * 77 + 1], Expand6((255 - 77) >> 2));
  EXPECT_EQ(frame.palette[3 * 77 + 2], Expand6(0x81 >> 2));

  IndexedImage shot;
  std::string error;
  ASSERT_TRUE(ReadIndexedPng(run.folder + "/screenshot.png", shot, &error)) << error;
  EXPECT_EQ(shot.pixels, frame.pixels);
  EXPECT_EQ(shot.palette, frame.palette);
}

TEST(PicturesExample, AMissingPictureEndsWithOneLine) {
  DemoRun run = RunDemo("example-pictures");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, "pictures: cannot load picture.png: no such file\n");
}

}  // namespace
}  // namespace glyf::test
