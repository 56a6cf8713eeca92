#include "platform/particles/ParticlePairs.h"

#include <algorithm>
#include <cmath>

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
  if (density_.size() < size_t(n)) {
    density_.resize(size_t(n));
    near_.resize(size_t(n));
  }
  std::fill_n(density_.begin(), n, 0.0f);
  std::fill_n(near_.begin(), n, 0.0f);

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
  float* rhoNear = near_.data();

  uint32_t np = 0;
  for (int32_t cy = 0; cy < rows; ++cy) {
    const uint32_t* rs = start + size_t(cy) * size_t(cols);
    const bool below = cy + 1 < rows;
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
      for (uint32_t i = s0; i < s1; ++i) {
        row[i] = np;
        const size_t worst = size_t(np) + (aEnd - i - 1) + (b1 - b0);
        if (worst > other_.size()) grow(worst);
        uint32_t* oth = other_.data();
        float* dxs = nx_.data();
        float* dys = ny_.data();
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
        // Weights, normals and kernel sums of the pairs just found.
        float* ws = w_.data();
        float ri = 0.0f, rni = 0.0f;
        for (uint32_t k = row[i]; k < np; ++k) {
          const float dx = dxs[k], dy = dys[k];
          const float r2 = dx * dx + dy * dy;
          const float r = std::sqrt(r2);
          const bool apart = r2 > tiny2;
          const float inv = apart ? 1.0f / r : 0.0f;
          dxs[k] = apart ? dx * inv : 1.0f;
          dys[k] = dy * inv;
          const float w = 1.0f - r * invD;
          ws[k] = w;
          const float w2 = w * w, w3 = w2 * w;
          ri += w2;
          rni += w3;
          const uint32_t j = oth[k];
          rho[j] += w2;
          rhoNear[j] += w3;
        }
        rho[i] += ri;
        rhoNear[i] += rni;
      }
    }
  }
  row[n] = np;
  count_ = int32_t(np);
}

}  // namespace tess
