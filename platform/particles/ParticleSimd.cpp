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

inline void pairGeometryOne(const float* x, const float* y, const uint32_t* self,
                            const uint32_t* other, float* nx, float* ny, float* w, float* rho,
                            uint32_t k, float invD, float tiny2) {
  const uint32_t i = self[k], j = other[k];
  const float ox = x[j] - x[i], oy = y[j] - y[i];
  const float r2 = ox * ox + oy * oy;
  const float r = std::sqrt(r2);
  const bool apart = r2 > tiny2;
  const float inv = apart ? 1.0f / r : 0.0f;
  nx[k] = apart ? ox * inv : kSpreadX[k & 7u];
  ny[k] = apart ? oy * inv : kSpreadY[k & 7u];
  const float wk = 1.0f - r * invD;
  w[k] = wk;
  rho[i] += wk * wk;
  rho[j] += wk * wk;
}

}  // namespace

void pairGeometry(const float* x, const float* y, const uint32_t* self, const uint32_t* other,
                  float* nx, float* ny, float* w, float* rho, uint32_t k0, uint32_t k1,
                  float invD, float tiny2) {
  uint32_t k = k0;
#if defined(__SSE2__)
  const __m128 one = _mm_set1_ps(1.0f), vInvD = _mm_set1_ps(invD), vTiny = _mm_set1_ps(tiny2);
  alignas(16) float w2[4];
  for (; k + 4 <= k1; k += 4) {
    const uint32_t i0 = self[k], i1 = self[k + 1], i2 = self[k + 2], i3 = self[k + 3];
    const uint32_t j0 = other[k], j1 = other[k + 1], j2 = other[k + 2], j3 = other[k + 3];
    const __m128 ox = _mm_sub_ps(_mm_setr_ps(x[j0], x[j1], x[j2], x[j3]),
                                 _mm_setr_ps(x[i0], x[i1], x[i2], x[i3]));
    const __m128 oy = _mm_sub_ps(_mm_setr_ps(y[j0], y[j1], y[j2], y[j3]),
                                 _mm_setr_ps(y[i0], y[i1], y[i2], y[i3]));
    const __m128 r2 = _mm_add_ps(_mm_mul_ps(ox, ox), _mm_mul_ps(oy, oy));
    const __m128 r = _mm_sqrt_ps(r2);
    const __m128 apart = _mm_cmpgt_ps(r2, vTiny);
    // Divide by 1 where the pair is degenerate, then mask: no division by zero anywhere.
    const __m128 safe = _mm_or_ps(_mm_and_ps(apart, r), _mm_andnot_ps(apart, one));
    const __m128 inv = _mm_div_ps(one, safe);
    const __m128 sx = _mm_loadu_ps(kSpreadX + (k & 7u)), sy = _mm_loadu_ps(kSpreadY + (k & 7u));
    _mm_storeu_ps(nx + k, _mm_or_ps(_mm_and_ps(apart, _mm_mul_ps(ox, inv)), _mm_andnot_ps(apart, sx)));
    _mm_storeu_ps(ny + k, _mm_or_ps(_mm_and_ps(apart, _mm_mul_ps(oy, inv)), _mm_andnot_ps(apart, sy)));
    const __m128 wk = _mm_sub_ps(one, _mm_mul_ps(r, vInvD));
    _mm_storeu_ps(w + k, wk);
    _mm_store_ps(w2, _mm_mul_ps(wk, wk));
    // The weight sums, in pair order (the same order as one pair at a time).
    rho[i0] += w2[0];
    rho[j0] += w2[0];
    rho[i1] += w2[1];
    rho[j1] += w2[1];
    rho[i2] += w2[2];
    rho[j2] += w2[2];
    rho[i3] += w2[3];
    rho[j3] += w2[3];
  }
#endif
  for (; k < k1; ++k) pairGeometryOne(x, y, self, other, nx, ny, w, rho, k, invD, tiny2);
}

}  // namespace tess::particle_simd
