// ImageSize: the bytes of an image block (uint16 width w, uint16 height h, then w x h pixel
// bytes, row after row, top row first, without gaps) for a rectangle. GetImage and
// PutImage are device operations (screen/device_operations.cpp).
#include <glyf/screen/transfer_plans.h>

namespace glyf {

int32_t Screen::ImageSize(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  // The corners are not ordered: the differences are taken as unsigned 16-bit values.
  uint32_t w = uint32_t(uint16_t(x2 - x1)) + 1;
  uint32_t h = uint32_t(uint16_t(y2 - y1)) + 1;
  uint32_t bytesPerPixel = (uint32_t(bitsPerPixel) + 7) / 8;
  return int32_t(w * h * bytesPerPixel + kImageHeader);
}

}  // namespace glyf
