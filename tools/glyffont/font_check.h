// Inspecting a font file without trusting it: the record's header, tables and glyph data are
// read from a copy of the file with every offset checked, and each fault is reported as a
// line of its own (offsets past the glyph data, sprites or bitmaps that do not fit, data
// cut short), as the library's loader would meet it.
//
// BLF and BMF record (offsets from the record's position): 15-byte header ("BLF" or "BMF",
// 1Ah, 08h, ten zero bytes), charWidths (256 x uint16), charHeights (256 x uint16),
// glyphOffsets (256 x uint32), glyphDataSize (uint32), then glyphDataSize bytes of glyph
// data: a sprite per BLF glyph, width x height pixel bytes per BMF glyph.
// DPF record: 16-byte header (byte 4 cell width, 5 cell height, 6 glyph count with 0 for
// 256, 7 first code), then count cells of height x ((width + 7) / 8) bytes, one bit per
// pixel, leftmost pixel in bit 7.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/glyffont/font_builder.h"

namespace glyffont {

struct FontReport {
  FontFormat format = FontFormat::Blf;
  std::vector<std::string> lines;     // the summary, one fact a line
  std::vector<std::string> problems;  // each fault found, one a line
  std::array<uint16_t, 256> widths{};
  std::array<uint16_t, 256> heights{};
  int widestInk = 0;   // BLF: the widest reach of a sprite past its pen position
  int tallestInk = 0;  // BLF: the most rows a sprite has
};

// The format a record's header names ("BLF", "BMF", "DPF"), else the file's extension.
std::optional<FontFormat> GuessFormat(const std::string& path, uint32_t position);
std::optional<FontFormat> FormatByExtension(const std::string& path);  // .blf .bmf .dpf
std::optional<FontFormat> FormatByName(const std::string& name);       // blf bmf dpf

// Inspects the record at position; false with a one-line reason when the file cannot be
// read at all (faults inside it are problems of the report, not errors).
bool CheckFontFile(const std::string& path, FontFormat format, uint32_t position,
                   FontReport& report, std::string& error);

}  // namespace glyffont
