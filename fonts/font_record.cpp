// The font record of BLF and BMF files. A record may start at any byte position of a file
// and the next record may follow it directly. Little-endian, offsets from the record start:
//
//   0     15 bytes        header: "BLF" or "BMF", 1Ah, 08h, ten 00h (written so, never
//                         compared when read)
//   15    256 x uint16    charWidths, entry n for code n
//   527   256 x uint16    charHeights
//   1039  256 x uint32    glyphOffsets, from the start of the glyph data
//   2063  uint32          glyphDataSize
//   2067  glyphDataSize   glyph data (BLF: one sprite per glyph; BMF: raw bitmaps)
//
// The file order of the tables (widths, heights, offsets) is not their order in the font.
// A short header is a fatal input/output error; a short table read stores what arrived
// from the start of the field and keeps the rest of the field as it was.
#include <glyf/fonts/font_record.h>

#include <algorithm>
#include <cstring>

#include <glyf/platform/runtime.h>
#include <glyf/screen/large_block.h>

namespace glyf {

const RecordHeader kBlfHeader = {'B', 'L', 'F', 0x1A, 0x08};
const RecordHeader kBmfHeader = {'B', 'M', 'F', 0x1A, 0x08};

namespace {

constexpr uint32_t kWidthsSize = 512;
constexpr uint32_t kHeightsSize = 512;
constexpr uint32_t kOffsetsSize = 1024;
constexpr uint32_t kSizeFieldSize = 4;

// Stores count little-endian bytes over the start of a table of entries of Width bytes:
// byte i replaces byte i % Width of entry i / Width, the other bytes keep their values.
template <class Entry>
void StoreBytes(Entry* table, const uint8_t* bytes, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    Entry& e = table[i / sizeof(Entry)];
    unsigned shift = 8 * (i % sizeof(Entry));
    e = Entry((e & ~(Entry(0xFF) << shift)) | (Entry(bytes[i]) << shift));
  }
}

template <class Entry>
void PutBytes(uint8_t* out, const Entry* table, int count) {
  for (int n = 0; n < count; ++n)
    for (unsigned b = 0; b < sizeof(Entry); ++b)
      *out++ = uint8_t(table[n] >> (8 * b));
}

// Reads up to size bytes into a field; a short read keeps the field's tail.
template <class Entry>
void ReadField(File& file, Entry* field, uint32_t size) {
  uint8_t bytes[kOffsetsSize];
  uint32_t got = ReadSome(file, bytes, size);
  StoreBytes(field, bytes, got);
}

}  // namespace

bool FontFileName(const ByteString& fileName, std::string& name) {
  name = fileName.str();
  return !name.empty() && name.find('\0') == std::string::npos;
}

void SeekFontPosition(File& file, int32_t position) {
  if (position < 0) IoErrorReport("cannot seek to a negative position", file.name);
  Seek(file, uint32_t(position));
}

void ReadRecordTables(Font& font, File& file) {
  uint8_t header[kRecordHeaderSize];
  ReadExact(file, header, kRecordHeaderSize);
  ReadField(file, font.charWidths, kWidthsSize);
  ReadField(file, font.charHeights, kHeightsSize);
  ReadField(file, font.glyphOffsets, kOffsetsSize);
  ReadField(file, &font.glyphDataSize, kSizeFieldSize);
}

bool SaveRecord(const Font& font, const ByteString& fileName, int32_t position,
                const RecordHeader& header) {
  std::string name;
  if (font.glyphBlock == 0 || !SelectorValid(font.glyphBlock) || !FontFileName(fileName, name))
    return false;
  File file;
  if (!FileExists(name)) {
    // A new file is written from its start, whatever position was asked for.
    if (!TryCreate(file, name)) return false;
  } else {
    OpenForReadWrite(file, name);
    if (position == -1) {
      SeekEnd(file);
    } else {
      SeekFontPosition(file, position);
    }
  }

  uint8_t fixed[kRecordFixedSize];
  uint8_t* out = fixed;
  std::memcpy(out, header, kRecordHeaderSize);
  out += kRecordHeaderSize;
  PutBytes(out, font.charWidths, Font::kCodes);
  out += kWidthsSize;
  PutBytes(out, font.charHeights, Font::kCodes);
  out += kHeightsSize;
  PutBytes(out, font.glyphOffsets, Font::kCodes);
  out += kOffsetsSize;
  PutBytes(out, &font.glyphDataSize, 1);
  WriteExact(file, fixed, kRecordFixedSize);

  // The glyph bytes come from the block, never from past its limit.
  uint64_t blockSize = uint64_t(SegmentLimit(font.glyphBlock)) + 1;
  uint64_t count = std::min<uint64_t>({font.glyphDataSize, blockSize, uint64_t(INT32_MAX)});
  int32_t done = 0;
  WriteLarge(file, LargePtr{0, font.glyphBlock}, int32_t(count), done);
  Close(file);
  return true;
}

}  // namespace glyf
