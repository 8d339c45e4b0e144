// DPF text in banked video memory with row tables a program set itself: rows a bank or more
// apart, one line given to every row, uneven gaps, a bank end inside some rows, rows in
// reverse order. Each line leaves the frame of a memory surface with the same row table,
// drawn with window A first showing the lowest and then the highest bank (the passes run
// away from the bank shown); where the rows' offsets never decrease, the window moves at
// most once per bank the rows reach.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include <glyf/fonts/dpf_font.h>
#include "../vesa/vesa_test_support.h"
#include "font_fixtures.h"

namespace glyf::test {
namespace {

using fonts_test::Bytes;

constexpr int kGlyphs = 8;  // codes 'A' to 'H'
constexpr int kRows = 8;
constexpr int kTop = 300;  // the screen row of the text's first cell row

// A DPF font of random cells, width columns wide and rows high, bound to no screen yet (code
// 'D' three columns narrower in the width table).
struct CellFont {
  ScreenPtr anchor = MakeSurface(1, 1);
  DpfFont font{*anchor};
  CellFont(int width, uint32_t seed, int rows = kRows) {
    std::mt19937 rng(seed);
    fonts_test::InstallRandomCells(font, width, rows, kGlyphs, rng, 77);
  }
  ~CellFont() { font.Destroy(); }
};

struct Table {
  const char* name;
  std::function<uint32_t(int)> row;  // the offset of cell row r
  bool inOrder;                      // offsets never decrease
};

// Offsets inside the 1024 x 768 frame of mode 105h (banks 0 to 11).
const Table kTables[] = {
    {"a bank apart", [](int r) { return uint32_t(r) * 65536 + 200; }, true},
    {"a bank and a half apart", [](int r) { return uint32_t(r) * 98304 + 1000; }, true},
    {"one line for every row", [](int) { return 5u * 65536 - 300; }, true},
    {"pitch 1000 across a bank end", [](int r) { return 196000 + uint32_t(r) * 1000; }, true},
    {"pitch 8 inside a row", [](int r) { return 327500 + uint32_t(r) * 8; }, true},
    {"uneven gaps", [](int r) { return 60000 + uint32_t(r * r) * 1500 + uint32_t(r % 3) * 7; },
     true},
    {"a repeated row among others", [](int r) { return 131000 + uint32_t(r / 3) * 2048; }, true},
    {"one row twice, the others a pitch apart",
     [](int r) { return 193000 + uint32_t(r - (r > 2)) * 1024; }, true},
    {"one row a byte off", [](int r) { return 190000 + uint32_t(r) * 1024 + (r == 5); }, true},
    {"one row on the row before", [](int r) { return 193000 + uint32_t(r == 2 ? 1 : r) * 1024; },
     true},
    {"reverse order", [](int r) { return 400000 - uint32_t(r) * 1024; }, false},
    {"zigzag", [](int r) { return 262000 + uint32_t(r % 2) * 70000 + uint32_t(r) * 64; }, false},
};

// The 1024 x 768 banked screen of mode 105h and a memory surface of the same pattern.
struct Screens {
  VesaPtr v;
  ScreenPtr m;
  Screens() {
    MachineWithCard("s3");
    v = MakeVesa();
    DisableLinearBuffer = true;
    v->ApplyMode(0x105);
    DisableLinearBuffer = false;
    m = MakeSurface(uint16_t(v->maxX + 1), uint16_t(v->maxY + 1));
    if (!v->Banked()) return;
    FillPattern(*m, 5);
    for (int y = 0; y <= v->maxY; ++y)
      v->CopyRect(0, int16_t(y), *m, 0, int16_t(y), v->maxX, int16_t(y));
  }
};

TEST(BankedRowTablesTest, DpfLinesGiveTheMemorySurfacePixels) {
  Screens screens;
  VesaPtr& v = screens.v;
  ScreenPtr& m = screens.m;
  ASSERT_EQ(v->modeSet, 1);
  ASSERT_TRUE(v->Banked());
  ASSERT_EQ(VisiblePixels(), SurfaceFrame(*m));
  const int w = v->maxX + 1, h = v->maxY + 1;
  CellFont narrow(8, 0x5EED), wide(12, 0xC0DE);
  const struct {
    const char* name;
    DpfFont& font;
    int16_t x;
    uint32_t length;
  } lines[] = {{"narrow at the left edge", narrow.font, 0, 20},
               {"narrow from column 301", narrow.font, 301, 40},
               {"wide from column 5", wide.font, 5, 24}};
  for (const Table& table : kTables)
    for (const auto& line : lines)
      for (const int16_t shownRow : {int16_t(0), int16_t(h - 1)}) {
        SCOPED_TRACE(std::string(table.name) + ", " + line.name +
                     (shownRow == 0 ? ", window at bank 0" : ", window at the last bank"));
        for (int r = 0; r < kRows; ++r)
          m->rows[kTop + r] = v->rows[kTop + r] = table.row(r);
        // Another text for each window, so that a part left out shows the text before.
        std::string text;
        for (uint32_t i = 0; i < line.length; ++i)
          text += char('A' + (i * 5 + uint32_t(line.x) + (shownRow == 0 ? 0 : 3)) % kGlyphs);
        line.font.screen = m.get();
        line.font.DrawText(line.x, kTop, ByteString(text));
        line.font.screen = v.get();
        v->GetPixel(0, shownRow);  // window A now shows that row's bank
        const uint32_t moves = WindowMoves();
        line.font.DrawText(line.x, kTop, ByteString(text));
        const uint32_t moved = WindowMoves() - moves;
        ASSERT_EQ(VisiblePixels(), SurfaceFrame(*m));
        if (table.inOrder) {
          const uint32_t right = uint32_t(line.x) + 12 * line.length;  // past every cell's groups
          const uint32_t first = table.row(0) + uint32_t(line.x);
          const uint32_t last = table.row(kRows - 1) + right;
          EXPECT_LE(moved, last / 65536 - first / 65536 + 1);
        }
        for (int r = 0; r < kRows; ++r)
          m->rows[kTop + r] = v->rows[kTop + r] = uint32_t(kTop + r) * uint32_t(w);
      }
}

// Cells of 11 and 16 rows on the mode's own row table, a bank end (every 64 rows) after each
// of their rows: each bank's pass takes from 1 to 16 rows.
TEST(BankedRowTablesTest, TallCellsAcrossABankEndGiveTheMemorySurfacePixels) {
  Screens screens;
  VesaScreen& v = *screens.v;
  Screen& m = *screens.m;
  ASSERT_EQ(v.modeSet, 1);
  ASSERT_TRUE(v.Banked());
  ASSERT_EQ(VisiblePixels(), SurfaceFrame(m));
  for (const int rows : {11, 16}) {
    CellFont tall(8, 0x7A11 + uint32_t(rows), rows);
    for (int k = 0; k <= rows; ++k)
      for (const int16_t shownRow : {int16_t(0), int16_t(v.maxY)}) {
        SCOPED_TRACE(std::to_string(rows) + " rows, " + std::to_string(k) + " above the bank end" +
                     (shownRow == 0 ? ", window at bank 0" : ", window at the last bank"));
        const auto y = int16_t(3 * 64 - k);
        std::string text;
        for (int i = 0; i < 30; ++i)
          text += char('A' + (i + k + (shownRow == 0 ? 0 : 5)) % kGlyphs);
        tall.font.screen = &m;
        tall.font.DrawText(int16_t(8 * k), y, ByteString(text));
        tall.font.screen = &v;
        v.GetPixel(0, shownRow);
        const uint32_t moves = WindowMoves();
        tall.font.DrawText(int16_t(8 * k), y, ByteString(text));
        EXPECT_LE(WindowMoves() - moves, k == 0 || k == rows ? 1u : 2u);
        ASSERT_EQ(VisiblePixels(), SurfaceFrame(m));
      }
  }
}

}  // namespace
}  // namespace glyf::test
