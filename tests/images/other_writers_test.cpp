// Pictures from other writers than Pillow: ImageMagick's BMPs of 1, 4 and 8 bits, plain and
// RLE8 (Pillow writes no RLE8), and a palette PNG whose tRNS names a transparent index.
// What glyf reads must be what Pillow reads from the same file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <glyf/images/picture.h>
#include "images/picture_support.h"
#include "support/machine_test.h"

namespace glyf::test {
namespace {

// Takes a file through both readers, with Pillow's dump as the reference, so the tests need no
// expected pixels of their own.
class OtherWriters : public MachineTest {
 protected:
  // Loads file with glyf and compares it with Pillow's reading of it.
  void ExpectReadsAsPillow(const std::string& file, uint8_t bits, const std::string& detail) {
    SCOPED_TRACE(file);
    std::string output;
    // A failed ASSERT in this helper leaves the helper alone: the calling test goes on to its next
    // file.
    ASSERT_TRUE(RunPillow({"dump", file}, output)) << output;
    PictureDump pillow;
    ASSERT_TRUE(ReadDump(file + ".dump", pillow));
    PictureInfo info;
    // The file's depth and compression are checked here because the loaded surface gives one index
    // per pixel and no longer shows them.
    PictureResult r = ReadPictureInfo(file, info);
    ASSERT_TRUE(r) << r.reason;
    EXPECT_EQ(info.bitsPerPixel, bits);
    EXPECT_NE(info.detail.find(detail), std::string::npos) << info.detail;
    Screen surface;
    PicturePalette palette;
    r = LoadPicture(file, surface, palette);
    ASSERT_TRUE(r) << r.reason;
    PictureDump ours = DumpOf(surface, palette);
    // Checked on its own, since the comparison below looks only at the entries both palettes have.
    EXPECT_EQ(ours.count, pillow.count);
    ExpectSamePicture(pillow, ours);
    surface.Destroy();
  }
  PictureFolder folder_;
};

TEST_F(OtherWriters, ImageMagickBitmapsOfEveryDepthAndRle8) {
  std::string output;
  // The colour counts suit the depths wanted: 2 fit 1 bit, 16 fit 4 bits, 200 need 8. The
  // 300-pixel rows are longer than one RLE8 run, whose count byte stops at 255.
  ASSERT_TRUE(RunPillow({"make", folder_.Path(""), "many:png:37:23:200:11", "few:png:41:7:16:12",
                         "two:png:13:9:2:13", "wide:png:300:2:100:14"},
                        output))
      << output;
  struct Variant {
    const char* source;
    const char* options;
    const char* name;
    uint8_t bits;
    const char* detail;
  };
  // The same source few gives 8 bits with RLE8 and 4 bits without, so the depth follows the
  // options as well as the colours.
  const Variant variants[] = {
      {"many", "-compress RLE", "many-rle8.bmp", 8, "RLE8"},
      {"wide", "-compress RLE", "wide-rle8.bmp", 8, "RLE8"},
      {"few", "-compress RLE", "few-rle8.bmp", 8, "RLE8"},
      {"few", "-type Palette", "few-4bit.bmp", 4, "uncompressed"},
      {"two", "-type Palette", "two-1bit.bmp", 1, "uncompressed"},
      {"many", "-type Palette -compress None", "many-8bit.bmp", 8, "uncompressed"},
  };
  for (const Variant& v : variants) {
    const std::string out = folder_.Path(v.name);
    // BMP3 selects ImageMagick's version 3 BMP writer. The paths are not quoted, so the temporary
    // folder's path must hold no spaces.
    const std::string command = std::string("convert ") +
                                folder_.Path(std::string(v.source) + ".png") + " " + v.options +
                                " BMP3:" + out + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    ExpectReadsAsPillow(out, v.bits, v.detail);
  }
}

TEST_F(OtherWriters, TransparentIndexOfAPalettePngComesAndGoes) {
  const std::string file = folder_.Path("trns.png");
  std::string output;
  ASSERT_TRUE(RunPillow({"trns", file, "3"}, output)) << output;
  Screen surface;
  PicturePalette palette;
  PictureResult r = LoadPicture(file, surface, palette);
  ASSERT_TRUE(r) << r.reason;
  EXPECT_EQ(palette.transparent, 3);

  const std::string again = folder_.Path("again.png");
  // The transparent index travels in the palette alone, so finding 3 in the new file shows that
  // both loading and saving carry it.
  r = SavePicture(again, surface, palette);
  ASSERT_TRUE(r) << r.reason;
  ASSERT_TRUE(RunPillow({"dump", again}, output)) << output;
  PictureDump pillow;
  ASSERT_TRUE(ReadDump(again + ".dump", pillow));
  EXPECT_EQ(pillow.transparent, 3);
  ExpectSamePicture(pillow, DumpOf(surface, palette));
  surface.Destroy();
}

}  // namespace
}  // namespace glyf::test
