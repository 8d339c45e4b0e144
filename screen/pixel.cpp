// GetPixel and PutPixel: one pixel, inside the drawable area only.
#include <glyf/screen/surface_memory.h>

namespace glyf {

int32_t Screen::GetPixel(int16_t x, int16_t y) {
  // Unsigned comparisons: negative coordinates are outside too.
  if (selector == 0 || uint16_t(y) > maxY || uint16_t(x) > maxX) return TransparentColour;
  return *CachedBytes(*this, PixelOffset(uint16_t(x), uint16_t(y)), 1, PixelAccess::Read);
}

void Screen::PutPixel(int16_t x, int16_t y, int32_t colour) {
  if (selector == 0 || uint16_t(y) > maxY || uint16_t(x) > maxX) return;
  *CachedBytes(*this, PixelOffset(uint16_t(x), uint16_t(y)), 1, PixelAccess::Write) =
      ColourByte(colour);
}

}  // namespace glyf
