/*
 * Supplies the 768 bytes that turn palette indices into colours, either built in or read from a
 * file. Both ways keep every component within 0-63, and entry n begins at byte 3 * n.
 */
#include "tools/glyffont/palette.h"

#include <algorithm>
#include <vector>

#include "tools/glyffont/input_file.h"

namespace glyffont {

namespace {

void Set(Palette& p, int index, uint8_t r, uint8_t g, uint8_t b) {
  p[3 * index] = r;
  p[3 * index + 1] = g;
  p[3 * index + 2] = b;
}

}  // namespace

Palette DemoPalette() {
  Palette p{};
  for (int i = 17; i < 252; ++i) {
    // Rises from 8 at index 17 to 47 at index 251 (8 + 234 * 40 / 235, rounded down), so the ramp
    // stays clear of both black and full white.
    const uint8_t v = uint8_t(8 + (i - 17) * 40 / 235);
    Set(p, i, v, v, v);
  }
  // The BMF demos' three colour sets of three shades.
  Set(p, 1, 0, 25, 19);
  Set(p, 2, 0, 41, 40);
  Set(p, 3, 0, 63, 54);
  Set(p, 4, 25, 25, 19);
  Set(p, 5, 40, 41, 40);
  Set(p, 6, 63, 63, 54);
  Set(p, 7, 25, 0, 0);
  Set(p, 8, 40, 0, 0);
  Set(p, 9, 63, 0, 0);
  // The bright half of the standard 16 colours.
  Set(p, 10, 21, 63, 21);
  Set(p, 11, 21, 63, 63);
  Set(p, 12, 63, 21, 21);
  Set(p, 13, 63, 21, 63);
  Set(p, 14, 63, 63, 21);
  Set(p, 15, 63, 63, 63);
  Set(p, kGridLineColour, 6, 6, 14);
  // The BLF demos' greys.
  Set(p, 252, 0, 0, 0);
  Set(p, 253, 31, 31, 31);
  Set(p, 254, 53, 53, 53);
  Set(p, 255, 63, 63, 63);
  return p;
}

bool LoadPalette(const std::string& path, Palette& palette, std::string& error) {
  InputFile in;
  std::vector<uint8_t> bytes;
  // One byte more than a palette is asked for, so a longer file yields 769 bytes and fails the
  // size test instead of passing on its first 768.
  if (!in.Open(path, error) || !in.ReadAt(0, Palette().size() + 1, bytes, error)) {
    error = "palette: " + error;
    return false;
  }
  Palette p{};
  if (bytes.size() != p.size()) {
    error = "palette " + path + " is not 768 bytes of 6-bit red, green, blue";
    return false;
  }
  std::copy(bytes.begin(), bytes.end(), p.begin());
  for (uint8_t v : p) {
    if (v > 63) {
      error = "palette " + path + " holds values above 63 (6-bit values expected)";
      return false;
    }
  }
  // Assigned after all tests, so a refused file leaves the caller's palette as it was.
  palette = p;
  return true;
}

}  // namespace glyffont
