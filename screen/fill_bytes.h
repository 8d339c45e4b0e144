// Fills and copies of pixel runs. Once link-time optimisation inlines a device operation
// whose run length it can see, the compiler would expand a plain memset into a string
// instruction that is several times slower than the library routine for runs of a few
// hundred bytes. So runs up to 64 bytes are stored inline with a few overlapping word
// stores, and longer ones go to the library routine through out-of-line helpers behind
// which the length is never known.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace glyf {

/// memset(to, value, n) through a call the compiler cannot expand.
void FillBytes(uint8_t* to, uint8_t value, size_t n);
/// memmove(to, from, n) through a call the compiler cannot expand.
void MoveBytes(uint8_t* to, const uint8_t* from, size_t n);
/// memcpy(to, from, n) through a call the compiler cannot expand.
void CopyBytes(uint8_t* to, const uint8_t* from, size_t n);

/// Fills a run of n bytes, 1 <= n < 16: two overlapping words, or three bytes.
inline void FillUnder16(uint8_t* to, uint8_t value, size_t n) {
  if (n >= 8) {
    const uint64_t word = 0x0101010101010101ull * value;
    std::memcpy(to, &word, 8);
    std::memcpy(to + n - 8, &word, 8);
  } else if (n >= 4) {
    const uint32_t word = 0x01010101u * value;
    std::memcpy(to, &word, 4);
    std::memcpy(to + n - 4, &word, 4);
  } else {
    to[0] = value;
    to[n - 1] = value;
    to[n / 2] = value;
  }
}

/// Fills a run of n bytes (n >= 1).
inline void FillRun(uint8_t* to, uint8_t value, size_t n) {
  if (n > 64) return FillBytes(to, value, n);
  if (n >= 16) {
    const uint64_t word = 0x0101010101010101ull * value;
    const uint64_t pair[2] = {word, word};
    std::memcpy(to, pair, 16);
    std::memcpy(to + n - 16, pair, 16);
    if (n > 32) {
      std::memcpy(to + 16, pair, 16);
      std::memcpy(to + n - 32, pair, 16);
    }
  } else {
    FillUnder16(to, value, n);
  }
}

}  // namespace glyf
