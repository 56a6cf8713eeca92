#include "platform/particles/ParticlePairs.h"

#include <algorithm>
#include <cmath>

#include "platform/particles/ParticleSimd.h"

namespace tess {

void ParticlePairs::grow(size_t needed) {
  size_t cap = std::max<size_t>(needed, other_.size() * 2);
  cap = std::max<size_t>(cap, 4096);
  other_.resize(cap);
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
    const uint32_t rowFirst = rs[0], rowPairs = np;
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
      const size_t worst = size_t(np) + size_t(s1 - s0) * ((aEnd - s0) + (b1 - b0));
      if (worst > other_.size()) grow(worst);
      uint32_t* oth = other_.data();
      float* dxs = nx_.data();
      float* dys = ny_.data();
      for (uint32_t i = s0; i < s1; ++i) {
        row[i] = np;
        const float xi = x[i], yi = y[i];
        // Branch-free compaction: every candidate is written, only the close ones are kept.
        for (uint32_t j = i + 1; j < aEnd; ++j) {
          const float dx = x[j] - xi, dy = y[j] - yi;
          oth[np] = j;
          dxs[np] = dx;
          dys[np] = dy;
          np += uint32_t(dx * dx + dy * dy < d2);
        }
        for (uint32_t j = b0; j < b1; ++j) {
          const float dx = x[j] - xi, dy = y[j] - yi;
          oth[np] = j;
          dxs[np] = dx;
          dys[np] = dy;
          np += uint32_t(dx * dx + dy * dy < d2);
        }
      }
    }
    // The row of cells is done: normals and weights four at a time, then the weight sums,
    // while the row's pairs are still in cache.
    particle_simd::pairGeometry(nx_.data(), ny_.data(), w_.data(), rowPairs, np, invD, tiny2);
    const uint32_t rowLast = rs[cols];
    row[rowLast] = np;
    const uint32_t* oth = other_.data();
    const float* ws = w_.data();
    for (uint32_t i = rowFirst; i < rowLast; ++i) {
      float ri = 0.0f;
      for (uint32_t k = row[i], k1 = row[i + 1]; k < k1; ++k) {
        const float w2 = ws[k] * ws[k];
        ri += w2;
        rho[oth[k]] += w2;
      }
      rho[i] += ri;
    }
  }
  row[n] = np;
  count_ = int32_t(np);
}

}  // namespace tess
