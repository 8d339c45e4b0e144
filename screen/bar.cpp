#include <glyf/screen/screen.h>

namespace glyf {

// Bar: a filled rectangle, one HLine per row; rows are limited to the drawable ones here,
// columns are left to HLine.
void Screen::Bar(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int32_t colour) {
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
  const bool plain = IsPlainSurface();
  for (int32_t y = top; y <= bottom; ++y)
    if (plain)
      Screen::HLine(x1, x2, static_cast<int16_t>(y), colour);
    else
      HLine(x1, x2, static_cast<int16_t>(y), colour);
}

}  // namespace glyf
