// Colour maps: the 256 x 256 tables through which 8-bit palette graphics draw translucent,
// lit and recoloured pixels, and the 256-entry remap tables.
//
// A ColourMap holds 65,536 bytes in a large block, row a then column b: map[a][b] is the
// colour drawn where colour a is drawn over colour b (translucency), or colour b at level a
// (lighting). The same layout is the map file's (colour_maps/map_file.h).
#pragma once

#include <cstdint>

#include <glyf/screen/large_block.h>

namespace glyf {

/// A 256 x 256 colour map in a large block of its own: map[a][b] at byte a * 256 + b.
class ColourMap {
 public:
  /// Bytes of a map: 256 rows of 256 entries.
  static constexpr uint32_t kSize = 65536;

  /// Allocates the block, every entry 0; Valid() is false when the memory is refused.
  ColourMap();
  /// Releases the block.
  ~ColourMap();
  /// Not copied: a map owns its block.
  ColourMap(const ColourMap&) = delete;
  /// Not copied: a map owns its block.
  ColourMap& operator=(const ColourMap&) = delete;
  /// Takes the other map's block; the other is left without one.
  ColourMap(ColourMap&& other) noexcept;
  /// Releases this map's block and takes the other's.
  ColourMap& operator=(ColourMap&& other) noexcept;

  /// True when the map has its block.
  bool Valid() const { return selector != 0; }
  /// The 65,536 entries, row after row, or nullptr without a block.
  uint8_t* Bytes();
  /// The 65,536 entries, row after row, or nullptr without a block.
  const uint8_t* Bytes() const;
  /// Entry map[a][b] (0 without a block).
  uint8_t At(uint8_t a, uint8_t b) const;
  /// Sets entry map[a][b] (nothing without a block).
  void Set(uint8_t a, uint8_t b, uint8_t value);
  /// The map's first byte as a large pointer.
  LargePtr Block() const { return LargePtr{0, selector}; }

  /// The large block holding the entries; 0 = none.
  uint16_t selector = 0;
};

/// A remap table: colour i is drawn as map[i].
struct RemapTable {
  uint8_t map[256];  ///< the colour drawn for each colour index
};

/// The table that draws every colour as itself.
RemapTable IdentityRemap();
/// The table that draws every colour but 0 as `colour` (a one-colour glyph or sprite).
RemapTable SingleColourRemap(uint8_t colour);

}  // namespace glyf
