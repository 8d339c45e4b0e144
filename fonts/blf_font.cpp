// BLF font: a font record whose glyph data holds one sprite per glyph, in the library's
// run-length transparent format (screen/sprite.h): an 8-byte header of extents, a row table
// whose first entry is twice the number of rows, then per row a run count and runs of
// (skip, length, pixels). glyphOffsets gives each sprite's first byte within the glyph data;
// the sprite's top-left corner is the top-left corner of the character cell.
//
// The glyph data comes from a file: a sprite is passed to PutSprite only when its header
// and first row entry lie inside the glyph data, and PutSprite itself never reads past the
// end of the block whatever the sprite's tables, counts and lengths say.
#include <glyf/fonts/blf_font.h>

#include <glyf/fonts/font_record.h>
#include <glyf/screen/engine/device_engine.h>

namespace glyf {

namespace {
// The sprite header and the first row-table entry, which gives the number of rows.
constexpr uint32_t kSpriteMinimum = 8 + 2;
}  // namespace

void BlfFont::DrawText(int16_t x, int16_t y, const ByteString& text) {
  Screen* target = screen;
  if (glyphBlock == 0 || !target) return;
  const GlyphData glyphs = ResolveGlyphs();
  const uint16_t block = glyphBlock;
  // On a screen whose PutSprite is the library's own, the glyph block is resolved once and
  // the engine draws the whole text from it; every other screen gets its PutSprite through
  // the table, glyph after glyph.
  if (const DeviceEngine* own = OwnDevice(*target)) {
    SpriteGlyph sprites[kMaxTextGlyphs];
    uint32_t count = 0;
    ForEachGlyph(x, text, [&](uint8_t code, int16_t penX) {
      const uint32_t offset = glyphOffsets[code];
      if (glyphs.From(offset) >= kSpriteMinimum) sprites[count++] = SpriteGlyph{offset, penX};
    });
    own->spriteText(*target, SpriteText{ResolveBlock(), sprites, count, y});
    return;
  }
  ForEachGlyph(x, text, [&](uint8_t code, int16_t penX) {
    const uint32_t offset = glyphOffsets[code];
    if (glyphs.From(offset) >= kSpriteMinimum) target->PutSprite(penX, y, LargePtr{offset, block});
  });
}

bool BlfFont::LoadAt(const ByteString& fileName, int32_t position) {
  return LoadFrame(fileName, position, ReadRecordTables);
}

bool BlfFont::SaveAt(const ByteString& fileName, int32_t position) {
  return SaveRecord(*this, fileName, position, kBlfHeader);
}

}  // namespace glyf
