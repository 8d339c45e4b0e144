// Pictures and screens: drawing a picture clipped into a surface (guard bytes around it)
// and into banked and linear video memory, screenshots of a VesaScreen, the 8-bit/6-bit
// palette conversion, and what saving does with names, rectangles and places it cannot
// write to.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include <glyf/images/palette_depth.h>
#include <glyf/images/picture.h>
#include <glyf/images/picture_file.h>
#include <glyf/images/screenshot.h>
#include <glyf/machine/display/frame_rgb.h>
#include "images/picture_support.h"
#include "support/machine_test.h"
#include "support/surface_support.h"
#include "vesa/vesa_test_support.h"

namespace glyf::test {
namespace {

// A 23 x 11 picture of pixel values 1..250 saved as name; its pixel at (x, y).
uint8_t PictureValue(int x, int y) {
  // The value is never 0, so a picture pixel cannot be mistaken for a cleared one. At (5, 3) it is
  // 1 + (55 + 87) % 250 = 143.
  return uint8_t(1 + (x * 11 + y * 29) % 250);
}
// A failed assertion here leaves only this helper, not the calling test, which then goes on and
// fails when it reads the file.
void SavePictureFile(const std::string& name) {
  ScreenPtr s = MakeSurface(23, 11);
  for (int y = 0; y < 11; ++y)
    for (int x = 0; x < 23; ++x)
      SetPixelAt(*s, x, y, PictureValue(x, y));
  PicturePalette p;
  p.count = 256;
  for (int i = 0; i < 256; ++i)
    p.colours[i][0] = uint8_t(i), p.colours[i][1] = uint8_t(255 - i), p.colours[i][2] = 7;
  ASSERT_TRUE(SavePicture(name, *s, p));
}

class PictureScreens : public MachineTest {
 protected:
  PictureFolder folder_;
};

TEST_F(PictureScreens, DrawingClipsToTheSurfaceAndTouchesNothingAround) {
  for (const char* format : {"pcx", "bmp", "png"}) {
    const std::string file = folder_.Path(std::string("p.") + format);
    SavePictureFile(file);
    // The positions cover every way of clipping: fully inside, cut at a corner, and outside. At
    // -22 only the picture's last column shows, in column 0; at 40 and at -11 the picture lies
    // just past an edge, and drawing must still succeed.
    const int16_t positions[][2] = {{0, 0},  {5, 3},   {-7, -4},     {30, 20}, {-22, 10},
                                    {40, 0}, {0, -11}, {-100, -100}, {35, 25}};
    for (const auto& at : positions) {
      SCOPED_TRACE(std::string(format) + " at " + std::to_string(at[0]) + ", " +
                   std::to_string(at[1]));
      GuardedSurface g(40, 30);
      FillPattern(g.view(), 3);
      // The corners are inclusive, so this holds 40 x 30 values row by row, and pixel (x, y) is
      // found at y * 40 + x. It must be taken before drawing, since it tells what uncovered pixels
      // should keep.
      const std::vector<uint8_t> before = Pixels(g.view(), 0, 0, 39, 29);
      PicturePalette palette;
      PictureResult r = DrawPicture(file, g.view(), at[0], at[1], palette);
      ASSERT_TRUE(r) << r.reason;
      EXPECT_EQ(palette.count, 256);
      EXPECT_TRUE(g.GuardsIntact());
      for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
          // Surface coordinates are turned back into picture coordinates: with the picture at (30,
          // 20), pixel (32, 21) is its (2, 1) and must be 1 + 51 = 52.
          const int px = x - at[0], py = y - at[1];
          const bool inside = px >= 0 && px < 23 && py >= 0 && py < 11;
          const uint8_t want = inside ? PictureValue(px, py) : before[size_t(y) * 40 + x];
          ASSERT_EQ(PixelAt(g.view(), x, y), want) << x << ", " << y;
        }
    }
  }
}

TEST_F(PictureScreens, DrawingIntoVideoMemoryBankedOrLinear) {
  for (const char* card : {"s3", "s3-banked"}) {
    SCOPED_TRACE(card);
    MachineWithCard(card);
    const std::string file = folder_.Path("p.png");
    SavePictureFile(file);
    VesaPtr v = MakeVesa();
    ASSERT_TRUE(v->SetMode(0x101));
    // Clearing to 0, a value the picture does not contain, ensures that a pixel left undrawn fails
    // the comparison.
    v->Clear(0);
    PicturePalette palette;
    // Across the edge of the frame, and across a bank boundary (row 102 starts at 65280).
    ASSERT_TRUE(DrawPicture(file, *v, 630, 470, palette));
    // Byte 65536 is column 256 of row 102, left of the picture. Its rows 95 to 101 therefore lie
    // in the first 64 KB and rows 102 to 105 in the next, so the bank has to change midway.
    ASSERT_TRUE(DrawPicture(file, *v, 300, 95, palette));
    for (int y = 0; y < 11; ++y)
      for (int x = 0; x < 23; ++x) {
        ASSERT_EQ(v->GetPixel(int16_t(300 + x), int16_t(95 + y)), PictureValue(x, y));
        // Only the picture's first 10 columns and rows fit at (630, 470); the others are skipped
        // because they have no pixel to read.
        if (630 + x < 640 && 470 + y < 480) {
          ASSERT_EQ(v->GetPixel(int16_t(630 + x), int16_t(470 + y)), PictureValue(x, y));
        }
      }
  }
}

TEST_F(PictureScreens, AScreenshotHoldsTheFrameAndTheDacWidened) {
  for (const char* card : {"s3", "s3-banked", "vga"}) {
    SCOPED_TRACE(card);
    MachineWithCard(card);
    VesaPtr v = MakeVesa();
    if (std::string(card) == "vga")
      v->ApplyMode(0x13);
    else
      ASSERT_TRUE(v->SetMode(0x101));
    // The line ends shift from row to row: row 18 runs from column 1 to maxX - 3. A screenshot
    // with rows displaced or cut short would therefore differ.
    for (int y = 0; y <= v->maxY; y += 3)
      v->HLine(int16_t(y % 17), int16_t(v->maxX - y % 5), int16_t(y), (y * 7) % 256);
    // These are 6-bit DAC values, expected back as 255, 125 and 4. Multiplying by four alone would
    // give 252 and 124 for the first two, so the check tells proper widening from a plain shift.
    v->SetPaletteEntry(200, 63, 31, 1);
    for (const char* format : {"png", "pcx", "bmp"}) {
      const std::string file = folder_.Path(std::string("shot.") + format);
      PictureResult r = SaveScreenshot(file, *v);
      ASSERT_TRUE(r) << r.reason;
      Screen shot;
      PicturePalette palette;
      r = LoadPicture(file, shot, palette);
      ASSERT_TRUE(r) << r.reason;
      ASSERT_EQ(shot.maxX, v->maxX);
      ASSERT_EQ(shot.maxY, v->maxY);
      // Every row is compared, but only each seventh column.
      for (int y = 0; y <= v->maxY; ++y)
        for (int x = 0; x <= v->maxX; x += 7)
          ASSERT_EQ(shot.GetPixel(int16_t(x), int16_t(y)), v->GetPixel(int16_t(x), int16_t(y)));
      EXPECT_EQ(palette.colours[200][0], 255);
      EXPECT_EQ(palette.colours[200][1], 125);
      EXPECT_EQ(palette.colours[200][2], 4);
      for (int i = 0; i < 256; ++i) {
        uint8_t r6, g6, b6;
        v->GetPaletteEntry(uint8_t(i), r6, g6, b6);
        ASSERT_EQ(palette.colours[i][0], WidenFromDac(r6));
        ASSERT_EQ(palette.colours[i][2], WidenFromDac(b6));
      }
      shot.Destroy();
    }
  }
}

TEST(PaletteDepth, WideningMatchesTheFramesAndNarrowingUndoesIt) {
  // All 64 DAC values must survive the round trip, so a palette saved and shown again does not
  // drift: 31 widens to 125, and 125 >> 2 is 31 again.
  for (int v = 0; v < 64; ++v) {
    ASSERT_EQ(WidenFromDac(uint8_t(v)), machine::DacTo8(uint8_t(v))) << v;
    ASSERT_EQ(NarrowToDac(WidenFromDac(uint8_t(v))), v) << v;
  }
  EXPECT_EQ(WidenFromDac(0), 0);
  EXPECT_EQ(WidenFromDac(63), 255);
  EXPECT_EQ(WidenFromDac(64 + 5), WidenFromDac(5)) << "only the low 6 bits count";
  for (int v = 0; v < 256; ++v)
    ASSERT_EQ(NarrowToDac(uint8_t(v)), v >> 2);
}

TEST_F(PictureScreens, APicturePaletteShownOnAScreenIsNarrowedForItsCountOnly) {
  MachineWithCard("s3");
  VesaPtr v = MakeVesa();
  ASSERT_TRUE(v->SetMode(0x101));
  // Entry 3 is the first one past the count of 3. It gets known values before the palette is
  // shown, so that a write one entry too far would be noticed.
  v->SetPaletteEntry(3, 1, 2, 3);
  PicturePalette p;
  p.count = 3;
  // Narrowing drops the two low bits: 255 becomes 63, 130 becomes 32 and 3 becomes 0.
  p.colours[0][0] = 255, p.colours[1][1] = 130, p.colours[2][2] = 3;
  ShowPicturePalette(*v, p);
  uint8_t r, g, b;
  v->GetPaletteEntry(0, r, g, b);
  EXPECT_EQ(r, 63);
  v->GetPaletteEntry(1, r, g, b);
  EXPECT_EQ(g, 32);
  v->GetPaletteEntry(2, r, g, b);
  EXPECT_EQ(b, 0);
  v->GetPaletteEntry(3, r, g, b);
  EXPECT_EQ(r + g + b, 6) << "entries past the count stay";
}

TEST_F(PictureScreens, TheNameChoosesTheFormatToWriteTheContentTheOneToRead) {
  ScreenPtr s = MakeSurface(9, 4);
  FillPattern(*s, 5);
  PicturePalette p;
  p.count = 16;
  const std::vector<uint8_t> expected = Pixels(*s, 0, 0, 8, 3);
  struct Case {
    const char* name;
    PictureFormat format;
  };
  for (const Case& c :
       {Case{"UPPER.PCX", PictureFormat::Pcx}, Case{"Mixed.Bmp", PictureFormat::Bmp},
        Case{"shot.pNg", PictureFormat::Png}}) {
    SCOPED_TRACE(c.name);
    PictureResult r = SavePicture(folder_.Path(c.name), *s, p);
    ASSERT_TRUE(r) << r.reason;
    PictureInfo info;
    // The format is read back from the file, which shows that the extension was matched without
    // regard to case.
    ASSERT_TRUE(ReadPictureInfo(folder_.Path(c.name), info));
    EXPECT_EQ(info.format, c.format);
  }
  // A PNG under another extension is still read as the PNG it is.
  ASSERT_EQ(std::rename(folder_.Path("shot.pNg").c_str(), folder_.Path("shot.bmp").c_str()), 0);
  Screen back;
  PicturePalette palette;
  ASSERT_TRUE(LoadPicture(folder_.Path("shot.bmp"), back, palette));
  EXPECT_EQ(Pixels(back, 0, 0, 8, 3), expected);
  back.Destroy();
  // An extension outside the three is refused, and the reason must name those that work.
  PictureResult r = SavePicture(folder_.Path("x.gif"), *s, p);
  EXPECT_EQ(r.error, PictureError::Unsupported);
  EXPECT_NE(r.reason.find(".pcx, .bmp or .png"), std::string::npos);
}

TEST_F(PictureScreens, SavingARectangleInEitherCornerOrder) {
  ScreenPtr s = MakeSurface(30, 20);
  FillPattern(*s, 9);
  PicturePalette p;
  p.count = 256;
  // The corners are given bottom right first and both are included: columns 3 to 12 make 10 and
  // rows 4 to 15 make 12, hence maxX 9 and maxY 11. The pixels must come out unmirrored.
  ASSERT_TRUE(SavePictureRect(folder_.Path("r.pcx"), *s, 12, 15, 3, 4, p));
  Screen back;
  PicturePalette palette;
  ASSERT_TRUE(LoadPicture(folder_.Path("r.pcx"), back, palette));
  EXPECT_EQ(back.maxX, 9);
  EXPECT_EQ(back.maxY, 11);
  EXPECT_EQ(Pixels(back, 0, 0, 9, 11), Pixels(*s, 3, 4, 12, 15));
  back.Destroy();
  // Columns of a surface 30 wide end at 29, so 30 is one too many; the rectangle must be refused,
  // not clipped.
  PictureResult r = SavePictureRect(folder_.Path("r.pcx"), *s, 0, 0, 30, 5, p);
  EXPECT_EQ(r.error, PictureError::Damaged) << "past the edge";
}

TEST_F(PictureScreens, SavingReplacesAFileWholeAndRefusesFoldersAndDevices) {
  ScreenPtr s = MakeSurface(5, 5);
  PicturePalette p;
  p.count = 2;
  const std::string file = folder_.Path("keep.png");
  // The old content is no picture at all, so reading a width of 5 afterwards proves it was
  // replaced.
  WriteFileBytes(file, {1, 2, 3});
  ASSERT_TRUE(SavePicture(file, *s, p));
  PictureInfo info;
  ASSERT_TRUE(ReadPictureInfo(file, info));
  EXPECT_EQ(info.width, 5u);

  // The folder and the FIFO carry a .png name so that the format is accepted and the refusal comes
  // from what stands at that path.
  const std::string folder = folder_.Path("sub.png");
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
  EXPECT_EQ(SavePicture(folder, *s, p).error, PictureError::WriteFailed);
  const std::string fifo = folder_.Path("fifo.png");
  // A plain blocking open of a FIFO for writing waits for a reader, and none exists here, so a
  // save that tried it would hang the test.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  PictureResult r = SavePicture(fifo, *s, p);
  EXPECT_EQ(r.error, PictureError::WriteFailed);
  EXPECT_EQ(r.reason, "cannot write: not a regular file");
  EXPECT_EQ(SavePicture(folder_.Path("no/such/folder.png"), *s, p).error,
            PictureError::WriteFailed);
  // Nothing left behind but the files made on purpose.
  int entries = 0;
  // The three expected entries are the picture, the folder and the FIFO. A name starting with a
  // dot counts 100, so one hidden leftover gives 103, and a visible one gives 4.
  for (const auto& e : std::filesystem::directory_iterator(folder_.Path("")))
    entries += e.path().filename().string()[0] == '.' ? 100 : 1;
  EXPECT_EQ(entries, 3);
}

TEST_F(PictureScreens, APcxWithoutItsPaletteTakesTheHeaderColoursOrGrey) {
  ScreenPtr s = MakeSurface(6, 2);
  FillPattern(*s, 1);
  PicturePalette p;
  p.count = 256;
  for (int i = 0; i < 256; ++i)
    p.colours[i][0] = uint8_t(i * 3), p.colours[i][1] = 1, p.colours[i][2] = 2;
  const std::string file = folder_.Path("p.pcx");
  ASSERT_TRUE(SavePicture(file, *s, p));
  std::vector<uint8_t> bytes = FileBytesOf(file);
  // A 256-colour PCX ends with a marker byte and 256 * 3 colour bytes, 769 in all. Cutting them
  // off leaves the pixel data whole, so only the palette may change.
  bytes.resize(bytes.size() - 769);
  WriteFileBytes(file, bytes);
  Screen back;
  PicturePalette palette;
  PictureResult r = LoadPicture(file, back, palette);
  ASSERT_TRUE(r) << r.reason;
  EXPECT_EQ(palette.count, 16);
  // The 16 colours come from the header, where saving put the first entries of the palette: entry
  // 15 has red 15 * 3 = 45.
  EXPECT_EQ(palette.colours[15][0], 45);
  EXPECT_EQ(Pixels(back, 0, 0, 5, 1), Pixels(*s, 0, 0, 5, 1));
  back.Destroy();
  // Bytes 16 to 63 are the header's 16 colours. With all of them zero the reader must fall back to
  // 256 greys, where entry 77 is 77.
  std::fill(bytes.begin() + 16, bytes.begin() + 64, 0);
  WriteFileBytes(file, bytes);
  ASSERT_TRUE(LoadPicture(file, back, palette));
  EXPECT_EQ(palette.count, 256);
  EXPECT_EQ(palette.colours[77][1], 77);
  back.Destroy();
}

TEST_F(PictureScreens, APcxWhoseRunsPassTheRowEndsReadsOnIntoTheNextRows) {
  // 5 x 4 pixels in rows of 6 bytes: a run of 15 sevens fills rows 0 and 1 and half of row
  // 2, whose rest is 1 2 3; row 3 is a run of 6 nines.
  std::vector<uint8_t> bytes(128, 0);
  bytes[0] = 0x0A, bytes[1] = 5, bytes[2] = 1, bytes[3] = 8, bytes[65] = 1;
  // The header gives the last column and row, not the size, so 4 and 3 mean 5 x 4 pixels; byte 66
  // sets 6 bytes per row, one more than is shown.
  bytes[8] = 4, bytes[10] = 3, bytes[66] = 6;
  // A byte with its two top bits set is a run length: 0xCF repeats the next byte 15 times and 0xC6
  // 6 times, while 1, 2 and 3 stand for themselves. That makes 24 bytes, exactly four rows of 6.
  for (uint8_t b : {0xCF, 7, 1, 2, 3, 0xC6, 9})
    bytes.push_back(b);
  const std::string file = folder_.Path("across.pcx");
  WriteFileBytes(file, bytes);
  Screen s;
  PicturePalette palette;
  PictureResult r = LoadPicture(file, s, palette);
  ASSERT_TRUE(r) << r.reason;
  // The sixth byte of each row is padding and must be dropped, which is why the 3 is missing and
  // only five nines remain.
  const std::vector<uint8_t> want = {7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 1, 2, 9, 9, 9, 9, 9};
  EXPECT_EQ(Pixels(s, 0, 0, 4, 3), want);
  s.Destroy();
  bytes.pop_back();  // the last run without its value: cut short
  WriteFileBytes(file, bytes);
  EXPECT_EQ(LoadPicture(file, s, palette).error, PictureError::Truncated);
}

}  // namespace
}  // namespace glyf::test
