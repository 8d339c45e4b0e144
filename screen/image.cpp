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
#include <algorithm>
#include <cstring>
#include <utility>

#include "screen/surface_memory.h"

namespace glyf {

namespace {

constexpr uint32_t kImageHeader = 4;

// Bytes from ptr to the end of its block, 0 when there are none.
uint64_t RoomFrom(LargePtr ptr) {
  if (ptr.selector == 0 || !SelectorValid(ptr.selector)) return 0;
  uint32_t limit = SegmentLimit(ptr.selector);
  return ptr.offset > limit ? 0 : uint64_t(limit) - ptr.offset + 1;
}

}  // namespace

int32_t Screen::ImageSize(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  // The corners are not ordered: the differences are taken as unsigned 16-bit values.
  uint32_t w = uint32_t(uint16_t(x2 - x1)) + 1;
  uint32_t h = uint32_t(uint16_t(y2 - y1)) + 1;
  uint32_t bytesPerPixel = (uint32_t(bitsPerPixel) + 7) / 8;
  return int32_t(w * h * bytesPerPixel + kImageHeader);
}

void Screen::GetImage(int16_t x1, int16_t y1, int16_t x2, int16_t y2, LargePtr image) {
  uint16_t left = uint16_t(x1), right = uint16_t(x2);
  uint16_t top = uint16_t(y1), bottom = uint16_t(y2);
  if (left >= right) std::swap(left, right);  // unsigned comparisons
  if (top >= bottom) std::swap(top, bottom);
  const uint16_t w = uint16_t(right - left + 1);  // 16-bit: a full span wraps to 0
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

  // The part of the rectangle inside the drawable area; the rest reads as 0.
  const uint32_t lastCol = uint32_t(left) + w - 1, lastRow = uint32_t(top) + h - 1;
  const bool anyInside = selector != 0 && left <= maxX && top <= maxY;
  const uint32_t inRight = anyInside ? (lastCol < maxX ? lastCol : maxX) : 0;
  const uint32_t inBottom = anyInside ? (lastRow < maxY ? lastRow : maxY) : 0;
  const uint32_t inWidth = anyInside ? inRight - left + 1 : 0;
  const uint32_t inRows = anyInside ? inBottom - top + 1 : 0;
  const uint8_t* from = anyInside ? SurfaceBytes(*this, left, top, uint16_t(inRight),
                                                 uint16_t(inBottom), PixelAccess::Read)
                                  : nullptr;
  for (uint32_t row = 0; row < h; ++row, out += w) {
    if (row < inRows) {
      std::memcpy(out, from + size_t(row) * width, inWidth);
      if (inWidth < w) std::memset(out + inWidth, TransparentColour, w - inWidth);
    } else {
      std::memset(out, TransparentColour, w);
    }
  }
}

void Screen::PutImage(int16_t x, int16_t y, LargePtr image) {
  if (selector == 0) return;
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

  // Clip the image's rectangle to the drawable area.
  int32_t c0 = x, c1 = int32_t(x) + int32_t(w) - 1;
  int32_t r0 = y, r1 = int32_t(y) + int32_t(rowsHeld) - 1;
  if (c0 < 0) c0 = 0;
  if (r0 < 0) r0 = 0;
  if (c1 > int32_t(maxX)) c1 = maxX;
  if (r1 > int32_t(maxY)) r1 = maxY;
  if (c0 > c1 || r0 > r1) return;

  const uint32_t bytes = uint32_t(uint64_t(fullRows) * w + partialPixels);
  const uint8_t* from = ReadBytes(image.selector, image.offset + kImageHeader, bytes);
  uint8_t* to = SurfaceBytes(*this, uint16_t(c0), uint16_t(r0), uint16_t(c1), uint16_t(r1),
                             PixelAccess::Write);
  const uint32_t skipCols = uint32_t(c0 - x);
  const uint32_t count = uint32_t(c1 - c0 + 1);
  const uint32_t firstRow = uint32_t(r0 - y), lastRow = uint32_t(r1 - y);
  if (count == w && width == w && lastRow < fullRows) {
    // Whole rows without gaps on both sides: one copy.
    std::memcpy(to, from + size_t(firstRow) * w, size_t(w) * (lastRow - firstRow + 1));
    return;
  }
  for (uint32_t row = firstRow; row <= lastRow; ++row) {
    uint32_t n = count;
    if (row == fullRows) {  // the partial row
      if (partialPixels <= skipCols) break;
      n = std::min(n, partialPixels - skipCols);
    }
    std::memcpy(to + size_t(row - firstRow) * width, from + size_t(row) * w + skipCols, n);
  }
}

}  // namespace glyf
