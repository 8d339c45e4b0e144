// Font: the glyphs of one bitmap font for the 256 character codes, bound to one screen.
// The base type holds the per-code tables and the glyph block, measures strings and places
// them by justification codes; the format types (BlfFont, BmfFont, DpfFont) draw glyphs and
// read and write their files. The ten virtual operations keep the order of the table.
//
// Text layout works in 16 bits as the fields do: pen advances and text widths wrap, and the
// centred positions shift the 16-bit difference right as an unsigned value, so a text wider
// than the screen is centred far to the right (x of 16384 or more), not to the left.
#pragma once

#include <cstdint>

#include <glyf/fonts/byte_string.h>
#include <glyf/platform/files.h>
#include <glyf/platform/runtime.h>
#include <glyf/screen/screen.h>
#include <glyf/screen/sprite.h>

namespace glyf {

/// A bitmap font of 256 character codes bound to one screen: measuring, centring and
/// justifying text; the format types draw glyphs and read and write files.
class Font {
 public:
  /// Character codes of a font.
  static constexpr int kCodes = 256;
  static constexpr uint8_t kSpace = 32;  ///< never drawn, whatever glyph it has

  /// Binds the font to a screen with empty tables and no glyph block.
  explicit Font(Screen& screen);
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // The virtual operations; each ends with its place in the font's table.
  /// Draws text with the top-left corner of its first glyph at (x, y).
  virtual void DrawText(int16_t x, int16_t y, const ByteString& text) = 0;  // 0
  /// Draws text centred in the visible width (maxX + 1) with its top at row y.
  virtual void DrawCentered(int16_t y, const ByteString& text);  // 1
  /// Places text by codes: horizontal 0 left, 1 centred, 2 right; vertical 0 bottom,
  /// 1 centred, 2 top. A code above 2 draws nothing.
  virtual void DrawJustified(uint8_t horizontal, uint8_t vertical, const ByteString& text);  // 2
  /// The sum of the widths of text's codes, wrapping in 16 bits.
  virtual uint16_t TextWidth(const ByteString& text) const;  // 3
  /// The largest height of text's codes.
  virtual uint16_t TextHeight(const ByteString& text) const;  // 4
  /// Reads the font at the start of the file (LoadAt at position 0); true on success.
  virtual bool Load(const ByteString& fileName);  // 5
  /// Writes the font at the start of the file (SaveAt at position 0); true on success.
  virtual bool Save(const ByteString& fileName);  // 6
  /// Reads the font that starts at byte position of the file; true on success.
  virtual bool LoadAt(const ByteString& fileName, int32_t position) = 0;  // 7
  /// Writes the font at byte position of the file (-1 appends); true on success.
  virtual bool SaveAt(const ByteString& fileName, int32_t position) = 0;  // 8
  /// Releases the glyph block and detaches the font from its screen.
  virtual void Destroy();  // 9

  /// Releases nothing: Destroy, called explicitly, frees the glyph block.
  virtual ~Font() = default;

  // What the font holds: each code's glyph offset, width and height, its screen and its
  // glyph block, in this order.
  uint32_t glyphOffsets[kCodes];  ///< offset of each code's glyph in the glyph block
  uint16_t charWidths[kCodes];    ///< pen advance; 0 = never drawn
  uint16_t charHeights[kCodes];   ///< height used by TextHeight
  Screen* screen;                 ///< not owned; null after Destroy
  uint32_t glyphDataSize;         ///< bytes of glyph data; 0 before any load
  uint16_t glyphBlock;            ///< large block of the glyph data; 0 = none

 protected:
  /// The glyph data as drawing may read it, resolved once per DrawText: never more than
  /// glyphDataSize bytes and never past the block's limit, whatever the fields say.
  struct GlyphData {
    const uint8_t* bytes = nullptr;  ///< the first glyph byte; nullptr when there are none
    uint32_t size = 0;               ///< bytes drawing may read
    /// Bytes from offset to the end of the glyph data; 0 when offset lies outside it.
    uint32_t From(uint32_t offset) const { return offset < size ? size - offset : 0; }
  };
  /// Empty without a block, a screen, or a valid selector. Kept from one DrawText to the
  /// next while the memory map, glyphBlock and glyphDataSize stay the same.
  GlyphData ResolveGlyphs() const { return Resolved().glyphs; }
  /// The bytes from the glyph block's first byte to the end of the block, as PutSprite of an
  /// offset in the block reads them; kept as ResolveGlyphs keeps its bytes.
  SpriteBytes ResolveBlock() const {
    const GlyphCache& c = Resolved();
    return c.wholeResolved ? c.whole : RefillWholeBlock();
  }

  /// Calls draw(code, x) for each drawable code of text (width not 0, not the space) with the
  /// pen column, advancing the pen by every code's width in 16 bits.
  template <class DrawGlyph>
  void ForEachGlyph(int16_t x, const ByteString& text, DrawGlyph draw) const {
    for (uint8_t code : text) {
      uint16_t advance = charWidths[code];
      if (advance != 0 && code != kSpace) draw(code, x);
      x = int16_t(uint16_t(x) + advance);
    }
  }

  /// Reads the format's header and tables from the file's position and sets glyphDataSize.
  using ReadTables = void (*)(Font& font, File& file);
  /// The load frame of every format: a regular file of that name must exist (else false,
  /// nothing changed); open, move to position, free the old block, readTables, allocate
  /// glyphDataSize bytes and read them. True only when all glyph bytes arrived.
  bool LoadFrame(const ByteString& fileName, int32_t position, ReadTables readTables);

 private:
  // The glyph data's host bytes as last resolved, and what they were resolved for: valid
  // while *MemoryEpoch keeps its value (no descriptor changed, no block moved or freed).
  struct GlyphCache {
    uint64_t epoch = 0;  // 0: nothing resolved
    uint16_t block = 0;
    uint32_t dataSize = 0;
    GlyphData glyphs;
    bool wholeResolved = false;  // whole is resolved only when a BLF font asks for it
    SpriteBytes whole;
  };
  const GlyphCache& Resolved() const {
    const GlyphCache& c = glyphCache_;
    if (c.epoch == *MemoryEpoch && c.block == glyphBlock && c.dataSize == glyphDataSize) return c;
    return RefillGlyphCache();
  }
  __attribute__((cold, noinline)) const GlyphCache& RefillGlyphCache() const;
  __attribute__((cold, noinline)) SpriteBytes RefillWholeBlock() const;
  mutable GlyphCache glyphCache_;
};

}  // namespace glyf
