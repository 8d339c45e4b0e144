// The font record shared by BLF and BMF files, and the file helpers of every font format.
// Layout in fonts/font_record.cpp.
#pragma once

#include <cstdint>
#include <string>

#include <glyf/fonts/byte_string.h>
#include <glyf/fonts/font.h>
#include <glyf/platform/files.h>

namespace glyf {

/// Bytes of a record's header.
constexpr uint32_t kRecordHeaderSize = 15;
/// Bytes of a record's tables: widths, heights, glyph offsets and the glyph data size.
constexpr uint32_t kRecordTablesSize = 512 + 512 + 1024 + 4;
/// Bytes of a record before its glyph data (2067).
constexpr uint32_t kRecordFixedSize = kRecordHeaderSize + kRecordTablesSize;

/// A record's header bytes.
using RecordHeader = uint8_t[kRecordHeaderSize];
extern const RecordHeader kBlfHeader;  ///< "BLF", 1Ah, 08h, ten 00h
extern const RecordHeader kBmfHeader;  ///< "BMF", 1Ah, 08h, ten 00h

/// The host name of a font file: the bytes unchanged. False for a name that no file can
/// have (empty, or holding a NUL byte).
bool FontFileName(const ByteString& fileName, std::string& name);
/// Moves to byte position of the file; a negative position is a fatal input/output error.
void SeekFontPosition(File& file, int32_t position);

/// Reads a record's header (fewer than 15 bytes is fatal; the bytes are not compared) and
/// its tables into the font. A short table read keeps the tail of that field as it was.
void ReadRecordTables(Font& font, File& file);
/// Writes the font as a record with the given header at position (-1 appends; a missing
/// file is created and written from its start; nothing past the record is cut). False,
/// touching no file, without a glyph block; false when a new file cannot be created.
bool SaveRecord(const Font& font, const ByteString& fileName, int32_t position,
                const RecordHeader& header);

}  // namespace glyf
