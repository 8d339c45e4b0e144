// The wide table lookup of map_kernels.h: AVX-512 VBMI, chosen at start-up.
#include <glyf/colour_maps/engine/map_kernels.h>
#include <glyf/screen/processor_features.h>

#if GLYF_MAP_WIDE_LOOKUPS

#include <immintrin.h>

namespace glyf {

const bool kWideLookUps = Processor().avx512bw && Processor().avx512vbmi && Processor().bmi2;

#define GLYF_LOOKUP_TARGET __attribute__((target("avx512f,avx512bw,avx512vbmi,bmi2")))

// The 64 entries for 64 indices: bits 0-6 of each index pick one of 128 entries from t0:t1
// and from t2:t3, bit 7 which of the two.
GLYF_LOOKUP_TARGET inline __m512i Look(__m512i index, __m512i t0, __m512i t1, __m512i t2,
                                       __m512i t3) {
  const __m512i low = _mm512_permutex2var_epi8(t0, index, t1);
  const __m512i high = _mm512_permutex2var_epi8(t2, index, t3);
  return _mm512_mask_blend_epi8(_mm512_movepi8_mask(index), low, high);
}

// Each 64 bytes are read before they are written, and the last part is read and written
// under a mask, so no byte past the n is touched.
GLYF_LOOKUP_TARGET void LookUpWide(uint8_t* to, const uint8_t* from, const uint8_t* table,
                                   uint32_t n) {
  const __m512i t0 = _mm512_loadu_si512(table), t1 = _mm512_loadu_si512(table + 64);
  const __m512i t2 = _mm512_loadu_si512(table + 128), t3 = _mm512_loadu_si512(table + 192);
  uint32_t i = 0;
  for (; i + 64 <= n; i += 64)
    _mm512_storeu_si512(to + i, Look(_mm512_loadu_si512(from + i), t0, t1, t2, t3));
  if (i < n) {
    const __mmask64 part = _bzhi_u64(~uint64_t(0), n - i);
    _mm512_mask_storeu_epi8(to + i, part,
                            Look(_mm512_maskz_loadu_epi8(part, from + i), t0, t1, t2, t3));
  }
}

}  // namespace glyf

#endif
