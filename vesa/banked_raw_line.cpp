// RawLine in banked video memory: the Bresenham walk of the Screen version over linear
// offsets (x steps +-1, y steps +-width), showing each pixel's bank in window A when it
// differs from the one shown. Both endpoints are drawn.
//
// Callers (Line, after clipping) pass endpoints inside the drawable area. When one lies
// outside, the same walk runs in coordinates and only its pixels inside are written, as
// the Screen version does, so no row outside the row table is ever looked up. The walk
// itself is screen/line_walk.h, shared with that version.
#include <glyf/screen/line_walk.h>
#include <glyf/vesa/bank_window.h>

namespace glyf {

void VesaScreen::RawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int32_t colour) {
  if (!Banked()) return Screen::RawLine(x1, y1, x2, y2, colour);
  const uint8_t value = ColourByte(colour);
  const LineWalk walk(x1, y1, x2, y2);
  WindowWriter writer(*this);

  if (InsideArea(*this, x1, y1) && InsideArea(*this, x2, y2)) {
    const uint32_t pitch = walk.yStep < 0 ? uint32_t(-int32_t(width)) : width;
    const uint32_t xStep = uint32_t(walk.xStep);
    const uint32_t start = rows[uint16_t(y1)] + uint16_t(x1);
    // The bank and its window in locals: the pixel stores could alias the screen's fields.
    uint32_t bank = start >> 16;
    uint8_t* window = writer.Window(bank);
    walk.Walk(start, walk.xMajor ? xStep : pitch, walk.xMajor ? pitch : xStep, [&](uint32_t at) {
      if ((at >> 16) != bank) window = writer.Window(bank = at >> 16);
      if (window) window[at & 0xFFFF] = value;
    });
    writer.Finish();
    return;
  }

  walk.WalkPoints(x1, y1, [&](GridPoint p) {
    if (InsideArea(*this, p.x, p.y))
      if (uint8_t* w = writer.At(rows[p.y] + uint32_t(p.x))) *w = value;
  });
  writer.Finish();
}

}  // namespace glyf
