/*
 * Holds the arrow's shape and draws it into a packed copy of the frame, so video memory stays
 * untouched. The copy still holds palette indices, so the arrow must use colours the DAC already
 * has.
 */
#include <glyf/machine/display/cursor.h>

#include <cstring>

namespace machine {

const char* const kCursorRows[kCursorHeight] = {
    "X",        "XX",       "X.X",       "X..X",       "X...X",       "X....X",
    "X.....X",  "X......X", "X.......X", "X........X", "X.....XXXXX", "X..X..X",
    "X.X X..X", "XX  X..X", "X    X..X", "      XX",
};

namespace {

// The DAC entry nearest to a grey level (0 black, 63 white in the DAC's 6 bits).
uint8_t Nearest(const Frame& frame, int level) {
  // The start value exceeds the largest possible distance, 3 * 63 * 63 = 11907; on a tie the lower
  // entry stays.
  int best = 0, bestDistance = 1 << 30;
  for (int i = 0; i < 256; ++i) {
    int distance = 0;
    for (int k = 0; k < 3; ++k) {
      const int d = int(frame.dac[3 * i + k] & 0x3F) - level;
      distance += d * d;
    }
    if (distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return uint8_t(best);
}

}  // namespace

void DrawCursorInto(Frame& frame, int tipX, int tipY, std::vector<uint8_t>& pixels) {
  pixels.resize(size_t(frame.width) * frame.height);
  for (uint32_t y = 0; y < frame.height; ++y)
    std::memcpy(&pixels[size_t(y) * frame.width], frame.pixels + size_t(y) * frame.pitch,
                frame.width);
  const uint8_t white = Nearest(frame, 63), black = Nearest(frame, 0);
  ForEachCursorPixel(tipX, tipY, frame.width, frame.height, [&](int x, int y, bool inside) {
    pixels[size_t(y) * frame.width + size_t(x)] = inside ? white : black;
  });
  // The frame now borrows the vector's storage, so pixels must outlive it and not be resized
  // meanwhile.
  frame.pixels = pixels.data();
  frame.pitch = frame.width;
}

}  // namespace machine
