// Clear: fills the drawable area with one colour.
#include <cstring>

#include <glyf/screen/surface_memory.h>

namespace glyf {

void Screen::Clear(int32_t colour) {
  if (selector == 0) return;
  uint8_t value = ColourByte(colour);
  uint32_t run = uint32_t(maxX) + 1;
  uint32_t count = uint32_t(maxY) * width + run;
  uint8_t* p = WriteBytes(selector, baseOffset, count);
  if (run == width) {
    std::memset(p, value, count);  // rows without gaps: one fill
    return;
  }
  for (uint32_t y = 0; y <= maxY; ++y)
    std::memset(p + size_t(y) * width, value, run);
}

}  // namespace glyf
