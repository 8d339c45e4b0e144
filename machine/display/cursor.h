// The mouse cursor as the presenters draw it over the frame (never into video memory): a
// standard arrow 11 pixels wide and 16 high, its tip at the mouse position, white with a
// black outline, cut at the frame's edges.
#pragma once

#include <cstdint>
#include <vector>

#include <glyf/machine/display/frame.h>

namespace machine {

/// The arrow's size in pixels.
constexpr int kCursorWidth = 11;
/// The arrow's height in pixels.
constexpr int kCursorHeight = 16;

/// Calls plot(x, y, white) for each pixel of the arrow with its tip at (tipX, tipY) that
/// falls inside a frame of width x height.
template <typename Plot>
void ForEachCursorPixel(int tipX, int tipY, int width, int height, Plot plot);

/// The frame's pixels with the arrow drawn in at (tipX, tipY), in the DAC entries closest
/// to white and black; `frame` is made to show them (its pixels point into `pixels`).
void DrawCursorInto(Frame& frame, int tipX, int tipY, std::vector<uint8_t>& pixels);

/// The arrow's rows: 'X' outline, '.' inside, ' ' not drawn.
extern const char* const kCursorRows[kCursorHeight];

template <typename Plot>
void ForEachCursorPixel(int tipX, int tipY, int width, int height, Plot plot) {
  for (int row = 0; row < kCursorHeight; ++row) {
    const int y = tipY + row;
    if (y < 0 || y >= height) continue;
    for (int column = 0; column < kCursorWidth && kCursorRows[row][column]; ++column) {
      const char c = kCursorRows[row][column];
      const int x = tipX + column;
      if (c == ' ' || x < 0 || x >= width) continue;
      plot(x, y, c == '.');
    }
  }
}

}  // namespace machine
