// Pictures cross-read with Pillow: Pillow writes PCX, BMP and PNG pictures of odd sizes and
// full or short palettes, glyf must read the indices and palette Pillow itself reads back;
// glyf writes each of them in every format, and Pillow must read that back the same.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include <glyf/images/picture.h>
#include "images/picture_support.h"
#include "support/machine_test.h"

namespace glyf::test {
namespace {

struct Case {
  const char* name;
  const char* format;
  int width, height, colours;
};

// Sizes: one pixel, odd widths (PCX pads rows to even, BMP to 4 bytes), a wide short one,
// a tall narrow one; palettes full and short (Pillow writes 1-, 2- and 4-bit PNGs for those).
const Case kCases[] = {
    {"pcx_1x1", "pcx", 1, 1, 2},     {"pcx_37x23", "pcx", 37, 23, 256},
    {"pcx_641x3", "pcx", 641, 3, 5}, {"pcx_3x77", "pcx", 3, 77, 16},
    {"bmp_1x1", "bmp", 1, 1, 2},     {"bmp_37x23", "bmp", 37, 23, 256},
    {"bmp_641x3", "bmp", 641, 3, 5}, {"bmp_3x77", "bmp", 3, 77, 16},
    {"png_1x1", "png", 1, 1, 2},     {"png_37x23", "png", 37, 23, 256},
    {"png_641x3", "png", 641, 3, 5}, {"png_3x77", "png", 3, 77, 16},
    {"png_40x9_4", "png", 40, 9, 4}, {"bmp_40x9_200", "bmp", 40, 9, 200},
};

class PillowCross : public MachineTest, public ::testing::WithParamInterface<Case> {
 protected:
  // Pillow makes every picture once for the whole suite, in one run.
  static void SetUpTestSuite() {
    folder_ = new PictureFolder;
    std::vector<std::string> args = {"make", folder_->Path("")};
    int seed = 1;
    for (const Case& c : kCases)
      args.push_back(std::string(c.name) + ":" + c.format + ":" + std::to_string(c.width) + ":" +
                     std::to_string(c.height) + ":" + std::to_string(c.colours) + ":" +
                     std::to_string(seed++));
    made_ = RunPillow(args, output_);
  }
  static void TearDownTestSuite() {
    delete folder_;
    folder_ = nullptr;
  }
  static PictureFolder* folder_;
  static bool made_;
  static std::string output_;
};
PictureFolder* PillowCross::folder_ = nullptr;
bool PillowCross::made_ = false;
std::string PillowCross::output_;

TEST_P(PillowCross, GlyfReadsWhatPillowWroteAndPillowReadsWhatGlyfWrites) {
  ASSERT_TRUE(made_) << "Pillow could not make the pictures (python3-pil):\n" << output_;
  const Case& c = GetParam();
  const std::string file = folder_->Path(std::string(c.name) + "." + c.format);
  PictureDump pillow;
  ASSERT_TRUE(ReadDump(folder_->Path(std::string(c.name) + ".dump"), pillow));

  Screen surface;
  PicturePalette palette;
  PictureResult r = LoadPicture(file, surface, palette);
  ASSERT_TRUE(r) << r.reason;
  const PictureDump ours = DumpOf(surface, palette);
  {
    SCOPED_TRACE("glyf reading Pillow's file");
    EXPECT_EQ(ours.count, pillow.count);
    ExpectSamePicture(pillow, ours);
  }

  PictureFolder out;
  std::vector<std::string> dumpArgs = {"dump"};
  for (const char* format : {"pcx", "bmp", "png"}) {
    const std::string name = out.Path(std::string("out.") + format);
    PictureResult saved = SavePicture(name, surface, palette);
    ASSERT_TRUE(saved) << format << ": " << saved.reason;
    dumpArgs.push_back(name);

    SCOPED_TRACE(std::string("glyf reading its own ") + format);
    Screen again;
    PicturePalette againPalette;
    PictureResult reread = LoadPicture(name, again, againPalette);
    ASSERT_TRUE(reread) << reread.reason;
    // PCX always holds 256 entries; the others as many as the palette had.
    EXPECT_EQ(againPalette.count, std::string(format) == "pcx" ? 256u : palette.count);
    ExpectSamePicture(ours, DumpOf(again, againPalette), palette.count);
    again.Destroy();
  }
  std::string output;
  ASSERT_TRUE(RunPillow(dumpArgs, output)) << output;
  for (size_t i = 1; i < dumpArgs.size(); ++i) {
    SCOPED_TRACE("Pillow reading " + dumpArgs[i]);
    PictureDump back;
    ASSERT_TRUE(ReadDump(dumpArgs[i] + ".dump", back));
    ExpectSamePicture(ours, back, palette.count);
  }
  surface.Destroy();
}

INSTANTIATE_TEST_SUITE_P(Pictures, PillowCross, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace glyf::test
