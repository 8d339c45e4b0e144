/*
 * Checks that the tables an sfnt file declares end within the file's size, reading only headers
 * and directories through the caller's read function. A single font is checked from byte 0; a
 * collection has its list of offsets checked first, then the directory at each offset. The first
 * fault found ends the check and becomes the text in the result, while a file of another kind
 * comes back with neither field set.
 */
#include "tools/glyffont/sfnt_directory.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace glyffont {

namespace {

constexpr size_t kOffsetTable = 12;
constexpr size_t kRecord = 16;
constexpr uint32_t kMaxFonts = 4096;  // fonts of a collection looked at

uint32_t Be32(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}
uint16_t Be16(const uint8_t* p) {
  return uint16_t(p[0] << 8 | p[1]);
}

bool IsSfntVersion(const uint8_t* p) {
  return Be32(p) == 0x00010000 || std::memcmp(p, "OTTO", 4) == 0 ||
         std::memcmp(p, "true", 4) == 0 || std::memcmp(p, "typ1", 4) == 0;
}

std::string Tag(const uint8_t* p) {
  std::string tag;
  // Bytes outside printable ASCII become '?', so a damaged tag still gives a readable message.
  for (int i = 0; i < 4; ++i)
    tag += p[i] >= 0x20 && p[i] < 0x7F ? char(p[i]) : '?';
  return tag;
}

std::string Bytes(uint64_t n) {
  return std::to_string(n) + " bytes";
}

// The fault of the offset table at `at`, or empty.
std::string CheckFont(const ReadBytesAt& read, uint64_t at, uint64_t fileSize) {
  uint8_t head[kOffsetTable];
  // The position is 0 or a 32-bit offset, so this 64-bit sum cannot wrap.
  if (at + kOffsetTable > fileSize || read(at, head, kOffsetTable) != kOffsetTable)
    return "its table directory at byte " + std::to_string(at) + " passes the end of the file (" +
           Bytes(fileSize) + ")";
  const uint16_t tables = Be16(head + 4);
  // With 10 tables at byte 0 the directory ends at 12 + 10 * 16 = 172.
  const uint64_t directoryEnd = at + kOffsetTable + uint64_t(tables) * kRecord;
  std::vector<uint8_t> records(size_t(tables) * kRecord);
  // A font of no tables skips the read and passes.
  if (directoryEnd > fileSize ||
      (tables > 0 && read(at + kOffsetTable, records.data(), records.size()) != records.size()))
    return "its directory of " + std::to_string(tables) + " tables ends at byte " +
           std::to_string(directoryEnd) + ", past the end of the file (" + Bytes(fileSize) + ")";
  for (uint16_t i = 0; i < tables; ++i) {
    const uint8_t* r = records.data() + size_t(i) * kRecord;
    // Offsets count from the start of the file, also inside a collection, so the font's own
    // position is not added. The sum is 64-bit: offset FFFFFFF0h with length 20h would wrap to 10h
    // in 32 bits and seem to fit. A table ending exactly at the file size passes.
    const uint64_t end = uint64_t(Be32(r + 8)) + Be32(r + 12);
    if (end > fileSize)
      return "its table '" + Tag(r) + "' reaches byte " + std::to_string(end) +
             ", past the end of the file (" + Bytes(fileSize) + ")";
  }
  return "";
}

}  // namespace

SfntCheck CheckSfntDirectory(const ReadBytesAt& read, uint64_t fileSize) {
  SfntCheck check;
  uint8_t head[kOffsetTable];
  const size_t got = read(0, head, kOffsetTable);
  // Too short for a signature, so it counts as no sfnt; with 4 to 11 bytes a known signature still
  // matches, and the file is then reported as cut.
  if (got < 4) return check;
  if (std::memcmp(head, "ttcf", 4) == 0) {
    check.sfnt = true;
    if (got < kOffsetTable) {
      check.cut = "its collection header passes the end of the file (" + Bytes(fileSize) + ")";
      return check;
    }
    const uint32_t fonts = Be32(head + 8);
    const uint64_t listEnd = kOffsetTable + uint64_t(fonts) * 4;
    // Tested before the loop, so a false font count is refused without reading any offsets.
    if (listEnd > fileSize) {
      check.cut = "its list of " + std::to_string(fonts) + " fonts passes the end of the file (" +
                  Bytes(fileSize) + ")";
      return check;
    }
    for (uint32_t i = 0; i < std::min(fonts, kMaxFonts) && check.cut.empty(); ++i) {
      uint8_t offset[4];
      if (read(kOffsetTable + uint64_t(i) * 4, offset, 4) != 4) {
        check.cut = "its list of fonts cannot be read";
        break;
      }
      check.cut = CheckFont(read, Be32(offset), fileSize);
    }
    return check;
  }
  if (!IsSfntVersion(head)) return check;
  check.sfnt = true;
  check.cut = CheckFont(read, 0, fileSize);
  return check;
}

}  // namespace glyffont
