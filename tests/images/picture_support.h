// Support for the picture tests: a scratch folder per test, Pillow (an implementation
// independent of glyf) making and reading pictures, and what a reader saw as a dump of
// indices and palette to compare.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <glyf/images/picture.h>
#include <glyf/screen/screen.h>

namespace glyf::test {

// An empty folder of its own, removed with everything in it when the test ends.
class PictureFolder {
 public:
  PictureFolder();
  ~PictureFolder();
  PictureFolder(const PictureFolder&) = delete;
  PictureFolder& operator=(const PictureFolder&) = delete;
  std::string Path(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

// What a reader saw: size, palette entries, transparent index, 8-bit palette, indices.
struct PictureDump {
  uint32_t width = 0, height = 0, count = 0;
  int32_t transparent = -1;
  std::vector<uint8_t> palette = std::vector<uint8_t>(768, 0);
  std::vector<uint8_t> pixels;
};

// Runs tests/images/pillow_pictures.py with Debian's python3; false with its output.
bool RunPillow(const std::vector<std::string>& arguments, std::string& output);
// Reads a dump written by the script; false when it cannot.
bool ReadDump(const std::string& path, PictureDump& dump);
// What a loaded surface and its palette hold, as a dump.
PictureDump DumpOf(Screen& surface, const PicturePalette& palette);

// Compares two readings: size, indices, and the first entries palette entries (all of the
// smaller count when entries is 0). Adds failures to the running test.
void ExpectSamePicture(const PictureDump& expected, const PictureDump& actual,
                       uint32_t entries = 0);

std::vector<uint8_t> FileBytesOf(const std::string& path);
void WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace glyf::test
