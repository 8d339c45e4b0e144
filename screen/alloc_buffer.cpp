// AllocBuffer: gives a surface its own zero-filled pixel block.
#include <glyf/screen/large_block.h>
#include <glyf/screen/screen.h>
#include <glyf/screen/startup.h>

namespace glyf {

bool Screen::AllocBuffer(uint16_t newWidth, uint16_t newHeight) {
  if (kind == OwnBuffer) return false;
  if (selector == SelA000) return false;
  if (newHeight > kRows) return false;
  // An empty surface would leave maxX or maxY at 65535: refused.
  if (newWidth == 0 || newHeight == 0) return false;
  uint32_t bytes = uint32_t(newWidth) * newHeight;
  AllocLarge(selector, int32_t(bytes));
  if (selector == 0) return false;
  kind = OwnBuffer;
  FillLarge(LargePtr{0, selector}, bytes, 0);
  bitsPerPixel = 8;
  width = newWidth;
  height = newHeight;
  maxX = uint16_t(newWidth - 1);
  maxY = uint16_t(newHeight - 1);
  // A former view's offset would point past the new block: the block starts at 0.
  baseOffset = 0;
  rows[0] = 0;
  for (int i = 1; i < kRows; ++i)
    rows[i] = rows[i - 1] + width;
  return true;
}

}  // namespace glyf
