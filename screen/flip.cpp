// FlipHorizontal and FlipVertical: mirror the drawable area left to right and top to
// bottom, in place.
//
// Both reach rows by plain offsets; a surface whose drawable area its selector does not
// reach (video memory seen through a bank window) is left unchanged. FlipVertical swaps
// each pair of rows through a small buffer on the stack, so it needs no temporary row
// block and cannot fail.
#include <cstring>

#include <glyf/screen/surface_memory.h>

namespace glyf {

void Screen::FlipHorizontal() {
  if (!SurfaceWithinLimit(*this)) return;
  uint8_t* p = SurfaceBytes(*this, 0, 0, maxX, maxY, PixelAccess::ReadWrite);
  const size_t n = size_t(maxX) + 1;
  for (uint32_t y = 0; y <= maxY; ++y) {
    uint8_t* l = p + size_t(y) * width;
    uint8_t* r = l + n;
    // Eight bytes from each end at a time, each group turned round, then the middle.
    while (r - l >= 16) {
      uint64_t a, b;
      std::memcpy(&a, l, 8);
      std::memcpy(&b, r - 8, 8);
      a = __builtin_bswap64(a);
      b = __builtin_bswap64(b);
      std::memcpy(l, &b, 8);
      std::memcpy(r - 8, &a, 8);
      l += 8;
      r -= 8;
    }
    while (r - l >= 2) {
      uint8_t t = *l;
      *l++ = *--r;
      *r = t;
    }
  }
}

void Screen::FlipVertical() {
  if (!SurfaceWithinLimit(*this)) return;
  uint8_t* p = SurfaceBytes(*this, 0, 0, maxX, maxY, PixelAccess::ReadWrite);
  const size_t n = size_t(maxX) + 1;
  uint8_t buffer[4096];
  for (uint32_t i = 0, j = maxY; i < j; ++i, --j) {
    uint8_t* a = p + size_t(i) * width;
    uint8_t* b = p + size_t(j) * width;
    for (size_t done = 0; done < n; done += sizeof buffer) {
      size_t k = n - done < sizeof buffer ? n - done : sizeof buffer;
      std::memcpy(buffer, a + done, k);
      std::memcpy(a + done, b + done, k);
      std::memcpy(b + done, buffer, k);
    }
  }
}

}  // namespace glyf
