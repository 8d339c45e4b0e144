// BLF and BMF fonts: the font record read and written at positions of a file, the load
// frame's failures, and drawing a loaded font onto a memory surface.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <glyf/fonts/blf_font.h>
#include <glyf/fonts/bmf_font.h>
#include <glyf/platform/files.h>
#include <glyf/platform/runtime.h>
#include "font_fixtures.h"
#include "support/machine_test.h"
#include "support/surface_support.h"

namespace glyf {
namespace {

using fonts_test::Bytes;
using fonts_test::EncodeSprite;
using fonts_test::Glyph;
using fonts_test::GlyphBytes;
using fonts_test::MakeRecord;
using fonts_test::ReadFile;
using fonts_test::Record;
using fonts_test::RecordBytes;
using fonts_test::TempFolder;
using fonts_test::WriteFile;
using test::PixelAt;

const std::string kBlf("BLF\x1A\x08\0\0\0\0\0\0\0\0\0\0", 15);
const std::string kBmf("BMF\x1A\x08\0\0\0\0\0\0\0\0\0\0", 15);

// A three-glyph BLF record: 'A' a 3 x 2 sprite, 'i' a one-pixel sprite, '-' a blank sprite
// with a width.
Record SmallBlfRecord() {
  return MakeRecord({
      {'A', 4, 2, EncodeSprite({{1, 2, 0}, {0, 3, 4}})},
      {'i', 2, 3, EncodeSprite({{0, 0}, {5, 0}, {0, 0}})},
      {'-', 3, 1, EncodeSprite({{0, 0, 0}})},
  });
}

// Whether the font's tables and glyph data are those of the record.
void ExpectFontHolds(const Font& font, const Record& r) {
  EXPECT_TRUE(std::equal(r.widths, r.widths + 256, font.charWidths));
  EXPECT_TRUE(std::equal(r.heights, r.heights + 256, font.charHeights));
  EXPECT_TRUE(std::equal(r.offsets, r.offsets + 256, font.glyphOffsets));
  EXPECT_EQ(font.glyphDataSize, r.glyphDataSize);
  EXPECT_EQ(GlyphBytes(font), r.glyphs);
}

class RecordFontTest : public test::MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    surface = test::MakeSurface(64, 16);
  }
  TempFolder folder;
  test::ScreenPtr surface;
};

TEST_F(RecordFontTest, ARecordReadAtAPositionDrawsItsSprites) {
  Record r = SmallBlfRecord();
  Bytes file(100, 0xEE);
  Bytes record = RecordBytes(r, kBlf);
  file.insert(file.end(), record.begin(), record.end());
  WriteFile(folder.Path("small.blf"), file);

  BlfFont font(*surface);
  ASSERT_TRUE(font.LoadAt(folder.Path("small.blf"), 100));
  ExpectFontHolds(font, r);
  font.DrawText(1, 2, "A-i ");
  EXPECT_EQ(test::Pixels(*surface, 0, 2, 10, 4),
            (Bytes{0, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0,  // A at x 1, '-' at 5 blank
                   0, 0, 3, 4, 0, 0, 0, 0, 5, 0, 0,  // i at x 8, its row 1
                   0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  font.Destroy();
}

TEST_F(RecordFontTest, SavedRecordsReadBackAtTheirPositionAndAppendedRecordsFollow) {
  Record r = SmallBlfRecord();
  WriteFile(folder.Path("in.blf"), RecordBytes(r, "something else"));
  BlfFont font(*surface);
  ASSERT_TRUE(font.Load(folder.Path("in.blf")));  // the header is never compared

  // At a position inside an existing file: the bytes before and after stay.
  const std::string out = folder.Path("out.blf");
  Bytes before(5000, 0x5A);
  WriteFile(out, before);
  ASSERT_TRUE(font.SaveAt(out, 10));
  Bytes saved = ReadFile(out);
  Bytes expected = before;
  Bytes record = RecordBytes(r, kBlf);  // the written header is always BLF's
  std::copy(record.begin(), record.end(), expected.begin() + 10);
  EXPECT_EQ(saved, expected);

  // Appended at the end with -1, then both records read back by position.
  const uint32_t length = uint32_t(saved.size());
  font.charWidths[uint8_t('A')] = 9;  // tell the two records apart
  ASSERT_TRUE(font.SaveAt(out, -1));
  EXPECT_EQ(ReadFile(out).size(), length + record.size());

  BlfFont second(*surface);
  ASSERT_TRUE(second.LoadAt(out, int32_t(length)));
  Record changed = r;
  changed.widths[uint8_t('A')] = 9;
  ExpectFontHolds(second, changed);
  ASSERT_TRUE(second.LoadAt(out, 10));
  ExpectFontHolds(second, r);
  second.Destroy();
  font.Destroy();
}

TEST_F(RecordFontTest, SavingOverALongerFileAtZeroOverwritesOnlyTheRecord) {
  Record r = SmallBlfRecord();
  BlfFont font(*surface);
  WriteFile(folder.Path("in.blf"), RecordBytes(r, kBlf));
  ASSERT_TRUE(font.Load(folder.Path("in.blf")));
  Bytes longer(3000);
  for (size_t i = 0; i < longer.size(); ++i)
    longer[i] = uint8_t(i * 7);
  WriteFile(folder.Path("long.blf"), longer);
  ASSERT_TRUE(font.Save(folder.Path("long.blf")));
  Bytes saved = ReadFile(folder.Path("long.blf"));
  ASSERT_EQ(saved.size(), longer.size());
  const size_t recordSize = 2067 + r.glyphDataSize;
  EXPECT_EQ(Bytes(saved.begin(), saved.begin() + long(recordSize)), RecordBytes(r, kBlf));
  EXPECT_TRUE(
      std::equal(saved.begin() + long(recordSize), saved.end(), longer.begin() + long(recordSize)));
  font.Destroy();
}

TEST_F(RecordFontTest, SavingToAMissingFileCreatesItAndWritesFromItsStart) {
  Record r = SmallBlfRecord();
  BlfFont font(*surface);
  WriteFile(folder.Path("in.blf"), RecordBytes(r, kBlf));
  ASSERT_TRUE(font.Load(folder.Path("in.blf")));
  for (int32_t position : {-1, 0, 500}) {
    SCOPED_TRACE(position);
    const std::string name = folder.Path("new" + std::to_string(position) + ".blf");
    ASSERT_TRUE(font.SaveAt(name, position));
    EXPECT_EQ(ReadFile(name), RecordBytes(r, kBlf));
  }
  // A file that cannot be created is a plain failure, not a fatal error.
  EXPECT_FALSE(font.SaveAt(folder.Path("no/such/folder.blf"), 0));
  EXPECT_FALSE(font.Save(folder.Path("")));  // the folder itself: not a regular file
  font.Destroy();
}

TEST_F(RecordFontTest, AFontWithoutGlyphsSavesNothing) {
  BlfFont font(*surface);
  font.charWidths[uint8_t('A')] = 3;
  EXPECT_FALSE(font.Save(folder.Path("empty.blf")));
  EXPECT_FALSE(std::filesystem::exists(folder.Path("empty.blf")));
}

TEST_F(RecordFontTest, AMissingFileOrAFolderLeavesTheLoadedFontIntact) {
  Record r = SmallBlfRecord();
  WriteFile(folder.Path("in.blf"), RecordBytes(r, kBlf));
  std::filesystem::create_directory(folder.Path("folder.blf"));
  BlfFont font(*surface);
  ASSERT_TRUE(font.Load(folder.Path("in.blf")));
  uint16_t block = font.glyphBlock;
  for (std::string name : {folder.Path("missing.blf"), folder.Path("folder.blf"), std::string()}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(font.Load(name));
    EXPECT_EQ(font.glyphBlock, block);
    ExpectFontHolds(font, r);
  }
  font.Destroy();
}

TEST_F(RecordFontTest, ShortTablesKeepTheirTailsAndShortGlyphDataFails) {
  Record r = SmallBlfRecord();
  BlfFont font(*surface);
  WriteFile(folder.Path("in.blf"), RecordBytes(r, kBlf));
  ASSERT_TRUE(font.Load(folder.Path("in.blf")));

  // The header and 3 bytes of widths: entry 0 replaced, entry 1 only in its low byte.
  font.charWidths[1] = 0x1234;
  WriteFile(folder.Path("short.blf"), Bytes{'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x',
                                            'x', 'x', 'x', 'x', 0x21, 0x43, 0x65});
  EXPECT_FALSE(font.Load(folder.Path("short.blf")));
  EXPECT_EQ(font.charWidths[0], 0x4321);
  EXPECT_EQ(font.charWidths[1], 0x1265);
  EXPECT_EQ(font.charWidths[uint8_t('A')], r.widths[uint8_t('A')]);
  EXPECT_TRUE(std::equal(r.heights, r.heights + 256, font.charHeights));
  EXPECT_EQ(font.glyphDataSize, r.glyphDataSize);  // kept, so a block was allocated

  // Whole tables but one glyph byte short.
  Bytes shortGlyphs = RecordBytes(r, kBlf);
  shortGlyphs.pop_back();
  WriteFile(folder.Path("short.blf"), shortGlyphs);
  EXPECT_FALSE(font.Load(folder.Path("short.blf")));
  font.Destroy();
}

TEST_F(RecordFontTest, ARefusedGlyphBlockOrAnEmptyOneFailsTheLoad) {
  Record r = SmallBlfRecord();
  WriteFile(folder.Path("in.blf"), RecordBytes(r, kBlf));
  BlfFont font(*surface);
  pc().faults.refuseNextAllocation = true;
  EXPECT_FALSE(font.Load(folder.Path("in.blf")));
  EXPECT_EQ(font.glyphBlock, 0);
  font.DrawText(0, 0, "AAAA");

  Record empty = MakeRecord({{'A', 4, 2, {}}});
  WriteFile(folder.Path("empty.blf"), RecordBytes(empty, kBlf));
  ASSERT_TRUE(font.Load(folder.Path("in.blf")));
  EXPECT_FALSE(font.Load(folder.Path("empty.blf")));  // no glyph data: nothing to draw
  EXPECT_EQ(font.glyphBlock, 0);
  EXPECT_EQ(font.charWidths[uint8_t('A')], 4);
  font.DrawText(0, 0, "AAAA");
  EXPECT_EQ(test::Pixels(*surface, 0, 0, 63, 15), Bytes(64 * 16, 0));
  font.Destroy();
}

using RecordFontDeathTest = RecordFontTest;

TEST_F(RecordFontDeathTest, AShortHeaderIsAFatalInputOutputError) {
  WriteFile(folder.Path("short.blf"), Bytes(14, 'B'));
  WriteFile(folder.Path("ok.blf"), RecordBytes(SmallBlfRecord(), kBlf));
  BlfFont blf(*surface);
  BmfFont bmf(*surface);
  EXPECT_EXIT(blf.Load(folder.Path("short.blf")), testing::ExitedWithCode(kIoErrorExitCode),
              "input/output error: .*short.blf");
  EXPECT_EXIT(bmf.Load(folder.Path("short.blf")), testing::ExitedWithCode(kIoErrorExitCode),
              "input/output error");
  // A position past the end leaves no header either; a negative one cannot be reached.
  EXPECT_EXIT(blf.LoadAt(folder.Path("ok.blf"), 1 << 20), testing::ExitedWithCode(kIoErrorExitCode),
              "input/output error");
  EXPECT_EXIT(blf.LoadAt(folder.Path("ok.blf"), -5), testing::ExitedWithCode(kIoErrorExitCode),
              "input/output error");
}

// BMF: the record layout with raw bitmaps and the colour map.
Record ThreeColourBmf() {
  return MakeRecord({
      {'a', 3, 2, {1, 2, 3, 0, 2, 0}},  // 3 x 2: row 0 then row 1
      {'b', 2, 3, {3, 3, 0, 1, 1, 0}},  // 2 x 3
      {'z', 0, 5, {9, 9}},              // no width: never drawn
      {' ', 2, 1, {7, 7}},              // the space: never drawn
      {'h', 2, 0, {}},                  // no height: draws nothing, advances
  });
}

TEST_F(RecordFontTest, BmfPixelsAreDrawnThroughTheColourMap) {
  WriteFile(folder.Path("three.bmf"), RecordBytes(ThreeColourBmf(), kBmf));
  BmfFont font(*surface);
  font.SetColorMapEntry(3, 30);  // set before loading: loading keeps the map
  ASSERT_TRUE(font.Load(folder.Path("three.bmf")));
  ExpectFontHolds(font, ThreeColourBmf());
  font.SetColor(15);  // entry 1 only
  font.DrawText(0, 1, "az bh b");
  EXPECT_EQ(test::Pixels(*surface, 0, 0, 12, 3),
            (Bytes{0,  0, 0,  0, 0, 0,  0,  0, 0, 0, 0, 0,  0,   //
                   15, 2, 30, 0, 0, 30, 30, 0, 0, 0, 0, 30, 30,  // a at 0, b at 5, b at 11
                   0,  2, 0,  0, 0, 0,  15, 0, 0, 0, 0, 0,  15,  //
                   0,  0, 0,  0, 0, 15, 0,  0, 0, 0, 0, 15, 0}));
  font.Destroy();
}

TEST_F(RecordFontTest, TheColourMapStartsAsTheIdentityAndEntriesChangeAlone) {
  BmfFont font(*surface);
  for (int n = 0; n < 256; ++n)
    EXPECT_EQ(font.colorMap[n], n);
  font.SetColorMapEntry(1, 4);
  font.SetColorMapEntry(2, 5);
  font.SetColorMapEntry(3, 6);
  EXPECT_EQ(font.colorMap[1], 4);
  EXPECT_EQ(font.colorMap[3], 6);
  EXPECT_EQ(font.colorMap[4], 4);
  font.SetColorMapEntry(1, 1);
  font.SetColorMapEntry(2, 2);
  font.SetColorMapEntry(3, 3);
  for (int n = 0; n < 256; ++n)
    EXPECT_EQ(font.colorMap[n], n);
}

TEST_F(RecordFontTest, BmfAndBlfReadEachOthersRecordsAndWriteTheirOwnHeader) {
  WriteFile(folder.Path("three.bmf"), RecordBytes(ThreeColourBmf(), kBmf));
  BlfFont blf(*surface);
  ASSERT_TRUE(blf.Load(folder.Path("three.bmf")));
  ASSERT_TRUE(blf.Save(folder.Path("as.blf")));
  EXPECT_EQ(ReadFile(folder.Path("as.blf")), RecordBytes(ThreeColourBmf(), kBlf));

  BmfFont bmf(*surface);
  ASSERT_TRUE(bmf.Load(folder.Path("as.blf")));
  ASSERT_TRUE(bmf.SaveAt(folder.Path("as.bmf"), -1));
  EXPECT_EQ(ReadFile(folder.Path("as.bmf")), RecordBytes(ThreeColourBmf(), kBmf));

  // A sprite read by a BmfFont is drawn as raw pixel values.
  Record sprite = MakeRecord({{'A', 2, 1, {1, 2, 3, 4}}});
  WriteFile(folder.Path("sprite.blf"), RecordBytes(sprite, kBlf));
  ASSERT_TRUE(bmf.Load(folder.Path("sprite.blf")));
  bmf.DrawText(0, 0, "A");
  EXPECT_EQ(test::Pixels(*surface, 0, 0, 2, 0), (Bytes{1, 2, 0}));
  bmf.Destroy();
  blf.Destroy();
}

TEST_F(RecordFontTest, BmfGlyphsPastTheEndOfTheGlyphDataAreCut) {
  test::GuardedSurface g(16, 8);
  BmfFont font(g.view());
  fonts_test::InstallGlyphs(font, Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  font.charWidths[uint8_t('a')] = 4;
  font.charHeights[uint8_t('a')] = 4;  // 16 bytes from offset 2: only 8 exist
  font.glyphOffsets[uint8_t('a')] = 2;
  font.charWidths[uint8_t('b')] = 2;
  font.charHeights[uint8_t('b')] = 2;
  font.glyphOffsets[uint8_t('b')] = 10;  // just past the end
  font.charWidths[uint8_t('c')] = 40000;
  font.charHeights[uint8_t('c')] = 40000;
  font.glyphOffsets[uint8_t('c')] = 0xFFFFFFF0u;
  font.DrawText(0, 0, "abc");
  EXPECT_EQ(test::Pixels(g.view(), 0, 0, 4, 2), (Bytes{3, 4, 5, 6, 0xA5,   //
                                                       7, 8, 9, 10, 0xA5,  //
                                                       0xA5, 0xA5, 0xA5, 0xA5, 0xA5}));
  EXPECT_TRUE(g.GuardsIntact());
  font.Destroy();
}

// Glyph data over 1 MB: the block's limit is page-granular, the glyph data is not.
TEST_F(RecordFontTest, TheLastGlyphOfMoreThanAMegabyteOfGlyphDataDraws) {
  const uint32_t size = (1u << 20) + 1234;
  Bytes glyphs(size, 0);
  Bytes sprite = EncodeSprite({{7, 7}});
  std::copy(sprite.begin(), sprite.end(), glyphs.end() - long(sprite.size()));
  Bytes bitmap = {8, 9};
  std::copy(bitmap.begin(), bitmap.end(), glyphs.begin() + (size - sprite.size() - 2));

  BlfFont blf(*surface);
  fonts_test::InstallGlyphs(blf, glyphs);
  blf.charWidths[uint8_t('A')] = 2;
  blf.glyphOffsets[uint8_t('A')] = uint32_t(size - sprite.size());
  blf.DrawText(0, 0, "A");
  EXPECT_EQ(test::Pixels(*surface, 0, 0, 2, 0), (Bytes{7, 7, 0}));

  BmfFont bmf(*surface);
  fonts_test::InstallGlyphs(bmf, glyphs);
  bmf.charWidths[uint8_t('B')] = 2;
  bmf.charHeights[uint8_t('B')] = 1;
  bmf.glyphOffsets[uint8_t('B')] = uint32_t(size - sprite.size() - 2);
  bmf.DrawText(0, 1, "B");
  EXPECT_EQ(test::Pixels(*surface, 0, 1, 2, 1), (Bytes{8, 9, 0}));
  bmf.Destroy();
  blf.Destroy();
}

}  // namespace
}  // namespace glyf
