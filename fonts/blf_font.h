// BlfFont: glyphs stored as ready-made run-length sprites, drawn with the screen's
// PutSprite; a BLF file is a font record (fonts/font_record.cpp) with the "BLF" header.
#pragma once

#include <glyf/fonts/font.h>

namespace glyf {

/// A font whose glyphs are sprites (anti-aliased in palette entries of the program's choice).
class BlfFont : public Font {
 public:
  /// Binds the font to a screen with empty tables and no glyph block.
  explicit BlfFont(Screen& screen) : Font(screen) {}

  /// Draws each drawable code's sprite with its top-left corner at the pen position.
  void DrawText(int16_t x, int16_t y, const ByteString& text) override;
  /// Reads a font record; the header is read but never compared.
  bool LoadAt(const ByteString& fileName, int32_t position) override;
  /// Writes a font record with the "BLF" header; -1 appends.
  bool SaveAt(const ByteString& fileName, int32_t position) override;
};

}  // namespace glyf
