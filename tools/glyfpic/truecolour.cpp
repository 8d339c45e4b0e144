/*
 * Turns a picture file into 8-bit RGBA. ReadRgba first lets the library load the file as a palette
 * picture and expands each index through the palette. Only when the library calls the file
 * unsupported are its first bytes looked at: a PNG then goes to libpng, a BMP to the reader here.
 * Both of these check the pixel count against kMaxRgbaPixels before they size the buffer. A
 * failure comes back as false with the reason in error.
 */
#include "tools/glyfpic/truecolour.h"

#include <png.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include <glyf/images/picture.h>

namespace glyfpic {

namespace {

bool FromPalettePicture(const std::string& path, RgbaPicture& picture, std::string& error,
                        bool& tryOthers) {
  glyf::Screen surface;
  glyf::PicturePalette palette;
  glyf::PictureResult r = glyf::LoadPicture(path, surface, palette);
  // Unsupported alone lets ReadRgba go on to the other readers; a damaged palette picture keeps
  // the library's reason and ends there.
  tryOthers = r.error == glyf::PictureError::Unsupported;
  if (!r) {
    error = r.reason;
    return false;
  }
  picture.width = uint32_t(surface.maxX) + 1;
  picture.height = uint32_t(surface.maxY) + 1;
  picture.rgba.resize(size_t(picture.width) * picture.height * 4);
  uint8_t* p = picture.rgba.data();
  for (uint32_t y = 0; y < picture.height; ++y)
    for (uint32_t x = 0; x < picture.width; ++x, p += 4) {
      const uint8_t i = uint8_t(surface.GetPixel(int16_t(x), int16_t(y)));
      std::memcpy(p, palette.colours[i], 3);
      // transparent is negative when no index is named, so no i equals it and the pixels stay
      // opaque.
      p[3] = i == palette.transparent ? 0 : 255;
    }
  surface.Destroy();
  return true;
}

bool FromPng(const std::string& path, RgbaPicture& picture, std::string& error) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    error = std::string("damaged PNG: ") + image.message;
    return false;
  }
  if (uint64_t(image.width) * image.height > kMaxRgbaPixels) {
    png_image_free(&image);
    error = std::to_string(image.width) + " x " + std::to_string(image.height) +
            " pixels are more than glyfpic maps";
    return false;
  }
  // Set after the begin call, which fills in the file's own format, and before PNG_IMAGE_SIZE,
  // which takes 4 bytes per pixel from it.
  image.format = PNG_FORMAT_RGBA;
  picture.width = image.width;
  picture.height = image.height;
  picture.rgba.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr)) {
    error = std::string("damaged PNG: ") + image.message;
    png_image_free(&image);
    return false;
  }
  return true;
}

uint32_t Le32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// Uncompressed BMP of 24 (blue, green, red) or 32 (blue, green, red, unused) bits.
bool FromBmp(const std::vector<uint8_t>& d, RgbaPicture& picture, std::string& error) {
  if (d.size() < 54) {
    error = "cut short in the BMP header";
    return false;
  }
  const uint32_t dataOffset = Le32(&d[10]);
  const int32_t w = int32_t(Le32(&d[18])), h = int32_t(Le32(&d[22]));
  const uint32_t bits = d[28] | (d[29] << 8), compression = Le32(&d[30]);
  // INT32_MIN is refused because negating it for the row count would overflow.
  if ((bits != 24 && bits != 32) || compression != 0 || w <= 0 || h == 0 || h == INT32_MIN) {
    error = "a BMP that is neither a palette picture nor plain 24- or 32-bit truecolour";
    return false;
  }
  const uint32_t rows = uint32_t(h < 0 ? -h : h);
  // Rows are padded to 4 bytes: 5 pixels of 24 bits are 15 bytes, and (15 + 3) & ~3 gives 16.
  const uint64_t stride = (uint64_t(w) * bits / 8 + 3) & ~uint64_t(3);
  // dataOffset is compared with the size first, so the subtraction cannot wrap below zero.
  if (uint64_t(w) * rows > kMaxRgbaPixels || dataOffset > d.size() ||
      stride * rows > d.size() - dataOffset) {
    error = "cut short: the rows pass the end of the file";
    return false;
  }
  picture.width = uint32_t(w);
  picture.height = rows;
  picture.rgba.resize(size_t(w) * rows * 4);
  for (uint32_t row = 0; row < rows; ++row) {
    const uint8_t* from = d.data() + dataOffset + row * stride;
    // A positive height stores the bottom row first: of 3 rows, stored row 0 goes to row 2. A
    // negative one stores the top row first.
    uint8_t* to = picture.rgba.data() + size_t(h < 0 ? row : rows - 1 - row) * w * 4;
    for (int32_t x = 0; x < w; ++x, from += bits / 8, to += 4) {
      to[0] = from[2], to[1] = from[1], to[2] = from[0], to[3] = 255;
    }
  }
  return true;
}

}  // namespace

bool ReadRgba(const std::string& path, RgbaPicture& picture, std::string& error) {
  bool tryOthers = false;
  if (FromPalettePicture(path, picture, error, tryOthers)) return true;
  if (!tryOthers) return false;
  std::ifstream in(path, std::ios::binary);
  char magic[8] = {};
  in.read(magic, 8);
  if (in.gcount() == 8 && std::memcmp(magic, "\x89PNG\r\n\x1a\n", 8) == 0)
    return FromPng(path, picture, error);
  if (in.gcount() >= 2 && magic[0] == 'B' && magic[1] == 'M') {
    in.seekg(0);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    return FromBmp(bytes, picture, error);
  }
  return false;  // the library's reason stands
}

}  // namespace glyfpic
