#include "platform/particles/ParticleSimd.h"

#include <cmath>

namespace tess::particle_simd {

namespace {

// Normals for particles on top of each other: eight directions, picked by the pair's place in
// the list, so that a stack of coincident particles spreads out instead of sliding one way.
// The table repeats its start so that four consecutive entries can be read from any index.
alignas(16) constexpr float kSpreadX[12] = {1.0f,  0.7071068f,  0.0f, -0.7071068f,
                                            -1.0f, -0.7071068f, 0.0f, 0.7071068f,
                                            1.0f,  0.7071068f,  0.0f, -0.7071068f};
alignas(16) constexpr float kSpreadY[12] = {0.0f, 0.7071068f,  1.0f,  0.7071068f,
                                            0.0f, -0.7071068f, -1.0f, -0.7071068f,
                                            0.0f, 0.7071068f,  1.0f,  0.7071068f};

inline void pairGeometryOne(float* dx, float* dy, float* w, uint32_t k, float invD, float tiny2) {
  const float ox = dx[k], oy = dy[k];
  const float r2 = ox * ox + oy * oy;
  const float r = std::sqrt(r2);
  const bool apart = r2 > tiny2;
  const float inv = apart ? 1.0f / r : 0.0f;
  dx[k] = apart ? ox * inv : kSpreadX[k & 7u];
  dy[k] = apart ? oy * inv : kSpreadY[k & 7u];
  w[k] = 1.0f - r * invD;
}

}  // namespace

void pairGeometry(float* dx, float* dy, float* w, uint32_t k0, uint32_t k1, float invD,
                  float tiny2) {
  uint32_t k = k0;
#if defined(__SSE2__)
  const __m128 one = _mm_set1_ps(1.0f), vInvD = _mm_set1_ps(invD), vTiny = _mm_set1_ps(tiny2);
  for (; k + 4 <= k1; k += 4) {
    const __m128 ox = _mm_loadu_ps(dx + k), oy = _mm_loadu_ps(dy + k);
    const __m128 r2 = _mm_add_ps(_mm_mul_ps(ox, ox), _mm_mul_ps(oy, oy));
    const __m128 r = _mm_sqrt_ps(r2);
    const __m128 apart = _mm_cmpgt_ps(r2, vTiny);
    // Divide by 1 where the pair is degenerate, then mask: no division by zero anywhere.
    const __m128 safe = _mm_or_ps(_mm_and_ps(apart, r), _mm_andnot_ps(apart, one));
    const __m128 inv = _mm_div_ps(one, safe);
    const __m128 sx = _mm_loadu_ps(kSpreadX + (k & 7u)), sy = _mm_loadu_ps(kSpreadY + (k & 7u));
    const __m128 nx = _mm_or_ps(_mm_and_ps(apart, _mm_mul_ps(ox, inv)), _mm_andnot_ps(apart, sx));
    const __m128 ny = _mm_or_ps(_mm_and_ps(apart, _mm_mul_ps(oy, inv)), _mm_andnot_ps(apart, sy));
    _mm_storeu_ps(dx + k, nx);
    _mm_storeu_ps(dy + k, ny);
    _mm_storeu_ps(w + k, _mm_sub_ps(one, _mm_mul_ps(r, vInvD)));
  }
#endif
  for (; k < k1; ++k) pairGeometryOne(dx, dy, w, k, invD, tiny2);
}

}  // namespace tess::particle_simd
