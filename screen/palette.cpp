// The palette store: every surface's own copy of 256 entries of red, green, blue.
#include <glyf/screen/screen.h>

namespace glyf {

void Screen::GetPaletteEntry(uint8_t index, uint8_t& red, uint8_t& green, uint8_t& blue) {
  const uint8_t* entry = palette + 3 * uint32_t(index);
  red = entry[0];
  green = entry[1];
  blue = entry[2];
}

void Screen::SetPaletteEntry(uint8_t index, uint8_t red, uint8_t green, uint8_t blue) {
  uint8_t* entry = palette + 3 * uint32_t(index);
  entry[0] = red;
  entry[1] = green;
  entry[2] = blue;
}

}  // namespace glyf
