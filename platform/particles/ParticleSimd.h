#pragma once
// Four-wide kernels of the particle solver's hottest loops, with SSE2 on x86-64 and the same
// arithmetic in plain C++ elsewhere. Only exact operations are used (correctly rounded float
// add, multiply, divide and square root; integer arithmetic), so both paths give bit-identical
// results and the step stays deterministic whichever one is compiled.
#include <algorithm>
#include <bit>
#include <cstdint>

#include "platform/core/Types.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tess::particle_simd {

/// For pairs k0 .. k1 of particles (self[k], other[k]): writes the unit normal from self to
/// other and the weight 1 − r/d, and adds w² to both particles' weight sums, pair by pair.
/// Pairs closer than sqrt(tiny2) get one of eight fixed directions.
void pairGeometry(const float* x, const float* y, const uint32_t* self, const uint32_t* other,
                  float* nx, float* ny, float* w, float* rho, uint32_t k0, uint32_t k1,
                  float invD, float tiny2);

/// Lane numbers of the set bits of a 4-bit mask, in order (the rest padded with 0), and their
/// count: the table that packs four candidates down to the ones that passed a test.
alignas(16) inline constexpr int32_t kPackLanes[16][4] = {
    {0, 0, 0, 0}, {0, 0, 0, 0}, {1, 0, 0, 0}, {0, 1, 0, 0}, {2, 0, 0, 0}, {0, 2, 0, 0},
    {1, 2, 0, 0}, {0, 1, 2, 0}, {3, 0, 0, 0}, {0, 3, 0, 0}, {1, 3, 0, 0}, {0, 1, 3, 0},
    {2, 3, 0, 0}, {0, 2, 3, 0}, {1, 2, 3, 0}, {0, 1, 2, 3}};
inline constexpr uint8_t kPackCount[16] = {0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4};

/// Appends to out[np..] every index j in [j0, j1) whose point (x[j], y[j]) lies closer than
/// sqrt(d2) to (xi, yi), in increasing order, and returns the new count; it stops looking once
/// the count has reached `most` (it may then pass it by up to three), and adds the number of
/// points it measured to `measured`. Arrays hold n points (no load passes them); out must have
/// room for four entries past the last one kept.
/// With kBounded false, `most` is not looked at (the caller knows the run holds fewer points).
template <bool kBounded>
inline uint32_t closeIndices(const float* x, const float* y, uint32_t n, uint32_t j0, uint32_t j1,
                             float xi, float yi, float d2, uint32_t* out, uint32_t np,
                             uint32_t most, uint64_t& measured) {
  uint32_t j = j0;
#if defined(__SSE2__)
  const __m128 vx = _mm_set1_ps(xi), vy = _mm_set1_ps(yi), vd2 = _mm_set1_ps(d2);
  for (; j < j1 && j + 4 <= n && (!kBounded || np < most); j += 4) {
    const __m128 dx = _mm_sub_ps(_mm_loadu_ps(x + j), vx);
    const __m128 dy = _mm_sub_ps(_mm_loadu_ps(y + j), vy);
    const __m128 r2 = _mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy));
    const uint32_t left = j1 - j;
    const int valid = left >= 4 ? 15 : (1 << left) - 1;
    const int m = _mm_movemask_ps(_mm_cmplt_ps(r2, vd2)) & valid;
    const __m128i lanes = _mm_load_si128(reinterpret_cast<const __m128i*>(kPackLanes[m]));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + np),
                     _mm_add_epi32(_mm_set1_epi32(int(j)), lanes));
    np += kPackCount[m];
  }
#endif
  for (; j < j1 && (!kBounded || np < most); ++j) {
    const float dx = x[j] - xi, dy = y[j] - yi;
    out[np] = j;
    np += uint32_t(dx * dx + dy * dy < d2);
  }
  measured += std::min(j, j1) - j0;
  return np;
}

/// The colour exchange of one particle with the partners of its row. The particle's own colour
/// is held at its start value and its changes are summed, so that the pairs of a row do not
/// wait on each other; each partner is moved by the opposite change at once, so the colour
/// sums of every pair are kept (up to the final clamp to 0..255).
class ColorRow {
 public:
  /// Starts the row of a particle of colour c.
  explicit ColorRow(Color c) {
    const uint32_t u = std::bit_cast<uint32_t>(c);
#if defined(__SSE2__)
    base_ = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(u)), _mm_setzero_si128());
    acc_ = _mm_setzero_si128();
#else
    for (int s = 0; s < 4; ++s) {
      base_[s] = int32_t((u >> (8 * s)) & 255u);
      acc_[s] = 0;
    }
#endif
  }
  /// Moves the two colours toward each other by m/256 of their difference (m at most 127).
  /// The fraction is rounded down after adding `noise` (0..255) in 1/256: a rounding that is
  /// right on average, so that nearly equal colours still meet instead of stopping a few
  /// levels apart.
  void mix(Color& partner, int32_t m, int32_t noise) {
    const uint32_t u = std::bit_cast<uint32_t>(partner);
#if defined(__SSE2__)
    const __m128i cj = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(u)), _mm_setzero_si128());
    const __m128i mn = _mm_cvtsi32_si128(m | (noise << 16));
    const __m128i dm = _mm_mullo_epi16(_mm_sub_epi16(cj, base_), _mm_shufflelo_epi16(mn, 0x00));
    const __m128i delta = _mm_srai_epi16(_mm_add_epi16(dm, _mm_shufflelo_epi16(mn, 0x55)), 8);
    acc_ = _mm_add_epi16(acc_, delta);
    const __m128i nj = _mm_sub_epi16(cj, delta);
    partner = std::bit_cast<Color>(uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(nj, nj))));
#else
    uint32_t r = 0;
    for (int s = 0; s < 4; ++s) {
      const int32_t cj = int32_t((u >> (8 * s)) & 255u);
      const int32_t delta = ((cj - base_[s]) * m + noise) >> 8;
      acc_[s] += delta;
      r |= uint32_t(std::clamp(cj - delta, 0, 255)) << (8 * s);
    }
    partner = std::bit_cast<Color>(r);
#endif
  }
  /// The rounding noise of pair k (0..255), with the step's salt already added to k.
  static int32_t noise(uint32_t saltedK) { return int32_t((saltedK * 2654435761u) >> 24); }
  /// The particle's colour after the row.
  Color result() const {
#if defined(__SSE2__)
    const __m128i c = _mm_add_epi16(base_, acc_);
    return std::bit_cast<Color>(uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(c, c))));
#else
    uint32_t r = 0;
    for (int s = 0; s < 4; ++s) r |= uint32_t(std::clamp(base_[s] + acc_[s], 0, 255)) << (8 * s);
    return std::bit_cast<Color>(r);
#endif
  }

 private:
#if defined(__SSE2__)
  __m128i base_, acc_;
#else
  int32_t base_[4], acc_[4];
#endif
};

}  // namespace tess::particle_simd
