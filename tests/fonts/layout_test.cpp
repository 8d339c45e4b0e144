// Text layout of the font object: widths and heights, centred and justified placement in
// 16 bits, and the drawing frame every format follows (skipped codes, pen advance).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glyf/fonts/blf_font.h>
#include <glyf/fonts/font.h>
#include <glyf/platform/runtime.h>
#include "font_fixtures.h"
#include "support/machine_test.h"

namespace glyf {
namespace {

using fonts_test::Bytes;
using fonts_test::InstallGlyphs;
using fonts_test::RecordingScreen;

// A font that records where DrawText is asked to draw and which measurements are taken.
class LayoutFont : public Font {
 public:
  using Font::Font;
  struct Draw {
    int x, y;
    std::string text;
    bool operator==(const Draw&) const = default;
  };
  void DrawText(int16_t x, int16_t y, const ByteString& text) override {
    draws.push_back({x, y, text.str()});
  }
  uint16_t TextWidth(const ByteString& text) const override {
    asked += 'W';
    return Font::TextWidth(text);
  }
  uint16_t TextHeight(const ByteString& text) const override {
    asked += 'H';
    return Font::TextHeight(text);
  }
  bool LoadAt(const ByteString&, int32_t) override { return false; }
  bool SaveAt(const ByteString&, int32_t) override { return false; }

  std::vector<Draw> draws;
  mutable std::string asked;
};

class LayoutTest : public test::MachineTest {};

TEST_F(LayoutTest, ACentredAndJustifiedLineOnA640By480Screen) {
  RecordingScreen screen(639, 479);
  LayoutFont font(screen);
  for (char c : std::string("ABCDE")) {
    font.charWidths[uint8_t(c)] = 20;  // 100 pixels wide
    font.charHeights[uint8_t(c)] = uint16_t(c == 'C' ? 20 : 12);
  }
  EXPECT_EQ(font.TextWidth("ABCDE"), 100);
  EXPECT_EQ(font.TextHeight("ABCDE"), 20);

  struct Case {
    int horizontal, vertical, x, y;
    const char* asked;
  } cases[] = {
      {1, 1, 269, 229, "WH"}, {2, 0, 539, 459, "WH"}, {0, 2, 0, 0, ""},
      {0, 0, 0, 459, "H"},    {2, 2, 539, 0, "W"},    {1, 0, 269, 459, "WH"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "codes " << c.horizontal << ", " << c.vertical);
    font.draws.clear();
    font.asked.clear();
    font.DrawJustified(uint8_t(c.horizontal), uint8_t(c.vertical), "ABCDE");
    ASSERT_EQ(font.draws.size(), 1u);
    EXPECT_EQ(font.draws[0], (LayoutFont::Draw{c.x, c.y, "ABCDE"}));
    EXPECT_EQ(font.asked, c.asked);  // only what the codes need, width first
  }

  font.draws.clear();
  font.DrawCentered(10, "ABCDE");
  EXPECT_EQ(font.draws, (std::vector<LayoutFont::Draw>{{270, 10, "ABCDE"}}));

  // An odd difference: the visible width and maxX give the same centre.
  font.charWidths[uint8_t('F')] = 1;
  font.draws.clear();
  font.DrawCentered(0, "ABCDEF");
  font.DrawJustified(1, 2, "ABCDEF");
  EXPECT_EQ(font.draws, (std::vector<LayoutFont::Draw>{{269, 0, "ABCDEF"}, {269, 0, "ABCDEF"}}));
}

TEST_F(LayoutTest, TextWiderThanTheScreenIsPlacedByUnsignedShiftsAndWrapAround) {
  RecordingScreen screen(639, 479);
  LayoutFont font(screen);
  font.charWidths[uint8_t('W')] = 700;
  font.charHeights[uint8_t('W')] = 500;  // taller than the screen, too
  font.DrawJustified(1, 1, "W");
  font.DrawJustified(2, 0, "W");
  font.DrawCentered(0, "W");
  EXPECT_EQ(font.draws, (std::vector<LayoutFont::Draw>{
                            {32737, 32757, "W"},  // (639 - 700) and (479 - 500) halved unsigned
                            {-61, -21, "W"},
                            {32738, 0, "W"},  // (640 - 700) halved unsigned
                        }));
}

TEST_F(LayoutTest, CodesAboveTwoDrawNothingAndMeasureNothing) {
  RecordingScreen screen;
  LayoutFont font(screen);
  font.charWidths[uint8_t('A')] = 8;
  for (auto [h, v] : {std::pair{3, 0}, {0, 3}, {255, 1}, {1, 200}}) {
    font.DrawJustified(uint8_t(h), uint8_t(v), "A");
  }
  EXPECT_TRUE(font.draws.empty());
  EXPECT_EQ(font.asked, "");
}

TEST_F(LayoutTest, EmptyTextMeasuresZeroAndIsCentredAtHalfTheLimits) {
  RecordingScreen screen(639, 479);
  LayoutFont font(screen);
  EXPECT_EQ(font.TextWidth(""), 0);
  EXPECT_EQ(font.TextHeight(""), 0);
  font.DrawJustified(1, 1, "");
  EXPECT_EQ(font.draws, (std::vector<LayoutFont::Draw>{{319, 239, ""}}));
}

TEST_F(LayoutTest, WidthsWrapIn16BitsAndHeightsCompareUnsigned) {
  RecordingScreen screen;
  LayoutFont font(screen);
  font.charWidths[uint8_t('a')] = 300;
  font.charHeights[uint8_t('a')] = 5;
  font.charHeights[uint8_t('b')] = 0x8000;  // larger than 5 as an unsigned value
  std::string text(255, 'a');
  EXPECT_EQ(font.TextWidth(text), uint16_t(255 * 300));           // 76500 wraps to 10964
  EXPECT_EQ(font.TextWidth(text + "more"), uint16_t(255 * 300));  // cut at 255 characters
  EXPECT_EQ(font.TextHeight("ab"), 0x8000);
  // Codes never drawn still count: the space and a width without a height.
  font.charWidths[uint8_t(' ')] = 7;
  EXPECT_EQ(font.TextWidth("   "), 21);
  EXPECT_EQ(font.TextHeight("   "), 0);
}

// Every character code, NUL included, is a character of a text.
TEST_F(LayoutTest, EveryByteIsACharacterCode) {
  RecordingScreen screen;
  LayoutFont font(screen);
  font.charWidths[0] = 3;
  font.charWidths[255] = 4;
  const uint8_t bytes[] = {0, 255, 0};
  EXPECT_EQ(font.TextWidth(ByteString(bytes, 3)), 10);
  EXPECT_EQ(ByteString(std::string(300, 'x')).length(), 255);
}

// The drawing frame through BlfFont: which glyphs are drawn and where the pen goes.
class DrawFrameTest : public test::MachineTest {
 protected:
  // A block of 64 bytes in which every glyph's offset has room for a sprite header.
  void SetUp() override {
    MachineTest::SetUp();
    InstallGlyphs(font, Bytes(64, 0));
    font.glyphOffsets[uint8_t('A')] = 0;
    font.glyphOffsets[uint8_t('B')] = 16;
    font.glyphOffsets[uint8_t(' ')] = 32;
    font.charWidths[uint8_t('A')] = 10;
    font.charWidths[uint8_t('B')] = 0;  // has a glyph and a height but no width
    font.charHeights[uint8_t('B')] = 9;
    font.charWidths[uint8_t(' ')] = 6;  // has a sprite, never drawn
  }
  void TearDown() override { font.Destroy(); }

  std::vector<std::pair<int, uint32_t>> Drawn() const {
    std::vector<std::pair<int, uint32_t>> out;
    for (const auto& s : screen.sprites) {
      EXPECT_EQ(s.y, 7);
      EXPECT_EQ(s.sprite.selector, font.glyphBlock);
      out.push_back({s.x, s.sprite.offset});
    }
    return out;
  }

  RecordingScreen screen;
  BlfFont font{screen};
};

TEST_F(DrawFrameTest, WidthZeroCodesAndTheSpaceAreSkippedAndOnlyWidthsMoveThePen) {
  font.DrawText(5, 7, "AB A BBA ");
  EXPECT_EQ(Drawn(), (std::vector<std::pair<int, uint32_t>>{{5, 0}, {21, 0}, {37, 0}}));
}

TEST_F(DrawFrameTest, ThePenWrapsIn16Bits) {
  font.DrawText(32760, 7, "AA");
  EXPECT_EQ(Drawn(), (std::vector<std::pair<int, uint32_t>>{{32760, 0}, {-32766, 0}}));
}

TEST_F(DrawFrameTest, NothingIsDrawnWithoutGlyphsOrAfterDestroy) {
  font.DrawText(0, 7, "   ");
  uint16_t block = font.glyphBlock;
  font.glyphBlock = 0;
  font.DrawText(0, 7, "AAA");
  EXPECT_TRUE(screen.sprites.empty());
  font.glyphBlock = block;
  font.Destroy();
  EXPECT_EQ(font.glyphBlock, 0);
  EXPECT_EQ(font.screen, nullptr);
  EXPECT_FALSE(SelectorValid(block));  // the block went back to the runtime
  font.DrawText(0, 7, "A");
  font.DrawCentered(7, "A");
  font.DrawJustified(1, 1, "A");
  EXPECT_TRUE(screen.sprites.empty());
  font.Destroy();  // a second Destroy frees nothing
}

TEST_F(DrawFrameTest, AFontThatNeverLoadedDrawsAndFreesNothing) {
  BlfFont fresh(screen);
  EXPECT_EQ(fresh.glyphBlock, 0);
  EXPECT_EQ(fresh.glyphDataSize, 0u);
  EXPECT_EQ(fresh.screen, &screen);
  EXPECT_EQ(fresh.TextWidth("AB"), 0);
  fresh.DrawText(0, 0, "AB");
  fresh.Destroy();
  EXPECT_TRUE(screen.sprites.empty());
  EXPECT_TRUE(SelectorValid(font.glyphBlock));  // another font's block is untouched
}

TEST_F(DrawFrameTest, OffsetsOutsideTheGlyphDataDrawNothing) {
  font.charWidths[uint8_t('C')] = 4;
  for (uint32_t offset : {54u, 55u, 63u, 64u, 1000u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(offset);
    screen.sprites.clear();
    font.glyphOffsets[uint8_t('C')] = offset;
    font.DrawText(0, 7, "C");
    // A sprite needs its header and first row entry (10 bytes) inside the glyph data.
    EXPECT_EQ(screen.sprites.size(), offset <= 54 ? 1u : 0u);
  }
  // A declared size larger than the block is bounded by the block.
  font.glyphDataSize = 1 << 20;
  screen.sprites.clear();
  font.glyphOffsets[uint8_t('C')] = 60;
  font.DrawText(0, 7, "C");
  EXPECT_TRUE(screen.sprites.empty());
}

}  // namespace
}  // namespace glyf
