// BMF font: a font record whose glyph data holds, at glyphOffsets entry c, the bitmap of
// code c: charHeights[c] rows, top row first, each charWidths[c] bytes, leftmost pixel
// first, no gaps. A byte is a pixel value: 0 is transparent, 1 to 255 index the colour map.
//
// The glyph data comes from a file: a glyph is read only as far as the glyph data reaches,
// so one whose offset lies outside draws nothing and one that runs past the end is cut
// where the data ends.
#include <glyf/fonts/bmf_font.h>

#include <algorithm>

#include <glyf/fonts/font_record.h>
#include <glyf/screen/engine/device_engine.h>

namespace glyf {

BmfFont::BmfFont(Screen& screen) : Font(screen) {
  for (int n = 0; n < kCodes; ++n)
    colorMap[n] = uint8_t(n);
}

void BmfFont::DrawText(int16_t x, int16_t y, const ByteString& text) {
  Screen* target = screen;
  if (glyphBlock == 0 || !target) return;
  const GlyphData glyphs = ResolveGlyphs();
  // The bytes of code's glyph that are drawn: width x height (it fits 32 bits, at most
  // 65535 x 65535), cut where the glyph data ends.
  auto sizeOf = [&](uint8_t code) {
    return std::min(uint32_t(charWidths[code]) * charHeights[code],
                    glyphs.From(glyphOffsets[code]));
  };
  // On a screen whose PutPixel is the library's own, the engine draws the whole text, each
  // glyph clipped once; every other screen gets its PutPixel through the table, pixel by
  // pixel, glyph after glyph.
  if (const DeviceEngine* own = OwnDevice(*target)) {
    TextGlyph cells[kMaxTextGlyphs];
    uint32_t count = 0;
    ForEachGlyph(x, text, [&](uint8_t code, int16_t penX) {
      const uint32_t size = sizeOf(code);
      if (size != 0)
        cells[count++] = TextGlyph{glyphs.bytes + glyphOffsets[code], size, penX, charWidths[code]};
    });
    own->byteText(*target, ByteText{cells, count, y, colorMap});
    return;
  }
  ForEachGlyph(x, text, [&](uint8_t code, int16_t penX) {
    const uint16_t w = charWidths[code];
    const uint32_t size = sizeOf(code);
    if (size == 0) return;
    const uint8_t* pixel = glyphs.bytes + glyphOffsets[code];
    const uint8_t* end = pixel + size;
    for (uint16_t r = 0; pixel != end; ++r) {
      const int16_t row = int16_t(uint16_t(y) + r);
      const uint16_t columns = uint16_t(std::min<uint32_t>(w, uint32_t(end - pixel)));
      for (uint16_t k = 0; k < columns; ++k) {
        const uint8_t v = pixel[k];
        if (v == 0) continue;
        const int16_t column = int16_t(uint16_t(penX) + k);
        target->PutPixel(column, row, colorMap[v]);
      }
      pixel += columns;
    }
  });
}

bool BmfFont::LoadAt(const ByteString& fileName, int32_t position) {
  return LoadFrame(fileName, position, ReadRecordTables);
}

bool BmfFont::SaveAt(const ByteString& fileName, int32_t position) {
  return SaveRecord(*this, fileName, position, kBmfHeader);
}

}  // namespace glyf
