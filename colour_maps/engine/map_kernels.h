// The inner loops of drawing through a map: a run's pixels looked up in one map row or in
// the whole map, four at a time where the run allows. The result is always that of a
// byte-by-byte loop; to and under may be the same bytes (a pixel changed in place), since
// each group of pixels is read before it is written.
#pragma once

#include <cstdint>

namespace glyf {

/// to[i] = row[under[i]]: one colour drawn through its map row over n pixels.
inline void LookUpUnder(uint8_t* to, const uint8_t* under, const uint8_t* row, uint32_t n) {
  uint32_t i = 0;
  // Four lookups before four stores: a store never waits for the next load (to and under
  // may be the same bytes).
  for (; i + 4 <= n; i += 4) {
    const uint8_t a = row[under[i]], b = row[under[i + 1]];
    const uint8_t c = row[under[i + 2]], d = row[under[i + 3]];
    to[i] = a, to[i + 1] = b, to[i + 2] = c, to[i + 3] = d;
  }
  for (; i < n; ++i)
    to[i] = row[under[i]];
}

/// to[i] = map[from[i]][under[i]]: n drawn pixels blended through the map with those under.
inline void LookUpPairs(uint8_t* to, const uint8_t* under, const uint8_t* from, const uint8_t* map,
                        uint32_t n) {
  uint32_t i = 0;
  for (; i + 4 <= n; i += 4) {
    const uint8_t a = map[uint32_t(from[i]) << 8 | under[i]];
    const uint8_t b = map[uint32_t(from[i + 1]) << 8 | under[i + 1]];
    const uint8_t c = map[uint32_t(from[i + 2]) << 8 | under[i + 2]];
    const uint8_t d = map[uint32_t(from[i + 3]) << 8 | under[i + 3]];
    to[i] = a, to[i + 1] = b, to[i + 2] = c, to[i + 3] = d;
  }
  for (; i < n; ++i)
    to[i] = map[uint32_t(from[i]) << 8 | under[i]];
}

/// to[i] = table[from[i]]: n pixels recoloured through a 256-entry table.
inline void LookUp(uint8_t* to, const uint8_t* from, const uint8_t* table, uint32_t n) {
  uint32_t i = 0;
  for (; i + 4 <= n; i += 4) {
    const uint8_t a = table[from[i]], b = table[from[i + 1]];
    const uint8_t c = table[from[i + 2]], d = table[from[i + 3]];
    to[i] = a, to[i + 1] = b, to[i + 2] = c, to[i + 3] = d;
  }
  for (; i < n; ++i)
    to[i] = table[from[i]];
}

}  // namespace glyf
