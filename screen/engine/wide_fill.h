// Rows of one colour stored with 64-byte vector stores, for the filled shapes (Bar,
// FillCircle, FillPolygon) on x86-64 processors that have them (AVX-512): a row of a few
// hundred bytes then costs its stores, without a call of the library's memset per row.
//
// The vector code lives only in functions compiled for those stores (GLYF_WIDE_TARGET),
// which run only when WideFills() says the processor and the system support them; every
// function they use for the pixels is inlined into them (GLYF_INLINE), so none of that code
// is ever compiled for the base processor with the wide types. Elsewhere (other processors,
// other compilers, the browser build) GLYF_WIDE_FILLS is 0 and the shapes use FillRun.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include <glyf/screen/fill_bytes.h>
#include <glyf/screen/processor_features.h>

// Forced inline where the wide stores exist (their code must land in the functions compiled
// for them); elsewhere, the browser build among them, left to the compiler.
#if defined(__GNUC__) && defined(__x86_64__)
#define GLYF_INLINE inline __attribute__((always_inline))
#define GLYF_LAMBDA_INLINE __attribute__((always_inline))
#else
#define GLYF_INLINE inline
#define GLYF_LAMBDA_INLINE
#endif

namespace glyf {
// False: the filled shapes use FillRun even where wide stores exist (so that tests reach
// that path on every processor).
inline bool WideFillsAllowed = true;
}  // namespace glyf

#if defined(__GNUC__) && defined(__x86_64__)
#define GLYF_WIDE_FILLS 1
#define GLYF_WIDE_TARGET __attribute__((target("avx2,avx512f,avx512bw")))
#include <immintrin.h>

namespace glyf {

typedef uint8_t WideBlock __attribute__((vector_size(64)));
typedef uint8_t HalfBlock __attribute__((vector_size(32)));
typedef uint8_t QuarterBlock __attribute__((vector_size(16)));

// True when the processor and the system run 64-byte vector stores (and tests have not
// turned them off through WideFillsAllowed).
inline bool WideFills() {
  return WideFillsAllowed && Processor().avx512bw;
}

// Longest run FillWide stores inline; longer ones go to FillBytes (the library routine is
// as fast there and knows the processor's string stores).
constexpr size_t kWideFill = 2048;

// Fills a run of n bytes (n >= 1). Under 64 bytes: two stores of 32, 16, 8 or 4 bytes that
// may overlap, or three single bytes; up to 256 bytes: two or four 64-byte stores that may
// overlap. Longer: the first and last 64 unaligned, the stores between them aligned, so
// none of those crosses a cache line.
GLYF_INLINE void FillWide(uint8_t* to, uint8_t value, size_t n) {
  if (n >= sizeof(WideBlock)) {
    const WideBlock block = WideBlock{} + value;
    uint8_t* const end = to + n;
    constexpr size_t kB = sizeof block;
    if (n <= 2 * kB) {
      std::memcpy(to, &block, kB);
      std::memcpy(end - kB, &block, kB);
      return;
    }
    if (n <= 4 * kB) {
      std::memcpy(to, &block, kB);
      std::memcpy(to + kB, &block, kB);
      std::memcpy(end - 2 * kB, &block, kB);
      std::memcpy(end - kB, &block, kB);
      return;
    }
    if (n > kWideFill) return FillBytes(to, value, n);
    std::memcpy(to, &block, kB);
    uint8_t* at = to + (kB - (reinterpret_cast<uintptr_t>(to) & (kB - 1)));
    while (at < end - kB) {
      std::memcpy(at, &block, kB);
      at += kB;
      __asm__("" : "+r"(at));  // kept a loop of stores, not turned into a call of memset
    }
    std::memcpy(end - kB, &block, kB);
  } else if (n >= sizeof(HalfBlock)) {
    const HalfBlock half = HalfBlock{} + value;
    std::memcpy(to, &half, sizeof half);
    std::memcpy(to + n - sizeof half, &half, sizeof half);
  } else if (n >= sizeof(QuarterBlock)) {
    // Short runs in line too (FillRun's cases): a call from here would also cost clearing
    // the vector registers' upper halves and the broadcast again.
    const QuarterBlock quarter = QuarterBlock{} + value;
    std::memcpy(to, &quarter, sizeof quarter);
    std::memcpy(to + n - sizeof quarter, &quarter, sizeof quarter);
  } else {
    FillUnder16(to, value, n);
  }
}

}  // namespace glyf

#else
#define GLYF_WIDE_FILLS 0
#endif
