// GetImage and PutImage in banked video memory: image blocks (uint16 width, uint16 height,
// then the rows without gaps) moved one row run at a time, through the read window or
// window A, each run split at a bank end.
//
// The bounds are the caller's, as for the Screen versions, and the same guards hold when a
// caller breaks them (the plans of screen/transfer_plans.h, shared with those versions): GetImage
// stores 0 for pixels outside the drawable area and writes nothing when the block cannot hold the
// whole image; PutImage draws only the pixels that land inside and that the block holds.
#include <cstring>

#include <glyf/screen/transfer_plans.h>
#include <glyf/vesa/bank_window.h>

namespace glyf {

void VesaScreen::GetImage(int16_t x1, int16_t y1, int16_t x2, int16_t y2, LargePtr image) {
  if (!Banked()) return Screen::GetImage(x1, y1, x2, y2, image);
  ImageCapture plan;
  if (!PlanGetImage(*this, x1, y1, x2, y2, image, plan)) return;
  const uint32_t w = plan.w, inWidth = plan.inWidth;
  uint8_t* out = plan.out;
  WindowReader reader(*this);
  for (uint32_t row = 0; row < plan.h; ++row, out += w) {
    if (row < plan.inRows) {
      reader.Copy(rows[plan.top + row] + plan.left, out, inWidth);
      if (inWidth < w) std::memset(out + inWidth, TransparentColour, w - inWidth);
    } else {
      std::memset(out, TransparentColour, w);
    }
  }
  reader.Finish();
}

void VesaScreen::PutImage(int16_t x, int16_t y, LargePtr image) {
  if (!Banked()) return Screen::PutImage(x, y, image);
  ImagePlacement plan;
  if (!PlanPutImage(*this, x, y, image, plan)) return;
  const uint8_t* from = plan.pixels;
  const uint32_t w = plan.w, left = plan.left, skipCols = plan.skipCols;
  WindowWriter writer(*this);
  for (uint32_t row = plan.firstRow; row <= plan.lastRow; ++row) {
    const uint32_t n = plan.RowPixels(row);
    if (n == 0) break;  // the partial row, with nothing left to draw
    writer.Copy(rows[int32_t(y) + int32_t(row)] + left, from + size_t(row) * w + skipCols, n);
  }
  writer.Finish();
}

}  // namespace glyf
