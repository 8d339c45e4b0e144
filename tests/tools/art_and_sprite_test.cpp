// The shaded looks made from a glyph mask, and sprites captured with the library's
// GetSprite as the tool's sprite reader sees them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/machine_test.h"
#include "tools/glyffont/font_image.h"
#include "tools/glyffont/glyph_art.h"
#include "tools/glyffont/sprite_check.h"

namespace glyffont {
namespace {

// A solid mask: every pixel is full ink, 255.
Placed Mask(int w, int h) {
  Placed p;
  p.image = Bitmap(w, h);
  for (uint8_t& v : p.image.pixels)
    v = 255;
  return p;
}

std::vector<uint8_t> Rows(const Placed& p) {
  return p.image.pixels;
}

// Here 3 is the lit edge, 2 the face and 1 the shade. The top right and bottom left corners belong
// to both kinds of edge, and light wins there.
TEST(GlyphArt, BevelLightsTopLeftEdgesAndShadesBottomRight) {
  EXPECT_EQ(Rows(Bevel(Mask(3, 3))), (std::vector<uint8_t>{3, 3, 3,  //
                                                           3, 2, 1,  //
                                                           3, 1, 1}));
}

// Depth 1 turns 2 x 2 into 3 x 3: the face keeps the top left, and the 1s are the mask moved one
// pixel right and down where the face does not cover it. Growth goes right and down only, so x and
// y stay.
TEST(GlyphArt, ExtrusionLeavesASideBehindTheFace) {
  Placed face = Mask(2, 2);
  face.x = 4;
  face.y = -7;
  const Placed e = Extrude(face, 1);
  EXPECT_EQ(e.x, 4);
  EXPECT_EQ(e.y, -7);
  EXPECT_EQ(Rows(e), (std::vector<uint8_t>{3, 3, 0,  //
                                           3, 2, 1,  //
                                           0, 1, 1}));
}

// An outline adds a pixel on each side, so 1 x 1 becomes 3 x 3 and x moves to -1; the shadow adds
// one column and one row, with the dot still at the top left.
TEST(GlyphArt, OutlineAndShadowGrowTheImageAndKeepTheInk) {
  Placed dot = Mask(1, 1);
  const Placed outlined = AddOutline(dot, 252);
  EXPECT_EQ(outlined.x, -1);
  EXPECT_EQ(Rows(outlined), (std::vector<uint8_t>{252, 252, 252, 252, 255, 252, 252, 252, 252}));
  EXPECT_EQ(Rows(AddShadow(dot, 252)), (std::vector<uint8_t>{255, 0, 0, 252}));
}

// Capturing goes through the library, which needs a started machine; the GlyphArt tests do without
// one.
class CapturedSprite : public glyf::test::MachineTest {};

TEST_F(CapturedSprite, MatchesTheFormatsExamplesAndReadsBack) {
  struct Case {
    const char* name;
    int width, height;
    std::vector<uint8_t> pixels;
    std::vector<uint8_t> sprite;
  };
  const std::vector<Case> cases = {
      {"one opaque row",
       4,
       1,
       {1, 2, 3, 4},
       {0, 0, 0, 0, 3, 0, 0, 0, 2, 0, 1, 0, 0, 4, 0, 1, 2, 3, 4}},
      {"two runs in a row", 5, 1, {0, 5, 5, 0, 7}, {1, 0, 0, 0, 4, 0, 0, 0, 2, 0, 2,
                                                    1, 0, 2, 0, 5, 5, 1, 0, 1, 0, 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bitmap b(c.width, c.height);
    b.pixels = c.pixels;
    std::vector<uint8_t> sprite;
    std::string error;
    ASSERT_TRUE(CaptureSprite(b, sprite, error)) << error;
    EXPECT_EQ(sprite, c.sprite);
    SpriteInfo info;
    // CheckSprite must come first, as it fills the info that DecodeSprite reads.
    ASSERT_TRUE(CheckSprite(sprite.data(), sprite.size(), info, error)) << error;
    EXPECT_EQ(info.size, sprite.size());
    EXPECT_EQ(DecodeSprite(sprite.data(), info).pixels, c.pixels);
  }
  // Three rows without ink: entries 6, 7, 8 and three empty rows.
  std::vector<uint8_t> blank;
  std::string error;
  ASSERT_TRUE(CaptureSprite(Bitmap(2, 3), blank, error));
  // Past the first 8 bytes, three 16-bit entries take 6 bytes, so the first row starts at 6; an
  // empty row is a single 0 byte.
  EXPECT_EQ(std::vector<uint8_t>(blank.begin() + 8, blank.end()),
            (std::vector<uint8_t>{6, 0, 7, 0, 8, 0, 0, 0, 0}));
}

TEST_F(CapturedSprite, TooLargeForTheFormatIsRefused) {
  // 300 x 250 is 75,000 inked pixels, over the limit from pixel data alone. They must not be 0,
  // since a pixel without ink stores no data.
  Bitmap big(300, 250);
  for (size_t i = 0; i < big.pixels.size(); ++i)
    big.pixels[i] = 1;
  std::vector<uint8_t> sprite;
  std::string error;
  EXPECT_FALSE(CaptureSprite(big, sprite, error));
  EXPECT_NE(error.find("must stay below 65536"), std::string::npos) << error;
  // Ink in every second column makes 300 separate runs in one row, though the pixel data is small,
  // so this reaches the other limit.
  Bitmap striped(600, 1);
  for (int x = 0; x < 600; x += 2)
    striped.Set(x, 0, 9);
  EXPECT_FALSE(CaptureSprite(striped, sprite, error));
  EXPECT_NE(error.find("255 runs"), std::string::npos) << error;
}

}  // namespace
}  // namespace glyffont
