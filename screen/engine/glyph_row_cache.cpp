// The table of glyph rows (screen/engine/glyph_row_cache.h) and how an entry is read.
#include <glyf/screen/engine/glyph_row_cache.h>

#if GLYF_GLYPH_ROW_CACHE
namespace glyf {

namespace {

// Two entries for each of 64 sets, the set chosen by the sprite's address; a fill replaces
// the entry of its set that was not filled last.
constexpr uint32_t kSets = 64;
struct Set {
  GlyphRowEntry way[2];
  uint8_t last = 0;
};
Set table[kSets];

uint32_t SetOf(const uint8_t* sprite) {
  const uint64_t a = uint64_t(reinterpret_cast<uintptr_t>(sprite));
  return uint32_t((a * 0x9E3779B97F4A7C15ull) >> 58);  // the top 6 bits
}

}  // namespace

GlyphRowEntry& GlyphRowSlot(const uint8_t* sprite, bool& seen) {
  Set& set = table[SetOf(sprite)];
  seen = true;
  if (set.way[0].sprite == sprite) return set.way[0];
  if (set.way[1].sprite == sprite) return set.way[1];
  seen = false;
  set.last ^= 1;
  GlyphRowEntry& slot = set.way[set.last];
  slot.sprite = sprite;
  slot.tried = slot.kept = false;
  return slot;
}

void FillGlyphRows(GlyphRowEntry& slot, const SpriteBytes& sprite) {
  slot.tried = true;
  slot.kept = false;
  uint16_t firstEntry = 0;
  if (!sprite.U16(kSpriteTableOffset, firstEntry)) return;
  const uint32_t rows = firstEntry / 2u;
  if (rows == 0 || rows > GlyphRowEntry::kRows) return;
  const uint32_t at = kSpriteTableOffset + firstEntry;
  uint32_t end = at;
  for (uint32_t r = 0; r < rows; ++r) {
    SpriteRowRuns runs(sprite, end);
    uint64_t pixels = 0;
    uint8_t written = 0;
    SpriteRun run;
    while (runs.Next(run)) {
      if (run.column + int32_t(run.length) > 8) return;  // a run past the first eight columns
      for (uint32_t k = 0; k < run.length; ++k) {
        const uint32_t c = uint32_t(run.column) + k;
        pixels |= uint64_t(run.pixels[k]) << (8 * c);
        written |= uint8_t(0x80u >> c);
      }
    }
    if (runs.truncated()) return;
    slot.pixels[r] = pixels;
    slot.written[r] = written;
    end = runs.end();
  }
  if (end - at > GlyphRowEntry::kBytes) return;
  slot.firstEntry = firstEntry;
  slot.length = uint16_t(end - at);
  std::memcpy(slot.bytes, sprite.data() + at, slot.length);
  slot.kept = true;
}

}  // namespace glyf
#endif
