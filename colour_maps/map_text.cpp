// Text through colour maps. BLF glyphs are sprites, drawn with the sprite operations; BMF
// and DPF glyphs are bitmaps whose rows are cut to the drawable area in the 16-bit
// arithmetic of the fonts' PutPixel calls (a column or row past 32767 wraps), and whose
// visible runs go to the access whole.
#include <glyf/colour_maps/map_text.h>

#include <algorithm>

#include <glyf/colour_maps/engine/map_access.h>
#include <glyf/colour_maps/engine/map_kernels.h>
#include <glyf/colour_maps/map_drawing.h>
#include <glyf/platform/runtime.h>

namespace glyf {

namespace {

constexpr uint32_t kSpriteMinimum = 10;  // a header and one row-table entry

// The glyph data as drawing may read it: never more than glyphDataSize bytes and never past
// the block's limit.
struct Glyphs {
  const uint8_t* bytes = nullptr;
  uint32_t size = 0;
  uint32_t From(uint32_t offset) const { return offset < size ? size - offset : 0; }
};

Glyphs ResolveGlyphs(const Font& font) {
  Glyphs g;
  if (font.glyphBlock == 0 || font.glyphDataSize == 0 || !SelectorValid(font.glyphBlock)) return g;
  const uint64_t blockSize = uint64_t(SegmentLimit(font.glyphBlock)) + 1;
  g.size = uint32_t(std::min<uint64_t>(font.glyphDataSize, blockSize));
  g.bytes = ReadBytes(font.glyphBlock, 0, g.size);
  return g;
}

// Calls draw(code, penX) for each drawable code (width not 0, not the space), the pen
// advancing by every code's width in 16 bits.
template <class Draw>
void ForEachGlyph(const Font& font, int16_t x, const ByteString& text, Draw&& draw) {
  for (uint8_t code : text) {
    const uint16_t advance = font.charWidths[code];
    if (advance != 0 && code != Font::kSpace) draw(code, x);
    x = int16_t(uint16_t(x) + advance);
  }
}

// Calls run(k, column, n) for the glyph columns k..k+n-1 of a row of `width` from pen
// column x0 that land on columns 0..maxX (column = (x0 + k) in 16 bits).
template <class Run>
void VisibleColumns(uint16_t x0, uint32_t width, uint16_t maxX, Run&& run) {
  uint32_t k = 0;
  while (k < width) {
    const uint16_t c = uint16_t(x0 + k);
    if (c > maxX) {
      k += 0x10000u - c;  // on to where the column wraps to 0
      continue;
    }
    const uint32_t n = std::min<uint32_t>(width - k, uint32_t(maxX) - c + 1);
    run(k, c, n);
    k += n;
  }
}

void BlfGlyphs(BlfFont& font, int16_t x, int16_t y, const ByteString& text,
               void (*draw)(Screen&, int16_t, int16_t, LargePtr, const void*), const void* with) {
  Screen* target = font.screen;
  if (font.glyphBlock == 0 || !target) return;
  const Glyphs glyphs = ResolveGlyphs(font);
  ForEachGlyph(font, x, text, [&](uint8_t code, int16_t penX) {
    const uint32_t offset = font.glyphOffsets[code];
    if (glyphs.From(offset) < kSpriteMinimum) return;
    draw(*target, penX, y, LargePtr{offset, font.glyphBlock}, with);
  });
}

}  // namespace

void TransText(BlfFont& font, int16_t x, int16_t y, const ByteString& text, const ColourMap& map) {
  BlfGlyphs(
      font, x, y, text,
      [](Screen& s, int16_t px, int16_t py, LargePtr glyph, const void* m) {
        TransSprite(s, px, py, glyph, *static_cast<const ColourMap*>(m));
      },
      &map);
}

void RemapText(BlfFont& font, int16_t x, int16_t y, const ByteString& text,
               const RemapTable& table) {
  BlfGlyphs(
      font, x, y, text,
      [](Screen& s, int16_t px, int16_t py, LargePtr glyph, const void* t) {
        RemapSprite(s, px, py, glyph, *static_cast<const RemapTable*>(t));
      },
      &table);
}

void ColourText(BlfFont& font, int16_t x, int16_t y, const ByteString& text, uint8_t colour) {
  RemapText(font, x, y, text, SingleColourRemap(colour));
}

void TransText(BmfFont& font, int16_t x, int16_t y, const ByteString& text, const ColourMap& map) {
  Screen* target = font.screen;
  const uint8_t* m = map.Bytes();
  if (font.glyphBlock == 0 || !target || !m || target->selector == 0) return;
  Screen& s = *target;
  const Glyphs glyphs = ResolveGlyphs(font);
  const uint8_t* colours = font.colorMap;
  WithMapAccess(s, [&](auto& a) {
    a.Open(0, s.maxY);
    ForEachGlyph(font, x, text, [&](uint8_t code, int16_t penX) {
      const uint32_t offset = font.glyphOffsets[code];
      const uint16_t w = font.charWidths[code];
      // width x height fits 32 bits (at most 65535 x 65535).
      const uint32_t size = std::min(uint32_t(w) * font.charHeights[code], glyphs.From(offset));
      const uint8_t* pixel = glyphs.bytes + offset;
      for (uint32_t r = 0, at = 0; at < size; ++r, at += w) {
        const uint16_t row = uint16_t(uint16_t(y) + r);
        if (row > s.maxY) continue;
        const uint8_t* line = pixel + at;
        VisibleColumns(
            uint16_t(penX), std::min<uint32_t>(w, size - at), s.maxX,
            [&](uint32_t k, uint16_t c, uint32_t n) {
              a.Modify(c, row, n,
                       [&](uint8_t* to, const uint8_t* under, uint32_t done, uint32_t len) {
                         const uint8_t* v = line + k + done;
                         for (uint32_t i = 0; i < len; ++i)
                           to[i] = v[i] ? m[uint32_t(colours[v[i]]) << 8 | under[i]] : under[i];
                       });
            });
      }
    });
    a.Finish();
  });
}

void TransText(DpfFont& font, int16_t x, int16_t y, const ByteString& text, const ColourMap& map) {
  Screen* target = font.screen;
  const uint8_t* m = map.Bytes();
  if (font.glyphBlock == 0 || !target || !m || target->selector == 0) return;
  Screen& s = *target;
  const Glyphs glyphs = ResolveGlyphs(font);
  const uint8_t* row = m + (uint32_t(font.colorMap[1]) << 8);
  const uint32_t rows = font.cellHeight;
  WithMapAccess(s, [&](auto& a) {
    a.Open(0, s.maxY);
    ForEachGlyph(font, x, text, [&](uint8_t code, int16_t penX) {
      const uint32_t offset = font.glyphOffsets[code];
      const uint32_t w = font.charWidths[code];
      const uint32_t rowBytes = (w + 7) / 8;
      uint32_t left = glyphs.From(offset);  // glyph bytes that may still be read
      const uint8_t* byte = glyphs.bytes + offset;
      for (uint32_t r = 0; r < rows && left > 0; ++r) {
        const uint32_t n = std::min(rowBytes, left);
        const uint16_t line = uint16_t(uint16_t(y) + r);
        if (line <= s.maxY) {
          const uint8_t* bits = byte;
          // The columns of the bytes this row has (the data may end inside it).
          VisibleColumns(uint16_t(penX), std::min(w, n * 8), s.maxX,
                         [&](uint32_t k, uint16_t c, uint32_t count) {
                           a.Modify(
                               c, line, count,
                               [&](uint8_t* to, const uint8_t* under, uint32_t done, uint32_t len) {
                                 for (uint32_t i = 0; i < len; ++i) {
                                   const uint32_t j = k + done + i;
                                   const bool set = bits[j >> 3] & (0x80u >> (j & 7));
                                   to[i] = set ? row[under[i]] : under[i];
                                 }
                               });
                         });
        }
        byte += n;
        left -= n;
        if (n < rowBytes) break;  // the glyph data ends inside this row
      }
    });
    a.Finish();
  });
}

}  // namespace glyf
