#include <glyf/screen/engine/device_engine.h>
#include <glyf/screen/screen.h>

namespace glyf {

// Bar: a filled rectangle, one HLine per row; rows are limited to the drawable ones here,
// columns are left to HLine. On a screen whose HLine is the library's own the engine fills
// the same rows, clipped once.
void Screen::Bar(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int32_t colour) {
  if (const DeviceEngine* own = OwnDevice(*this))
    return own->bar(*this, x1, y1, x2, y2, uint8_t(uint32_t(colour) & 0xFF));
  if (x2 < x1) {
    const int16_t t = x1;
    x1 = x2;
    x2 = t;
  }
  if (y2 < y1) {
    const int16_t t = y1;
    y1 = y2;
    y2 = t;
  }
  const int32_t top = y1 < 0 ? 0 : y1;
  const int32_t bottom = int32_t{y2} > int32_t{maxY} ? int32_t{maxY} : y2;
  for (int32_t y = top; y <= bottom; ++y)
    HLine(x1, x2, static_cast<int16_t>(y), colour);
}

}  // namespace glyf
