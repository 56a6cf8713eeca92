#include "platform/particles/ParticlePairs.h"

#include <algorithm>
#include <cmath>

#include "platform/particles/ParticleSimd.h"

namespace tess {

void ParticlePairs::grow(size_t needed) {
  size_t cap = std::max<size_t>(needed, other_.size() * 2);
  cap = std::max<size_t>(cap, 4096);
  other_.resize(cap);
  self_.resize(cap);
  w_.resize(cap);
  nx_.resize(cap);
  ny_.resize(cap);
}

void ParticlePairs::find(const ParticleStore& p, const ParticleGrid& grid, float diameter) {
  const int32_t n = p.size();
  if (row_.size() < size_t(n) + 1) row_.resize(size_t(n) + 1);
  if (density_.size() < size_t(n)) density_.resize(size_t(n));
  std::fill_n(density_.begin(), n, 0.0f);

  const float* x = p.x.data();
  const float* y = p.y.data();
  const float d2 = diameter * diameter;
  const float invD = 1.0f / diameter;
  // Closer than this, two particles sit on top of each other and get a fixed normal.
  const float tiny2 = d2 * 1e-12f;
  const uint32_t* start = grid.cellStart();
  const int32_t cols = grid.cols(), rows = grid.rows();
  uint32_t* row = row_.data();
  float* rho = density_.data();

  uint32_t np = 0;
  for (int32_t cy = 0; cy < rows; ++cy) {
    const uint32_t* rs = start + size_t(cy) * size_t(cols);
    const bool below = cy + 1 < rows;
    const uint32_t rowPairs = np;
    for (int32_t cx = 0; cx < cols; ++cx) {
      const uint32_t s0 = rs[cx], s1 = rs[cx + 1];
      if (s0 == s1) continue;
      // Own cell and the next one in the row: one run. The three cells below: another run.
      const uint32_t aEnd = rs[std::min(cx + 2, cols)];
      uint32_t b0 = 0, b1 = 0;
      if (below) {
        b0 = rs[cols + std::max(cx - 1, 0)];
        b1 = rs[cols + std::min(cx + 2, cols)];
      }
      // Room for every candidate, plus the entries that packed stores may write past them.
      const size_t worst = size_t(np) + size_t(s1 - s0) * ((aEnd - s0) + (b1 - b0)) + 8;
      if (worst > other_.size()) grow(worst);
      uint32_t* oth = other_.data();
      uint32_t* self = self_.data();
      for (uint32_t i = s0; i < s1; ++i) {
        row[i] = np;
        const float xi = x[i], yi = y[i];
        // Own cell and the next one, then the three cells below: the partners closer than a
        // diameter, tested four at a time.
        const uint32_t first = np;
        np = particle_simd::closeIndices(x, y, uint32_t(n), i + 1, aEnd, xi, yi, d2, oth, np);
        np = particle_simd::closeIndices(x, y, uint32_t(n), b0, b1, xi, yi, d2, oth, np);
        // Mark the pairs as i's: eight at once (the next particle overwrites the spare ones),
        // a loop only for the rare particle with more.
        std::fill_n(self + first, 8, i);
        for (uint32_t k = first + 8; k < np; ++k) self[k] = i;
      }
    }
    // The row of cells is done: normals, weights and weight sums four pairs at a time, while
    // the row's particles are still in cache.
    particle_simd::pairGeometry(x, y, self_.data(), other_.data(), nx_.data(), ny_.data(),
                                w_.data(), rho, rowPairs, np, invD, tiny2);
  }
  row[n] = np;
  count_ = int32_t(np);
}

}  // namespace tess
