// Linux console fonts. Both versions keep each glyph as rows of whole bytes, top row first,
// the leftmost pixel in bit 7 of a row's first byte.
//
// PSF1: 4-byte header: 36h 04h, mode, bytes per glyph (= the height; the width is 8).
//   Mode bit 0: 512 glyphs instead of 256; bits 1 and 2: a Unicode table follows the glyphs.
//   Table: for each glyph, uint16 little-endian characters up to FFFFh; FFFEh starts
//   sequences of characters drawn together (left out here).
// PSF2: 32-byte header of uint32 little-endian: magic 72h B5h 4Ah 86h, version, header
//   size (where the glyphs start), flags (bit 0: a Unicode table), glyph count, bytes per
//   glyph (= height x row bytes), height, width.
//   Table: for each glyph, UTF-8 characters up to the byte FFh; FEh starts sequences.
#include <cstdio>

#include "tools/glyffont/cell_source.h"

namespace glyffont {

namespace {

constexpr uint32_t kPsf2Magic = 0x864AB572;
constexpr int kMaxCell = 255;           // each way, as a DPF cell
constexpr uint32_t kMaxGlyphs = 65536;  // more than any console font holds

uint32_t U32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void UnpackAll(const std::vector<uint8_t>& bytes, size_t start, uint32_t count, CellGlyphs& out) {
  const size_t glyphBytes = size_t(out.height) * size_t((out.width + 7) / 8);
  out.glyphs.reserve(count);
  for (uint32_t i = 0; i < count; ++i)
    out.glyphs.push_back(UnpackCell(bytes.data() + start + i * glyphBytes, out.width, out.height));
}

// One UTF-8 character at bytes[i] (i moved past it); false when it is not one.
bool NextUtf8(const std::vector<uint8_t>& bytes, size_t& i, char32_t& c) {
  const uint8_t b = bytes[i];
  const int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
  if (extra < 0 || i + size_t(extra) >= bytes.size()) return false;
  c = extra == 0 ? b : char32_t(b & (0x3F >> extra));
  for (int k = 1; k <= extra; ++k) {
    if ((bytes[i + k] & 0xC0) != 0x80) return false;
    c = (c << 6) | (bytes[i + k] & 0x3F);
  }
  i += size_t(extra) + 1;
  return true;
}

bool ReadPsf1(const std::vector<uint8_t>& bytes, const std::string& name, CellGlyphs& out,
              std::string& error) {
  if (bytes.size() < 4) {
    error = name + ": PSF1 header cut short";
    return false;
  }
  const uint8_t mode = bytes[2];
  const uint32_t count = (mode & 0x01) ? 512 : 256;
  out.kind = "PSF1";
  out.width = 8;
  out.height = bytes[3];
  out.unicodeTable = (mode & 0x06) != 0;
  if (out.height == 0) {
    error = name + ": PSF1 header gives glyphs of 0 rows";
    return false;
  }
  const size_t glyphEnd = 4 + size_t(count) * size_t(out.height);
  if (glyphEnd > bytes.size()) {
    error = name + ": PSF1 header claims " + std::to_string(count) + " glyphs of 8 x " +
            std::to_string(out.height) + ", more than the file's " + std::to_string(bytes.size()) +
            " bytes hold";
    return false;
  }
  UnpackAll(bytes, 4, count, out);
  if (!out.unicodeTable) return true;
  out.characters.assign(count, {});
  size_t p = glyphEnd;
  for (uint32_t g = 0; g < count; ++g) {
    bool sequence = false;
    while (true) {
      if (p + 2 > bytes.size()) {
        error = name + ": the PSF1 Unicode table runs off the end of the file at glyph " +
                std::to_string(g);
        return false;
      }
      const char32_t c = char32_t(bytes[p] | bytes[p + 1] << 8);
      p += 2;
      if (c == 0xFFFF) break;
      if (c == 0xFFFE) sequence = true;
      if (!sequence) out.characters[g].push_back(c);
    }
  }
  return true;
}

bool ReadPsf2(const std::vector<uint8_t>& bytes, const std::string& name, CellGlyphs& out,
              std::string& error) {
  if (bytes.size() < 32) {
    error = name + ": PSF2 header cut short";
    return false;
  }
  const uint32_t headerSize = U32(&bytes[8]), flags = U32(&bytes[12]), count = U32(&bytes[16]);
  const uint32_t glyphBytes = U32(&bytes[20]), height = U32(&bytes[24]), width = U32(&bytes[28]);
  out.kind = "PSF2";
  out.unicodeTable = (flags & 1) != 0;
  if (headerSize < 32 || headerSize > bytes.size()) {
    error = name + ": PSF2 header size " + std::to_string(headerSize) + " is outside the file";
    return false;
  }
  if (width < 1 || height < 1 || width > kMaxCell || height > kMaxCell) {
    error = name + ": PSF2 header gives cells of " + std::to_string(width) + " x " +
            std::to_string(height) + " (1 to 255 each way can be read)";
    return false;
  }
  if (glyphBytes != height * ((width + 7) / 8)) {
    error = name + ": PSF2 header gives " + std::to_string(glyphBytes) +
            " bytes per glyph for cells of " + std::to_string(width) + " x " +
            std::to_string(height);
    return false;
  }
  if (count < 1 || count > kMaxGlyphs) {
    error = name + ": PSF2 header claims " + std::to_string(count) + " glyphs";
    return false;
  }
  out.width = int(width);
  out.height = int(height);
  const uint64_t glyphEnd = uint64_t(headerSize) + uint64_t(count) * glyphBytes;
  if (glyphEnd > bytes.size()) {
    error = name + ": PSF2 header claims " + std::to_string(count) + " glyphs of " +
            std::to_string(width) + " x " + std::to_string(height) + ", more than the file's " +
            std::to_string(bytes.size()) + " bytes hold";
    return false;
  }
  UnpackAll(bytes, headerSize, count, out);
  if (!out.unicodeTable) return true;
  out.characters.assign(count, {});
  size_t p = size_t(glyphEnd);
  for (uint32_t g = 0; g < count; ++g) {
    bool sequence = false;
    while (true) {
      if (p >= bytes.size()) {
        error = name + ": the PSF2 Unicode table runs off the end of the file at glyph " +
                std::to_string(g);
        return false;
      }
      if (bytes[p] == 0xFF) {
        ++p;
        break;
      }
      if (bytes[p] == 0xFE) {
        sequence = true;
        ++p;
        continue;
      }
      char32_t c = 0;
      if (!NextUtf8(bytes, p, c)) {
        error = name + ": the PSF2 Unicode table holds a byte that is not UTF-8 at glyph " +
                std::to_string(g);
        return false;
      }
      if (!sequence) out.characters[g].push_back(c);
    }
  }
  return true;
}

}  // namespace

bool ReadPsf(const std::vector<uint8_t>& bytes, const std::string& name, CellGlyphs& out,
             std::string& error) {
  out = CellGlyphs{};
  if (bytes.size() >= 2 && bytes[0] == 0x36 && bytes[1] == 0x04)
    return ReadPsf1(bytes, name, out, error);
  if (bytes.size() >= 4 && U32(bytes.data()) == kPsf2Magic)
    return ReadPsf2(bytes, name, out, error);
  error = name + " is not a PSF console font";
  return false;
}

}  // namespace glyffont
