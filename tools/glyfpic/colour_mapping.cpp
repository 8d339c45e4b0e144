/*
 * Turns RGBA pixels into palette indices. MapOntoPalette goes through the picture row by row, asks
 * NearestEntry once for each distinct colour and, when dithering, spreads each pixel's error over
 * neighbours not yet visited.
 */
#include "tools/glyfpic/colour_mapping.h"

#include <algorithm>
#include <unordered_map>

namespace glyfpic {

uint8_t NearestEntry(const glyf::PicturePalette& palette, int red, int green, int blue, int skip) {
  // A count of 0 stands for a full palette of 256.
  const int count = palette.count == 0 ? 256 : std::min<int>(palette.count, 256);
  int best = -1;
  long bestDistance = 0;
  for (int i = 0; i < count; ++i) {
    if (i == skip) continue;
    const long dr = red - palette.colours[i][0], dg = green - palette.colours[i][1],
               db = blue - palette.colours[i][2];
    const long d = dr * dr + dg * dg + db * db;
    // The strict comparison keeps the lowest index among equal distances.
    if (best < 0 || d < bestDistance) best = i, bestDistance = d;
  }
  // best stays -1 only when the sole entry was the skipped one; index 0 is then returned.
  return uint8_t(best < 0 ? 0 : best);
}

std::vector<uint8_t> MapOntoPalette(const RgbaPicture& picture, const glyf::PicturePalette& palette,
                                    const MappingOptions& options) {
  const uint32_t w = picture.width, h = picture.height;
  const int skip = options.avoidTransparent ? options.transparent : -1;
  std::vector<uint8_t> out(size_t(w) * h);
  std::unordered_map<uint32_t, uint8_t> cache;
  auto nearest = [&](int r, int g, int b) {
    const uint32_t key = uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    const uint8_t i = NearestEntry(palette, r, g, b, skip);
    cache.emplace(key, i);
    return i;
  };
  // The errors carried to this row and the next, per channel, with a column of room on
  // either side.
  std::vector<int> here(size_t(w + 2) * 3, 0), next(size_t(w + 2) * 3, 0);
  for (uint32_t y = 0; y < h; ++y) {
    std::fill(next.begin(), next.end(), 0);
    for (uint32_t x = 0; x < w; ++x) {
      const uint8_t* p = picture.rgba.data() + (size_t(y) * w + x) * 4;
      if (p[3] < 128) {
        // A transparent pixel drops the error carried to it and passes none on.
        out[size_t(y) * w + x] = options.transparent;
        continue;
      }
      int c[3];
      for (int k = 0; k < 3; ++k)
        c[k] = std::clamp(p[k] + (options.dither ? here[(x + 1) * 3 + k] / 16 : 0), 0, 255);
      const uint8_t index = nearest(c[0], c[1], c[2]);
      out[size_t(y) * w + x] = index;
      if (!options.dither) continue;
      for (int k = 0; k < 3; ++k) {
        // Errors are stored in sixteenths and divided when read: an error of 16 adds 112 to the
        // right, then 48, 80 and 16 below, which read back as 7, 3, 5 and 1.
        const int e = c[k] - palette.colours[index][k];
        here[(x + 2) * 3 + k] += e * 7;
        next[x * 3 + k] += e * 3;
        next[(x + 1) * 3 + k] += e * 5;
        next[(x + 2) * 3 + k] += e;
      }
    }
    // The row below becomes the current one; the old buffer is cleared at the top of the loop.
    std::swap(here, next);
  }
  return out;
}

}  // namespace glyfpic
