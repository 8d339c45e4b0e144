// Build, save, load and draw: a font made by the tool, written to a file, read back with
// the library and drawn with its DrawText shows exactly FreeType's own bitmap of each glyph
// (grey coverage quantised to the three BLF greys, or FreeType's one-bit rendering), at the
// pen position plus the glyph's bearings under the cell's baseline. (Box drawing and blocks
// are drawn from strokes instead: the box drawing test checks them.)
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>
#include <string>
#include <vector>

#include <glyf/fonts/blf_font.h>
#include <glyf/fonts/bmf_font.h>
#include <glyf/fonts/dpf_font.h>
#include "support/machine_test.h"
#include "support/surface_support.h"
#include "tool_support.h"
#include "tools/glyffont/font_builder.h"
#include "tools/glyffont/font_image.h"
#include "tools/glyffont/font_save.h"

namespace glyffont {
namespace {

// A glyph as FreeType renders it, read straight from its glyph slot.
struct FreeTypeGlyph {
  int left = 0, top = 0, advance = 0, width = 0, rows = 0;
  std::vector<uint8_t> coverage;  // 0-255; one-bit renderings give 0 or 255
  uint8_t At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= rows) return 0;
    return coverage[size_t(y) * width + x];
  }
};

FreeTypeGlyph RenderWithFreeType(const char* path, int size, char32_t c, bool mono) {
  FT_Library library;
  FT_Face face;
  EXPECT_EQ(FT_Init_FreeType(&library), 0);
  EXPECT_EQ(FT_New_Face(library, path, 0, &face), 0);
  EXPECT_EQ(FT_Set_Pixel_Sizes(face, 0, size), 0);
  EXPECT_EQ(FT_Load_Char(face, c, mono ? FT_LOAD_TARGET_MONO : FT_LOAD_DEFAULT), 0);
  EXPECT_EQ(FT_Render_Glyph(face->glyph, mono ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL), 0);
  const FT_Bitmap& b = face->glyph->bitmap;
  FreeTypeGlyph g;
  g.left = face->glyph->bitmap_left;
  g.top = face->glyph->bitmap_top;
  g.advance = int((face->glyph->advance.x + 32) >> 6);
  g.width = int(b.width);
  g.rows = int(b.rows);
  for (int y = 0; y < g.rows; ++y) {
    for (int x = 0; x < g.width; ++x) {
      const unsigned char* row = b.buffer + ptrdiff_t(y) * b.pitch;
      g.coverage.push_back(mono ? ((row[x >> 3] >> (7 - (x & 7))) & 1) * 255 : row[x]);
    }
  }
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  return g;
}

struct RoundTrip {
  const char* name;
  FontFormat format;
  const char* source;
  int size;
  int ascent;
  int descent;
  int cellWidth;                                     // DPF
  std::vector<std::pair<uint8_t, char32_t>> glyphs;  // code page 437 code, its character
};

void PrintTo(const RoundTrip& t, std::ostream* os) {
  *os << t.name;
}

class RoundTripTest : public glyf::test::MachineTest,
                      public ::testing::WithParamInterface<RoundTrip> {};

// The palette index the tool gives a pixel of FreeType's rendering.
uint8_t ExpectedPixel(FontFormat format, uint8_t coverage) {
  if (format == FontFormat::Blf) {
    static const uint8_t kGreys[4] = {0, 253, 254, 255};
    return kGreys[(coverage * 3 + 127) / 255];
  }
  return coverage ? 7 : 0;  // the colour the test sets for pixel value 1
}

TEST_P(RoundTripTest, LibraryDrawsFreeTypesBitmap) {
  const RoundTrip& t = GetParam();
  const bool mono = t.format != FontFormat::Blf;
  test::ScratchFolder folder;
  const std::string path = folder.Path(std::string("FONT.") + FormatName(t.format));

  BuildOptions o;
  o.sources = {t.source};
  o.pixelSize = t.size;
  o.format = t.format;
  o.ascent = t.ascent;
  o.descent = t.descent;
  o.cellWidth = t.cellWidth;
  o.cellHeight = t.cellWidth ? t.ascent + t.descent : 0;
  BuiltFont built;
  FontImage image;
  std::string error;
  ASSERT_TRUE(BuildGlyphs(o, built, error)) << error;
  ASSERT_TRUE(MakeFontImage(built, image, error)) << error;
  ASSERT_TRUE(SaveFontImage(image, path, error)) << error;
  EXPECT_EQ(folder.Files(), std::vector<std::string>{std::string("FONT.") + FormatName(t.format)});

  auto screen = glyf::test::MakeSurface(64, 48);
  std::unique_ptr<glyf::Font> font;
  if (t.format == FontFormat::Blf) font = std::make_unique<glyf::BlfFont>(*screen);
  if (t.format == FontFormat::Bmf) font = std::make_unique<glyf::BmfFont>(*screen);
  if (t.format == FontFormat::Dpf) font = std::make_unique<glyf::DpfFont>(*screen);
  ASSERT_TRUE(font->Load(glyf::ByteString(path)));
  if (mono) static_cast<glyf::BmfFont*>(font.get())->SetColor(7);

  const int penX = 5, penY = 4;
  for (const auto& [code, character] : t.glyphs) {
    SCOPED_TRACE(std::string(t.name) + ", code " + std::to_string(code));
    const FreeTypeGlyph g = RenderWithFreeType(t.source, t.size, character, mono);
    ASSERT_GE(g.left, 0) << "a glyph starting left of its pen is moved; pick another";
    ASSERT_LE(g.top, t.ascent);
    ASSERT_LE(g.rows - g.top, t.descent);
    const int width = t.format == FontFormat::Dpf ? t.cellWidth : g.advance;
    EXPECT_EQ(font->charWidths[code], width);
    EXPECT_EQ(font->charHeights[code], t.ascent + t.descent);
    // A DPF glyph narrower than its cell sits in the middle of it.
    const int x0 =
        penX + g.left + (t.format == FontFormat::Dpf ? (t.cellWidth - g.advance) / 2 : 0);
    const int y0 = penY + t.ascent - g.top;

    screen->Clear(0);
    const uint8_t text[1] = {code};
    font->DrawText(penX, penY, glyf::ByteString(text, 1));
    int inked = 0;
    for (int y = 0; y < 48; ++y) {
      for (int x = 0; x < 64; ++x) {
        const uint8_t want = ExpectedPixel(t.format, g.At(x - x0, y - y0));
        ASSERT_EQ(glyf::test::PixelAt(*screen, x, y), want) << "at " << x << ", " << y;
        inked += want != 0;
      }
    }
    EXPECT_GT(inked, 10);
  }
  font->Destroy();
}

INSTANTIATE_TEST_SUITE_P(
    Formats, RoundTripTest,
    ::testing::Values(
        RoundTrip{"BLF, anti-aliased sans",
                  FontFormat::Blf,
                  GLYF_FONT_SANS,
                  16,
                  15,
                  4,
                  0,
                  {{'A', U'A'}, {'g', U'g'}, {'@', U'@'}, {0x82, U'é'}, {0xE1, U'ß'}}},
        RoundTrip{"BMF, one-bit sans",
                  FontFormat::Bmf,
                  GLYF_FONT_SANS,
                  11,
                  11,
                  3,
                  0,
                  {{'R', U'R'}, {'q', U'q'}, {'%', U'%'}, {0x9C, U'£'}}},
        RoundTrip{"DPF, typewriter cell",
                  FontFormat::Dpf,
                  GLYF_FONT_MONO,
                  16,
                  13,
                  3,
                  10,
                  {{'M', U'M'}, {'q', U'q'}, {'&', U'&'}, {0x82, U'é'}, {0xEA, U'Ω'}}},
        RoundTrip{"DPF, PC set at 8 px per em",
                  FontFormat::Dpf,
                  GLYF_FONT_PC8,
                  8,
                  7,
                  1,
                  8,
                  {{'a', U'a'}, {0x01, U'☺'}, {0x03, U'♥'}, {0xE0, U'α'}}}),
    [](const auto& info) { return std::to_string(info.index); });

}  // namespace
}  // namespace glyffont
