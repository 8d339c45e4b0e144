// Text lines across the end of a 64 KB bank in banked video memory: for every row of the
// cells that the bank end can fall on (between two rows, or inside one on pitches that do not
// divide 65536), with the line at the left edge, across the column where the bank ends and
// cut by each edge of the screen, DPF (cells of one byte a row and wider ones), BMF (8
// columns, and 3 to 13 with the glyph data cut short) and BLF text leaves the frame of a
// memory surface given the same background and calls. A line of narrow DPF cells or of BMF
// glyphs moves the window at most once per bank it reaches.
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

constexpr int kGlyphs = 8;  // codes 'A' to 'H'
constexpr int kRows = 8;

// The fonts of the test, random glyphs of kRows rows, bound to no screen yet.
struct Fonts {
  ScreenPtr anchor = MakeSurface(1, 1);
  DpfFont narrow{*anchor};  // 8-column cells, some narrower in the width table
  DpfFont wide{*anchor};    // 12-column cells: two bytes a row
  BmfFont bmf{*anchor};
  BmfFont ragged{*anchor};  // 3 to 13 columns, the last glyph cut short
  BlfFont blf{*anchor};

  Fonts() {
    std::mt19937 rng(0xB4E7);
    auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    fonts_test::InstallRandomCells(narrow, 8, kRows, kGlyphs, rng, 201);
    fonts_test::InstallRandomCells(wide, 12, kRows, kGlyphs, rng, 201);
    // BMF: 8 x 8 glyphs, even codes of one colour, odd codes of several.
    Bytes pixels;
    for (int c = 0; c < kGlyphs; ++c) {
      bmf.glyphOffsets['A' + c] = uint32_t(pixels.size());
      bmf.charWidths['A' + c] = 8;
      bmf.charHeights['A' + c] = kRows;
      for (int i = 0; i < 8 * kRows; ++i)
        pixels.push_back(uniform(0, 2) == 0 ? 0 : c % 2 == 0 ? 1 : uint8_t(uniform(1, 4)));
    }
    for (int v = 1; v < 5; ++v)
      bmf.SetColorMapEntry(uint8_t(v), uint8_t(40 * v + 3));
    fonts_test::InstallGlyphs(bmf, pixels);
    pixels.clear();
    for (int c = 0; c < kGlyphs; ++c) {
      const int width = uniform(3, 13);
      ragged.glyphOffsets['A' + c] = uint32_t(pixels.size());
      ragged.charWidths['A' + c] = uint16_t(width);
      ragged.charHeights['A' + c] = kRows;
      for (int i = 0; i < width * kRows; ++i)
        pixels.push_back(uniform(0, 2) == 0 ? 0 : uint8_t(uniform(1, 4)));
    }
    pixels.resize(pixels.size() - 3);
    for (int v = 1; v < 5; ++v)
      ragged.SetColorMapEntry(uint8_t(v), uint8_t(50 * v + 1));
    fonts_test::InstallGlyphs(ragged, pixels);
    // BLF: 8 x 8 sprites.
    Bytes sprites;
    for (int c = 0; c < kGlyphs; ++c) {
      std::vector<Bytes> rows(kRows, Bytes(8));
      for (Bytes& row : rows)
        for (uint8_t& v : row)
          v = uniform(0, 2) == 0 ? 0 : uint8_t(uniform(1, 255));
      const Bytes sprite = fonts_test::EncodeSprite(rows);
      blf.glyphOffsets['A' + c] = uint32_t(sprites.size());
      blf.charWidths['A' + c] = 8;
      blf.charHeights['A' + c] = kRows;
      sprites.insert(sprites.end(), sprite.begin(), sprite.end());
    }
    fonts_test::InstallGlyphs(blf, sprites);
  }
  ~Fonts() {
    narrow.Destroy();
    wide.Destroy();
    bmf.Destroy();
    ragged.Destroy();
    blf.Destroy();
  }
  Font& Of(int format) {
    switch (format) {
      case 0:
        return narrow;
      case 1:
        return wide;
      case 2:
        return bmf;
      case 3:
        return ragged;
      default:
        return blf;
    }
  }
};

const char* const kFormats[] = {"dpf8", "dpf12", "bmf", "bmf_ragged", "blf"};

struct Line {
  std::string name;
  int16_t x, y;
  uint32_t length;
};

// The lines of a mode w x h: the bank ends of banks 1 and 2 on each row of the cells, the
// line at the left edge and across the column of the bank end; and the line cut by the left,
// right, top and bottom edges.
std::vector<Line> Lines(int w, int h) {
  std::vector<Line> lines;
  for (uint32_t bankEnd : {65536u, 131072u}) {
    const int row = int(bankEnd / uint32_t(w)), column = int(bankEnd % uint32_t(w));
    for (int k = 0; k < kRows; ++k) {
      // The bank end lies in row k of the cells (or just before it, when it falls on a row's
      // first column).
      const auto y = int16_t(row - k);
      const std::string at = "bank " + std::to_string(bankEnd >> 16) + " row " + std::to_string(k);
      lines.push_back({at + " left edge", 0, y, 30});
      lines.push_back({at + " across its column", int16_t(column - 61), y, 16});
      lines.push_back({at + " cut at the left", -13, y, 12});
      lines.push_back({at + " cut at the right", int16_t(w - 45), y, 12});
    }
  }
  for (int k = 1; k < kRows; ++k) {
    lines.push_back({"cut at the top by " + std::to_string(k), 100, int16_t(-k), 20});
    lines.push_back({"cut at the bottom by " + std::to_string(k), 100, int16_t(h - kRows + k), 20});
  }
  return lines;
}

std::string TextOf(uint32_t length, uint32_t start) {
  std::string text;
  for (uint32_t i = 0; i < length; ++i)
    text += char('A' + (start + i) % kGlyphs);
  return text;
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

class BankedTextTest : public testing::TestWithParam<Case> {};

TEST_P(BankedTextTest, LinesAcrossABankEndGiveTheMemorySurfacePixels) {
  const Case& c = GetParam();
  MachineWithCard(c.profile);
  DisableLinearBuffer = c.disableLinear;
  VesaPtr v = MakeVesa();
  v->ApplyMode(c.mode);
  DisableLinearBuffer = false;
  ASSERT_EQ(v->modeSet, 1);
  ASSERT_TRUE(v->Banked());
  const int w = v->maxX + 1, h = v->maxY + 1;
  ScreenPtr m = MakeSurface(uint16_t(w), uint16_t(h));
  FillPattern(*m, 9);
  for (int y = 0; y < h; ++y)
    v->CopyRect(0, int16_t(y), *m, 0, int16_t(y), int16_t(w - 1), int16_t(y));
  ASSERT_EQ(VisiblePixels(), SurfaceFrame(*m));
  Fonts fonts;
  uint32_t start = 0;
  for (const Line& line : Lines(w, h))
    for (int format = 0; format < 5; ++format) {
      SCOPED_TRACE(line.name + " " + kFormats[format]);
      const ByteString text(TextOf(line.length, start++));
      Font& font = fonts.Of(format);
      font.screen = m.get();
      font.DrawText(line.x, line.y, text);
      font.screen = v.get();
      const uint32_t moves = WindowMoves();
      font.DrawText(line.x, line.y, text);
      const uint32_t moved = WindowMoves() - moves;
      ASSERT_EQ(VisiblePixels(), SurfaceFrame(*m));
      // A line of narrow DPF cells or of BMF glyphs on the screen moves the window at most
      // once per bank its rows reach (glyphs at most 13 columns wide).
      const int right = line.x + 13 * int(line.length);
      if ((format == 0 || format == 2 || format == 3) && line.x >= 0 && right <= w && line.y >= 0 &&
          line.y + kRows <= h) {
        const uint32_t first = v->rows[line.y] + uint32_t(line.x);
        const uint32_t last = v->rows[line.y + kRows - 1] + uint32_t(right - 1);
        EXPECT_LE(moved, last / 65536 - first / 65536 + 1);
      }
    }
}

INSTANTIATE_TEST_SUITE_P(Profiles, BankedTextTest,
                         testing::Values(Case{"s3_banked", "s3", true, 0x101},
                                         Case{"s3_banked", "s3", true, 0x105},
                                         Case{"vbe12split", "vbe12-split", false, 0x101},
                                         Case{"vbe12split", "vbe12-split", false, 0x105}),
                         [](const auto& info) {
                           std::ostringstream name;
                           name << info.param.name << "_mode" << std::hex << info.param.mode;
                           return name.str();
                         });

}  // namespace
}  // namespace glyf::test
