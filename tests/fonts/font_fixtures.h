// Test support for fonts: a screen that records what fonts draw, small fonts built byte by
// byte (font records, DPF files, sprites), glyph data installed straight into a font, and a
// temporary folder for font files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <glyf/fonts/dpf_font.h>
#include <glyf/fonts/font.h>
#include <glyf/screen/large_block.h>
#include <glyf/screen/screen.h>

namespace glyf::fonts_test {

using Bytes = std::vector<uint8_t>;

// A screen without pixel memory that records PutSprite and PutPixel calls.
class RecordingScreen : public Screen {
 public:
  struct Sprite {
    int x, y;
    LargePtr sprite;
  };
  struct Pixel {
    int x, y;
    int32_t colour;
    bool operator==(const Pixel&) const = default;
  };
  explicit RecordingScreen(uint16_t lastX = 639, uint16_t lastY = 479) {
    maxX = lastX;
    maxY = lastY;
  }
  void PutSprite(int16_t x, int16_t y, LargePtr sprite) override {
    sprites.push_back({x, y, sprite});
  }
  void PutPixel(int16_t x, int16_t y, int32_t colour) override { pixels.push_back({x, y, colour}); }
  std::vector<Sprite> sprites;
  std::vector<Pixel> pixels;
};

// Gives the font a glyph block holding bytes (glyphDataSize = its size); the font owns it.
void InstallGlyphs(Font& font, const Bytes& bytes);

// Gives a DPF font random cells (bytes from rng) for codes 'A' to 'A' + glyphs - 1, width
// columns and rows high, code 'D' three columns narrower in the width table, drawn in colour.
void InstallRandomCells(DpfFont& font, int width, int rows, int glyphs, std::mt19937& rng,
                        uint8_t colour);

// The sprite of a rectangle of pixel rows (0 = transparent), encoded row by row from the
// rectangle's left column.
Bytes EncodeSprite(const std::vector<Bytes>& rows);

// One glyph of a record: its table entries and its bytes (sprite or bitmap).
struct Glyph {
  uint8_t code;
  uint16_t width;
  uint16_t height;
  Bytes bytes;
};
// The tables and glyph data of a record holding the glyphs one after another.
struct Record {
  uint16_t widths[256] = {};
  uint16_t heights[256] = {};
  uint32_t offsets[256] = {};
  Bytes glyphs;
  uint32_t glyphDataSize = 0;
};
Record MakeRecord(const std::vector<Glyph>& glyphs);
// The record's bytes with the given 15-byte header (little-endian tables).
Bytes RecordBytes(const Record& record, const std::string& header15);
// A 16-byte DPF header and the glyph data.
Bytes DpfBytes(uint8_t cellWidth, uint8_t cellHeight, uint8_t countByte, uint8_t firstCode,
               const Bytes& glyphs);

// The bytes of the glyph block and the tables of a font.
Bytes GlyphBytes(const Font& font);

// A fresh folder for the files of one test, removed with its contents at the end.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  std::string Path(const std::string& name) const { return (folder_ / name).string(); }
  const std::filesystem::path& folder() const { return folder_; }

 private:
  std::filesystem::path folder_;
};

Bytes ReadFile(const std::string& path);
void WriteFile(const std::string& path, const Bytes& bytes);

// Every file below a folder with its contents and modification time, to compare.
struct FileState {
  std::string path;
  Bytes bytes;
  std::filesystem::file_time_type time;
  bool operator==(const FileState&) const = default;
};
std::vector<FileState> FolderState(const std::filesystem::path& folder);

}  // namespace glyf::fonts_test
