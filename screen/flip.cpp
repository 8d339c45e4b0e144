// FlipHorizontal and FlipVertical: mirror the drawable area left to right and top to
// bottom, in place.
//
// Both reach rows by plain offsets; a surface whose drawable area its selector does not
// reach (video memory seen through a bank window) is left unchanged. FlipVertical swaps
// each pair of rows directly, so it needs no temporary row block and cannot fail.
#include <algorithm>

#include "screen/surface_memory.h"

namespace glyf {

void Screen::FlipHorizontal() {
  if (!SurfaceWithinLimit(*this)) return;
  uint8_t* p = SurfaceBytes(*this, 0, 0, maxX, maxY, PixelAccess::ReadWrite);
  const size_t n = size_t(maxX) + 1;
  for (uint32_t y = 0; y <= maxY; ++y) {
    uint8_t* row = p + size_t(y) * width;
    std::reverse(row, row + n);
  }
}

void Screen::FlipVertical() {
  if (!SurfaceWithinLimit(*this)) return;
  uint8_t* p = SurfaceBytes(*this, 0, 0, maxX, maxY, PixelAccess::ReadWrite);
  const size_t n = size_t(maxX) + 1;
  for (uint32_t i = 0, j = maxY; i < j; ++i, --j) {
    uint8_t* a = p + size_t(i) * width;
    std::swap_ranges(a, a + n, p + size_t(j) * width);
  }
}

}  // namespace glyf
