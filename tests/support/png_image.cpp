/*
 * Moves 8-bit palette images between PNG files and memory through libpng. Both directions hold the
 * FILE in a unique_ptr, so each return closes it, but the libpng structs must be destroyed by hand
 * on every way out. Once the setjmp point is set, a libpng error jumps back to it and the function
 * returns false.
 */
#include "support/png_image.h"

#include <png.h>

#include <cstdio>
#include <memory>

namespace glyf::test {

bool ReadIndexedPng(const std::string& path, IndexedImage& image, std::string* error) {
  auto fail = [&](const char* why) {
    if (error) *error = std::string(why) + ": " + path;
    return false;
  };
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
  if (!file) return fail("cannot open");
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return fail("not a readable PNG");
  }
  png_init_io(png, file.get());
  png_read_info(png, info);
  if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE ||
      png_get_bit_depth(png, info) != 8) {
    png_destroy_read_struct(&png, &info, nullptr);
    return fail("not an 8-bit palette PNG");
  }
  // The image is untouched until here; a decoding error further on returns false with it partly
  // overwritten.
  image.width = int(png_get_image_width(png, info));
  image.height = int(png_get_image_height(png, info));
  png_colorp colours = nullptr;
  int count = 0;
  png_get_PLTE(png, info, &colours, &count);
  // Entries the file does not define stay black: with 16 colours, bytes 48 to 767 remain 0.
  image.palette.fill(0);
  for (int i = 0; i < count && i < 256; ++i) {
    image.palette[3 * i] = colours[i].red;
    image.palette[3 * i + 1] = colours[i].green;
    image.palette[3 * i + 2] = colours[i].blue;
  }
  image.pixels.assign(size_t(image.width) * image.height, 0);
  // One byte per pixel holds because the 8-bit palette check passed, so libpng can decode straight
  // into pixels.
  std::vector<png_bytep> rows(image.height);
  for (int y = 0; y < image.height; ++y)
    rows[y] = &image.pixels[size_t(y) * image.width];
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

bool WriteIndexedPng(const std::string& path, const IndexedImage& image) {
  // Tested before fopen, so a malformed image does not truncate an existing file; a short pixels
  // vector would also make the row pointers below run past its end.
  if (image.width < 1 || image.height < 1 ||
      image.pixels.size() != size_t(image.width) * size_t(image.height)) {
    return false;
  }
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, png_uint_32(image.width), png_uint_32(image.height), 8,
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_color colours[256];
  for (int i = 0; i < 256; ++i)
    colours[i] = {image.palette[3 * i], image.palette[3 * i + 1], image.palette[3 * i + 2]};
  // All 256 entries are written, so every possible pixel byte has a colour.
  png_set_PLTE(png, info, colours, 256);
  png_write_info(png, info);
  for (int y = 0; y < image.height; ++y)
    png_write_row(png, &image.pixels[size_t(y) * image.width]);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace glyf::test
