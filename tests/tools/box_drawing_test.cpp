// Box drawing of every font file the build makes, and of fonts the tool makes with its
// defaults: tables of 2 x 2 cells (3 x 3 crossings) in single, double and the two mixed
// line styles use all 40 line characters, and each table drawn with the library must be
// continuous lines: one connected stroke, or for double lines an outer and an inner ring
// per cell, with two separate strokes wherever a double line runs.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "support/machine_test.h"
#include "support/surface_support.h"
#include "tool_support.h"
#include "tools/glyffont/font_check.h"
#include "tools/glyffont/library_font.h"

namespace glyffont {
namespace {

// A table of 5 x 5 characters in code page 437 codes; ' ' leaves a cell empty.
struct Table {
  const char* name;
  std::array<std::array<uint8_t, 5>, 5> rows;
  int rings;  // connected strokes the table draws
};

const Table kTables[] = {
    {"single",
     {{{0xDA, 0xC4, 0xC2, 0xC4, 0xBF},
       {0xB3, ' ', 0xB3, ' ', 0xB3},
       {0xC3, 0xC4, 0xC5, 0xC4, 0xB4},
       {0xB3, ' ', 0xB3, ' ', 0xB3},
       {0xC0, 0xC4, 0xC1, 0xC4, 0xD9}}},
     1},
    {"double",
     {{{0xC9, 0xCD, 0xCB, 0xCD, 0xBB},
       {0xBA, ' ', 0xBA, ' ', 0xBA},
       {0xCC, 0xCD, 0xCE, 0xCD, 0xB9},
       {0xBA, ' ', 0xBA, ' ', 0xBA},
       {0xC8, 0xCD, 0xCA, 0xCD, 0xBC}}},
     5},  // the outer ring and one inside each cell
    {"double across",
     {{{0xD5, 0xCD, 0xD1, 0xCD, 0xB8},
       {0xB3, ' ', 0xB3, ' ', 0xB3},
       {0xC6, 0xCD, 0xD8, 0xCD, 0xB5},
       {0xB3, ' ', 0xB3, ' ', 0xB3},
       {0xD4, 0xCD, 0xCF, 0xCD, 0xBE}}},
     1},
    {"double down",
     {{{0xD6, 0xC4, 0xD2, 0xC4, 0xB7},
       {0xBA, ' ', 0xBA, ' ', 0xBA},
       {0xC7, 0xC4, 0xD7, 0xC4, 0xB6},
       {0xBA, ' ', 0xBA, ' ', 0xBA},
       {0xD3, 0xC4, 0xD0, 0xC4, 0xBD}}},
     1},
};

// Ink of a drawn table.
struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> ink;
  bool at(int x, int y) const {
    return x >= 0 && y >= 0 && x < width && y < height && ink[size_t(y) * width + x];
  }
};

// Connected strokes of the ink, neighbours counted across edges only.
int Components(const Picture& p) {
  std::vector<bool> seen(p.ink.size());
  int count = 0;
  for (int start = 0; start < int(p.ink.size()); ++start) {
    if (!p.ink[size_t(start)] || seen[size_t(start)]) continue;
    ++count;
    std::vector<int> stack{start};
    seen[size_t(start)] = true;
    while (!stack.empty()) {
      const int i = stack.back();
      stack.pop_back();
      const int x = i % p.width, y = i / p.width;
      const int next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
      for (const auto& n : next) {
        if (!p.at(n[0], n[1])) continue;
        const size_t j = size_t(n[1]) * p.width + n[0];
        if (!seen[j]) {
          seen[j] = true;
          stack.push_back(int(j));
        }
      }
    }
  }
  return count;
}

// Runs of ink along a column (rows y0..y1) or a row (columns x0..x1).
int RunsDown(const Picture& p, int x, int y0, int y1) {
  int runs = 0;
  for (int y = y0; y <= y1; ++y)
    runs += p.at(x, y) && !p.at(x, y - 1 < y0 ? -1 : y - 1);
  return runs;
}
int RunsAcross(const Picture& p, int y, int x0, int x1) {
  int runs = 0;
  for (int x = x0; x <= x1; ++x)
    runs += p.at(x, y) && !p.at(x - 1 < x0 ? -1 : x - 1, y);
  return runs;
}

// Checks the four tables drawn with the font at path.
void ExpectJoinedLines(const std::string& path) {
  SCOPED_TRACE(path);
  std::optional<FontFormat> format = GuessFormat(path, 0);
  ASSERT_TRUE(format);
  auto screen = glyf::test::MakeSurface(5 * 64, 5 * 64);
  std::string error;
  std::unique_ptr<glyf::Font> font = LoadLibraryFont(path, *format, 0, *screen, error);
  ASSERT_TRUE(font) << error;
  // Every line character has the horizontal line's advance and height, so they line up.
  const int w = font->charWidths[0xC4], h = font->charHeights[0xC4];
  ASSERT_GT(w, 0);
  ASSERT_LE(w, 64);
  ASSERT_LE(h, 64);
  for (const Table& t : kTables) {
    for (const auto& row : t.rows) {
      for (uint8_t c : row) {
        if (c == ' ') continue;
        EXPECT_EQ(font->charWidths[c], w) << "code " << int(c);
        EXPECT_EQ(font->charHeights[c], h) << "code " << int(c);
      }
    }
  }
  for (const Table& t : kTables) {
    SCOPED_TRACE(t.name);
    screen->Clear(0);
    for (int r = 0; r < 5; ++r) {
      for (int c = 0; c < 5; ++c) {
        const uint8_t code = t.rows[r][c];
        if (code != ' ') font->DrawText(int16_t(c * w), int16_t(r * h), glyf::ByteString(&code, 1));
      }
    }
    Picture p;
    p.width = 5 * w;
    p.height = 5 * h;
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x)
        p.ink.push_back(glyf::test::PixelAt(*screen, x, y) != 0);
    EXPECT_EQ(Components(p), t.rings);
    // Straight pieces: one stroke for a single line, two apart for a double one.
    for (int r = 0; r < 5; ++r) {
      for (int c = 0; c < 5; ++c) {
        const uint8_t code = t.rows[r][c];
        const int x0 = c * w, y0 = r * h;
        if (code == 0xB3 || code == 0xBA) {
          EXPECT_EQ(RunsAcross(p, y0 + h / 2, x0, x0 + w - 1), code == 0xB3 ? 1 : 2)
              << "code " << int(code) << " at row " << r << ", column " << c;
        }
        if (code == 0xC4 || code == 0xCD) {
          EXPECT_EQ(RunsDown(p, x0 + w / 2, y0, y0 + h - 1), code == 0xC4 ? 1 : 2)
              << "code " << int(code) << " at row " << r << ", column " << c;
        }
      }
    }
  }
}

class BoxDrawingTest : public glyf::test::MachineTest {};

TEST_F(BoxDrawingTest, EveryRunFolderFontJoinsItsLines) {
  for (const char* file : {"WC2.BLF", "COURIER.DPF", "ROMAN1.DPF", "ROM8X8.DPF", "VORN.BMF",
                           "VORNMC.BMF", "VORN3D.BMF"}) {
    ExpectJoinedLines(std::string(GLYF_RUN_DIR) + "/" + file);
  }
}

TEST_F(BoxDrawingTest, FontsMadeWithTheDefaultsJoinTheirLines) {
  test::ScratchFolder folder;
  struct Case {
    const char* file;
    std::vector<std::string> options;
  };
  // A monospace DPF whose default cell grows to the tallest glyph, and the other formats
  // and looks at other sizes.
  const std::vector<Case> cases = {
      {"MONO.DPF", {GLYF_FONT_MONO, "--size", "16"}},
      {"MONO24.DPF", {GLYF_FONT_MONO, "--size", "24", "--align", "left"}},
      {"SANS.BLF", {GLYF_FONT_SANS, "--size", "30", "--outline"}},
      {"SANS.BMF", {GLYF_FONT_SANS, "--size", "40", "--style", "3d"}},
      {"BEVEL.BMF", {GLYF_FONT_SANS, "--size", "12", "--style", "bevel"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"build"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.insert(args.end(), {"-o", folder.Path(c.file), "--quiet"});
    test::RunResult r = test::RunGlyffont(args);
    ASSERT_EQ(r.exitCode, 0) << c.file << ": " << r.err;
    ExpectJoinedLines(folder.Path(c.file));
  }
}

}  // namespace
}  // namespace glyffont
