// VLine: a vertical run of one colour, clipped to the drawable area.
#include <utility>

#include <glyf/screen/surface_memory.h>

namespace glyf {

void Screen::VLine(int16_t x, int16_t y1, int16_t y2, int32_t colour) {
  if (selector == 0) return;
  if (y1 > y2) std::swap(y1, y2);
  if (uint16_t(x) > maxX) return;  // unsigned: negative columns are outside
  int32_t top = y1, bottom = y2;
  if (top < 0) {
    top = 0;
    if (bottom < 0) return;
  }
  if (bottom > int32_t(maxY)) {
    bottom = maxY;
    if (top > int32_t(maxY)) return;
  }
  uint8_t* p = SurfaceBytes(*this, uint16_t(x), uint16_t(top), uint16_t(x), uint16_t(bottom),
                            PixelAccess::Write);
  uint8_t value = ColourByte(colour);
  uint32_t count = uint32_t(bottom - top) + 1;
  for (uint32_t i = 0; i < count; ++i)
    p[size_t(i) * width] = value;
}

}  // namespace glyf
