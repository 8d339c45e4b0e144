// DPF fonts: the header and the run of codes it covers, one-bit cells drawn in colour-map
// entry 1, glyph data beyond 64 KB, and a read-only format.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <glyf/fonts/dpf_font.h>
#include <glyf/platform/files.h>
#include "font_fixtures.h"
#include "support/machine_test.h"
#include "support/surface_support.h"

namespace glyf {
namespace {

using fonts_test::Bytes;
using fonts_test::DpfBytes;
using fonts_test::FolderState;
using fonts_test::GlyphBytes;
using fonts_test::ReadFile;
using fonts_test::RecordingScreen;
using fonts_test::TempFolder;
using fonts_test::WriteFile;

using PixelSet = std::set<std::pair<int, int>>;

// Returns a set, which drops drawing order and repeated pixels, so order has to be checked on
// screen.pixels itself. A wrong colour is reported, yet the pixel still enters the set.
PixelSet PixelsOf(const RecordingScreen& s, int32_t colour) {
  PixelSet out;
  for (const auto& p : s.pixels) {
    EXPECT_EQ(p.colour, colour);
    out.insert({p.x, p.y});
  }
  return out;
}

class DpfFontTest : public test::MachineTest {
 protected:
  TempFolder folder;
  RecordingScreen screen;
};

TEST_F(DpfFontTest, TheHeaderSetsTheCellAndTheRunOfCodes) {
  struct Case {
    uint8_t width, height, countByte, first;
    uint16_t count;
    uint32_t glyphSize;
  } cases[] = {
      {8, 8, 0, 0, 256, 8},      // count 0 means 256
      {8, 16, 0, 32, 256, 16},   // 32..255, then 0..31
      {9, 10, 10, 250, 10, 20},  // 250..255, then 0..3; 9 columns take 2 bytes a row
      {17, 3, 1, 65, 1, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.width) << " x " << int(c.height) << " first "
                                    << int(c.first) << " count " << c.count);
    const std::string name = folder.Path("cell.dpf");
    WriteFile(name, DpfBytes(c.width, c.height, c.countByte, c.first,
                             Bytes(size_t(c.glyphSize) * c.count, 0x81)));
    DpfFont font(screen);
    // The runs 250 to 3 and 65 alone do not cover '~' (126), so its width is 0 there only if the
    // load also resets codes outside the run.
    font.charWidths[uint8_t('~')] = 99;  // cleared by the load
    ASSERT_TRUE(font.Load(name));
    EXPECT_EQ(font.cellWidth, c.width);
    EXPECT_EQ(font.cellHeight, c.height);
    EXPECT_EQ(font.glyphCount, c.count);
    EXPECT_EQ(font.firstCode, c.first);
    EXPECT_EQ(font.glyphDataSize, c.glyphSize * c.count);
    for (int code = 0; code < 256; ++code) {
      // Adding 256 before the remainder keeps the index from going negative when the run wraps.
      // With first 250 and count 10, code 3 gives (3 - 250 + 256) % 256 = 9, the last covered
      // glyph at offset 180, and code 4 gives 10, which is outside.
      const int index = (code - c.first + 256) % 256;  // place of the code in the run
      const bool covered = index < c.count;
      SCOPED_TRACE(code);
      EXPECT_EQ(font.charWidths[code], covered ? c.width : 0);
      EXPECT_EQ(font.charHeights[code], covered ? c.height : 0);
      EXPECT_EQ(font.glyphOffsets[code], covered ? uint32_t(index) * c.glyphSize : 0);
    }
    font.Destroy();
  }
}

TEST_F(DpfFontTest, CoveredCodesMeasureByTheCellAndOthersNotAtAll) {
  WriteFile(folder.Path("f.dpf"), DpfBytes(10, 16, 26, 'a', Bytes(26 * 32, 0xFF)));
  DpfFont font(screen);
  ASSERT_TRUE(font.Load(folder.Path("f.dpf")));
  EXPECT_EQ(font.TextWidth("hello"), 50);
  EXPECT_EQ(font.TextHeight("ABC x"), 16);
  EXPECT_EQ(font.TextWidth("ABC"), 0);  // outside the run
  EXPECT_EQ(font.TextHeight("ABC"), 0);
  font.DrawText(0, 0, "ABC");
  EXPECT_TRUE(screen.pixels.empty());
  font.Destroy();
}

TEST_F(DpfFontTest, SetBitsAreDrawnLeftToRightInTheFontsColour) {
  // 9 columns: two bytes a row, of which the second gives only its bit 7.
  Bytes glyph = {0b10100000, 0b11111111,  // row 0: columns 0, 2 and 8
                 0b00000001, 0b01111111,  // row 1: column 7 only
                 0b00000000, 0b10000000};
  WriteFile(folder.Path("nine.dpf"), DpfBytes(9, 3, 1, 'x', glyph));
  DpfFont font(screen);
  ASSERT_TRUE(font.Load(folder.Path("nine.dpf")));
  font.DrawText(100, 50, "x");
  EXPECT_EQ(PixelsOf(screen, 1), (PixelSet{{100, 50}, {102, 50}, {108, 50}, {107, 51}, {108, 52}}));
  EXPECT_EQ(screen.pixels.front(), (RecordingScreen::Pixel{100, 50, 1}));  // in order
  EXPECT_EQ(screen.pixels[2], (RecordingScreen::Pixel{108, 50, 1}));

  screen.pixels.clear();
  font.SetColor(15);
  // The load left the space's glyph offset at 0, where the glyph of 'x' starts, so drawing the
  // space would add pixels from column 5 on. It only moves the pen: -4 + 9 + 9 = 14 for the second
  // 'x'.
  font.charWidths[uint8_t(' ')] = 9;  // a width and a glyph, yet never drawn
  font.DrawText(-4, 0, "x x");        // off-screen pixels go to PutPixel too
  EXPECT_EQ(PixelsOf(screen, 15), (PixelSet{{-4, 0},
                                            {-2, 0},
                                            {4, 0},
                                            {3, 1},
                                            {4, 2},  // at -4
                                            {14, 0},
                                            {16, 0},
                                            {22, 0},
                                            {21, 1},
                                            {22, 2}}));  // at -4 + 18
  font.Destroy();
}

TEST_F(DpfFontTest, DrawingOnAMemorySurfaceClipsAtItsEdges) {
  test::GuardedSurface g(12, 6);
  Bytes glyph(8 * 2, 0xFF);  // a 16 x 8 cell with every bit set
  WriteFile(folder.Path("block.dpf"), DpfBytes(16, 8, 1, '#', glyph));
  DpfFont font(g.view());
  ASSERT_TRUE(font.Load(folder.Path("block.dpf")));
  font.SetColor(7);
  // At (-3, -2) the 16 x 8 block spans columns -3 to 12 and rows -2 to 5, so it passes the left,
  // top and right edges and covers the whole surface. At (8, 3) it passes the right and bottom
  // edges.
  font.DrawText(-3, -2, "#");
  font.DrawText(8, 3, "#");
  EXPECT_TRUE(g.GuardsIntact());
  EXPECT_EQ(test::PixelAt(g.view(), 0, 0), 7);
  EXPECT_EQ(test::PixelAt(g.view(), 11, 5), 7);
  EXPECT_EQ(test::PixelAt(g.view(), 12 - 1, 0), 7);
  font.Destroy();
}

TEST_F(DpfFontTest, GlyphDataBeyond64KilobytesKeepsEveryOffsetExact) {
  // 64 x 64 cells, 256 glyphs: 131072 bytes. Each glyph marks one column of its own row.
  Bytes glyphs(512 * 256, 0);
  // The pair of row and column differs for each glyph, so one pixel tells which glyph was read.
  // Glyph 200 marks row 8, column 50: byte 102400 + 64 + 6, bit 0x80 >> 2. An offset cut to 16
  // bits would be 36864, glyph 72, and show column 18 instead.
  for (int i = 0; i < 256; ++i) {
    const int row = i % 64, column = i / 4;
    glyphs[size_t(i) * 512 + size_t(row) * 8 + size_t(column / 8)] = uint8_t(0x80 >> (column % 8));
  }
  WriteFile(folder.Path("big.dpf"), DpfBytes(64, 64, 0, 0, glyphs));
  DpfFont font(screen);
  ASSERT_TRUE(font.Load(folder.Path("big.dpf")));
  EXPECT_EQ(font.glyphDataSize, 131072u);
  EXPECT_EQ(font.glyphOffsets[255], 255u * 512);
  EXPECT_EQ(GlyphBytes(font), glyphs);
  // Glyph 127 ends exactly at byte 65536 and glyph 128 starts there, so these two codes test both
  // sides of the 64 KB mark.
  for (int code : {0, 127, 128, 200, 255}) {
    SCOPED_TRACE(code);
    screen.pixels.clear();
    const uint8_t c = uint8_t(code);
    // Built from a pointer and a length, so that code 0 counts as a character instead of ending
    // the string.
    font.DrawText(0, 0, ByteString(&c, 1));
    EXPECT_EQ(PixelsOf(screen, 1), (PixelSet{{code / 4, code % 64}}));
  }
  font.Destroy();
}

TEST_F(DpfFontTest, AnEmptyCellGivesNoGlyphDataAndTheLoadFails) {
  for (auto [w, h] : {std::pair<uint8_t, uint8_t>{0, 8}, {8, 0}}) {
    SCOPED_TRACE(testing::Message() << int(w) << " x " << int(h));
    WriteFile(folder.Path("empty.dpf"), DpfBytes(w, h, 0, 0, {}));
    DpfFont font(screen);
    EXPECT_FALSE(font.Load(folder.Path("empty.dpf")));
    EXPECT_EQ(font.glyphDataSize, 0u);
    EXPECT_EQ(font.glyphBlock, 0);
    EXPECT_EQ(font.charWidths[uint8_t('A')], w);  // the header was read all the same
    font.DrawText(0, 0, "AAA");
    EXPECT_TRUE(screen.pixels.empty());
    font.Destroy();
  }
}

TEST_F(DpfFontTest, FontsAreReadByPositionAndFailuresAfterTheHeaderDescribeTheNewFont) {
  Bytes file = DpfBytes(8, 8, 2, 'A', Bytes(16, 0x80));
  Bytes second = DpfBytes(8, 4, 1, 'z', Bytes(4, 0x01));
  file.insert(file.end(), second.begin(), second.end());
  WriteFile(folder.Path("two.dpf"), file);
  DpfFont font(screen);
  // The first font takes 16 header bytes and 2 * 8 glyph bytes, so the second header starts at
  // position 32.
  ASSERT_TRUE(font.LoadAt(folder.Path("two.dpf"), 32));
  EXPECT_EQ(font.charWidths[uint8_t('z')], 8);
  EXPECT_EQ(font.charWidths[uint8_t('A')], 0);
  font.DrawText(0, 0, "z");
  EXPECT_EQ(PixelsOf(screen, 1), (PixelSet{{7, 0}, {7, 1}, {7, 2}, {7, 3}}));

  // A missing file or a folder changes nothing.
  std::filesystem::create_directory(folder.Path("dir.dpf"));
  EXPECT_FALSE(font.Load(folder.Path("missing.dpf")));
  EXPECT_FALSE(font.Load(folder.Path("dir.dpf")));
  EXPECT_EQ(font.charWidths[uint8_t('z')], 8);
  EXPECT_EQ(font.cellHeight, 4);
  EXPECT_NE(font.glyphBlock, 0);

  // Short glyph data, or a refused block: false, with the new header's fields and tables.
  WriteFile(folder.Path("short.dpf"), DpfBytes(8, 8, 3, '0', Bytes(23, 0xFF)));
  // Three 8 x 8 glyphs need 24 bytes and the file holds 23. The tables are filled from the header
  // first, so even '2', whose glyph is the incomplete one, has its width afterwards.
  EXPECT_FALSE(font.Load(folder.Path("short.dpf")));
  EXPECT_EQ(font.glyphCount, 3);
  EXPECT_EQ(font.charWidths[uint8_t('z')], 0);
  EXPECT_EQ(font.charWidths[uint8_t('2')], 8);
  // Set right before the load, so that the refused allocation is the one for the glyph block. The
  // font is left with the new widths but block 0, and without a block DrawText puts no pixel.
  pc().faults.refuseNextAllocation = true;
  EXPECT_FALSE(font.LoadAt(folder.Path("two.dpf"), 0));
  EXPECT_EQ(font.glyphBlock, 0);
  EXPECT_EQ(font.charWidths[uint8_t('B')], 8);
  screen.pixels.clear();
  font.DrawText(0, 0, "AB");
  EXPECT_TRUE(screen.pixels.empty());
  font.Destroy();
}

TEST_F(DpfFontTest, SavingReturnsFalseAndTouchesNoFile) {
  WriteFile(folder.Path("f.dpf"), DpfBytes(8, 8, 1, 'A', Bytes(8, 0xFF)));
  DpfFont font(screen);
  ASSERT_TRUE(font.Load(folder.Path("f.dpf")));
  // The snapshot holds paths, contents and modification times, so a new file shows up in the
  // comparison, and a rewrite with the same bytes can show through its time.
  const auto before = FolderState(folder.folder());
  EXPECT_FALSE(font.Save(folder.Path("f.dpf")));
  EXPECT_FALSE(font.Save(folder.Path("new.dpf")));
  EXPECT_FALSE(font.SaveAt(folder.Path("f.dpf"), -1));
  EXPECT_FALSE(font.SaveAt(folder.Path("new.dpf"), 100));
  EXPECT_EQ(FolderState(folder.folder()), before);
  font.Destroy();
}

TEST_F(DpfFontTest, CellBytesPastTheEndOfTheGlyphDataAreNotRead) {
  test::GuardedSurface g(40, 12);
  DpfFont font(g.view());
  fonts_test::InstallGlyphs(font, Bytes{0xFF, 0xFF, 0xFF});
  font.cellHeight = 8;
  font.charWidths[uint8_t('a')] = 8;
  font.glyphOffsets[uint8_t('a')] = 1;  // 8 rows of 1 byte wanted, 2 there
  font.charWidths[uint8_t('b')] = 200;
  font.glyphOffsets[uint8_t('b')] = 3;  // past the end
  font.charWidths[uint8_t('c')] = 65535;
  font.glyphOffsets[uint8_t('c')] = 0xFFFFFFFFu;
  font.DrawText(0, 0, "abc");
  // Only the two rows backed by bytes 1 and 2 may be painted. The pen stands at column 8 for 'b',
  // so a row drawn from beyond the data would change columns 8 to 39; 0xA5 is the untouched
  // background.
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 40; ++x)
      EXPECT_EQ(test::PixelAt(g.view(), x, y), (y < 2 && x < 8) ? 1 : 0xA5) << x << ", " << y;
  EXPECT_TRUE(g.GuardsIntact());
  font.Destroy();
}

using DpfFontDeathTest = DpfFontTest;

// The alias gives the suite a name ending in DeathTest, which GoogleTest runs ahead of other
// suites. EXPECT_EXIT performs the load in a child process, so the exit does not end the test
// program and the font here never gets a block to free.
TEST_F(DpfFontDeathTest, AHeaderShorterThan16BytesIsAFatalInputOutputError) {
  WriteFile(folder.Path("short.dpf"), Bytes(15, 8));
  DpfFont font(screen);
  EXPECT_EXIT(font.Load(folder.Path("short.dpf")), testing::ExitedWithCode(kIoErrorExitCode),
              "input/output error: .*short.dpf");
}

}  // namespace
}  // namespace glyf
