// DPF font. A font may start at any byte position of a file; offsets from that position:
//
//   0   4 bytes   not interpreted
//   4   uint8     cell width in pixels
//   5   uint8     cell height in pixels
//   6   uint8     glyph count; 0 means 256
//   7   uint8     code of the first glyph
//   8   8 bytes   not interpreted
//   16  count x glyph size   the glyphs for codes first, first + 1, ... (past 255 the run
//                            continues at code 0)
//
// Row size = (cell width + 7) / 8 bytes, glyph size = cell height x row size. A glyph is its
// rows top to bottom; in a row the pixels run from bit 7 of the first byte (leftmost) to
// bit 0, then on into the next byte; bits past the cell width are ignored. A set bit is a
// pixel in the font's colour, a clear bit is transparent. A header shorter than 16 bytes is
// a fatal input/output error.
//
// The glyph data comes from a file: a cell is read only as far as the glyph data reaches,
// so one whose offset lies outside draws nothing and one that runs past the end is cut
// where the data ends.
#include <glyf/fonts/dpf_font.h>

#include <bit>

#include <glyf/fonts/font_record.h>
#include <glyf/screen/engine/device_engine.h>

namespace glyf {

namespace {

constexpr uint32_t kDpfHeaderSize = 16;

void ReadDpfHeader(Font& font, File& file) {
  DpfFont& dpf = static_cast<DpfFont&>(font);
  uint8_t header[kDpfHeaderSize];
  ReadExact(file, header, kDpfHeaderSize);
  dpf.cellWidth = header[4];
  dpf.cellHeight = header[5];
  dpf.glyphCount = header[6] == 0 ? 256 : header[6];
  dpf.firstCode = header[7];
  for (int n = 0; n < Font::kCodes; ++n) {
    dpf.charWidths[n] = 0;
    dpf.charHeights[n] = 0;
    dpf.glyphOffsets[n] = 0;
  }
  const uint16_t rowSize = uint16_t((dpf.cellWidth + 7) >> 3);
  const uint16_t glyphSize = uint16_t(dpf.cellHeight * rowSize);
  dpf.glyphDataSize = uint32_t(glyphSize) * dpf.glyphCount;
  // Codes counted in 16 bits (up to 510), each landing on its table entry modulo 256.
  const uint16_t last = uint16_t(dpf.firstCode + dpf.glyphCount - 1);
  for (uint16_t i = dpf.firstCode; i <= last; ++i) {
    const uint8_t e = uint8_t(i & 0xFF);
    dpf.charWidths[e] = dpf.cellWidth;
    dpf.charHeights[e] = dpf.cellHeight;
    dpf.glyphOffsets[e] = uint32_t(i - dpf.firstCode) * glyphSize;
  }
}

}  // namespace

void DpfFont::DrawText(int16_t x, int16_t y, const ByteString& text) {
  Screen* target = screen;
  if (glyphBlock == 0 || !target) return;
  const GlyphData glyphs = ResolveGlyphs();
  const int32_t colour = colorMap[1];
  const uint8_t rows = cellHeight;
  // On a screen whose PutPixel is the library's own, the engine draws the whole text, each
  // cell clipped once; every other screen gets its PutPixel through the table, pixel by
  // pixel, glyph after glyph.
  if (const DeviceEngine* own = OwnDevice(*target)) {
    TextGlyph cells[kMaxTextGlyphs];
    uint32_t count = 0;
    ForEachGlyph(x, text, [&](uint8_t code, int16_t penX) {
      const uint32_t offset = glyphOffsets[code];
      const uint32_t left = glyphs.From(offset);  // glyph bytes that may be read
      if (left != 0)
        cells[count++] = TextGlyph{glyphs.bytes + offset, left, penX, charWidths[code]};
    });
    own->bitText(*target, BitText{cells, count, y, rows, uint8_t(colour)});
    return;
  }
  ForEachGlyph(x, text, [&](uint8_t code, int16_t penX) {
    const uint32_t offset = glyphOffsets[code];
    const uint16_t w = charWidths[code];
    uint32_t left = glyphs.From(offset);  // glyph bytes that may still be read
    if (left == 0) return;
    const uint8_t* byte = glyphs.bytes + offset;
    for (uint16_t r = 0; r < rows; ++r) {
      const int16_t row = int16_t(uint16_t(y) + r);
      // Each row starts with a fresh byte and takes one byte per 8 columns.
      for (uint32_t k = 0; k < w; k += 8) {
        if (left == 0) return;
        --left;
        uint32_t bits = *byte++;
        if (w - k < 8) bits &= 0xFFu << (8 - (w - k)) & 0xFFu;  // columns past the width
        // The set bits from bit 7 down, left to right.
        while (bits != 0) {
          const int bit = std::countl_zero(uint8_t(bits));
          const int16_t column = int16_t(uint16_t(penX) + k + bit);
          target->PutPixel(column, row, colour);
          bits &= ~(0x80u >> bit);
        }
      }
    }
  });
}

bool DpfFont::LoadAt(const ByteString& fileName, int32_t position) {
  return LoadFrame(fileName, position, ReadDpfHeader);
}

bool DpfFont::SaveAt(const ByteString&, int32_t) {
  return false;
}

}  // namespace glyf
