// The inner loops of drawing through a map: a run's pixels looked up in one map row or in
// the whole map. The result is always that of a byte-by-byte loop; to and under may be the
// same bytes (a pixel changed in place), since each group of pixels is read before it is
// written.
//
// A lookup in one 256-entry table (a map row, a remap table) runs 64 pixels at a time on
// x86-64 processors with AVX-512 VBMI: the table sits in four 64-byte registers and two
// byte permutes and a blend on the top bit of each index give 64 lookups. Which loop runs
// is decided once, at start-up; every other build and processor uses the byte loop.
#pragma once

#include <cstdint>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && !defined(__EMSCRIPTEN__)
#define GLYF_MAP_WIDE_LOOKUPS 1
#else
#define GLYF_MAP_WIDE_LOOKUPS 0
#endif

// The pair lookup's x86-64 loop, left out where a sanitizer checks each access (it cannot see
// into the loop) so the byte loop runs there.
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
#define GLYF_MAP_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define GLYF_MAP_SANITIZED 1
#endif
#if GLYF_MAP_WIDE_LOOKUPS && !defined(GLYF_MAP_SANITIZED)
#define GLYF_MAP_PAIRS_LOOP 1
#else
#define GLYF_MAP_PAIRS_LOOP 0
#endif

namespace glyf {

#if GLYF_MAP_WIDE_LOOKUPS
// True when the processor (and the system, which must save its registers) runs AVX-512 VBMI.
extern const bool kWideLookUps;
// to[i] = table[from[i]] for i < n, 64 pixels a step; only when kWideLookUps.
void LookUpWide(uint8_t* to, const uint8_t* from, const uint8_t* table, uint32_t n);
#else
constexpr bool kWideLookUps = false;
inline void LookUpWide(uint8_t*, const uint8_t*, const uint8_t*, uint32_t) {}
#endif

// Runs shorter than this stay in the byte loop: the wide loop's table loads and call cost
// more than they save.
constexpr uint32_t kWideLookUpMin = 16;

/// to[i] = table[from[i]]: n pixels recoloured through a 256-entry table.
inline void LookUp(uint8_t* to, const uint8_t* from, const uint8_t* table, uint32_t n) {
  if (kWideLookUps && n >= kWideLookUpMin) return LookUpWide(to, from, table, n);
  uint32_t i = 0;
  // Four lookups before four stores: a store never waits for the next load (to and from
  // may be the same bytes).
  for (; i + 4 <= n; i += 4) {
    const uint8_t a = table[from[i]], b = table[from[i + 1]];
    const uint8_t c = table[from[i + 2]], d = table[from[i + 3]];
    to[i] = a, to[i + 1] = b, to[i + 2] = c, to[i + 3] = d;
  }
  for (; i < n; ++i)
    to[i] = table[from[i]];
}

/// to[i] = row[under[i]]: one colour drawn through its map row over n pixels.
inline void LookUpUnder(uint8_t* to, const uint8_t* under, const uint8_t* row, uint32_t n) {
  LookUp(to, under, row, n);
}

/// to[i] = map[from[i]][under[i]]: n drawn pixels blended through the map with those under.
/// Sprite runs are short, so a pixel a step: the loop's cost per run is the point.
[[gnu::always_inline]] inline void LookUpPairs(uint8_t* to, const uint8_t* under,
                                               const uint8_t* from, const uint8_t* map,
                                               uint32_t n) {
#if GLYF_MAP_PAIRS_LOOP
  if (n > 0) {
    // Counted up from -n to 0 from the run's end: the colour drawn goes straight into the
    // index's second byte (AH), so a pixel costs two loads into one register, the lookup, the
    // store and the step. The pixels under have their own pointer (the written ones, or a
    // read window apart from them); each is read before its place is written.
    // The loop starts on a 32-byte boundary so that its 21 to 23 bytes never straddle a
    // 64-byte line: a loop that does runs markedly slower on some processors (a third slower
    // here when another program shares the core), and where it fell depended on the code
    // around it. The written and read pointers may be any registers, one register when they
    // are the same bytes.
    int64_t i = -int64_t(n);
    asm volatile(
        ".p2align 5\n\t"
        "1:\n\t"
        "movzbl (%[under],%%rcx), %%eax\n\t"
        "movb (%%rsi,%%rcx), %%ah\n\t"
        "movzbl (%[map],%%rax), %%eax\n\t"
        "movb %%al, (%[to],%%rcx)\n\t"
        "addq $1, %%rcx\n\t"
        "jnz 1b\n\t"
        : "+c"(i)
        : [to] "r"(to + n), [under] "r"(under + n), "S"(from + n), [map] "r"(map)
        : "rax", "memory", "cc");
    return;
  }
#endif
#pragma GCC unroll 1
  for (uint32_t i = 0; i < n; ++i)
    to[i] = map[uint32_t(from[i]) << 8 | under[i]];
}

}  // namespace glyf
