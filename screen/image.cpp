// Image blocks: opaque copies of a rectangle. ImageSize measures one, GetImage writes one
// and PutImage draws one.
//
// Block layout, little-endian: uint16 width w, uint16 height h, then w x h pixel bytes,
// row after row, top row first, without gaps.
//
// GetImage and PutImage leave the bounds to their callers. When a caller passes a
// rectangle that is not inside the drawable area, GetImage stores 0 (TransparentColour,
// what GetPixel reports there) for the pixels outside and PutImage draws only the pixels
// that land inside. Neither reaches past the image's block: GetImage writes nothing when
// the block cannot hold the whole image, PutImage draws only the pixels the block holds.
// Those checks and the clipping are the plans of screen/transfer_plans.h, which the banked
// versions share.
#include <cstring>

#include <glyf/screen/surface_memory.h>
#include <glyf/screen/transfer_plans.h>

namespace glyf {

int32_t Screen::ImageSize(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  // The corners are not ordered: the differences are taken as unsigned 16-bit values.
  uint32_t w = uint32_t(uint16_t(x2 - x1)) + 1;
  uint32_t h = uint32_t(uint16_t(y2 - y1)) + 1;
  uint32_t bytesPerPixel = (uint32_t(bitsPerPixel) + 7) / 8;
  return int32_t(w * h * bytesPerPixel + kImageHeader);
}

void Screen::GetImage(int16_t x1, int16_t y1, int16_t x2, int16_t y2, LargePtr image) {
  ImageCapture plan;
  if (!PlanGetImage(*this, x1, y1, x2, y2, image, plan)) return;
  const uint32_t w = plan.w, inWidth = plan.inWidth;
  const uint8_t* from =
      plan.inRows > 0 ? SurfaceBytes(*this, plan.left, plan.top, uint16_t(plan.left + inWidth - 1),
                                     uint16_t(plan.top + plan.inRows - 1), PixelAccess::Read)
                      : nullptr;
  uint8_t* out = plan.out;
  for (uint32_t row = 0; row < plan.h; ++row, out += w) {
    if (row < plan.inRows) {
      std::memcpy(out, from + size_t(row) * width, inWidth);
      if (inWidth < w) std::memset(out + inWidth, TransparentColour, w - inWidth);
    } else {
      std::memset(out, TransparentColour, w);
    }
  }
}

void Screen::PutImage(int16_t x, int16_t y, LargePtr image) {
  ImagePlacement plan;
  if (!PlanPutImage(*this, x, y, image, plan)) return;
  uint8_t* to =
      SurfaceBytes(*this, plan.left, plan.top, plan.right, plan.bottom, PixelAccess::Write);
  const uint8_t* from = plan.pixels;
  const uint32_t w = plan.w;
  if (plan.count == w && width == w && plan.lastRow < plan.fullRows) {
    // Whole rows without gaps on both sides: one copy.
    std::memcpy(to, from + size_t(plan.firstRow) * w,
                size_t(w) * (plan.lastRow - plan.firstRow + 1));
    return;
  }
  for (uint32_t row = plan.firstRow; row <= plan.lastRow; ++row) {
    const uint32_t n = plan.RowPixels(row);
    if (n == 0) break;  // the partial row, with nothing left to draw
    std::memcpy(to + size_t(row - plan.firstRow) * width, from + size_t(row) * w + plan.skipCols,
                n);
  }
}

}  // namespace glyf
