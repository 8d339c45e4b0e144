/*
 * Compares a demo's PNG frame with a surface the library draws in memory, and checks by region
 * where ink lies and in which colours. Ink means any non-zero pixel, so MakeSurface clears to 0
 * before a test draws. Differences flattens the surface through PixelsOf and compares it index by
 * index with the frame. Boxes are half-open throughout: x + w and y + h are the first column and
 * row outside.
 */
#include "demo_expectations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <glyf/platform/runtime.h>

namespace glyf::test {

void MakeSurface(Screen& surface, uint16_t width, uint16_t height) {
  surface.AllocBuffer(width, height);
  surface.Clear(0);
}

std::vector<uint8_t> PixelsOf(Screen& surface) {
  std::vector<uint8_t> pixels;
  // maxX and maxY are the last valid coordinates, hence <= here and + 1 for the row length. The
  // 32-bit counter can pass maxY even if that is 65535.
  for (uint32_t y = 0; y <= surface.maxY; ++y) {
    const uint8_t* row = ReadBytes(surface.selector, surface.PixelOffset(0, uint16_t(y)),
                                   uint32_t(surface.maxX) + 1);
    pixels.insert(pixels.end(), row, row + surface.maxX + 1);
  }
  return pixels;
}

int Differences(const IndexedImage& frame, Screen& surface, const std::string& name,
                std::string* first) {
  // A size mismatch returns -1, which also fails a comparison with 0, and no pictures are written.
  // The indexing below relies on both pictures having the same size.
  if (frame.width != surface.maxX + 1 || frame.height != surface.maxY + 1) {
    if (first) *first = "frame size differs";
    return -1;
  }
  std::vector<uint8_t> want = PixelsOf(surface);
  int count = 0;
  for (size_t i = 0; i < want.size(); ++i) {
    if (frame.pixels[i] == want[i]) continue;
    // Only the first mismatch is described, while counting goes on. The index is turned back into
    // a place: 5 in a frame 4 wide is (1,1).
    if (count++ == 0 && first)
      *first = "first at (" + std::to_string(i % frame.width) + "," +
               std::to_string(i / frame.width) + "): " + std::to_string(frame.pixels[i]) +
               " instead of " + std::to_string(want[i]);
  }
  if (count > 0) {
    // Copying the frame keeps its size and palette, so both pictures show an index in the same
    // colour.
    IndexedImage expected = frame;
    expected.pixels = want;
    const std::string actualPath = name + "-ACTUAL.png", expectedPath = name + "-EXPECTED.png";
    const bool written =
        WriteIndexedPng(actualPath, frame) && WriteIndexedPng(expectedPath, expected);
    if (first) {
      const std::string folder = std::filesystem::current_path().string() + "/";
      *first += written ? "; pictures: " + folder + actualPath + " and " + folder + expectedPath
                        : "; the pictures could not be written";
    }
  }
  return count;
}

Box TextBox(Font& font, int x, int y, const ByteString& text) {
  return Box{x, y, font.TextWidth(text), font.TextHeight(text)};
}

void ExpectLinesApart(const std::vector<PlacedLine>& lines, int width, int height) {
  for (size_t i = 0; i < lines.size(); ++i) {
    const Box& a = lines[i].box;
    EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.x + a.w <= width && a.y + a.h <= height)
        << lines[i].name << ": columns " << a.x << ".." << a.x + a.w - 1 << ", rows " << a.y << ".."
        << a.y + a.h - 1 << " leave the " << width << " x " << height << " screen";
    for (size_t j = i + 1; j < lines.size(); ++j) {
      const Box& b = lines[j].box;
      // One empty column or row boundary between them is enough: a box ending at column 9 and one
      // starting at 10 are apart, since 10 <= 10. Each pair is tested once because j starts after
      // i.
      const bool apart =
          a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
      EXPECT_TRUE(apart) << lines[i].name << " (" << a.x << "," << a.y << " " << a.w << "x" << a.h
                         << ") and " << lines[j].name << " (" << b.x << "," << b.y << " " << b.w
                         << "x" << b.h << ") overlap";
    }
  }
}

// The box is clipped to the frame, so x = -5 with w = 10 looks at columns 0 to 4. A box wholly
// outside gives 0.
int InkInside(const IndexedImage& frame, const Box& b) {
  int count = 0;
  for (int y = std::max(0, b.y); y < std::min(frame.height, b.y + b.h); ++y)
    for (int x = std::max(0, b.x); x < std::min(frame.width, b.x + b.w); ++x)
      count += frame.at(x, y) != 0;
  return count;
}

int InkOutside(const IndexedImage& frame, const std::vector<Box>& boxes) {
  int count = 0;
  for (int y = 0; y < frame.height; ++y)
    for (int x = 0; x < frame.width; ++x) {
      if (frame.at(x, y) == 0) continue;
      // A pixel counts as inside when at least one box holds it. With no boxes this is false, so
      // all ink in the frame is counted, which is how a blank screen is tested.
      bool inside = std::any_of(boxes.begin(), boxes.end(), [&](const Box& b) {
        return x >= b.x && x < b.x + b.w && y >= b.y && y < b.y + b.h;
      });
      count += !inside;
    }
  return count;
}

// True as well when the box holds no ink, so it says nothing about whether text was drawn;
// InkInside or Differences has to show that.
bool InkColoursWithin(const IndexedImage& frame, const Box& b, uint8_t low, uint8_t high) {
  for (int y = std::max(0, b.y); y < std::min(frame.height, b.y + b.h); ++y)
    for (int x = std::max(0, b.x); x < std::min(frame.width, b.x + b.w); ++x) {
      uint8_t v = frame.at(x, y);
      if (v != 0 && (v < low || v > high)) return false;
    }
  return true;
}

}  // namespace glyf::test
