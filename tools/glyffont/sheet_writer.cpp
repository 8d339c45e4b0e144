// PNG glyph sheets as written here: 16 columns x 16 rows of cells, each exactly the font's
// widest glyph by its tallest, with no gaps or lines, so that a reader finds the cell by
// dividing the picture's size by the grid; the background is palette index 0 and the
// top-left pixel (code 0's corner) is background unless code 0 inks it.
#include "tools/glyffont/font_export.h"

namespace glyffont {

std::vector<uint8_t> SheetPixels(const FontPixels& font, int& width, int& height) {
  const int cellW = std::max(font.cellWidth, 1), cellH = std::max(font.cellHeight, 1);
  width = 16 * cellW;
  height = 16 * cellH;
  std::vector<uint8_t> pixels(size_t(width) * size_t(height), 0);
  for (int c = 0; c < 256; ++c) {
    if (!font.present[c]) continue;
    const Bitmap& g = font.glyphs[c];
    const int left = (c % 16) * cellW, top = (c / 16) * cellH;
    for (int y = 0; y < g.height && y < cellH; ++y) {
      for (int x = 0; x < g.width && x < cellW; ++x) {
        uint8_t v = g.At(x, y);
        if (v && font.format == FontFormat::Dpf) v = 15;  // the DPF demos' colour
        if (v) pixels[size_t(top + y) * size_t(width) + size_t(left + x)] = v;
      }
    }
  }
  return pixels;
}

}  // namespace glyffont
