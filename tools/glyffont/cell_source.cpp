/*
 * Recognises bitmap sources, reads them and places their glyphs on the 256 codes of a character
 * set. IsCellSource decides from the options, the first bytes and the file size whether a path
 * belongs here. LoadCellFont then unpacks gzip if needed, passes the data to the reader for its
 * kind and has PlaceGlyphs fill the code table.
 */
#include <sys/stat.h>
#include <zlib.h>

#include <cstring>
#include <map>

#include "tools/glyffont/cell_source.h"
#include "tools/glyffont/source_bytes.h"

namespace glyffont {

namespace {

bool IsPsfMagic(const uint8_t* p, size_t n) {
  return (n >= 2 && p[0] == 0x36 && p[1] == 0x04) ||
         (n >= 4 && p[0] == 0x72 && p[1] == 0xB5 && p[2] == 0x4A && p[3] == 0x86);
}

// The first bytes of the formats FreeType reads: TrueType, OpenType, collections, PCF,
// BDF, Windows FON, and gzip (a compressed PCF or BDF).
bool IsOtherFontMagic(const uint8_t* p, size_t n) {
  // The PCF entry is split into two literals because f and c are hex digits and would otherwise be
  // drawn into the \x01 escape.
  static const char* const kMagics[] = {"\x00\x01\x00\x00",
                                        "OTTO",
                                        "true",
                                        "typ1",
                                        "ttcf",
                                        ("\x01"
                                         "fcp"),
                                        "STAR",
                                        "MZ",
                                        "\x1F\x8B"};
  for (const char* m : kMagics) {
    // The TrueType signature starts with a zero byte, where strlen would give 0 and match every
    // file, so its length is set to 4.
    const size_t length = m[0] == 0 ? 4 : std::strlen(m);
    if (n >= length && std::memcmp(p, m, length) == 0) return true;
  }
  return false;
}

}  // namespace

Bitmap UnpackCell(const uint8_t* rows, int width, int height) {
  // Rows are padded to whole bytes: a width of 9 takes 2 bytes.
  const int rowBytes = (width + 7) / 8;
  Bitmap b(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // For x = 10 this tests byte 1 of the row with mask 0x80 >> 2 = 0x20.
      if (rows[size_t(y) * rowBytes + size_t(x / 8)] & (0x80 >> (x % 8))) b.Set(x, y, 255);
    }
  }
  return b;
}

bool IsCellSource(const std::string& path, const CellSourceOptions& options) {
  if (options.rom || options.sheetColumns > 0) return true;
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  // gzread passes a file that is not compressed through as it is.
  gzFile f = gzopen(path.c_str(), "rb");
  if (!f) return false;
  uint8_t head[4] = {};
  const int got = gzread(f, head, sizeof head);
  gzclose(f);
  if (got > 0 && IsPsfMagic(head, size_t(got))) return true;
  int height = 0;
  std::FILE* raw = std::fopen(path.c_str(), "rb");
  if (!raw) return false;
  // The file is read again without unpacking, since gzread hides the gzip signature. That
  // signature keeps a compressed file that happens to have the size of a ROM dump from being taken
  // for one.
  const size_t rawGot = std::fread(head, 1, sizeof head, raw);
  std::fclose(raw);
  return RomHeightForSize(size_t(st.st_size), height) && !IsOtherFontMagic(head, rawGot);
}

std::array<int, 256> PlaceGlyphs(const CellGlyphs& glyphs, Charset charset) {
  std::array<int, 256> at;
  at.fill(-1);
  if (!glyphs.unicodeTable) {
    for (int code = 0; code < 256 && code < int(glyphs.glyphs.size()); ++code)
      at[code] = code;
    return at;
  }
  std::map<char32_t, int> glyphOf;
  for (size_t g = 0; g < glyphs.characters.size(); ++g) {
    for (char32_t c : glyphs.characters[g])
      glyphOf.emplace(c, int(g));  // the first glyph to list a character keeps it
  }
  // Code 0 keeps its -1, as NUL has no characters to look up.
  for (int code = 1; code < 256; ++code) {
    for (char32_t c : CharactersFor(charset, uint8_t(code))) {
      auto it = glyphOf.find(c);
      if (it != glyphOf.end()) {
        at[code] = it->second;
        // The characters come best first, so the search ends at the first one found and
        // look-alikes serve only when the better ones are absent.
        break;
      }
    }
  }
  return at;
}

bool LoadCellFont(const std::string& path, const CellSourceOptions& options, Charset charset,
                  CellFont& font, std::string& error) {
  font = CellFont{};
  if (options.sheetColumns > 0) {
    if (!ReadSheet(path, options, font.source, error)) return false;
  } else {
    std::vector<uint8_t> bytes;
    if (!ReadSourceBytes(path, kMaxSourceBytes, bytes, error)) return false;
    // Unpacking comes before the magic test, so a compressed PSF is recognised by its real first
    // bytes.
    if (IsGzip(bytes)) {
      std::vector<uint8_t> unpacked;
      if (!Gunzip(bytes, kMaxSourceBytes, unpacked, error)) {
        error = path + ": " + error;
        return false;
      }
      bytes.swap(unpacked);
    }
    const bool psf = IsPsfMagic(bytes.data(), bytes.size());
    // --rom overrides the PSF magic, and the bytes are then read as a raw dump.
    if (psf && !options.rom) {
      if (!ReadPsf(bytes, path, font.source, error)) return false;
    } else if (!ReadRom(bytes, path, options, font.source, error)) {
      return false;
    }
  }
  font.glyphAt = PlaceGlyphs(font.source, charset);
  for (int g : font.glyphAt)
    font.placed += g >= 0;
  // A source that shows nothing in this character set is an error, so after true at least one code
  // has a glyph.
  if (font.placed == 0) {
    error = std::string("no code of the ") + CharsetName(charset) + " set has a glyph in " + path;
    return false;
  }
  return true;
}

}  // namespace glyffont
