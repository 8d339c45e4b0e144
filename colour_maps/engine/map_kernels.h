// The inner loops of drawing through a map: a run's pixels looked up in one map row or in
// the whole map, eight at a time where the run allows. The result is always that of a
// byte-by-byte loop; to and under may be the same bytes (a pixel changed in place), since
// each group of pixels is read before it is written.
#pragma once

#include <cstdint>
#include <cstring>

namespace glyf {

/// to[i] = row[under[i]]: one colour drawn through its map row over n pixels.
inline void LookUpUnder(uint8_t* to, const uint8_t* under, const uint8_t* row, uint32_t n) {
  uint32_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t u;
    std::memcpy(&u, under + i, 8);
    uint64_t out = 0;
    for (int k = 0; k < 8; ++k)
      out |= uint64_t(row[(u >> (8 * k)) & 0xFF]) << (8 * k);
    std::memcpy(to + i, &out, 8);
  }
  for (; i < n; ++i)
    to[i] = row[under[i]];
}

/// to[i] = map[from[i]][under[i]]: n drawn pixels blended through the map with those under.
inline void LookUpPairs(uint8_t* to, const uint8_t* under, const uint8_t* from, const uint8_t* map,
                        uint32_t n) {
  uint32_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t u, f;
    std::memcpy(&u, under + i, 8);
    std::memcpy(&f, from + i, 8);
    uint64_t out = 0;
    for (int k = 0; k < 8; ++k)
      out |= uint64_t(map[((f >> (8 * k)) & 0xFF) << 8 | ((u >> (8 * k)) & 0xFF)]) << (8 * k);
    std::memcpy(to + i, &out, 8);
  }
  for (; i < n; ++i)
    to[i] = map[uint32_t(from[i]) << 8 | under[i]];
}

/// to[i] = table[from[i]]: n pixels recoloured through a 256-entry table.
inline void LookUp(uint8_t* to, const uint8_t* from, const uint8_t* table, uint32_t n) {
  for (uint32_t i = 0; i < n; ++i)
    to[i] = table[from[i]];
}

}  // namespace glyf
