// Pictures that cannot be loaded: each gives its kind of failure and a reason naming what
// is wrong, leaves the surface empty, and never reads or allocates beyond the file.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include <glyf/images/picture.h>
#include <glyf/vesa/vesa_screen.h>
#include "images/picture_support.h"
#include "support/machine_test.h"

namespace glyf::test {
namespace {

// Stores the low byte first, as PCX and BMP headers need: 300 becomes 2C 01. Bits above 16 are
// dropped, and the vector must already reach at + 1.
void Put16(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  b[at] = uint8_t(v);
  b[at + 1] = uint8_t(v >> 8);
}
// Low half first, so 70000, which is 0x11170, is stored as 70 11 01 00.
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  Put16(b, at, v & 0xFFFF);
  Put16(b, at + 2, v >> 16);
}

// A PCX header of w x h, one 8-bit plane, rows of line bytes, followed by extra bytes.
std::vector<uint8_t> PcxHeader(uint32_t w, uint32_t h, uint32_t line, size_t extra = 0) {
  std::vector<uint8_t> b(128 + extra, 0);
  b[0] = 0x0A, b[1] = 5, b[2] = 1, b[3] = 8, b[65] = 1;
  // The header gives edges, not sizes. Left and top stay 0 from the fill, so a picture of 40 x 2
  // has its right edge at 39 and its bottom edge at 1.
  Put16(b, 8, w - 1);
  Put16(b, 10, h - 1);
  Put16(b, 66, line);
  return b;
}

// A BMP header (40-byte information header, a palette of one entry) followed by extra
// bytes, the first 4 of them the palette.
std::vector<uint8_t> BmpHeader(int32_t w, int32_t h, uint16_t bits, uint32_t compression,
                               size_t extra = 0) {
  std::vector<uint8_t> b(54 + extra, 0);
  b[0] = 'B', b[1] = 'M';
  Put32(b, 2, uint32_t(b.size()));
  // The pixels start after 54 bytes of headers and the 4 bytes of the one palette entry, so extra
  // must be at least 4 for this offset to lie within the file.
  Put32(b, 10, 58);
  Put32(b, 14, 40);
  Put32(b, 18, uint32_t(w));
  // A negative height marks rows stored from the top down; the cast keeps its two's complement
  // bits, so -4 is stored as FC FF FF FF.
  Put32(b, 22, uint32_t(h));
  Put16(b, 26, 1);
  Put16(b, 28, bits);
  Put32(b, 30, compression);
  Put32(b, 46, 1);
  return b;
}

class PictureFailures : public MachineTest {
 protected:
  // A valid picture of 37 x 23 saved by glyf in the format, as bytes.
  std::vector<uint8_t> Saved(const char* format) {
    Screen s;
    s.AllocBuffer(37, 23);
    for (int y = 0; y < 23; ++y)
      for (int x = 0; x < 37; ++x)
        s.PutPixel(int16_t(x), int16_t(y), (x * 7 + y * 13) % 251);
    PicturePalette p;
    p.count = 256;
    const std::string name = folder_.Path(std::string("valid.") + format);
    EXPECT_TRUE(SavePicture(name, s, p));
    s.Destroy();
    return FileBytesOf(name);
  }
  PictureFolder folder_;
};

TEST_F(PictureFailures, EachGivesItsKindAndReason) {
  const std::vector<uint8_t> pcx = Saved("pcx"), bmp = Saved("bmp"), png = Saved("png");
  // Takes its vector by value, so the valid pictures stay whole for the cases that follow.
  auto cut = [](std::vector<uint8_t> b, size_t size) {
    b.resize(size);
    return b;
  };
  std::vector<uint8_t> badCrc = png;
  // A PNG ends with an IEND chunk of 12 bytes, after the 4 of the last IDAT's checksum, so 20 from
  // the end is still data. The length is unchanged, so the reader has to notice the damage itself.
  badCrc[png.size() - 20] ^= 0x55;  // inside the last IDAT
  std::vector<uint8_t> topDownRle = BmpHeader(4, -4, 8, 1, 16);
  std::vector<uint8_t> rle4 = BmpHeader(4, 4, 4, 2, 16);
  // Declares 16,000,000 pixels with 60 bytes after the palette. That is room for 30 pairs of at
  // most 255 pixels, or 7,650.
  std::vector<uint8_t> hugeRle = BmpHeader(4000, 4000, 8, 1, 64);
  std::vector<uint8_t> wideBmp = BmpHeader(70000, 2, 8, 0, 16);
  std::vector<uint8_t> os2 = BmpHeader(4, 4, 8, 0, 16);
  // The information header's size tells the kinds of BMP apart: 12 is the OS/2 one, in place of
  // 40.
  Put32(os2, 14, 12);
  // Rows of 30 bytes cannot hold 40 pixels of one byte.
  std::vector<uint8_t> narrowRows = PcxHeader(40, 2, 30, 100);
  std::vector<uint8_t> twoPlanes = PcxHeader(8, 8, 8, 100);
  twoPlanes[65] = 3;

  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    PictureError error;
    const char* reason;  // a part of the reason
  };
  // Truncated is for files that end too early, Damaged for contents that contradict themselves,
  // Unsupported for kinds that are not read, TooLarge for sizes past a limit. The PCX of 3000 x
  // 3000 has 1,000 bytes of runs, enough for at most 500 x 63 = 31,500 pixels.
  const Case cases[] = {
      {"empty", {}, PictureError::Unsupported, "empty"},
      {"gif", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0}, PictureError::Unsupported, "GIF"},
      {"text", {'h', 'e', 'l', 'l', 'o'}, PictureError::Unsupported, "not a PCX, BMP or PNG"},
      {"pcx header cut", cut(pcx, 100), PictureError::Truncated, "cut short"},
      {"pcx runs cut", cut(pcx, 300), PictureError::Truncated, "cut short"},
      {"pcx rows narrower than the picture", narrowRows, PictureError::Damaged, "narrower"},
      {"pcx of three planes", twoPlanes, PictureError::Unsupported, "3 plane"},
      {"pcx beyond a surface", PcxHeader(65535, 5000, 65535, 16), PictureError::TooLarge, "4096"},
      {"pcx rows beyond the packer's counts", PcxHeader(40000, 1, 40000, 16),
       PictureError::TooLarge, "32767"},
      {"pcx declaring more than its runs hold", PcxHeader(3000, 3000, 3000, 1000),
       PictureError::Truncated, "cannot hold"},
      {"bmp rows cut", cut(bmp, bmp.size() - 100), PictureError::Truncated, "cut short"},
      {"bmp header cut", cut(bmp, 30), PictureError::Truncated, "cut short"},
      {"bmp top-down RLE8", topDownRle, PictureError::Damaged, "top-down"},
      {"bmp RLE4", rle4, PictureError::Unsupported, "RLE4"},
      {"bmp truecolour", BmpHeader(4, 4, 24, 0, 64), PictureError::Unsupported, "truecolour"},
      {"bmp OS/2", os2, PictureError::Unsupported, "OS/2"},
      {"bmp RLE8 declaring more than its runs hold", hugeRle, PictureError::TooLarge,
       "more than the runs"},
      {"bmp beyond a surface", wideBmp, PictureError::TooLarge, "65535"},
      {"png cut in the header", cut(png, 20), PictureError::Truncated, "cut short"},
      {"png cut in the data", cut(png, png.size() - 30), PictureError::Truncated, "cut short"},
      {"png damaged data", badCrc, PictureError::Damaged, "damaged"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The name has no extension, so the format must be told from the contents.
    const std::string file = folder_.Path("case");
    WriteFileBytes(file, c.bytes);
    Screen surface;
    PicturePalette palette;
    // A count no case contains, so any change the failed load makes to it shows.
    palette.count = 7;
    PictureResult r = LoadPicture(file, surface, palette);
    EXPECT_EQ(r.error, c.error) << r.reason;
    EXPECT_NE(r.reason.find(c.reason), std::string::npos) << r.reason;
    EXPECT_EQ(r.reason.find('\n'), std::string::npos);
    // Both fields must show that no surface was allocated, or that it was given back.
    EXPECT_EQ(surface.kind, None);
    EXPECT_EQ(surface.selector, 0);
    EXPECT_EQ(palette.count, 7) << "a failed load keeps the caller's palette";
  }
}

TEST_F(PictureFailures, FilesThatAreNotThereOrNotFiles) {
  Screen surface;
  PicturePalette palette;
  EXPECT_EQ(LoadPicture(folder_.Path("none.pcx"), surface, palette).error, PictureError::Missing);
  // This path is the folder itself: it exists, so the error is not Missing.
  EXPECT_EQ(LoadPicture(folder_.Path(""), surface, palette).error, PictureError::Unsupported);
  const std::string fifo = folder_.Path("fifo.png");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  PictureResult r = LoadPicture(fifo, surface, palette);  // must not wait for a writer
  EXPECT_EQ(r.error, PictureError::Unsupported);
  EXPECT_EQ(r.reason, "not a regular file");
}

TEST_F(PictureFailures, TruecolourPicturesAreRefusedWithTheirKind) {
  std::string output;
  for (const char* name : {"rgb.png", "rgb.bmp"}) {
    SCOPED_TRACE(name);
    const std::string file = folder_.Path(name);
    // The kind Unsupported also covers GIF and text files, so the word in the reason is what tells
    // truecolour apart.
    ASSERT_TRUE(RunPillow({"rgb", file, "5", "3"}, output)) << output;
    Screen surface;
    PicturePalette palette;
    PictureResult r = LoadPicture(file, surface, palette);
    EXPECT_EQ(r.error, PictureError::Unsupported);
    EXPECT_NE(r.reason.find("truecolour"), std::string::npos) << r.reason;
  }
}

TEST_F(PictureFailures, ASurfaceTheEmulatedMemoryRefusesIsReportedSo) {
  // The file is one piece of 64 KB or less; the surface of 300 x 300 is the first block
  // of more, which the machine is told to refuse.
  const std::string file = folder_.Path("blank.png");
  std::string output;
  ASSERT_TRUE(RunPillow({"blank", file, "300", "300"}, output)) << output;
  // Set after the file is made and just before the load, so that the surface is the allocation
  // refused. It needs 90,000 bytes, more than 65,536.
  pc().faults.nextHugeNotContiguous = true;
  Screen surface;
  PicturePalette palette;
  PictureResult r = LoadPicture(file, surface, palette);
  EXPECT_EQ(r.error, PictureError::TooLarge);
  EXPECT_EQ(r.reason, "300 x 300 pixels do not fit the emulated PC's memory");
  EXPECT_EQ(surface.kind, None);
  EXPECT_EQ(surface.selector, 0);
}

TEST_F(PictureFailures, AVesaScreenIsNotMadeAMemorySurface) {
  // Called for the file it leaves behind; the bytes are not needed here.
  Saved("pcx");
  VesaScreen screen;
  PicturePalette palette;
  PictureResult r = LoadPicture(folder_.Path("valid.pcx"), screen, palette);
  EXPECT_EQ(r.error, PictureError::Unsupported);
  EXPECT_EQ(screen.kind, None);
  // Setting a mode after the refused load shows that the load left the object usable. Drawing the
  // picture onto the screen is the way that must work.
  ASSERT_TRUE(screen.SetMode(0x101)) << "the screen is still whole";
  EXPECT_TRUE(DrawPicture(folder_.Path("valid.pcx"), screen, 0, 0, palette));
  // The picture's last pixel: 252 + 286 = 538, and 538 % 251 = 36.
  EXPECT_EQ(screen.GetPixel(36, 22), (36 * 7 + 22 * 13) % 251);
  screen.Destroy();
}

TEST_F(PictureFailures, ALoadedSurfaceIsNotLoadedAgain) {
  const std::vector<uint8_t> bytes = Saved("pcx");
  Screen surface;
  ASSERT_TRUE(surface.AllocBuffer(4, 4));
  PicturePalette palette;
  PictureResult r = LoadPicture(folder_.Path("valid.pcx"), surface, palette);
  EXPECT_EQ(r.error, PictureError::Unsupported);
  // The picture is 37 wide, so a replaced surface would show 36 here.
  EXPECT_EQ(surface.maxX, 3) << "the surface keeps its pixels";
  surface.Destroy();
}

}  // namespace
}  // namespace glyf::test
