#include <glyf/screen/clip_line.h>
#include <glyf/screen/screen.h>

namespace glyf {

// Line: clips the segment to the drawable area and hands the visible part to RawLine.
void Screen::Line(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int32_t colour) {
  if (ClipLine(x1, y1, x2, y2, maxX, maxY)) RawLine(x1, y1, x2, y2, colour);
}

}  // namespace glyf
