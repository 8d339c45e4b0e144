// The table directory of a TrueType or OpenType file (an "sfnt"), checked against the
// file's size before FreeType reads it: FreeType does not notice a file cut inside its last
// table, and builds different glyphs from it.
//
// Layout, big-endian: a 12-byte offset table (uint32 version: 00010000h, 'OTTO', 'true' or
// 'typ1'; uint16 numTables; three uint16 search fields), then numTables records of 16
// bytes (tag, checksum, uint32 offset, uint32 length) from byte 12. A collection starts
// with 'ttcf', uint32 version, uint32 numFonts and numFonts uint32 offsets of such offset
// tables.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace glyffont {

/// Reads up to count bytes at a position into buffer; the bytes read.
using ReadBytesAt = std::function<size_t(uint64_t position, void* buffer, size_t count)>;

/// What the directory check found.
struct SfntCheck {
  bool sfnt = false;  // the file starts as an sfnt or a collection of them
  std::string cut;    // how it is cut short; empty when every table lies inside the file
};

/// Checks every table of the file (every font of a collection) against fileSize.
SfntCheck CheckSfntDirectory(const ReadBytesAt& read, uint64_t fileSize);

}  // namespace glyffont
