// What the picture fuzz targets share: the input, with its format's first bytes put in
// place so that every run reaches that format's reader, written to a file and loaded into
// a memory surface, then drawn at several positions into a view surrounded by guard bytes.
//
// A protection fault (a read or write outside a selector's limit) aborts, and so does a
// changed guard byte: libFuzzer keeps the input that did it.
//
// Seeds: small pictures of several sizes and palettes saved by the library itself.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glyf/images/picture.h>
#include "font_harness.h"

namespace glyf::fuzz {

// Saves a few pictures of the format (by extension) into the seed folder.
inline void WritePictureSeeds(const std::string& folder, const char* extension) {
  const uint16_t sizes[][2] = {{1, 1}, {7, 3}, {33, 9}, {2, 40}};
  int n = 0;
  for (const auto& size : sizes) {
    Screen s;
    if (!s.AllocBuffer(size[0], size[1])) std::abort();
    for (int y = 0; y < size[1]; ++y)
      for (int x = 0; x < size[0]; ++x)
        s.PutPixel(int16_t(x), int16_t(y), (x / 3 + y * 5) % (n == 1 ? 2 : 200));
    PicturePalette palette;
    palette.count = uint16_t(n == 1 ? 2 : 256);
    for (int i = 0; i < 256; ++i)
      palette.colours[i][0] = uint8_t(i * 7), palette.colours[i][1] = uint8_t(i);
    palette.transparent = int16_t(n == 2 ? 1 : -1);
    SavePicture(folder + "/seed-" + std::to_string(n++) + "." + extension, s, palette);
    s.Destroy();
  }
}

// Loads the input as a picture and draws it into a guarded view.
inline void LoadAndDraw(const uint8_t* data, size_t size) {
  StartMachine();
  WriteBytesTo(InputFile(), data, size);
  Screen surface;
  PicturePalette palette;
  if (LoadPicture(InputFile(), surface, palette)) {
    if (palette.count > 256 || palette.transparent >= 256) std::abort();
    surface.Destroy();
  }
  // Across the top-left and the bottom-right corners of the view.
  static const int16_t positions[][2] = {{-3, -2}, {40, 25}};
  for (const auto& at : positions) {
    GuardedView g;
    DrawPicture(InputFile(), g.view(), at[0], at[1], palette);
    g.CheckGuards();
  }
}

}  // namespace glyf::fuzz
