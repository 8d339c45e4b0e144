// The nearest-colour rule of the colour maps: the palette entry whose squared RGB distance
// to a colour is smallest, ties going to the lower index.
#pragma once

#include <cstdint>
#include <vector>

namespace glyf {

/// A colour of three components (6-bit DAC values for the screens' palettes).
struct Rgb {
  uint8_t red;    ///< red component
  uint8_t green;  ///< green component
  uint8_t blue;   ///< blue component
};

/// The index of the palette entry (768 bytes: red, green, blue of 256 entries) nearest to
/// `colour` by squared RGB distance; of equally near entries, the lowest index. Only the
/// first `entries` (1 to 256) are candidates.
uint8_t NearestColour(const uint8_t* palette, Rgb colour, uint16_t entries = 256);

/// Finds nearest colours in one palette again and again: the palette's components laid out
/// for a search of all 256 entries at once, and each 6-bit colour's answer kept once found.
class NearestColourFinder {
 public:
  /// Prepares the search over the first `entries` (1 to 256) of the palette (768 bytes,
  /// copied).
  explicit NearestColourFinder(const uint8_t* palette, uint16_t entries = 256);
  /// NearestColour(palette, colour, entries).
  uint8_t Find(Rgb colour);

 private:
  uint8_t Search(int32_t red, int32_t green, int32_t blue) const;
  int32_t red_[256], green_[256], blue_[256];
  uint32_t entries_;
  std::vector<uint16_t> known_;  // 64 x 64 x 64 answers, 0xFFFF = not yet searched
};

}  // namespace glyf
