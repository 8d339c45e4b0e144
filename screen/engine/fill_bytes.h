// Fills and copies of pixel runs that stay calls. Once link-time optimisation inlines a
// device operation whose run length it can see, the compiler would expand a plain memset
// into a string instruction that is several times slower than the library routine for
// runs of a few hundred bytes; behind these out-of-line helpers the length is never known.
#pragma once

#include <cstddef>
#include <cstdint>

namespace glyf {

// memset(to, value, n) through a call the compiler cannot expand.
void FillBytes(uint8_t* to, uint8_t value, size_t n);
// memmove(to, from, n) likewise.
void MoveBytes(uint8_t* to, const uint8_t* from, size_t n);

}  // namespace glyf
