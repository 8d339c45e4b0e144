// SetView: turns a surface into a view of a rectangle of another surface's pixels.
//
// The rectangle is clipped to the source's drawable area (and to the rows its selector
// reaches), so drawing on the view never touches memory outside the source. A rectangle
// that misses the source, or a source without pixel memory, leaves the surface unchanged.
#include <utility>

#include <glyf/screen/surface_memory.h>

namespace glyf {

void Screen::SetView(Screen& source, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  if (kind == OwnBuffer) return;  // a surface that owns a block never becomes a view
  uint16_t left = uint16_t(x1), right = uint16_t(x2);
  uint16_t top = uint16_t(y1), bottom = uint16_t(y2);
  if (right < left) std::swap(left, right);  // unsigned comparisons
  if (bottom < top) std::swap(top, bottom);
  if (source.selector == 0 || !SelectorValid(source.selector)) return;
  if (left > source.maxX || top > source.maxY) return;
  if (right > source.maxX) right = source.maxX;
  if (bottom > source.maxY) bottom = source.maxY;

  // Read everything from the source first: it may be this surface itself.
  const uint16_t sourceWidth = source.width, sourceHeight = source.height;
  const uint16_t sourceSelector = source.selector;
  const uint32_t base = source.rows[top] + left + source.baseOffset;
  const uint32_t w = uint32_t(right) - left + 1;
  uint32_t h = uint32_t(bottom) - top + 1;
  const uint64_t limit = SegmentLimit(sourceSelector);
  const uint64_t lastOfFirstRow = uint64_t(base) + w - 1;
  if (lastOfFirstRow > limit) return;
  if (sourceWidth != 0 && h > 1) {
    uint64_t reachable = (limit - lastOfFirstRow) / sourceWidth + 1;
    if (reachable < h) h = uint32_t(reachable);
  }

  kind = Foreign;
  width = sourceWidth;
  height = sourceHeight;
  maxX = uint16_t(w - 1);
  maxY = uint16_t(h - 1);
  selector = sourceSelector;
  rows[0] = 0;
  for (uint32_t i = 1; i < h; ++i)
    rows[i] = rows[i - 1] + width;
  baseOffset = base;
}

}  // namespace glyf
