// A small 8-bit image: coverage (0-255) from the rasteriser, or palette/pixel values of a
// finished glyph. Pixels outside read as 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace glyffont {

struct Bitmap {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // row by row, width bytes per row

  Bitmap() = default;
  Bitmap(int w, int h) : width(w), height(h), pixels(size_t(w) * size_t(h), 0) {}

  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  uint8_t At(int x, int y) const { return Inside(x, y) ? pixels[size_t(y) * width + x] : 0; }
  void Set(int x, int y, uint8_t v) {
    if (Inside(x, y)) pixels[size_t(y) * width + x] = v;
  }
};

// An image placed relative to a glyph's pen position: pixel (0, 0) of the image lies x
// columns right of the pen and y rows below the top of the character cell.
struct Placed {
  Bitmap image;
  int x = 0;
  int y = 0;
};

}  // namespace glyffont
