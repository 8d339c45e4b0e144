#include "tools/glyffont/png_file.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "tools/glyffont/output_file.h"

namespace glyffont {

namespace {

// 6-bit DAC value to 8 bits, the top bits repeated so that 63 becomes 255.
uint8_t Widen(uint8_t v) {
  v &= 63;
  return uint8_t((v << 2) | (v >> 4));
}

bool WriteRows(std::FILE* f, int width, int height, const std::vector<uint8_t>& pixels,
               const uint8_t* palette, int scale) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  std::vector<png_byte> row(size_t(width) * scale);
  png_color colours[256];
  for (int i = 0; i < 256; ++i) {
    colours[i].red = Widen(palette[3 * i]);
    colours[i].green = Widen(palette[3 * i + 1]);
    colours[i].blue = Widen(palette[3 * i + 2]);
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, png_uint_32(width * scale), png_uint_32(height * scale), 8,
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, colours, 256);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      for (int k = 0; k < scale; ++k)
        row[size_t(x) * scale + k] = pixels[size_t(y) * width + x];
    }
    for (int k = 0; k < scale; ++k)
      png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool WritePalettePng(const std::string& path, int width, int height,
                     const std::vector<uint8_t>& pixels, const uint8_t* palette, int scale,
                     std::string& error) {
  if (width < 1 || height < 1 || scale < 1 || size_t(width) * height > pixels.size()) {
    error = "nothing to draw into " + path;
    return false;
  }
  OutputFile out(path);
  if (!out.Ready(error)) return false;
  std::FILE* f = std::fopen(out.temporary().c_str(), "wb");
  if (!f) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  const bool written = WriteRows(f, width, height, pixels, palette, scale);
  const bool closed = std::fclose(f) == 0;
  if (!written || !closed) {
    error = "cannot write " + path;
    return false;
  }
  return out.Commit(error);
}

}  // namespace glyffont
