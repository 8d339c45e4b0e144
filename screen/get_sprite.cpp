// GetSprite and SpriteSize: capture a rectangle of any screen as a sprite, and measure it.
// Both read pixels only through GetPixel, so they serve every screen type.
//
// Columns and rows are counted in 32 bits, so a rectangle reaching column or row 65535
// ends like any other. GetSprite first measures the sprite and writes nothing when its
// block cannot hold it all.
#include <cstdint>

#include <glyf/platform/runtime.h>
#include <glyf/screen/screen.h>
#include <glyf/screen/sprite.h>

namespace glyf {

namespace {

bool Transparent(Screen& s, uint32_t x, uint32_t y) {
  return s.GetPixel(int16_t(x), int16_t(y)) == TransparentColour;
}

// Scans row y from x1 to x2 and reports each run as (skip, first column, length).
template <typename OnRun>
void ScanRow(Screen& s, uint32_t x1, uint32_t x2, uint32_t y, OnRun onRun) {
  uint32_t x = x1;
  while (x <= x2) {
    uint32_t skip = 0;
    while (x <= x2 && Transparent(s, x, y)) {
      ++x;
      ++skip;
    }
    if (x > x2) break;  // the row ends in transparent pixels
    uint32_t start = x;
    while (x <= x2 && !Transparent(s, x, y))
      ++x;
    onRun(skip, start, x - start);
  }
}

bool ColumnEmpty(Screen& s, uint32_t x, uint32_t y1, uint32_t y2) {
  for (uint32_t y = y1; y <= y2; ++y)
    if (!Transparent(s, x, y)) return false;
  return true;
}

bool RowEmpty(Screen& s, uint32_t y, uint32_t x1, uint32_t x2) {
  for (uint32_t x = x1; x <= x2; ++x)
    if (!Transparent(s, x, y)) return false;
  return true;
}

// Bytes GetSprite writes for the rectangle, in full (no 16-bit wrap).
uint64_t SpriteBytesNeeded(Screen& s, uint32_t x1, uint32_t y1, uint32_t x2, uint32_t y2) {
  if (y1 > y2) return kSpriteTableOffset;
  uint64_t bytes = kSpriteTableOffset + 2 * (uint64_t(y2) - y1 + 1);
  for (uint32_t y = y1; y <= y2; ++y) {
    bytes += 1;
    ScanRow(s, x1, x2, y,
            [&](uint32_t, uint32_t, uint32_t length) { bytes += kRunHeaderSize + length; });
  }
  return bytes;
}

}  // namespace

int32_t Screen::SpriteSize(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2) {
  const uint32_t bytesPerPixel = (uint32_t(bitsPerPixel) + 7) / 8;
  // Summed in 16 bits: sprites of 65536 bytes or more are outside the format.
  uint16_t size = uint16_t(kSpriteTableOffset + 2 * uint16_t(y2 - y1 + 1));
  for (uint32_t y = y1; y <= y2; ++y) {
    size = uint16_t(size + 1);
    ScanRow(*this, x1, x2, y, [&](uint32_t, uint32_t, uint32_t length) {
      size = uint16_t(size + kRunHeaderSize + bytesPerPixel * length);
    });
  }
  return int32_t(size);
}

void Screen::GetSprite(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, LargePtr sprite) {
  if (sprite.selector == 0 || !SelectorValid(sprite.selector)) return;
  const uint32_t limit = SegmentLimit(sprite.selector);
  if (sprite.offset > limit) return;
  const uint64_t room = uint64_t(limit) - sprite.offset + 1;
  const uint64_t needed = SpriteBytesNeeded(*this, x1, y1, x2, y2);
  if (needed > room) return;
  uint8_t* out = WriteBytes(sprite.selector, sprite.offset, uint32_t(needed));

  // Ink bounds. Column x2 and row y2 are never tested: without ink they are the result.
  uint32_t left = x1, top = y1, right = x2, bottom = y2;
  while (left < x2 && ColumnEmpty(*this, left, y1, y2))
    ++left;
  while (top < y2 && RowEmpty(*this, top, left, x2))
    ++top;
  while (right > left && ColumnEmpty(*this, right, top, y2))
    --right;
  while (bottom > top && RowEmpty(*this, bottom, left, right))
    --bottom;
  StoreU16(out + 0, uint16_t(left - x1));
  StoreU16(out + 2, uint16_t(top - y1));
  StoreU16(out + 4, uint16_t(right - x1));
  StoreU16(out + 6, uint16_t(bottom - y1));
  if (y1 > y2) return;

  uint8_t* data = out + kSpriteTableOffset;
  uint32_t p = 2 * (uint32_t(y2) - y1 + 1);  // write position, counted from offset 8
  for (uint32_t y = y1; y <= y2; ++y) {
    StoreU16(data + 2 * (y - y1), uint16_t(p));  // table entries hold the low 16 bits
    uint8_t& runCount = data[p];
    runCount = 0;
    ++p;
    ScanRow(*this, x1, x2, y, [&](uint32_t skip, uint32_t start, uint32_t length) {
      ++runCount;  // a byte: rows of more than 255 runs are outside the format
      StoreU16(data + p, uint16_t(skip));
      StoreU16(data + p + 2, uint16_t(length));
      p += kRunHeaderSize;
      for (uint32_t i = 0; i < length; ++i)
        data[p + i] = uint8_t(GetPixel(int16_t(start + i), int16_t(y)));
      p += length;
    });
  }
}

}  // namespace glyf
