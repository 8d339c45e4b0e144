/*
 * Hands byte runs to the C library, with noinline keeping each body out of callers even under
 * link-time optimisation.
 */
#include <glyf/screen/fill_bytes.h>

#include <cstring>

namespace glyf {

__attribute__((noinline)) void FillBytes(uint8_t* to, uint8_t value, size_t n) {
  std::memset(to, value, n);
}

__attribute__((noinline)) void MoveBytes(uint8_t* to, const uint8_t* from, size_t n) {
  std::memmove(to, from, n);
}

// The two ranges must not overlap; MoveBytes handles those that do.
__attribute__((noinline)) void CopyBytes(uint8_t* to, const uint8_t* from, size_t n) {
  std::memcpy(to, from, n);
}

}  // namespace glyf
