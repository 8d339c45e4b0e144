// Text drawing: one 40-character line in each font format onto a 640 x 480 memory surface
// and onto a VesaScreen in mode 101h (640 x 480) through the bank window and through the
// linear frame buffer, reported in glyphs per second. Beside them, the limit of the
// one-bit path: the same line's set bits stored straight into host memory.
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <glyf/fonts/blf_font.h>
#include <glyf/fonts/bmf_font.h>
#include <glyf/fonts/dpf_font.h>
#include <glyf/machine/pc.h>
#include <glyf/platform/runtime.h>
#include <glyf/screen/large_block.h>
#include <glyf/screen/screen.h>
#include <glyf/screen/startup.h>
#include <glyf/vesa/vesa_screen.h>

namespace glyf {
namespace {

constexpr int kCellW = 10, kCellH = 16;
const std::string kLine = "Pack.my.box.with.five.dozen.liquor.jugs!";  // 40 characters, all drawn
static_assert(sizeof("Pack.my.box.with.five.dozen.liquor.jugs!") == 41);

[[noreturn]] void ThrowFault(const std::string& message) {
  throw std::runtime_error(message);
}

// Ink of a made-up glyph: about 40 % of a 10 x 16 cell, a few runs a row, 0 = none.
uint8_t Ink(int code, int x, int y) {
  if (x < 1 || x > 8 || y < 2 || y > 13) return 0;
  int v = (x * 3 + y * 5 + code * 7) % 7;
  return v < 3 ? uint8_t(1 + v) : 0;
}

void Put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}

// The sprite of a glyph's cell, row by row from the left column.
std::vector<uint8_t> GlyphSprite(int code) {
  std::vector<uint8_t> out(8, 0), rows;
  out[4] = kCellW - 1;
  out[6] = kCellH - 1;
  for (int y = 0; y < kCellH; ++y) {
    Put16(out, uint16_t(2 * kCellH + rows.size()));
    std::vector<uint8_t> runs;
    uint8_t count = 0;
    int end = 0;
    for (int x = 0; x < kCellW;) {
      if (!Ink(code, x, y)) {
        ++x;
        continue;
      }
      int start = x;
      while (x < kCellW && Ink(code, x, y))
        ++x;
      Put16(runs, uint16_t(start - end));
      Put16(runs, uint16_t(x - start));
      for (int i = start; i < x; ++i)
        runs.push_back(uint8_t(251 + Ink(code, i, y)));
      end = x;
      ++count;
    }
    rows.push_back(count);
    rows.insert(rows.end(), runs.begin(), runs.end());
  }
  out.insert(out.end(), rows.begin(), rows.end());
  return out;
}

void Install(Font& font, const std::vector<uint8_t>& glyphs) {
  AllocLarge(font.glyphBlock, int32_t(glyphs.size()));
  if (font.glyphBlock == 0) throw std::runtime_error("no glyph block");
  std::copy(glyphs.begin(), glyphs.end(), WriteBytes(font.glyphBlock, 0, uint32_t(glyphs.size())));
  font.glyphDataSize = uint32_t(glyphs.size());
}

void MakeBlf(BlfFont& font) {
  std::vector<uint8_t> glyphs;
  for (int c = 33; c < 128; ++c) {
    font.glyphOffsets[c] = uint32_t(glyphs.size());
    font.charWidths[c] = kCellW;
    font.charHeights[c] = kCellH;
    std::vector<uint8_t> s = GlyphSprite(c);
    glyphs.insert(glyphs.end(), s.begin(), s.end());
  }
  font.charWidths[uint8_t(' ')] = kCellW;
  Install(font, glyphs);
}

void MakeBmf(BmfFont& font) {
  std::vector<uint8_t> glyphs;
  for (int c = 33; c < 128; ++c) {
    font.glyphOffsets[c] = uint32_t(glyphs.size());
    font.charWidths[c] = kCellW;
    font.charHeights[c] = kCellH;
    for (int y = 0; y < kCellH; ++y)
      for (int x = 0; x < kCellW; ++x)
        glyphs.push_back(Ink(c, x, y));
  }
  font.charWidths[uint8_t(' ')] = kCellW;
  Install(font, glyphs);
}

// The one-bit cells of codes 0..255, two bytes a row.
std::vector<uint8_t> DpfCells() {
  std::vector<uint8_t> glyphs;
  for (int c = 0; c < 256; ++c)
    for (int y = 0; y < kCellH; ++y) {
      uint16_t bits = 0;
      for (int x = 0; x < kCellW; ++x)
        if (Ink(c, x, y)) bits = uint16_t(bits | (0x8000 >> x));
      glyphs.push_back(uint8_t(bits >> 8));
      glyphs.push_back(uint8_t(bits));
    }
  return glyphs;
}

void MakeDpf(DpfFont& font) {
  font.cellWidth = kCellW;
  font.cellHeight = kCellH;
  font.glyphCount = 256;
  for (int c = 0; c < 256; ++c) {
    font.glyphOffsets[c] = uint32_t(c) * kCellH * 2;
    font.charWidths[c] = kCellW;
    font.charHeights[c] = kCellH;
  }
  Install(font, DpfCells());
  font.SetColor(15);
}

enum Target { kMemory = 0, kBanked = 1, kLinear = 2 };
const char* const kTargetNames[] = {"memory", "banked", "linear"};

// A fresh machine and a 640 x 480 screen of the kind asked for.
std::unique_ptr<Screen> MakeTarget(Target target) {
  machine::Settings s;
  s.display = "none";
  machine::Reset(s);
  machine::SetFaultHandler(ThrowFault);
  LibraryStartup();
  if (target == kMemory) {
    auto screen = std::make_unique<Screen>();
    if (!screen->AllocBuffer(640, 480)) throw std::runtime_error("AllocBuffer failed");
    return screen;
  }
  auto video = std::make_unique<VesaScreen>();
  DisableLinearBuffer = target == kBanked;
  const bool entered = video->SetMode(0x101);
  DisableLinearBuffer = false;
  if (!entered || (video->linearFrameBuffer != 0) != (target == kLinear))
    throw std::runtime_error("mode 101h not entered as wanted");
  return video;
}

template <class FontType, void (*Make)(FontType&)>
void BM_TextLine(benchmark::State& state) {
  const Target target = Target(state.range(0));
  state.SetLabel(kTargetNames[target]);
  std::unique_ptr<Screen> screen = MakeTarget(target);
  FontType font(*screen);
  Make(font);
  int16_t y = 0;
  for (auto _ : state) {
    font.DrawText(20, y, kLine);
    y = int16_t((y + kCellH) % (480 - kCellH));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * int64_t(kLine.size()));
  font.Destroy();
  screen->Destroy();
}
BENCHMARK(BM_TextLine<BlfFont, MakeBlf>)
    ->Name("BM_BlfLine")
    ->Arg(kMemory)
    ->Arg(kBanked)
    ->Arg(kLinear);
BENCHMARK(BM_TextLine<BmfFont, MakeBmf>)
    ->Name("BM_BmfLine")
    ->Arg(kMemory)
    ->Arg(kBanked)
    ->Arg(kLinear);
BENCHMARK(BM_TextLine<DpfFont, MakeDpf>)
    ->Name("BM_DpfLine")
    ->Arg(kMemory)
    ->Arg(kBanked)
    ->Arg(kLinear);

// The limit of the one-bit path: the same cells' set bits stored into a host buffer of
// 640 x 480, with no virtual call, clipping or selector between.
void BM_DpfLineDirectLimit(benchmark::State& state) {
  const std::vector<uint8_t> cells = DpfCells();
  std::vector<uint8_t> pixels(640 * 480);
  int y = 0;
  for (auto _ : state) {
    int x = 20;
    for (unsigned char c : kLine) {
      if (c != ' ') {
        const uint8_t* cell = cells.data() + size_t(c) * kCellH * 2;
        for (int r = 0; r < kCellH; ++r) {
          uint8_t* row = pixels.data() + size_t(y + r) * 640 + x;
          const uint16_t bits = uint16_t(cell[2 * r] << 8 | cell[2 * r + 1]);
          for (int k = 0; k < kCellW; ++k)
            if (bits & (0x8000 >> k)) row[k] = 15;
        }
      }
      x += kCellW;
    }
    y = (y + kCellH) % (480 - kCellH);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * int64_t(kLine.size()));
}
BENCHMARK(BM_DpfLineDirectLimit);

}  // namespace
}  // namespace glyf
