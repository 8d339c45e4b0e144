// DpfFont: fixed-cell one-bit glyphs for a run of consecutive codes, drawn pixel by pixel
// in colour-map entry 1 (SetColor) with the screen's PutPixel. Read-only: SaveAt writes
// nothing and returns false.
#pragma once

#include <glyf/fonts/bmf_font.h>

namespace glyf {

/// A read-only font of fixed one-bit cells drawn in colour-map entry 1.
class DpfFont : public BmfFont {
 public:
  /// Binds the font to a screen with an identity colour map and an empty cell (every cell
  /// field 0).
  explicit DpfFont(Screen& screen) : BmfFont(screen) {}

  /// Draws the set bits of each drawable code's cell in colour-map entry 1.
  void DrawText(int16_t x, int16_t y, const ByteString& text) override;
  /// Reads a DPF font; the header fields and tables change as soon as the header is read.
  bool LoadAt(const ByteString& fileName, int32_t position) override;
  /// Writes nothing, touches no file, returns false.
  bool SaveAt(const ByteString& fileName, int32_t position) override;

  uint8_t cellWidth = 0;    ///< width of every glyph in pixels
  uint8_t cellHeight = 0;   ///< height of every glyph in pixels
  uint16_t glyphCount = 0;  ///< glyphs in the file, 1 to 256
  uint8_t firstCode = 0;    ///< code of the first glyph
};

}  // namespace glyf
