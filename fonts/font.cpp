#include <glyf/fonts/font.h>

#include <algorithm>
#include <string>

#include <glyf/fonts/font_record.h>
#include <glyf/platform/runtime.h>
#include <glyf/screen/large_block.h>

namespace glyf {

Font::Font(Screen& boundScreen)
    : glyphOffsets{},
      charWidths{},
      charHeights{},
      screen(&boundScreen),
      glyphDataSize(0),
      glyphBlock(0) {}

void Font::DrawCentered(int16_t y, const ByteString& text) {
  if (!screen) return;
  uint16_t w = TextWidth(text);
  // The visible width minus the text width in 16 bits, halved as an unsigned value.
  uint16_t x = uint16_t(uint16_t(screen->maxX + 1) - w) >> 1;
  DrawText(int16_t(x), y, text);
}

void Font::DrawJustified(uint8_t horizontal, uint8_t vertical, const ByteString& text) {
  if (horizontal > 2 || vertical > 2 || !screen) return;
  // maxX and maxY themselves, not the visible width and height: right and bottom placed
  // text ends one pixel short of the edge.
  uint16_t x = 0;
  if (horizontal != 0) {
    uint16_t room = uint16_t(screen->maxX - TextWidth(text));
    x = horizontal == 1 ? uint16_t(room >> 1) : room;
  }
  uint16_t y = 0;
  if (vertical != 2) {
    uint16_t room = uint16_t(screen->maxY - TextHeight(text));
    y = vertical == 1 ? uint16_t(room >> 1) : room;
  }
  DrawText(int16_t(x), int16_t(y), text);
}

uint16_t Font::TextWidth(const ByteString& text) const {
  uint16_t width = 0;
  for (uint8_t code : text)
    width = uint16_t(width + charWidths[code]);
  return width;
}

uint16_t Font::TextHeight(const ByteString& text) const {
  uint16_t height = 0;
  for (uint8_t code : text)
    height = std::max(height, charHeights[code]);
  return height;
}

bool Font::Load(const ByteString& fileName) {
  return LoadAt(fileName, 0);
}

bool Font::Save(const ByteString& fileName) {
  return SaveAt(fileName, 0);
}

void Font::Destroy() {
  FreeLarge(glyphBlock);
  screen = nullptr;
}

const Font::GlyphCache& Font::RefillGlyphCache() const {
  GlyphCache& c = glyphCache_;
  c = GlyphCache{*MemoryEpoch, glyphBlock, glyphDataSize, GlyphData(), false, SpriteBytes()};
  if (glyphBlock == 0 || glyphDataSize == 0) return c;
  // An invalid selector reports limit 0, as a valid block of one byte does.
  const uint32_t limit = SegmentLimit(glyphBlock);
  if (limit == 0 && !SelectorValid(glyphBlock)) return c;
  // Both bounds: the declared size and the block's own limit.
  c.glyphs.size = uint32_t(std::min<uint64_t>(glyphDataSize, uint64_t(limit) + 1));
  c.glyphs.bytes = ReadBytes(glyphBlock, 0, c.glyphs.size);
  // Glyph bytes in the VGA window (a block of the program's onto A0000h) follow the window's
  // moves, which *MemoryEpoch does not count: they are resolved again at every call.
  if (FollowsWindow(glyphBlock, 0, c.glyphs.size)) c.epoch = 0;
  return c;
}

SpriteBytes Font::RefillWholeBlock() const {
  GlyphCache& c = glyphCache_;
  c.whole = glyphBlock != 0 ? SpriteBytes(LargePtr{0, glyphBlock}) : SpriteBytes();
  c.wholeResolved = true;
  return c.whole;
}

bool Font::LoadFrame(const ByteString& fileName, int32_t position, ReadTables readTables) {
  std::string name;
  if (!FontFileName(fileName, name) || !FileExists(name)) return false;
  File file;
  OpenForRead(file, name);
  SeekFontPosition(file, position);
  FreeLarge(glyphBlock);
  readTables(*this, file);

  // AllocLarge takes a signed 32-bit size: larger sizes cannot be held, and an empty
  // glyph block is never allocated, so a font without glyph data does not load. Glyph data
  // larger than the rest of the file could never be read in full: no block is taken for it.
  bool loaded = false;
  if (glyphDataSize != 0 && glyphDataSize <= uint32_t(INT32_MAX) &&
      glyphDataSize <= BytesLeft(file)) {
    AllocLarge(glyphBlock, int32_t(glyphDataSize));
    if (glyphBlock != 0) {
      int32_t done = 0;
      ReadLarge(file, LargePtr{0, glyphBlock}, int32_t(glyphDataSize), done);
      loaded = uint32_t(done) == glyphDataSize;
    }
  }
  Close(file);
  return loaded;
}

}  // namespace glyf
