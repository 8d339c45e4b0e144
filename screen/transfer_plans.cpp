// The shared plans of the image, copy, sprite and stretch device operations; see
// transfer_plans.h.
#include <glyf/screen/transfer_plans.h>

#include <algorithm>
#include <utility>

#include <glyf/platform/runtime.h>
#include <glyf/screen/surface_memory.h>

namespace glyf {

namespace {

// Bytes from ptr to the end of its block, 0 when there are none.
uint64_t RoomFrom(LargePtr ptr) {
  if (ptr.selector == 0 || !SelectorValid(ptr.selector)) return 0;
  const uint32_t limit = SegmentLimit(ptr.selector);
  return ptr.offset > limit ? 0 : uint64_t(limit) - ptr.offset + 1;
}

// A negative start on one side of a copy moves to 0: the length shortens by as much and
// the other side's start moves with it.
void ClipStart(int32_t& start, int32_t& other, int32_t& length) {
  if (start >= 0) return;
  length += start;
  other -= start;
  start = 0;
}

}  // namespace

bool PlanGetImage(const Screen& s, int16_t x1, int16_t y1, int16_t x2, int16_t y2, LargePtr image,
                  ImageCapture& plan) {
  uint16_t left = uint16_t(x1), right = uint16_t(x2);
  uint16_t top = uint16_t(y1), bottom = uint16_t(y2);
  if (left >= right) std::swap(left, right);  // unsigned comparisons
  if (top >= bottom) std::swap(top, bottom);
  const uint16_t w = uint16_t(right - left + 1);  // 16-bit: a full span wraps to 0
  const uint16_t h = uint16_t(bottom - top + 1);
  const uint64_t needed = kImageHeader + uint64_t(w) * h;
  if (needed > RoomFrom(image)) return false;
  uint8_t* out = WriteBytes(image.selector, image.offset, uint32_t(needed));
  out[0] = uint8_t(w);
  out[1] = uint8_t(w >> 8);
  out[2] = uint8_t(h);
  out[3] = uint8_t(h >> 8);
  if (w == 0 || h == 0) return false;

  // The part of the rectangle inside the drawable area; the rest reads as 0.
  const uint32_t lastCol = uint32_t(left) + w - 1, lastRow = uint32_t(top) + h - 1;
  const bool anyInside = s.selector != 0 && left <= s.maxX && top <= s.maxY;
  plan = ImageCapture{
      .left = left,
      .top = top,
      .w = w,
      .h = h,
      .inWidth = anyInside ? std::min<uint32_t>(lastCol, s.maxX) - left + 1 : 0,
      .inRows = anyInside ? std::min<uint32_t>(lastRow, s.maxY) - top + 1 : 0,
      .out = out + kImageHeader,
  };
  return true;
}

bool PlanPutImage(const Screen& s, int16_t x, int16_t y, LargePtr image, ImagePlacement& plan) {
  if (s.selector == 0) return false;
  const uint64_t room = RoomFrom(image);
  if (room < kImageHeader) return false;
  const uint8_t* head = ReadBytes(image.selector, image.offset, kImageHeader);
  const uint32_t w = uint32_t(head[0] | (head[1] << 8));
  const uint32_t h = uint32_t(head[2] | (head[3] << 8));
  if (w == 0 || h == 0) return false;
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
  if (c1 > int32_t(s.maxX)) c1 = s.maxX;
  if (r1 > int32_t(s.maxY)) r1 = s.maxY;
  if (c0 > c1 || r0 > r1) return false;

  const uint32_t bytes = uint32_t(uint64_t(fullRows) * w + partialPixels);
  plan = ImagePlacement{
      .pixels = ReadBytes(image.selector, image.offset + kImageHeader, bytes),
      .w = w,
      .fullRows = fullRows,
      .partialPixels = partialPixels,
      .left = uint16_t(c0),
      .top = uint16_t(r0),
      .right = uint16_t(c1),
      .bottom = uint16_t(r1),
      .skipCols = uint32_t(c0 - x),
      .count = uint32_t(c1 - c0 + 1),
      .firstRow = uint32_t(r0 - y),
      .lastRow = uint32_t(r1 - y),
  };
  return true;
}

bool PlanCopyRect(const Screen& target, const Screen& source, int16_t x, int16_t y, int16_t x1,
                  int16_t y1, int16_t x2, int16_t y2, const CopyRectRules& rules, CopyPlan& plan) {
  if (source.selector == 0 || target.selector == 0) return false;
  // Width and height in 16 bits; the corners are not reordered.
  int32_t w = int16_t(x2 - x1 + 1), h = int16_t(y2 - y1 + 1);
  // Reversed corners give no rectangle. (Left and top clips only shrink it, so this changes
  // nothing for memory surfaces; for the banked rules it keeps a 16-bit end sum that wraps
  // from turning a reversed rectangle into a band of the screen.)
  if (w <= 0 || h <= 0) return false;
  int32_t dx = x, dy = y, sx = x1, sy = y1;
  // The target side: right and bottom, then left and top.
  const int32_t endX = int32_t(target.maxX) + 1, endY = int32_t(target.maxY) + 1;
  if (rules.wrappedEnds) {
    // The 16-bit sum, then as a signed value.
    if (int16_t(dx + w) > endX) w = int32_t(target.maxX) - dx + 1;
    if (int16_t(dy + h) > endY) h = int32_t(target.maxY) - dy + 1;
  } else {
    if (dx + w > endX) w = int32_t(target.maxX) - dx + 1;
    if (dy + h > endY) h = int32_t(target.maxY) - dy + 1;
  }
  ClipStart(dx, sx, w);
  ClipStart(dy, sy, h);
  if (w <= 0 || h <= 0) return false;
  // Nothing for a rectangle still past the ends, whatever the 16-bit sums came to.
  if (rules.wrappedEnds && (dx + w > endX || dy + h > endY)) return false;
  // The source side: only pixels of the source's drawable area are copied.
  ClipStart(sx, dx, w);
  ClipStart(sy, dy, h);
  if (sx + w > int32_t(source.maxX) + 1) w = int32_t(source.maxX) + 1 - sx;
  if (sy + h > int32_t(source.maxY) + 1) h = int32_t(source.maxY) + 1 - sy;
  if (sy + h > rules.sourceRowEnd) h = rules.sourceRowEnd - sy;
  if (w <= 0 || h <= 0) return false;
  plan = CopyPlan{dx, dy, sx, sy, w, h};
  return true;
}

CopyPlan PlanCopyScreen(const Screen& target, const Screen& source) {
  const int32_t w = source.maxX < target.maxX ? int32_t(source.maxX) + 1 : int32_t(target.maxX) + 1;
  const int32_t last = source.maxY < target.maxY ? source.maxY : target.maxY;
  return CopyPlan{0, 0, 0, 0, w, last + 1};
}

bool PlanSpriteRows(const Screen& s, int16_t x, int16_t y, const SpriteBytes& bytes,
                    SpriteRows& plan) {
  if (s.selector == 0) return false;
  const uint8_t* head = bytes.At(0, sizeof(SpriteHeader));
  if (!head) return false;
  // The sprite's last column and row on the surface, in 16 bits as the extents are.
  const int16_t right = int16_t(x + int16_t(LoadU16(head + 4)));
  const int16_t bottom = int16_t(y + int16_t(LoadU16(head + 6)));
  if (right < 0 || bottom < 0 || x > int32_t(s.maxX) || y > int32_t(s.maxY)) return false;

  uint16_t firstEntry = 0;
  if (!bytes.U16(kSpriteTableOffset, firstEntry)) return false;
  const int32_t rowCount = firstEntry / 2;
  // Sprite rows first..last-1 land on surface rows y+first..y+last-1 inside 0..maxY.
  const int32_t first = y < 0 ? -int32_t(y) : 0;
  int32_t last = rowCount;
  if (last > int32_t(s.maxY) - y + 1) last = int32_t(s.maxY) - y + 1;
  if (first >= last) return false;
  uint16_t entry = 0;
  if (!bytes.U16(kSpriteTableOffset + 2 * uint32_t(first), entry)) return false;
  plan = SpriteRows{first, last, kSpriteTableOffset + entry};
  return true;
}

bool PlanStretchRect(const Screen& target, const Screen& source, int16_t dx1, int16_t dy1,
                     int16_t dx2, int16_t dy2, int16_t sx1, int16_t sy1, int16_t sx2, int16_t sy2,
                     StretchPlan& plan) {
  if (target.selector == 0 || !SurfaceWithinLimit(source)) return false;
  // Corners ordered as unsigned 16-bit values.
  if (uint16_t(dx1) >= uint16_t(dx2)) std::swap(dx1, dx2);
  if (uint16_t(dy1) >= uint16_t(dy2)) std::swap(dy1, dy2);
  if (uint16_t(sx1) >= uint16_t(sx2)) std::swap(sx1, sx2);
  if (uint16_t(sy1) >= uint16_t(sy2)) std::swap(sy1, sy2);

  const int32_t dw = int32_t(dx2) - dx1 + 1;
  if (dw <= 0) return false;
  // 32-bit products (they wrap as 32-bit registers would) and truncating division.
  const int32_t xStep = int32_t(uint32_t(int32_t(sx2) - sx1 + 1) * 65536u) / dw;
  const int32_t dh = int32_t(dy2) - dy1 + 1;
  if (dh <= 0) return false;
  const int32_t yStep = int32_t(uint32_t(int32_t(sy2) - sy1 + 1) * 65536u) / dh;

  // Clip the destination; the first drawn pixel still takes source pixel (sx1, sy1).
  const int32_t left = dx1 < 0 ? 0 : dx1, top = dy1 < 0 ? 0 : dy1;
  const int32_t right = dx2 >= int32_t(target.maxX) ? int32_t(target.maxX) : dx2;
  const int32_t bottom = dy2 >= int32_t(target.maxY) ? int32_t(target.maxY) : dy2;
  if (right < left || bottom < top) return false;  // wholly right of or below the surface

  plan = StretchPlan{
      .source = SurfaceBytes(source, 0, 0, source.maxX, source.maxY, PixelAccess::Read),
      .sx1 = sx1,
      .sy1 = sy1,
      .xStep = xStep,
      .yStep = yStep,
      .left = left,
      .top = top,
      .right = right,
      .bottom = bottom,
  };
  return true;
}

}  // namespace glyf
