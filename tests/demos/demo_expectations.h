// Expected pictures of the demos, drawn with the library itself onto memory surfaces from
// the same font files, and small region helpers for checking where ink landed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glyf/fonts/byte_string.h>
#include <glyf/fonts/font.h>
#include <glyf/screen/screen.h>
#include "support/png_image.h"

namespace glyf::test {

struct Box {
  int x, y, w, h;  // columns x..x+w-1, rows y..y+h-1
};

// A memory surface of the given size, cleared to 0.
void MakeSurface(Screen& surface, uint16_t width, uint16_t height);
// The surface's drawable pixels, row after row.
std::vector<uint8_t> PixelsOf(Screen& surface);
// Pixels of the frame that differ from the surface, with the first difference described.
// When any differ, the frame and the surface (in the frame's palette) are written to
// <name>-ACTUAL.png and <name>-EXPECTED.png in the current folder, and `first` names them.
int Differences(const IndexedImage& frame, Screen& surface, const std::string& name,
                std::string* first = nullptr);
// Non-zero pixels of the frame inside the box / outside every box.
int InkInside(const IndexedImage& frame, const Box& box);
int InkOutside(const IndexedImage& frame, const std::vector<Box>& boxes);
// Every non-zero pixel inside the box has a value in [low, high].
bool InkColoursWithin(const IndexedImage& frame, const Box& box, uint8_t low, uint8_t high);
// A line of text as a font draws it: x .. x + TextWidth - 1 by y .. y + TextHeight - 1.
Box TextBox(Font& font, int x, int y, const ByteString& text);

struct PlacedLine {
  std::string name;
  Box box;
};
// Every line lies inside a width x height screen and no two lines' boxes intersect.
void ExpectLinesApart(const std::vector<PlacedLine>& lines, int width, int height);

// The 6-bit DAC value as the frame's palette shows it.
inline uint8_t Expand6(uint8_t v) {
  return uint8_t(v << 2 | v >> 4);
}

}  // namespace glyf::test
