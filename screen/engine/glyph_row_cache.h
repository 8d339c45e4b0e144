// The rows of small BLF glyphs as PutSprite draws them, kept between texts: for each row the
// pixels of the glyph's first eight columns and which of them its runs write. A glyph whose
// runs all end within eight columns, of at most kRows rows and kBytes bytes of row data,
// gets an entry when it is drawn wholly inside the surface a second time; later draws at any
// such place store each row with one merge instead of walking the runs again.
//
// An entry keeps a copy of the bytes it was read from, the first row-table entry and the row
// data, and is used only while the sprite's bytes still equal that copy: whatever changes
// the glyph data (a new load, a write into the block, a block that moved), the next draw
// compares, misses and walks the runs. The entries are one fixed table of the library, as
// one drawing operation runs at a time: nothing is allocated.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include <glyf/screen/sprite.h>

// Builds optimised for size (the browser pages) keep no row cache.
#if defined(__OPTIMIZE_SIZE__)
#define GLYF_GLYPH_ROW_CACHE 0
#else
#define GLYF_GLYPH_ROW_CACHE 1
#endif

#if GLYF_GLYPH_ROW_CACHE
namespace glyf {

struct GlyphRowEntry {
  static constexpr uint32_t kRows = 16;    // rows of a glyph kept
  static constexpr uint32_t kBytes = 224;  // bytes of its row data kept

  const uint8_t* sprite = nullptr;  // the sprite's first byte: a key, never read
  bool tried = false;               // FillGlyphRows ran for that sprite
  bool kept = false;                // and found it fits: the rows below are its
  uint16_t firstEntry = 0;          // the first row-table entry: 2 x the rows
  uint16_t length = 0;              // bytes of row data, from offset 8 + firstEntry
  uint8_t written[kRows];           // bit 7 - c set: column c is written
  uint64_t pixels[kRows];           // byte c: the pixel of column c
  uint8_t bytes[kBytes];            // the row data read

  // True when the sprite's bytes are those the entry was read from.
  bool Matches(const SpriteBytes& s) const {
    const uint32_t at = kSpriteTableOffset + firstEntry;
    if (s.size() < at || s.size() - at < length ||
        LoadU16(s.data() + kSpriteTableOffset) != firstEntry)
      return false;
    return std::memcmp(s.data() + at, bytes, length) == 0;
  }
};

// The entry for the sprite whose bytes start at sprite; seen tells whether it was there
// already (else a new one, neither tried nor kept, now holds that key).
GlyphRowEntry& GlyphRowSlot(const uint8_t* sprite, bool& seen);

// Reads the sprite's rows into the slot and marks it tried; kept only when the sprite fits
// an entry (rows, bytes, no run past column 7, no row cut short by the end of the block).
void FillGlyphRows(GlyphRowEntry& slot, const SpriteBytes& sprite);

}  // namespace glyf
#endif
