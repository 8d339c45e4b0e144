// Test support: reads an indexed PNG frame back as pixel indices and its palette, and
// writes one (pictures of a failed comparison).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace glyf::test {

struct IndexedImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;         // width * height palette indices
  std::array<uint8_t, 768> palette{};  // 8-bit red, green, blue per entry
  uint8_t at(int x, int y) const { return pixels[size_t(y) * width + x]; }
};

// Reads an 8-bit palette PNG; false (with a reason) when it is not one.
bool ReadIndexedPng(const std::string& path, IndexedImage& image, std::string* error = nullptr);
// Writes the image as an 8-bit palette PNG; false when the file cannot be written.
bool WriteIndexedPng(const std::string& path, const IndexedImage& image);

}  // namespace glyf::test
