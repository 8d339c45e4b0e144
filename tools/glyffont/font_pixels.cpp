/*
 * Draws each code of a font file with the library and keeps the result as bitmaps, then answers
 * the questions an exporter asks of them. ReadFontPixels checks the file, loads it, sizes one
 * screen to hold the largest glyph and redraws that screen for each code. The other functions work
 * on the finished FontPixels alone: which values count as ink, which codes are worth exporting and
 * where the baseline lies.
 */
#include "tools/glyffont/font_pixels.h"

#include <algorithm>
#include <memory>

#include <glyf/fonts/bmf_font.h>
#include <glyf/platform/runtime.h>
#include <glyf/screen/screen.h>
#include "tools/glyffont/font_check.h"
#include "tools/glyffont/library_font.h"

namespace glyffont {

bool ReadFontPixels(const std::string& path, FontFormat format, uint32_t position, FontPixels& out,
                    std::string& error) {
  FontReport report;
  if (!CheckFontFile(path, format, position, report, error)) return false;
  // One reported fault is enough to stop, before the library loads the file.
  if (!report.problems.empty()) {
    error = path + ": " + report.problems.front() + " (see glyffont info)";
    return false;
  }
  // The font is tied to this screen at loading, but the buffer is allocated later, since its size
  // comes from the font's own tables.
  glyf::Screen screen;
  std::unique_ptr<glyf::Font> font = LoadLibraryFont(path, format, position, screen, error);
  if (!font) return false;
  if (format != FontFormat::Blf) static_cast<glyf::BmfFont*>(font.get())->SetColor(1);

  out = FontPixels{};
  out.format = format;
  int width = 1, height = 1;
  for (int c = 0; c < 256; ++c) {
    if (!font->charWidths[c]) continue;
    width = std::max<int>(width, font->charWidths[c]);
    height = std::max<int>(height, font->charHeights[c]);
  }
  // Widest advance plus widest reach is an upper bound, not a real glyph's width: 8 and 10 give an
  // 18-pixel canvas. Each glyph is cut to its own width below.
  width += std::max(report.widestInk, 0);
  height = std::max(height, report.tallestInk);
  if (width > 4096 || height > 4096 || !screen.AllocBuffer(uint16_t(width), uint16_t(height))) {
    font->Destroy();
    screen.Destroy();
    error = "glyphs of " + std::to_string(width) + " x " + std::to_string(height) +
            " pixels cannot be exported";
    return false;
  }
  out.cellHeight = height;
  for (int c = 0; c < 256; ++c) {
    if (!font->charWidths[c]) continue;
    // Without this the ink of the previous code would show through in the next one.
    screen.Clear(0);
    const uint8_t byte = uint8_t(c);
    font->DrawText(0, 0, glyf::ByteString(&byte, 1));
    Bitmap drawn(width, height);
    int right = 0;
    for (int y = 0; y < height; ++y) {
      const uint8_t* row =
          glyf::ReadBytes(screen.selector, screen.PixelOffset(0, uint16_t(y)), uint32_t(width));
      for (int x = 0; x < width; ++x) {
        if (!row[x]) continue;
        drawn.Set(x, y, row[x]);
        // One past the last inked column: ink in column 9 gives 10, so a glyph with advance 8 is
        // kept 10 wide.
        right = std::max(right, x + 1);
      }
    }
    out.present[c] = true;
    out.advance[c] = font->charWidths[c];
    Bitmap& g = out.glyphs[c] = Bitmap(std::max<int>(font->charWidths[c], right), height);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < g.width; ++x)
        g.Set(x, y, drawn.At(x, y));
    out.cellWidth = std::max(out.cellWidth, g.width);
  }
  font->Destroy();
  screen.Destroy();
  return true;
}

std::array<bool, 256> InkValues(const FontPixels& font) {
  std::array<bool, 256> used{};
  for (int c = 0; c < 256; ++c) {
    if (!font.present[c]) continue;
    for (uint8_t v : font.glyphs[c].pixels)
      used[v] = v != 0;
  }
  std::vector<int> levels;
  for (int v = 1; v < 256; ++v) {
    if (used[v]) levels.push_back(v);
  }
  std::array<bool, 256> ink{};
  const size_t n = levels.size();
  // Ranks count from 1. With three levels, rank 1 fails (2 < 3) and ranks 2 and 3 pass; with four,
  // rank 2 already passes (4 >= 4); a lone level passes.
  for (size_t rank = 1; rank <= n; ++rank)
    ink[size_t(levels[rank - 1])] = 2 * rank >= n;
  return ink;
}

char32_t UnicodeOf(Charset charset, int code) {
  const std::vector<char32_t> characters = CharactersFor(charset, uint8_t(code));
  return characters.empty() ? 0 : characters.front();
}

bool Exported(const FontPixels& font, Charset charset, int code) {
  const char32_t u = UnicodeOf(charset, code);
  if (!font.present[code] || !u) return false;
  // BLF and BMF glyphs return here even when blank; just a DPF's cells go on to the search for
  // ink.
  if (font.format != FontFormat::Dpf || u == 0x20 || u == 0xA0) return true;
  for (uint8_t v : font.glyphs[code].pixels) {
    if (v) return true;
  }
  return false;
}

int BaselineBelowH(const FontPixels& font) {
  if (!font.present['H']) return font.cellHeight;
  const Bitmap& h = font.glyphs['H'];
  // Searches upward from the bottom row, so the first ink met is the lowest: row 11 gives 12, the
  // number of rows above the baseline.
  for (int y = h.height - 1; y >= 0; --y) {
    for (int x = 0; x < h.width; ++x) {
      if (h.At(x, y)) return y + 1;
    }
  }
  return font.cellHeight;
}

}  // namespace glyffont
