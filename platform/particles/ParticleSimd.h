#pragma once
// Four-wide kernels of the particle solver's hottest loops, with SSE2 on x86-64 and the same
// arithmetic in plain C++ elsewhere. Only exact operations are used (correctly rounded float
// add, multiply, divide and square root; integer arithmetic), so both paths give bit-identical
// results and the step stays deterministic whichever one is compiled.
#include <cstdint>
#include <bit>

#include "platform/core/Types.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tess::particle_simd {

/// Turns pair offsets (dx, dy) into unit normals in place and writes the weights 1 − r/d, for
/// pairs k0 .. k1. Pairs closer than sqrt(tiny2) get one of eight fixed directions.
void pairGeometry(float* dx, float* dy, float* w, uint32_t k0, uint32_t k1, float invD,
                  float tiny2);

/// Moves two colours toward each other by m/256 of their difference (m at most 128),
/// channel by channel, truncating toward zero: the pair's channel sums are kept exactly.
inline void mixColors(Color& a, Color& b, int32_t m) {
  uint32_t ua = std::bit_cast<uint32_t>(a), ub = std::bit_cast<uint32_t>(b);
  if (ua == ub) return;
#if defined(__SSE2__)
  const __m128i z = _mm_setzero_si128();
  const __m128i a16 = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(ua)), z);
  const __m128i b16 = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(ub)), z);
  const __m128i dm = _mm_mullo_epi16(_mm_sub_epi16(b16, a16), _mm_set1_epi16(int16_t(m)));
  // Arithmetic shift rounds down; adding 255 to negative products first rounds toward zero.
  const __m128i bias = _mm_and_si128(_mm_srai_epi16(dm, 15), _mm_set1_epi16(255));
  const __m128i delta = _mm_srai_epi16(_mm_add_epi16(dm, bias), 8);
  const __m128i na = _mm_add_epi16(a16, delta), nb = _mm_sub_epi16(b16, delta);
  ua = uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(na, na)));
  ub = uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(nb, nb)));
#else
  uint32_t ra = 0, rb = 0;
  for (int s = 0; s < 32; s += 8) {
    const int32_t ca = int32_t((ua >> s) & 255u), cb = int32_t((ub >> s) & 255u);
    const int32_t delta = ((cb - ca) * m) / 256;
    ra |= uint32_t(ca + delta) << s;
    rb |= uint32_t(cb - delta) << s;
  }
  ua = ra;
  ub = rb;
#endif
  a = std::bit_cast<Color>(ua);
  b = std::bit_cast<Color>(ub);
}

}  // namespace tess::particle_simd
