// Reading a sprite from untrusted bytes (a BLF glyph): every offset, run count and run
// length is checked against the bytes there are before it is followed.
//
// Sprite layout (little-endian): leftExtent, topExtent, rightExtent, bottomExtent (int16
// each, inclusive ink bounds), then one uint16 per row with the offset of the row's data
// counted from byte 8 (so the first entry is 2 x rows), then the rows: a run count
// (uint8), and per run a skip (uint16, transparent pixels before it), a length (uint16, at
// least 1) and that many pixel bytes.
#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <string>

#include "tools/glyffont/bitmap.h"

namespace glyffont {

struct SpriteInfo {
  int rows = 0;
  int columns = 0;  // one past the rightmost pixel any run reaches
  int16_t leftExtent = 0, topExtent = 0, rightExtent = 0, bottomExtent = 0;
  uint32_t size = 0;            // bytes from the header to the end of the last row
  std::bitset<256> colours;     // pixel values the runs hold
  bool inkFound = false;        // some run holds a pixel
  int inkLeft = 0, inkTop = 0;  // the ink's bounds as found in the runs
  int inkRight = -1, inkBottom = -1;
};

// Checks the sprite in bytes [0, available); false with the first fault found.
bool CheckSprite(const uint8_t* bytes, size_t available, SpriteInfo& info, std::string& fault);

// Decodes a sprite already checked into an image of info.columns x info.rows (0 where no
// run lies).
Bitmap DecodeSprite(const uint8_t* bytes, const SpriteInfo& info);

}  // namespace glyffont
