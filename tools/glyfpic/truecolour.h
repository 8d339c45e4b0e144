// Pictures as red, green, blue and alpha, whatever they are stored as: palette pictures
// through the library, truecolour PNG (any colour type and depth, through libpng) and
// truecolour BMP (24 and 32 bits per pixel, uncompressed) read here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace glyfpic {

/// A picture of width x height pixels of red, green, blue, alpha (8 bits each).
struct RgbaPicture {
  uint32_t width = 0;         ///< columns
  uint32_t height = 0;        ///< rows
  std::vector<uint8_t> rgba;  ///< 4 bytes per pixel, row after row
};

/// The most pixels read (the largest surface the emulated PC's default memory holds).
constexpr uint64_t kMaxRgbaPixels = 64ull << 20;

/// Reads any PCX, BMP or PNG picture as RGBA; false with a one-line reason.
bool ReadRgba(const std::string& path, RgbaPicture& picture, std::string& error);

}  // namespace glyfpic
