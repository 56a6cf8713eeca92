#include "platform/particles/ParticlePairs.h"

#include <algorithm>
#include <cmath>

#include "platform/particles/ParticleSimd.h"

namespace tess {

void ParticlePairs::Band::grow(size_t needed) {
  size_t cap = std::max<size_t>(needed, other.size() * 2);
  resize(std::max<size_t>(cap, 1024));
}

void ParticlePairs::Band::release(size_t cap) {
  // Fresh arrays: resizing down would keep the memory.
  std::vector<uint32_t>(cap).swap(other);
  std::vector<uint32_t>(cap).swap(self);
  std::vector<float>(cap).swap(w);
  std::vector<float>(cap).swap(nx);
  std::vector<float>(cap).swap(ny);
}

void ParticlePairs::Band::resize(size_t cap) {
  other.resize(cap);
  self.resize(cap);
  w.resize(cap);
  nx.resize(cap);
  ny.resize(cap);
}

int64_t ParticlePairs::room() const {
  int64_t r = 0;
  for (const Band& b : bands_) r += int64_t(b.other.capacity());
  return r;
}

PairBand ParticlePairs::band(int32_t b) const {
  const Band& s = bands_[size_t(b)];
  PairBand v;
  v.first = s.first;
  v.end = s.end;
  v.count = s.count;
  v.row = s.row.data();
  v.other = s.other.data();
  v.weight = s.w.data();
  v.normalX = s.nx.data();
  v.normalY = s.ny.data();
  return v;
}

void ParticlePairs::find(const ParticleTeam& team, const ParticleStore& p, const ParticleGrid& grid,
                         float diameter, BandHook done) {
  const int32_t n = p.size();
  if (density_.size() < size_t(n)) density_.resize(size_t(n));
  bandCount_ = grid.bandCount();
  if (bands_.size() < size_t(bandCount_)) bands_.resize(size_t(ParticleGrid::kMaxBands));
  // Every band in use gets the room the fullest band has needed lately, and a quarter more:
  // bands shift with the liquid, and a band that had to grow would otherwise allocate again
  // and again. But no more than four times what an average band has needed, besides its own
  // need: a band holding a crowd (a sheet of liquid pushed onto a floor lies in one row of
  // cells) must not set the room of all the others. Lately is the last two windows of
  // kRoomWindow steps, so that a passing crowd leaves no band holding room that it no longer
  // needs: a band with over four times its room gives it back. (Keeping the largest need ever
  // seen, times every band, once held gigabytes after a crowded start.)
  const auto roomFor = [](size_t need) { return need == 0 ? size_t(0) : need + need / 4 + 1024; };
  const size_t fullest = std::max(window_.fullest, last_.fullest);
  const size_t average = std::max(window_.total, last_.total) / size_t(std::max(bandCount_, 1));
  const size_t shared = std::min(fullest, 4 * average);
  for (size_t b = 0; b < bands_.size(); ++b) {
    Band& band = bands_[b];
    const bool used = int32_t(b) < bandCount_;
    const size_t room = roomFor(std::max(shared, used ? std::max(band.peak, band.lastPeak) : 0));
    if (room > 0 && band.other.size() > 4 * room) band.release(room);
    if (used) {
      if (band.other.size() < room) band.resize(room);
      if (band.row.size() < rowRoom_) band.row.resize(rowRoom_);
    }
  }
  const auto findOne = [&](int32_t b) { findBand(p, grid, b, diameter); };
  if (done.call != nullptr)
    forBandsApart(team, bandCount_, findOne, done);
  else
    forBandsApart(team, bandCount_, findOne);
  uint32_t total = 0;
  uint64_t tested = 0;
  for (int32_t b = 0; b < bandCount_; ++b) {
    Band& band = bands_[size_t(b)];
    total += band.count;
    tested += band.tested;
    band.peak = std::max(band.peak, size_t(band.count));
    window_.fullest = std::max(window_.fullest, size_t(band.count));
    rowRoom_ = std::max(rowRoom_, band.row.size());
  }
  window_.total = std::max(window_.total, size_t(total));
  if (++windowSteps_ >= kRoomWindow) {
    last_ = window_;
    window_ = {};
    windowSteps_ = 0;
    for (Band& band : bands_) {
      band.lastPeak = band.peak;
      band.peak = 0;
    }
  }
  count_ = int32_t(total);
  tested_ = int64_t(tested);
}

void ParticlePairs::findBand(const ParticleStore& p, const ParticleGrid& grid, int32_t b,
                             float diameter) {
  const int32_t n = p.size();
  const GridBand& gb = grid.band(b);
  Band& band = bands_[size_t(b)];
  band.first = gb.first;
  band.end = gb.end;
  if (band.row.size() < size_t(gb.end - gb.first) + 1) band.row.resize(2 * size_t(gb.end - gb.first) + 1);

  const float* x = p.x.data();
  const float* y = p.y.data();
  const float d2 = diameter * diameter;
  const float invD = 1.0f / diameter;
  // Closer than this, two particles sit on top of each other and get a fixed normal.
  const float tiny2 = d2 * 1e-12f;
  const uint32_t* start = grid.cellStart();
  const int32_t cols = grid.cols(), rows = grid.rows();
  uint32_t* row = band.row.data() - gb.first;
  float* rho = density_.data();

  // The weight sums this band adds to start from zero: its own particles and the first row of
  // the band below (which runs after it) for an even band; an odd band's first row was cleared,
  // and added to, by the even band above.
  {
    const uint32_t firstRowEnd = start[size_t(gb.row0 + 1) * size_t(cols)];
    uint32_t z0 = gb.first, z1 = gb.end;
    if (b % 2 == 0) {
      if (gb.row1 < rows) z1 = start[size_t(gb.row1 + 1) * size_t(cols)];
    } else {
      z0 = firstRowEnd;
    }
    std::fill(rho + z0, rho + std::max(z0, z1), 0.0f);
  }

  uint32_t np = 0;
  uint64_t tested = 0;
  for (int32_t cy = gb.row0; cy < gb.row1; ++cy) {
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
      uint32_t* oth = band.other.data();
      uint32_t* self = band.self.data();
      for (uint32_t i = s0; i < s1; ++i) {
        // Room for every candidate of this particle (the search stops at the most it keeps),
        // plus the entries that packed stores may write past them.
        const size_t candidates = size_t(aEnd - i) + size_t(b1 - b0);
        const size_t worst = size_t(np) + std::min<size_t>(candidates, kMaxPairsPerParticle) + 8;
        if (worst > band.other.size()) {
          band.grow(worst);
          oth = band.other.data();
          self = band.self.data();
        }
        row[i] = np;
        const float xi = x[i], yi = y[i];
        // Own cell and the next one, then the three cells below: the partners closer than a
        // diameter, tested four at a time.
        const uint32_t first = np;
        // In a crowd the search stops at the most pairs a particle keeps, so its cost too
        // stays in proportion to the particles.
        const uint32_t most = first + kMaxPairsPerParticle;
        if (candidates <= kMaxPairsPerParticle) {
          np = particle_simd::closeIndices<false>(x, y, uint32_t(n), i + 1, aEnd, xi, yi, d2, oth, np, most, tested);
          np = particle_simd::closeIndices<false>(x, y, uint32_t(n), b0, b1, xi, yi, d2, oth, np, most, tested);
        } else {
          np = particle_simd::closeIndices<true>(x, y, uint32_t(n), i + 1, aEnd, xi, yi, d2, oth, np, most, tested);
          np = particle_simd::closeIndices<true>(x, y, uint32_t(n), b0, b1, xi, yi, d2, oth, np, most, tested);
          np = std::min(np, most);
        }
        // Mark the pairs as i's: eight at once (the next particle overwrites the spare ones),
        // a loop only for the rare particle with more.
        std::fill_n(self + first, 8, i);
        for (uint32_t k = first + 8; k < np; ++k) self[k] = i;
      }
    }
    // The row of cells is done: normals, weights and weight sums four pairs at a time, while
    // the row's particles are still in cache.
    particle_simd::pairGeometry(x, y, band.self.data(), band.other.data(), band.nx.data(),
                                band.ny.data(), band.w.data(), rho, rowPairs, np, invD, tiny2);
  }
  row[gb.end] = np;
  band.count = np;
  band.tested = tested;
}

}  // namespace tess
