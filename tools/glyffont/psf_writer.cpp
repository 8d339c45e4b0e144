// PSF2 as written here: the 32-byte header (magic 72h B5h 4Ah 86h, version 0, header size
// 32, flags 1 for the Unicode table, 256 glyphs, bytes per glyph, height, width), glyph i
// for code i as rows of whole bytes (leftmost pixel in bit 7), then the table: for each
// glyph the UTF-8 of the character its code shows (none for NUL and codes without a
// glyph, such as a DPF's blank cells other than spaces), ended by the byte FFh.
#include "tools/glyffont/font_export.h"

namespace glyffont {

namespace {

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i)
    out.push_back(uint8_t(v >> (8 * i)));
}

void PutUtf8(std::vector<uint8_t>& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(uint8_t(c));
  } else if (c < 0x800) {
    out.push_back(uint8_t(0xC0 | (c >> 6)));
    out.push_back(uint8_t(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(uint8_t(0xE0 | (c >> 12)));
    out.push_back(uint8_t(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(uint8_t(0x80 | (c & 0x3F)));
  } else {
    out.push_back(uint8_t(0xF0 | (c >> 18)));
    out.push_back(uint8_t(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(uint8_t(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(uint8_t(0x80 | (c & 0x3F)));
  }
}

}  // namespace

std::vector<uint8_t> Psf2Bytes(const FontPixels& font, const ExportOptions& options) {
  const int width = std::max(font.cellWidth, 1), height = std::max(font.cellHeight, 1);
  const int rowBytes = (width + 7) / 8;
  const std::array<bool, 256> ink = InkValues(font);
  std::vector<uint8_t> out = {0x72, 0xB5, 0x4A, 0x86};
  for (uint32_t v :
       {0u, 32u, 1u, 256u, uint32_t(rowBytes * height), uint32_t(height), uint32_t(width)})
    Put32(out, v);
  for (int c = 0; c < 256; ++c) {
    const Bitmap& g = font.glyphs[c];
    for (int y = 0; y < height; ++y) {
      for (int b = 0; b < rowBytes; ++b) {
        uint8_t byte = 0;
        for (int bit = 0; bit < 8; ++bit) {
          if (font.present[c] && ink[g.At(b * 8 + bit, y)]) byte |= uint8_t(0x80 >> bit);
        }
        out.push_back(byte);
      }
    }
  }
  for (int c = 0; c < 256; ++c) {
    if (Exported(font, options.charset, c)) PutUtf8(out, UnicodeOf(options.charset, c));
    out.push_back(0xFF);
  }
  return out;
}

}  // namespace glyffont
