#include <glyf/colour_maps/nearest_colour.h>

#include <climits>

namespace glyf {

namespace {

constexpr uint16_t kUnknown = 0xFFFF;

uint32_t Candidates(uint16_t entries) {
  return entries == 0 ? 1 : entries > 256 ? 256 : entries;
}

}  // namespace

NearestColourFinder::NearestColourFinder(const uint8_t* palette, uint16_t entries)
    : entries_(Candidates(entries)), known_(64 * 64 * 64, kUnknown) {
  for (int i = 0; i < 256; ++i) {
    red_[i] = palette[3 * i];
    green_[i] = palette[3 * i + 1];
    blue_[i] = palette[3 * i + 2];
  }
}

// All 256 distances first (a loop the compiler runs several entries at a time), then the
// smallest, then the first entry that has it: the lowest index of the equally near.
uint8_t NearestColourFinder::Search(int32_t red, int32_t green, int32_t blue) const {
  int32_t distance[256];
  for (int i = 0; i < 256; ++i) {
    const int32_t dr = red_[i] - red, dg = green_[i] - green, db = blue_[i] - blue;
    distance[i] = dr * dr + dg * dg + db * db;  // at most 3 x 255^2: fits 32 bits
  }
  int32_t best = distance[0];
  for (uint32_t i = entries_; i < 256; ++i)
    distance[i] = INT32_MAX;  // not candidates
  for (int i = 1; i < 256; ++i)
    best = distance[i] < best ? distance[i] : best;
  int index = 0;
  while (distance[index] != best)
    ++index;
  return uint8_t(index);
}

uint8_t NearestColourFinder::Find(Rgb c) {
  if ((c.red | c.green | c.blue) >= 64) return Search(c.red, c.green, c.blue);
  uint16_t& known = known_[uint32_t(c.red) << 12 | uint32_t(c.green) << 6 | c.blue];
  if (known == kUnknown) known = Search(c.red, c.green, c.blue);
  return uint8_t(known);
}

uint8_t NearestColour(const uint8_t* palette, Rgb colour, uint16_t entries) {
  int32_t best = INT32_MAX;
  uint8_t index = 0;
  const uint32_t candidates = Candidates(entries);
  for (uint32_t i = 0; i < candidates; ++i) {
    const int32_t dr = int32_t(palette[3 * i]) - colour.red;
    const int32_t dg = int32_t(palette[3 * i + 1]) - colour.green;
    const int32_t db = int32_t(palette[3 * i + 2]) - colour.blue;
    const int32_t d = dr * dr + dg * dg + db * db;
    if (d < best) {  // strictly nearer: ties keep the lower index
      best = d;
      index = uint8_t(i);
    }
  }
  return index;
}

}  // namespace glyf
