/*
 * Builds font test data as plain bytes and puts it in a file or straight into a font. EncodeSprite
 * gives the bytes of one glyph, MakeRecord joins glyphs and fills their tables, and RecordBytes
 * turns the result into file contents for WriteFile. InstallGlyphs skips the file and fills a
 * block in the font, which GlyphBytes reads back. TempFolder and FolderState isolate a test's
 * files and show whether they changed.
 */
#include "font_fixtures.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include <glyf/platform/runtime.h>

namespace glyf::fonts_test {

namespace {

void Put16(Bytes& out, uint16_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}

void Put32(Bytes& out, uint32_t v) {
  for (int b = 0; b < 4; ++b)
    out.push_back(uint8_t(v >> (8 * b)));
}

}  // namespace

void InstallGlyphs(Font& font, const Bytes& bytes) {
  // The old block is released first, as the allocation overwrites its selector. If the allocation
  // fails, the ASSERT leaves only this function: the caller goes on with block 0 and the former
  // glyphDataSize.
  FreeLarge(font.glyphBlock);
  AllocLarge(font.glyphBlock, int32_t(bytes.size()));
  ASSERT_NE(font.glyphBlock, 0);
  std::copy(bytes.begin(), bytes.end(), WriteBytes(font.glyphBlock, 0, uint32_t(bytes.size())));
  font.glyphDataSize = uint32_t(bytes.size());
}

void InstallRandomCells(DpfFont& font, int width, int rows, int glyphs, std::mt19937& rng,
                        uint8_t colour) {
  const int rowBytes = (width + 7) / 8;
  font.cellWidth = uint8_t(width);
  font.cellHeight = uint8_t(rows);
  Bytes cells(size_t(glyphs) * rows * rowBytes);
  for (uint8_t& b : cells)
    b = uint8_t(rng());
  for (int c = 0; c < glyphs; ++c) {
    font.glyphOffsets['A' + c] = uint32_t(c * rows * rowBytes);
    font.charWidths['A' + c] = uint16_t(c == 3 ? width - 3 : width);
    font.charHeights['A' + c] = uint16_t(rows);
  }
  font.SetColor(colour);
  InstallGlyphs(font, cells);
}

Bytes EncodeSprite(const std::vector<Bytes>& rows) {
  Bytes out;
  int16_t left = 0x7FFF, top = 0x7FFF, right = -1, bottom = -1;
  for (size_t y = 0; y < rows.size(); ++y)
    for (size_t x = 0; x < rows[y].size(); ++x)
      if (rows[y][x] != 0) {
        left = std::min<int16_t>(left, int16_t(x));
        right = std::max<int16_t>(right, int16_t(x));
        top = std::min<int16_t>(top, int16_t(y));
        bottom = std::max<int16_t>(bottom, int16_t(y));
      }
  // Without an opaque pixel the bounds still hold their start values, so the box becomes the
  // single pixel 0, 0.
  if (right < 0) left = top = right = bottom = 0;
  Put16(out, uint16_t(left));
  Put16(out, uint16_t(top));
  Put16(out, uint16_t(right));
  Put16(out, uint16_t(bottom));
  Bytes data;
  std::vector<uint16_t> table;
  for (const Bytes& row : rows) {
    // Entries count from the start of the table, after the 8 box bytes. With 8 rows the first is
    // 16, and after a transparent row, which stores just a count of 0, the next is 17. Being 16
    // bits wide, they limit table and rows to 64 KB.
    table.push_back(uint16_t(2 * rows.size() + data.size()));
    Bytes runs;
    uint8_t count = 0;
    size_t x = 0, end = 0;
    while (x < row.size()) {
      if (row[x] == 0) {
        ++x;
        continue;
      }
      size_t start = x;
      while (x < row.size() && row[x] != 0)
        ++x;
      // The gap is measured from the end of the previous run, or from column 0 for the first. The
      // row 0 5 5 0 0 7 gives gap 1, length 2, then gap 2, length 1, and a count of 2.
      Put16(runs, uint16_t(start - end));
      Put16(runs, uint16_t(x - start));
      runs.insert(runs.end(), row.begin() + long(start), row.begin() + long(x));
      end = x;
      ++count;
    }
    data.push_back(count);
    data.insert(data.end(), runs.begin(), runs.end());
  }
  for (uint16_t entry : table)
    Put16(out, entry);
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

Record MakeRecord(const std::vector<Glyph>& glyphs) {
  Record r;
  for (const Glyph& g : glyphs) {
    r.widths[g.code] = g.width;
    r.heights[g.code] = g.height;
    r.offsets[g.code] = uint32_t(r.glyphs.size());
    r.glyphs.insert(r.glyphs.end(), g.bytes.begin(), g.bytes.end());
  }
  r.glyphDataSize = uint32_t(r.glyphs.size());
  return r;
}

Bytes RecordBytes(const Record& record, const std::string& header15) {
  Bytes out(header15.begin(), header15.end());
  // A shorter header is padded with zeros and a longer one cut, so the tables start at byte 15 and
  // the glyph data at 15 + 512 + 512 + 1024 + 4 = 2067.
  out.resize(15, 0);
  for (uint16_t w : record.widths)
    Put16(out, w);
  for (uint16_t h : record.heights)
    Put16(out, h);
  for (uint32_t o : record.offsets)
    Put32(out, o);
  Put32(out, record.glyphDataSize);
  out.insert(out.end(), record.glyphs.begin(), record.glyphs.end());
  return out;
}

Bytes DpfBytes(uint8_t cellWidth, uint8_t cellHeight, uint8_t countByte, uint8_t firstCode,
               const Bytes& glyphs) {
  Bytes out = {'D', 'P', 'F', '!', cellWidth, cellHeight, countByte, firstCode,
               1,   2,   3,   4,   5,         6,          7,         8};
  out.insert(out.end(), glyphs.begin(), glyphs.end());
  return out;
}

Bytes GlyphBytes(const Font& font) {
  if (font.glyphBlock == 0 || font.glyphDataSize == 0) return {};
  const uint8_t* p = ReadBytes(font.glyphBlock, 0, font.glyphDataSize);
  return Bytes(p, p + font.glyphDataSize);
}

TempFolder::TempFolder() {
  const ::testing::TestInfo* t = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string("glyf-fonts-") + std::to_string(::getpid());
  if (t) name += std::string("-") + t->name();
  for (char& c : name)
    if (c == '/') c = '_';
  folder_ = std::filesystem::temp_directory_path() / name;
  // Clears what an earlier run with the same process id may have left. A second TempFolder in one
  // test gets the same path and would empty the first.
  std::filesystem::remove_all(folder_);
  std::filesystem::create_directories(folder_);
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

Bytes ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::vector<FileState> FolderState(const std::filesystem::path& folder) {
  std::vector<FileState> out;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    FileState s{entry.path().string(), {}, entry.last_write_time()};
    if (entry.is_regular_file()) s.bytes = ReadFile(s.path);
    out.push_back(std::move(s));
  }
  // Directory iteration has no fixed order, so snapshots must be sorted before they can be
  // compared with ==.
  std::sort(out.begin(), out.end(),
            [](const FileState& a, const FileState& b) { return a.path < b.path; });
  return out;
}

}  // namespace glyf::fonts_test
