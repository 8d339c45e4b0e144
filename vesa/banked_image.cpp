// GetImage and PutImage in banked video memory: image blocks (uint16 width, uint16 height,
// then the rows without gaps) moved one row run at a time, through the read window or
// window A, each run split at a bank end.
//
// The bounds are the caller's, as for the Screen versions, and the same guards hold when a
// caller breaks them: GetImage stores 0 for pixels outside the drawable area and writes
// nothing when the block cannot hold the whole image; PutImage draws only the pixels that
// land inside and that the block holds.
#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/runtime.h"
#include "vesa/bank_window.h"

namespace glyf {

namespace {

constexpr uint32_t kImageHeader = 4;

// Bytes from ptr to the end of its block, 0 when there are none.
uint64_t RoomFrom(LargePtr ptr) {
  if (ptr.selector == 0 || !SelectorValid(ptr.selector)) return 0;
  const uint32_t limit = SegmentLimit(ptr.selector);
  return ptr.offset > limit ? 0 : uint64_t(limit) - ptr.offset + 1;
}

}  // namespace

void VesaScreen::GetImage(int16_t x1, int16_t y1, int16_t x2, int16_t y2, LargePtr image) {
  if (!Banked()) return Screen::GetImage(x1, y1, x2, y2, image);
  uint16_t left = uint16_t(x1), right = uint16_t(x2);
  uint16_t top = uint16_t(y1), bottom = uint16_t(y2);
  if (left >= right) std::swap(left, right);  // unsigned comparisons
  if (top >= bottom) std::swap(top, bottom);
  const uint16_t w = uint16_t(right - left + 1);
  const uint16_t h = uint16_t(bottom - top + 1);
  const uint64_t needed = kImageHeader + uint64_t(w) * h;
  if (needed > RoomFrom(image)) return;
  uint8_t* out = WriteBytes(image.selector, image.offset, uint32_t(needed));
  out[0] = uint8_t(w);
  out[1] = uint8_t(w >> 8);
  out[2] = uint8_t(h);
  out[3] = uint8_t(h >> 8);
  out += kImageHeader;
  if (w == 0 || h == 0) return;

  const uint32_t lastCol = uint32_t(left) + w - 1, lastRow = uint32_t(top) + h - 1;
  const bool anyInside = left <= maxX && top <= maxY;
  const uint32_t inWidth = anyInside ? std::min<uint32_t>(lastCol, maxX) - left + 1 : 0;
  const uint32_t inRows = anyInside ? std::min<uint32_t>(lastRow, maxY) - top + 1 : 0;
  WindowReader reader(*this);
  for (uint32_t row = 0; row < h; ++row, out += w) {
    if (row < inRows) {
      reader.Copy(rows[top + row] + left, out, inWidth);
      if (inWidth < w) std::memset(out + inWidth, TransparentColour, w - inWidth);
    } else {
      std::memset(out, TransparentColour, w);
    }
  }
  reader.Finish();
}

void VesaScreen::PutImage(int16_t x, int16_t y, LargePtr image) {
  if (!Banked()) return Screen::PutImage(x, y, image);
  const uint64_t room = RoomFrom(image);
  if (room < kImageHeader) return;
  const uint8_t* head = ReadBytes(image.selector, image.offset, kImageHeader);
  const uint32_t w = uint32_t(head[0] | (head[1] << 8));
  const uint32_t h = uint32_t(head[2] | (head[3] << 8));
  if (w == 0 || h == 0) return;
  // Rows the block holds in full, and the pixels it holds of the row after them.
  const uint64_t held = room - kImageHeader;
  const uint32_t fullRows = uint32_t(std::min<uint64_t>(h, held / w));
  const uint32_t partialPixels = fullRows < h ? uint32_t(held % w) : 0;
  const uint32_t rowsHeld = fullRows + (partialPixels > 0 ? 1 : 0);

  int32_t c0 = x, c1 = int32_t(x) + int32_t(w) - 1;
  int32_t r0 = y, r1 = int32_t(y) + int32_t(rowsHeld) - 1;
  if (c0 < 0) c0 = 0;
  if (r0 < 0) r0 = 0;
  if (c1 > int32_t(maxX)) c1 = maxX;
  if (r1 > int32_t(maxY)) r1 = maxY;
  if (c0 > c1 || r0 > r1) return;

  const uint32_t bytes = uint32_t(uint64_t(fullRows) * w + partialPixels);
  const uint8_t* from = ReadBytes(image.selector, image.offset + kImageHeader, bytes);
  const uint32_t skipCols = uint32_t(c0 - x);
  const uint32_t count = uint32_t(c1 - c0 + 1);
  const uint32_t firstRow = uint32_t(r0 - y), lastRow = uint32_t(r1 - y);
  WindowWriter writer(*this);
  for (uint32_t row = firstRow; row <= lastRow; ++row) {
    uint32_t n = count;
    if (row == fullRows) {  // the partial row
      if (partialPixels <= skipCols) break;
      n = std::min(n, partialPixels - skipCols);
    }
    writer.Copy(rows[int32_t(y) + int32_t(row)] + uint32_t(c0), from + size_t(row) * w + skipCols,
                n);
  }
  writer.Finish();
}

}  // namespace glyf
