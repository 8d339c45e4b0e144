/*
 * Gives the picture tests their scratch folders, their runs of the Pillow script and one form in
 * which to compare pictures. Pillow's reading arrives as a dump file that ReadDump parses, while
 * DumpOf turns a loaded surface into the same structure, and ExpectSamePicture reports where two
 * of them differ. The script must have written a dump before it is read. Failures to run or parse
 * come back as false, so the caller decides whether its test can go on.
 */
#include "images/picture_support.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace glyf::test {

namespace {

// Inside single quotes only the quote itself is special, so it is written as '\'' and a path with
// spaces stays one argument.
std::string Quote(const std::string& word) {
  std::string q = "'";
  for (char c : word)
    q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Debian's own python3, which has PIL (another python3 may come first on PATH).
constexpr const char* kPython = "/usr/bin/python3";

}  // namespace

PictureFolder::PictureFolder() {
  // The process number separates test programs running side by side, the serial number the folders
  // within one of them.
  static std::atomic<int> serial{0};
  path_ = std::filesystem::temp_directory_path() /
          ("glyf-pictures-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
  // Process numbers are used again, so a folder left by an earlier run may have this name.
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

PictureFolder::~PictureFolder() {
  std::error_code ignored;
  // The overload with an error code does not throw for a file system error, which would end the
  // program from a destructor.
  std::filesystem::remove_all(path_, ignored);
}

bool RunPillow(const std::vector<std::string>& arguments, std::string& output) {
  std::string command = std::string(kPython) + " " +
                        Quote(std::string(GLYF_SOURCE_DIR) + "/tests/images/pillow_pictures.py");
  for (const std::string& a : arguments)
    command += " " + Quote(a);
  // Both streams are collected, so a Python error appears in the caller's message.
  command += " 2>&1";
  output.clear();
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return false;
  std::array<char, 4096> buffer;
  size_t n;
  while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
    output.append(buffer.data(), n);
  return ::pclose(pipe) == 0;
}

bool ReadDump(const std::string& path, PictureDump& dump) {
  const std::vector<uint8_t> bytes = FileBytesOf(path);
  // The dump is an 8-byte mark, four 32-bit numbers, 768 palette bytes and then the pixels from
  // byte 792. A file that is not there reads as empty and fails here too.
  if (bytes.size() < 24 + 768 || std::memcmp(bytes.data(), "GLYFDUMP", 8) != 0) return false;
  auto u32 = [&](size_t at) {
    uint32_t v;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
  };
  dump.width = u32(8);
  dump.height = u32(12);
  dump.count = u32(16);
  dump.transparent = int32_t(u32(20));
  dump.palette.assign(bytes.begin() + 24, bytes.begin() + 24 + 768);
  dump.pixels.assign(bytes.begin() + 24 + 768, bytes.end());
  // One byte per pixel: 37 x 23 needs exactly 851.
  return dump.pixels.size() == size_t(dump.width) * dump.height;
}

PictureDump DumpOf(Screen& surface, const PicturePalette& palette) {
  PictureDump d;
  // maxX and maxY are the last coordinates, so sizes are one more.
  d.width = uint32_t(surface.maxX) + 1;
  d.height = uint32_t(surface.maxY) + 1;
  d.count = palette.count;
  d.transparent = palette.transparent;
  std::memcpy(d.palette.data(), palette.colours, 768);
  d.pixels.reserve(size_t(d.width) * d.height);
  for (uint32_t y = 0; y < d.height; ++y)
    for (uint32_t x = 0; x < d.width; ++x)
      d.pixels.push_back(uint8_t(surface.GetPixel(int16_t(x), int16_t(y))));
  return d;
}

void ExpectSamePicture(const PictureDump& expected, const PictureDump& actual, uint32_t entries) {
  // Sizes must agree first, as the comparison below reads as many actual pixels as are expected.
  ASSERT_EQ(expected.width, actual.width);
  ASSERT_EQ(expected.height, actual.height);
  const auto mismatch =
      std::mismatch(expected.pixels.begin(), expected.pixels.end(), actual.pixels.begin());
  if (mismatch.first != expected.pixels.end()) {
    // Turns the offset back into a position: 100 in a width of 37 is (26, 2).
    const size_t at = size_t(mismatch.first - expected.pixels.begin());
    ADD_FAILURE() << "index differs at (" << at % expected.width << ", " << at / expected.width
                  << "): " << int(*mismatch.first) << " expected, " << int(*mismatch.second);
  }
  // An entries of 0 stands for the smaller of the two counts.
  if (entries == 0) entries = std::min(expected.count, actual.count);
  for (uint32_t i = 0; i < entries * 3; ++i)
    if (expected.palette[i] != actual.palette[i]) {
      ADD_FAILURE() << "palette entry " << i / 3 << " differs";
      break;
    }
}

std::vector<uint8_t> FileBytesOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

}  // namespace glyf::test
