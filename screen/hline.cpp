// HLine: a horizontal run of one colour, clipped to the drawable area.
#include <cstring>
#include <utility>

#include <glyf/screen/surface_memory.h>

namespace glyf {

void Screen::HLine(int16_t x1, int16_t x2, int16_t y, int32_t colour) {
  if (selector == 0) return;
  if (x1 > x2) std::swap(x1, x2);
  if (uint16_t(y) > maxY) return;  // unsigned: negative rows are outside
  int32_t left = x1, right = x2;
  if (left < 0) {
    left = 0;
    if (right < 0) return;
  }
  if (right > int32_t(maxX)) {
    right = maxX;
    if (left > int32_t(maxX)) return;
  }
  uint8_t* p = SurfaceBytes(*this, uint16_t(left), uint16_t(y), uint16_t(right), uint16_t(y),
                            PixelAccess::Write);
  std::memset(p, ColourByte(colour), size_t(right - left + 1));
}

}  // namespace glyf
