#include <glyf/screen/screen.h>

namespace glyf {

// Rectangle: the four sides as device runs, top, right, left, bottom; the corners are
// written twice and the runs order their own ends.
void Screen::Rectangle(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int32_t colour) {
  HLine(x1, x2, y1, colour);
  VLine(x2, y1, y2, colour);
  VLine(x1, y1, y2, colour);
  HLine(x1, x2, y2, colour);
}

}  // namespace glyf
