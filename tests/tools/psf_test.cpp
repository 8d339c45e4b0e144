// Bitmap sources read pixel for pixel: PSF1 and PSF2 console fonts (plain and gzip), with
// and without Unicode tables, raw ROM dumps by size or named cell, and hostile headers and
// tables refused with one line.
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "tool_support.h"
#include "tools/glyffont/cell_source.h"
#include "tools/glyffont/source_bytes.h"

namespace glyffont {
namespace {

// Glyph g's row r as a byte pattern that differs between glyphs and rows.
uint8_t Row(size_t g, size_t r) {
  // The sum is cut to 8 bits: row 0 of glyph 5 is 36. As 7 is odd, glyphs 0 to 255 all differ in a
  // given row, but glyph 256 repeats glyph 0.
  return uint8_t(g * 7 + r * 13 + 1);
}

// The inner loop counts bytes, not pixel rows: a glyph 12 wide and 24 high takes 48 steps, two for
// each row.
void AppendGlyphs(std::vector<uint8_t>& out, size_t count, size_t bytesPerGlyph) {
  for (size_t g = 0; g < count; ++g)
    for (size_t r = 0; r < bytesPerGlyph; ++r)
      out.push_back(Row(g, r));
}

// A PSF1 font of count (256 or 512) glyphs of 8 x height; table: characters per glyph.
std::vector<uint8_t> Psf1(int height, int count, const std::vector<std::vector<char32_t>>* table) {
  // Two magic bytes, then the mode byte (bit 0 for 512 glyphs, bit 1 for a Unicode table), then
  // the height. PSF1 has no width field, as its glyphs are 8 wide.
  std::vector<uint8_t> out = {0x36, 0x04, uint8_t((count == 512 ? 1 : 0) | (table ? 2 : 0)),
                              uint8_t(height)};
  AppendGlyphs(out, size_t(count), size_t(height));
  if (table) {
    for (int g = 0; g < count; ++g) {
      // The table may be shorter than the font; the glyphs after its end get a terminator and no
      // characters.
      if (size_t(g) < table->size()) {
        for (char32_t c : (*table)[size_t(g)]) {
          // Characters are stored as 16-bit little-endian values, so they must be below FFFFh,
          // which ends a glyph's list.
          out.push_back(uint8_t(c));
          out.push_back(uint8_t(c >> 8));
        }
      }
      out.push_back(0xFF);
      out.push_back(0xFF);
    }
  }
  return out;
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i)
    out.push_back(uint8_t(v >> (8 * i)));
}

// Writes one to three bytes, enough for characters up to U+FFFF. The full block U+2588 becomes E2
// 96 88.
void PutUtf8(std::vector<uint8_t>& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(uint8_t(c));
  } else if (c < 0x800) {
    out.push_back(uint8_t(0xC0 | (c >> 6)));
    out.push_back(uint8_t(0x80 | (c & 0x3F)));
  } else {
    out.push_back(uint8_t(0xE0 | (c >> 12)));
    out.push_back(uint8_t(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(uint8_t(0x80 | (c & 0x3F)));
  }
}

std::vector<uint8_t> Psf2(int width, int height, int count,
                          const std::vector<std::vector<char32_t>>* table) {
  // Rows are padded to whole bytes: 12 x 24 gives 24 x 2 = 48 bytes per glyph.
  const uint32_t glyphBytes = uint32_t(height * ((width + 7) / 8));
  std::vector<uint8_t> out = {0x72, 0xB5, 0x4A, 0x86};
  // After the magic come version, header size, flags, glyph count, bytes per glyph, height and
  // width, 4 bytes each. The count therefore sits at byte 16, the glyph size at 20, the height at
  // 24 and the width at 28; the hostile header cases patch these positions.
  for (uint32_t v :
       {0u, 32u, table ? 1u : 0u, uint32_t(count), glyphBytes, uint32_t(height), uint32_t(width)})
    Put32(out, v);
  AppendGlyphs(out, size_t(count), glyphBytes);
  if (table) {
    for (int g = 0; g < count; ++g) {
      if (size_t(g) < table->size()) {
        for (char32_t c : (*table)[size_t(g)])
          PutUtf8(out, c);
      }
      // FFh cannot occur in UTF-8, so a single byte is enough to end a glyph's list.
      out.push_back(0xFF);
    }
  }
  return out;
}

// The pixels glyph g of a fixture holds, as UnpackCell gives them.
Bitmap Expected(size_t g, int width, int height) {
  const size_t rowBytes = size_t(width + 7) / 8;
  std::vector<uint8_t> rows;
  // Must produce the bytes in the same order as AppendGlyphs, or the comparison means nothing.
  for (size_t r = 0; r < rowBytes * size_t(height); ++r)
    rows.push_back(Row(g, r));
  // The expected pixels pass through UnpackCell too, so bit order is not tested by this
  // comparison; the next test checks that against values written by hand.
  return UnpackCell(rows.data(), width, height);
}

void Gzip(const std::string& path, const std::vector<uint8_t>& bytes) {
  gzFile f = gzopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  // gzwrite returns the number of unpacked bytes it took, so it is compared with the input size.
  ASSERT_EQ(gzwrite(f, bytes.data(), unsigned(bytes.size())), int(bytes.size()));
  gzclose(f);
}

TEST(PsfSource, UnpacksRowsLeftmostPixelInBitSeven) {
  const uint8_t rows[] = {0x80, 0x40, 0x01, 0xFF, 0x80};  // 9 wide: two bytes a row
  Bitmap b = UnpackCell(rows, 9, 2);
  // Row 0 is 80 40: bit 7 of the first byte is pixel 0, and pixel 8 is bit 7 of the second. Row 1
  // is 01 FF, so pixels 7 and 8 are set and pixel 0 is not.
  EXPECT_EQ(b.At(0, 0), 255);
  EXPECT_EQ(b.At(1, 0), 0);
  EXPECT_EQ(b.At(8, 0), 0);  // bit 6 of the row's second byte is past the cell: unused
  EXPECT_EQ(b.At(7, 1), 255);
  EXPECT_EQ(b.At(0, 1), 0);
  EXPECT_EQ(b.At(8, 1), 255);
}

TEST(PsfSource, PlacesGlyphsAtTheirCp437CodesThroughTheUnicodeTable) {
  // Glyph 0 shows 'A', glyph 1 the full block and 'B', glyph 2 a sequence only, glyph 3
  // the micro sign (a look-alike of code E6's Greek mu, listed after it), glyph 4 mu too.
  const std::vector<std::vector<char32_t>> table = {{'A'}, {0x2588, 'B'}, {}, {0x00B5}, {0x03BC}};
  // The same table goes through both encodings, 16-bit values in PSF1 and UTF-8 in PSF2, and must
  // give the same placement.
  for (const bool psf2 : {false, true}) {
    SCOPED_TRACE(psf2 ? "PSF2" : "PSF1");
    const std::vector<uint8_t> bytes = psf2 ? Psf2(8, 16, 256, &table) : Psf1(16, 256, &table);
    CellGlyphs glyphs;
    std::string error;
    ASSERT_TRUE(ReadPsf(bytes, "t.psf", glyphs, error)) << error;
    EXPECT_EQ(glyphs.kind, psf2 ? "PSF2" : "PSF1");
    EXPECT_TRUE(glyphs.unicodeTable);
    EXPECT_EQ(glyphs.width, 8);
    EXPECT_EQ(glyphs.height, 16);
    ASSERT_EQ(glyphs.glyphs.size(), 256u);
    // Glyph 5 has no characters in the table, yet its pixels are still read; the table decides
    // only where glyphs go.
    EXPECT_EQ(glyphs.glyphs[5].pixels, Expected(5, 8, 16).pixels);
    const std::array<int, 256> at = PlaceGlyphs(glyphs, Charset::Cp437);
    EXPECT_EQ(at['A'], 0);
    EXPECT_EQ(at['B'], 1);
    EXPECT_EQ(at[0xDB], 1);  // the full block
    EXPECT_EQ(at[0xE6], 3);  // U+00B5 is the code's own character, before Greek mu
    // With a table there is no falling back to the glyph's own number: glyph 0 does not land at
    // code 0.
    EXPECT_EQ(at[0], -1);
    EXPECT_EQ(at['C'], -1);
    // The same glyphs placed by another charset: B5h is the micro sign in Latin-1, and DBh is a
    // letter this font does not have.
    const std::array<int, 256> latin = PlaceGlyphs(glyphs, Charset::Latin1);
    EXPECT_EQ(latin[0xB5], 3);
    EXPECT_EQ(latin[0xDB], -1);
  }
}

TEST(PsfSource, WithoutATableGlyphIGoesToCodeIAndA512GlyphFontKeepsTheFirst256) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    int width, height;
    size_t glyphs;
  };
  const std::vector<Case> cases = {
      {"PSF1 256", Psf1(14, 256, nullptr), 8, 14, 256},
      {"PSF1 512", Psf1(8, 512, nullptr), 8, 8, 512},
      {"PSF2 12 wide", Psf2(12, 24, 300, nullptr), 12, 24, 300},
      {"PSF2 of 20 glyphs", Psf2(6, 12, 20, nullptr), 6, 12, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CellGlyphs glyphs;
    std::string error;
    ASSERT_TRUE(ReadPsf(c.bytes, "t.psf", glyphs, error)) << error;
    EXPECT_FALSE(glyphs.unicodeTable);
    // All glyphs are read, even past 256; only the placement stops at code 255.
    EXPECT_EQ(glyphs.glyphs.size(), c.glyphs);
    const std::array<int, 256> at = PlaceGlyphs(glyphs, Charset::Cp437);
    for (int code = 0; code < 256; ++code)
      EXPECT_EQ(at[code], size_t(code) < c.glyphs ? code : -1) << code;
    // The last glyph that can have a code: 255 for the larger fonts, 19 for the one of 20 glyphs.
    const size_t last = std::min<size_t>(c.glyphs, 256) - 1;
    EXPECT_EQ(glyphs.glyphs[last].pixels, Expected(last, c.width, c.height).pixels);
  }
}

TEST(PsfSource, HostileHeadersAndTablesAreRefusedWithOneLine) {
  const std::vector<std::vector<char32_t>> table = {{'A'}};
  std::vector<uint8_t> psf1Table = Psf1(16, 256, &table);
  std::vector<uint8_t> psf2Table = Psf2(8, 16, 256, &table);
  // Takes its vector by value, so the shared fixtures stay whole for the other cases. The PSF1
  // table is 514 bytes, 2 for 'A' and 256 terminators of 2; cutting 512 leaves just the 'A'.
  auto cut = [](std::vector<uint8_t> b, size_t n) {
    b.resize(b.size() - n);
    return b;
  };
  // Patches a 32-bit little-endian value into a copy. At 0 in a PSF1 file, 08010436h rewrites the
  // whole header as 36 04 01 08: the magic, 512 glyphs, 8 rows.
  auto with = [](std::vector<uint8_t> b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
      b[at + size_t(i)] = uint8_t(v >> (8 * i));
    return b;
  };
  std::vector<uint8_t> badUtf8 = psf2Table;
  // Byte 32 + 256 x 16 = 4128 is the first of the table, where glyph 0's 'A' was.
  badUtf8[32 + 256 * 16] = 0xC3;  // a lead byte followed by FFh
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* message;
  };
  // Each PSF2 case spoils one claim and keeps the others consistent. Taller cells change height
  // and glyph size together to 200, so the sizes agree and the refusal comes from 4 x 200 = 800
  // bytes claimed where 32 exist. The huge count times 8 does not fit in 32 bits. Cutting 8 + 8
  // bytes from a font of one glyph leaves 24 of the 32 header bytes.
  const std::vector<Case> cases = {
      {"PSF1 header cut", {0x36, 0x04, 0}, "PSF1 header cut short"},
      {"PSF1 glyphs cut", cut(Psf1(16, 256, nullptr), 1), "claims 256 glyphs of 8 x 16"},
      {"PSF1 512 claimed", with(Psf1(8, 256, nullptr), 0, 0x08010436), "claims 512 glyphs"},
      {"PSF1 zero rows", {0x36, 0x04, 0, 0}, "0 rows"},
      {"PSF1 table cut", cut(psf1Table, 1), "Unicode table runs off the end"},
      {"PSF1 table missing", cut(psf1Table, 512), "Unicode table runs off the end"},
      {"PSF2 header cut", cut(Psf2(8, 8, 1, nullptr), 8 + 8), "PSF2 header cut short"},
      {"PSF2 more glyphs", with(Psf2(8, 8, 4, nullptr), 16, 5), "claims 5 glyphs"},
      {"PSF2 huge count", with(Psf2(8, 8, 4, nullptr), 16, 0xFFFFFFFF), "claims 4294967295"},
      {"PSF2 taller cells", with(with(Psf2(8, 8, 4, nullptr), 24, 200), 20, 200),
       "claims 4 glyphs of 8 x 200"},
      {"PSF2 huge cells", with(Psf2(8, 8, 4, nullptr), 28, 100000), "cells of 100000 x 8"},
      {"PSF2 zero width", with(Psf2(8, 8, 4, nullptr), 28, 0), "cells of 0 x 8"},
      {"PSF2 glyph size", with(Psf2(8, 8, 4, nullptr), 20, 9), "9 bytes per glyph"},
      {"PSF2 header size", with(Psf2(8, 8, 4, nullptr), 8, 1u << 30), "header size"},
      {"PSF2 small header", with(Psf2(8, 8, 4, nullptr), 8, 8), "header size 8"},
      {"PSF2 table cut", cut(psf2Table, 1),
       "Unicode table runs off the end of the file at glyph 255"},
      {"PSF2 table not UTF-8", badUtf8, "not UTF-8 at glyph 0"},
      {"not PSF", {'h', 'e', 'l', 'l', 'o'}, "is not a PSF console font"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CellGlyphs glyphs;
    std::string error;
    EXPECT_FALSE(ReadPsf(c.bytes, "t.psf", glyphs, error));
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    // rfind with position 0 matches only at the start: the message must begin with the file's
    // name.
    EXPECT_EQ(error.rfind("t.psf", 0), 0u) << error;
  }
}

TEST(PsfSource, GzipFilesAreUnpackedWithABound) {
  test::ScratchFolder folder;
  const std::vector<std::vector<char32_t>> table = {{'A'}, {'B'}};
  Gzip(folder.Path("f.psf.gz"), Psf2(10, 20, 256, &table));
  CellFont font;
  std::string error;
  ASSERT_TRUE(IsCellSource(folder.Path("f.psf.gz"), {}));
  ASSERT_TRUE(LoadCellFont(folder.Path("f.psf.gz"), {}, Charset::Cp437, font, error)) << error;
  EXPECT_EQ(font.source.width, 10);
  // Only 'A' and 'B' are in the table, so two of the 256 glyphs get a code.
  EXPECT_EQ(font.placed, 2);
  EXPECT_EQ(font.glyphAt['B'], 1);

  // A stream that unpacks past the bound, one cut short, and one damaged.
  std::vector<uint8_t> packed, out;
  Gzip(folder.Path("zeros.gz"), std::vector<uint8_t>(1 << 20, 0));
  packed = test::ReadBytes(folder.Path("zeros.gz"));
  // The bound is inclusive: exactly 1 << 20 bytes pass, and a bound one byte lower refuses the
  // same stream.
  EXPECT_TRUE(Gunzip(packed, 1 << 20, out, error)) << error;
  EXPECT_EQ(out.size(), size_t(1) << 20);
  EXPECT_FALSE(Gunzip(packed, (1 << 20) - 1, out, error));
  EXPECT_NE(error.find("unpacks to more than"), std::string::npos) << error;
  std::vector<uint8_t> cut(packed.begin(), packed.begin() + ptrdiff_t(packed.size() / 2));
  EXPECT_FALSE(Gunzip(cut, 1 << 20, out, error));
  EXPECT_NE(error.find("cut short"), std::string::npos) << error;
  std::vector<uint8_t> damaged = packed;
  // gzopen writes a 10-byte header without a file name, so bytes 12 and 13 lie in the compressed
  // data and the header stays valid.
  damaged[12] ^= 0xFF;
  damaged[13] ^= 0xFF;
  EXPECT_FALSE(Gunzip(damaged, 1 << 20, out, error));
  EXPECT_EQ(error.find('\n'), std::string::npos);
}

TEST(RomSource, DumpsAreRecognisedBySizeOrANamedCell) {
  test::ScratchFolder folder;
  struct Case {
    const char* name;
    size_t bytes;
    CellSourceOptions options;
    bool loads;
    int width, height;
    size_t glyphs;
  };
  CellSourceOptions rom8x8{8, 8, true};
  CellSourceOptions rom9x14{9, 14, true};
  // The sizes known without a named cell are 256 glyphs of 8, 14 or 16 bytes. A glyph of 9 x 14
  // takes 28 bytes, so 2800 bytes hold 100, and 2049 leaves one byte over after 256 glyphs of 8.
  const std::vector<Case> cases = {
      {"8x8 by size", 2048, {}, true, 8, 8, 256},
      {"8x14 by size", 3584, {}, true, 8, 14, 256},
      {"8x16 by size", 4096, {}, true, 8, 16, 256},
      {"4096 bytes named 8x8: 512 glyphs, the first 256 kept", 4096, rom8x8, true, 8, 8, 256},
      {"9 wide named", 2 * 14 * 100, rom9x14, true, 9, 14, 100},
      {"not a whole number of glyphs", 2049, rom8x8, false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> bytes;
    // One byte per glyph here, so byte i of the dump is Row(i, 0), whatever cell the case reads it
    // with.
    AppendGlyphs(bytes, c.bytes, 1);
    const std::string path = folder.Path("font.rom");
    test::WriteBytes(path, bytes);
    // This holds for the 2049-byte file as well: naming a cell makes the file a ROM dump, and it
    // is the load that refuses its size.
    EXPECT_TRUE(IsCellSource(path, c.options));
    CellFont font;
    std::string error;
    ASSERT_EQ(LoadCellFont(path, c.options, Charset::Cp437, font, error), c.loads) << error;
    if (!c.loads) {
      EXPECT_NE(error.find("not a whole number"), std::string::npos) << error;
      continue;
    }
    EXPECT_EQ(font.source.kind, "ROM");
    EXPECT_EQ(font.source.width, c.width);
    EXPECT_EQ(font.source.height, c.height);
    EXPECT_EQ(font.source.glyphs.size(), c.glyphs);
    EXPECT_EQ(font.glyphAt[0x41], 0x41);
    const size_t rowBytes = size_t(c.width + 7) / 8;
    // Skips to glyph 41h, which even the dump of 100 glyphs contains; at 9 x 14 that is byte 65 x
    // 28 = 1820.
    std::vector<uint8_t> rows(bytes.begin() + ptrdiff_t(0x41 * rowBytes * size_t(c.height)),
                              bytes.end());
    EXPECT_EQ(font.source.glyphs[0x41].pixels, UnpackCell(rows.data(), c.width, c.height).pixels);
  }
  // A file of a ROM's size that starts like another font, or of another size, is not one.
  std::vector<uint8_t> ttf(2048, 0);
  // The file now starts with 00 01 00 00, the TrueType signature, though its 2048 bytes would fit
  // an 8 x 8 dump.
  ttf[1] = 1;
  test::WriteBytes(folder.Path("font.ttf"), ttf);
  EXPECT_FALSE(IsCellSource(folder.Path("font.ttf"), {}));
  test::WriteBytes(folder.Path("other.bin"), std::vector<uint8_t>(2000, 0));
  EXPECT_FALSE(IsCellSource(folder.Path("other.bin"), {}));
}

}  // namespace
}  // namespace glyffont
