// BmfFont: proportional multi-coloured glyphs of one byte per pixel, drawn through a
// 256-entry colour map with the screen's PutPixel; a BMF file is a font record
// (fonts/font_record.cpp) with the "BMF" header. DpfFont derives from it for the colour map.
#pragma once

#include <glyf/fonts/font.h>

namespace glyf {

/// A font of one-byte-per-pixel glyphs drawn through a colour map.
class BmfFont : public Font {
 public:
  /// Binds the font to a screen with empty tables and a colour map that draws every pixel
  /// value in the palette entry of the same number.
  explicit BmfFont(Screen& screen);

  /// Sets colour-map entry 1: the colour of a one-colour font, and of every DPF pixel.
  void SetColor(uint8_t colour) { colorMap[1] = colour; }
  /// Sets colour-map entry index.
  void SetColorMapEntry(uint8_t index, uint8_t colour) { colorMap[index] = colour; }

  /// Draws each glyph's non-zero pixels in the colours their values map to.
  void DrawText(int16_t x, int16_t y, const ByteString& text) override;
  /// Reads a font record; the header is read but never compared.
  bool LoadAt(const ByteString& fileName, int32_t position) override;
  /// Writes a font record with the "BMF" header; -1 appends.
  bool SaveAt(const ByteString& fileName, int32_t position) override;

  uint8_t colorMap[kCodes];  ///< palette index drawn for each pixel value; 0 is transparent
};

}  // namespace glyf
