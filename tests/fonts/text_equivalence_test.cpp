// Text on the library's own screens against text through the table: one seeded script of
// DrawText calls in the three formats (cells and glyphs of many widths, data cut short,
// pen positions at and beyond every edge, rows cut by bank ends, overlapping glyphs) leaves
// the frame of a library screen byte-identical to the same script on a screen type derived
// from the library's, whose PutPixel and PutSprite the fonts call glyph after glyph. On
// video memory every card profile is compared, banked (the glyph rows through window A, or
// pixel by pixel where window A cannot be read back) and linear.
#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include <glyf/fonts/blf_font.h>
#include <glyf/fonts/bmf_font.h>
#include <glyf/fonts/dpf_font.h>
#include "../vesa/vesa_test_support.h"
#include "font_fixtures.h"

namespace glyf::test {
namespace {

using fonts_test::Bytes;

// Screen types of a program's own: the fonts reach them only through the table.
class OwnScreen : public Screen {};
class OwnVesaScreen : public VesaScreen {};

// Codes 'A' to 'A' + kGlyphs - 1 have glyphs; the space is never drawn.
constexpr int kGlyphs = 12;

// The three fonts with random glyphs of the same seed, bound to no screen yet.
struct Fonts {
  ScreenPtr anchor = MakeSurface(1, 1);
  BlfFont blf{*anchor};
  BmfFont bmf{*anchor};
  DpfFont dpf{*anchor};

  explicit Fonts(uint32_t seed) {
    std::mt19937 rng(seed);
    auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    // BLF: sprites up to 20 columns wide (runs across the first eight columns and beyond),
    // advances narrower and wider than the sprites, so that glyphs overlap.
    Bytes sprites;
    for (int c = 0; c < kGlyphs; ++c) {
      const int w = uniform(1, 20), h = uniform(1, 12);
      std::vector<Bytes> rows(size_t(h), Bytes(static_cast<size_t>(w)));
      for (Bytes& row : rows)
        for (uint8_t& v : row)
          v = uniform(0, 2) == 0 ? 0 : uint8_t(uniform(1, 255));
      const Bytes sprite = fonts_test::EncodeSprite(rows);
      blf.glyphOffsets['A' + c] = uint32_t(sprites.size());
      blf.charWidths['A' + c] = uint16_t(uniform(1, 24));
      blf.charHeights['A' + c] = uint16_t(h);
      sprites.insert(sprites.end(), sprite.begin(), sprite.end());
    }
    sprites.resize(sprites.size() - 3);  // the last sprite cut inside its runs
    fonts_test::InstallGlyphs(blf, sprites);
    // BMF: glyphs of values 0 and 1 (one colour) and of many values, the last cut short.
    Bytes pixels;
    for (int c = 0; c < kGlyphs; ++c) {
      const int w = uniform(1, 19), h = uniform(1, 12);
      const bool oneColour = c % 2 == 0;
      bmf.glyphOffsets['A' + c] = uint32_t(pixels.size());
      bmf.charWidths['A' + c] = uint16_t(w);
      bmf.charHeights['A' + c] = uint16_t(h);
      for (int i = 0; i < w * h; ++i)
        pixels.push_back(uniform(0, 2) == 0 ? 0 : oneColour ? 1 : uint8_t(uniform(1, 6)));
    }
    pixels.resize(pixels.size() - 5);
    for (int v = 1; v < 7; ++v)
      bmf.SetColorMapEntry(uint8_t(v), uint8_t(30 * v + 1));
    fonts_test::InstallGlyphs(bmf, pixels);
    // DPF: cells of 1 to 20 columns (the table widths, not the cell width, are drawn), the
    // last cut inside a row.
    dpf.cellWidth = 16;
    dpf.cellHeight = uint8_t(uniform(1, 11));
    Bytes cells(size_t(kGlyphs) * 3 * dpf.cellHeight - 2);
    for (uint8_t& b : cells)
      b = uint8_t(rng());
    for (int c = 0; c < kGlyphs; ++c) {
      dpf.glyphOffsets['A' + c] = uint32_t(c * 3 * dpf.cellHeight);
      dpf.charWidths['A' + c] = uint16_t(c == 0 ? 20 : uniform(1, 16));
      dpf.charHeights['A' + c] = dpf.cellHeight;
    }
    dpf.SetColor(201);
    fonts_test::InstallGlyphs(dpf, cells);
  }
  ~Fonts() {
    blf.Destroy();
    bmf.Destroy();
    dpf.Destroy();
  }
  Font& Of(int format) {
    return format == 0   ? static_cast<Font&>(blf)
           : format == 1 ? static_cast<Font&>(bmf)
                         : static_cast<Font&>(dpf);
  }
};

struct Call {
  int format;
  int16_t x, y;
  std::string text;
};

// The script: a pure function of the seed and the geometry.
std::vector<Call> Script(uint32_t seed, int w, int h, int count) {
  std::mt19937 rng(seed);
  auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  std::vector<Call> calls;
  for (int i = 0; i < count; ++i) {
    Call c;
    c.format = uniform(0, 2);
    const int n = uniform(0, 9) == 0 ? uniform(60, 255) : uniform(1, 30);
    for (int k = 0; k < n; ++k)
      c.text += uniform(0, 7) == 0 ? ' ' : char('A' + uniform(0, kGlyphs));  // one code too far
    const int where = uniform(0, 9);
    if (where < 4) {
      // Rows around the end of a 64 KB bank, the text across the column where it falls.
      const uint32_t bankEnd = 65536u * uint32_t(uniform(1, 7));
      const int row = int(bankEnd / uint32_t(w)), column = int(bankEnd % uint32_t(w));
      c.x = int16_t(column - uniform(0, 120));
      c.y = int16_t(row - uniform(0, 12));
    } else if (where < 8) {
      c.x = int16_t(uniform(-40, w + 10));
      c.y = int16_t(uniform(-14, h + 2));
    } else {
      c.x = int16_t(uniform(-32768, 32767));
      c.y = int16_t(uniform(-32768, 32767));
    }
    calls.push_back(c);
  }
  return calls;
}

void Apply(Screen& s, Fonts& fonts, const std::vector<Call>& script) {
  for (const Call& c : script) {
    Font& font = fonts.Of(c.format);
    font.screen = &s;
    font.DrawText(c.x, c.y, ByteString(c.text));
  }
}

TEST(TextEquivalence, MemorySurfaceMatchesADerivedOne) {
  FreshMachine();
  OwnScreen own;
  ASSERT_TRUE(own.AllocBuffer(320, 200));
  {
    ScreenPtr m = MakeSurface(320, 200);
    FillPattern(*m, 5);
    WriteBlock(own.selector, 0, SurfaceFrame(*m));
    Fonts fonts(11);
    const std::vector<Call> script = Script(21, 320, 200, 600);
    Apply(*m, fonts, script);
    Apply(own, fonts, script);
    EXPECT_EQ(SurfaceFrame(*m), SurfaceFrame(own));
  }
  own.Destroy();
}

// A glyph drawn wholly inside the surface is drawn from the rows kept of it while its bytes
// stay the same; a change of its bytes in the glyph block between two texts (its pixels, a
// skip, a length, a run count, the first row-table entry, an extent) is drawn as the bytes
// are now, as PutSprite through the table draws them.
TEST(TextEquivalence, GlyphBytesChangedBetweenTextsAreDrawnAsTheyAreNow) {
  struct Change {
    const char* name;
    uint32_t at;  // in the glyph data: sprite 'A' first, its row 0 data at 24
    uint8_t value;
  };
  const Change changes[] = {
      {"a pixel of row 0", 29, 77},     {"the skip of row 0's first run", 25, 3},
      {"a length past the row", 27, 9}, {"a length past column 7", 27, 12},
      {"row 0's run count", 24, 0},     {"the first row-table entry", 8, 2},
      {"the bottom extent", 7, 0x80},   {"a pixel of the last row", 0, 0},
  };
  FreshMachine();
  ScreenPtr m = MakeSurface(40, 20);
  OwnScreen own;
  ASSERT_TRUE(own.AllocBuffer(40, 20));
  for (const Change& c : changes) {
    SCOPED_TRACE(c.name);
    BlfFont font{*m};
    Bytes sprites;
    for (int g = 0; g < 2; ++g) {
      std::vector<Bytes> rows(8, Bytes(8));
      for (int r = 0; r < 8; ++r)
        for (int k = 0; k < 8; ++k)
          rows[size_t(r)][size_t(k)] =
              (k + r + g) % 3 == 0 ? 0 : uint8_t(1 + (r * 8 + k + g) % 200);
      const Bytes sprite = fonts_test::EncodeSprite(rows);
      font.glyphOffsets['A' + g] = uint32_t(sprites.size());
      font.charWidths['A' + g] = 8;
      font.charHeights['A' + g] = 8;
      sprites.insert(sprites.end(), sprite.begin(), sprite.end());
    }
    fonts_test::InstallGlyphs(font, sprites);
    const ByteString text("ABA");
    auto drawBoth = [&] {
      FillPattern(*m, 3);
      WriteBlock(own.selector, 0, SurfaceFrame(*m));
      font.screen = m.get();
      font.DrawText(4, 3, text);
      font.screen = &own;
      font.DrawText(4, 3, text);
      EXPECT_EQ(SurfaceFrame(*m), SurfaceFrame(own));
    };
    // Three texts with the glyphs first walked, then kept, then drawn from what was kept.
    drawBoth();
    drawBoth();
    drawBoth();
    // The change (at 0: the last pixel byte of sprite 'A'), then the same text twice.
    const uint32_t at = c.at != 0 ? c.at : font.glyphOffsets['B'] - 1;
    WriteBlock(font.glyphBlock, at,
               {c.at != 0 ? c.value : uint8_t(BlockBytes(font.glyphBlock, at, 1)[0] + 1)});
    drawBoth();
    drawBoth();
    font.Destroy();
  }
  own.Destroy();
}

struct Case {
  const char* name;
  const char* profile;
  bool disableLinear;
  uint16_t mode;
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name << " mode " << std::hex << c.mode;
}

class TextEquivalenceTest : public testing::TestWithParam<Case> {};

// The library's VesaScreen and a derived one on the same card and mode, given the same
// background and script, show the same frame, and the same as a memory surface.
TEST_P(TextEquivalenceTest, VideoMemoryMatchesADerivedScreenAndAMemorySurface) {
  const Case& c = GetParam();
  std::vector<uint8_t> frames[2];
  for (int derived = 0; derived < 2; ++derived) {
    MachineWithCard(c.profile);
    DisableLinearBuffer = c.disableLinear;
    VesaPtr v(derived ? new OwnVesaScreen : new VesaScreen);
    v->ApplyMode(c.mode);
    DisableLinearBuffer = false;
    ASSERT_EQ(v->modeSet, 1);
    const int w = v->maxX + 1, h = v->maxY + 1;
    {
      ScreenPtr m = MakeSurface(uint16_t(w), uint16_t(h));
      FillPattern(*m, 3);
      for (int y = 0; y < h; ++y)
        v->CopyRect(0, int16_t(y), *m, 0, int16_t(y), int16_t(w - 1), int16_t(y));
      ASSERT_EQ(VisiblePixels(), SurfaceFrame(*m));
      Fonts fonts(7 + c.mode);
      const std::vector<Call> script = Script(0x7E47 + c.mode, w, h, 500);
      Apply(*v, fonts, script);
      frames[derived] = VisiblePixels();
      if (!derived) {
        OwnScreen own;
        ASSERT_TRUE(own.AllocBuffer(uint16_t(w), uint16_t(h)));
        FillPattern(own, 3);
        Apply(own, fonts, script);
        EXPECT_EQ(frames[0], SurfaceFrame(own)) << "against a memory surface";
        own.Destroy();
      }
    }
  }
  EXPECT_EQ(frames[0], frames[1]) << "against a derived screen";
}

std::vector<Case> Cases() {
  std::vector<Case> cases;
  const Case configs[] = {
      {"s3_linear", "s3", false, 0},       {"s3_banked", "s3", true, 0},
      {"s3banked", "s3-banked", false, 0}, {"vbe12split", "vbe12-split", false, 0},
      {"nofunc", "nofunc", false, 0},
  };
  for (const Case& config : configs)
    for (uint16_t mode : {0x101, 0x103, 0x105}) {
      Case k = config;
      k.mode = mode;
      cases.push_back(k);
    }
  cases.push_back(Case{"vga", "vga", false, 0x13});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Profiles, TextEquivalenceTest, testing::ValuesIn(Cases()),
                         [](const auto& info) {
                           std::ostringstream name;
                           name << info.param.name << "_mode" << std::hex << info.param.mode;
                           return name.str();
                         });

}  // namespace
}  // namespace glyf::test
