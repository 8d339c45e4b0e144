/*
 * Encodes a built font into width, height and offset tables plus one run of glyph data.
 * MakeFontImage clears the image and hands it to one of three encoders by format; each notes the
 * current end of image.data as a glyph's offset before appending that glyph's bytes, so the tables
 * and data must grow together. Sprites take a longer path through CaptureSprite, which works out
 * the size, draws the pixels on a memory screen and copies back what the library captured.
 * DpfFileBytes later puts the header in front of finished cells.
 */
#include "tools/glyffont/font_image.h"

#include <algorithm>
#include <cstdio>

#include <glyf/platform/runtime.h>
#include <glyf/screen/large_block.h>
#include <glyf/screen/screen.h>

namespace glyffont {

namespace {

std::string Hex2(int code) {
  char b[4];
  std::snprintf(b, sizeof b, "%02X", code & 0xFF);
  return b;
}

// The bytes the sprite of pixels takes, counted in full; 0 when a row holds more than
// 255 runs (outside the format).
uint64_t SpriteBytesFor(const Bitmap& pixels) {
  // Fixed cost first, then for each row one byte plus 4 + length for each run of nonzero pixels. A
  // single row 5 0 5 has two runs of one pixel: 8 + 2 + 1 + 5 + 5 = 21 bytes.
  uint64_t bytes = 8 + 2 * uint64_t(pixels.height);
  for (int y = 0; y < pixels.height; ++y) {
    bytes += 1;
    int runs = 0;
    for (int x = 0; x < pixels.width;) {
      if (!pixels.At(x, y)) {
        ++x;
        continue;
      }
      int length = 0;
      while (x < pixels.width && pixels.At(x, y)) {
        ++x;
        ++length;
      }
      bytes += 4 + uint64_t(length);
      ++runs;
    }
    // A real size is at least 11 bytes, so 0 is free to signal the refusal; exactly 255 runs still
    // pass.
    if (runs > 255) return 0;
  }
  return bytes;
}

bool MakeSprites(const BuiltFont& font, FontImage& image, std::string& error) {
  for (int code = 0; code < 256; ++code) {
    const BuiltGlyph& g = font.glyphs[code];
    if (!g.present) continue;
    std::vector<uint8_t> sprite;
    if (!CaptureSprite(g.pixels, sprite, error)) {
      error = "glyph " + Hex2(code) + ": " + error;
      return false;
    }
    image.widths[code] = g.width;
    image.heights[code] = g.height;
    // CaptureSprite keeps each sprite below 65536 bytes, so 256 of them stay under 16 MB and the
    // offset fits 32 bits.
    image.offsets[code] = uint32_t(image.data.size());
    image.data.insert(image.data.end(), sprite.begin(), sprite.end());
  }
  return true;
}

void MakeBitmaps(const BuiltFont& font, FontImage& image) {
  for (int code = 0; code < 256; ++code) {
    const BuiltGlyph& g = font.glyphs[code];
    if (!g.present) continue;
    image.widths[code] = g.width;
    image.heights[code] = g.height;
    image.offsets[code] = uint32_t(image.data.size());
    for (int y = 0; y < g.height; ++y) {
      for (int x = 0; x < g.width; ++x)
        image.data.push_back(g.pixels.At(x, y));
    }
  }
}

// Every code of the run gets a cell, present or not, because the DPF file has no offset table and
// a cell is found by its place in the run.
void MakeCells(const BuiltFont& font, FontImage& image) {
  image.cellWidth = font.cellWidth;
  image.cellHeight = font.cellHeight;
  image.firstCode = font.firstCode;
  image.count = font.count;
  // Rounds up to whole bytes: a cell 9 pixels wide takes (9 + 7) / 8 = 2 bytes a row.
  const int rowSize = (font.cellWidth + 7) / 8;
  for (int i = 0; i < font.count; ++i) {
    // The run may wrap past 255: with firstCode 250, i = 6 gives code 0.
    const int code = (font.firstCode + i) % 256;
    const BuiltGlyph& g = font.glyphs[code];
    image.widths[code] = uint16_t(font.cellWidth);
    image.heights[code] = uint16_t(font.cellHeight);
    image.offsets[code] = uint32_t(image.data.size());
    for (int y = 0; y < font.cellHeight; ++y) {
      for (int b = 0; b < rowSize; ++b) {
        uint8_t byte = 0;
        for (int bit = 0; bit < 8; ++bit) {
          // In the last byte b * 8 + bit can pass the cell's width, so the padding bits rely on At
          // giving 0 there. Column 10 is b = 1, bit = 2, mask 20h.
          if (g.pixels.At(b * 8 + bit, y)) byte |= uint8_t(0x80 >> bit);
        }
        image.data.push_back(byte);
      }
    }
  }
}

}  // namespace

bool CaptureSprite(const Bitmap& pixels, std::vector<uint8_t>& sprite, std::string& error) {
  if (pixels.width < 1 || pixels.height < 1 || pixels.width > 65535 ||
      pixels.height > glyf::Screen::kRows) {
    error = "a sprite of " + std::to_string(pixels.width) + " x " + std::to_string(pixels.height) +
            " pixels cannot be made";
    return false;
  }
  const uint64_t bytes = SpriteBytesFor(pixels);
  if (bytes == 0) {
    error = "a row holds more than 255 runs, more than a sprite row can";
    return false;
  }
  // The size is known before anything is allocated, so an oversized glyph fails here with its byte
  // count rather than during the capture.
  if (bytes >= 0x10000) {
    error = "its sprite takes " + std::to_string(bytes) +
            " bytes; a sprite must stay below 65536 (use a smaller size)";
    return false;
  }
  glyf::Screen screen;
  if (!screen.AllocBuffer(uint16_t(pixels.width), uint16_t(pixels.height))) {
    error = "no memory for a drawing surface";
    return false;
  }
  for (int y = 0; y < pixels.height; ++y) {
    for (int x = 0; x < pixels.width; ++x) {
      // Zero pixels are left undrawn and keep the fresh surface's value, which must be 0 for them
      // to come out transparent.
      if (uint8_t v = pixels.At(x, y)) screen.PutPixel(int16_t(x), int16_t(y), v);
    }
  }
  uint16_t block = 0;
  glyf::AllocLarge(block, int32_t(bytes));
  if (block == 0) {
    screen.Destroy();
    error = "no memory for a sprite";
    return false;
  }
  glyf::FillLarge(glyf::LargePtr{0, block}, uint32_t(bytes), 0);
  // The far corner is inclusive, hence width - 1 and height - 1. The block must hold all GetSprite
  // writes, so SpriteBytesFor has to agree with the library's sprite layout.
  screen.GetSprite(0, 0, uint16_t(pixels.width - 1), uint16_t(pixels.height - 1),
                   glyf::LargePtr{0, block});
  const uint8_t* p = glyf::ReadBytes(block, 0, uint32_t(bytes));
  // p points into the block, so the bytes are copied out before FreeLarge.
  sprite.assign(p, p + bytes);
  glyf::FreeLarge(block);
  screen.Destroy();
  return true;
}

bool MakeFontImage(const BuiltFont& font, FontImage& image, std::string& error) {
  image = FontImage{};
  image.format = font.format;
  switch (font.format) {
    case FontFormat::Blf:
      if (!MakeSprites(font, image, error)) return false;
      break;
    case FontFormat::Bmf:
      MakeBitmaps(font, image);
      break;
    case FontFormat::Dpf:
      MakeCells(font, image);
      break;
  }
  // Offsets were cast to 32 bits while the data grew; an image large enough to wrap them is
  // refused here. The bound also keeps the size within the int32_t that SaveRecord passes to
  // AllocLarge.
  if (image.data.size() > 0x7FFFFFFF) {
    error = "the glyph data passes 2 GB";
    return false;
  }
  return true;
}

std::vector<uint8_t> DpfFileBytes(const FontImage& image) {
  // Bytes 0-3 and 8-15 are not read by the library: a name to tell the file by, then zeros.
  std::vector<uint8_t> bytes(16 + image.data.size(), 0);
  bytes[0] = 'D';
  bytes[1] = 'P';
  bytes[2] = 'F';
  bytes[3] = 0x1A;
  bytes[4] = uint8_t(image.cellWidth);
  bytes[5] = uint8_t(image.cellHeight);
  bytes[6] = uint8_t(image.count & 0xFF);  // 256 codes are written as 0
  bytes[7] = uint8_t(image.firstCode);
  std::copy(image.data.begin(), image.data.end(), bytes.begin() + 16);
  return bytes;
}

}  // namespace glyffont
