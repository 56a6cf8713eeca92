#include "platform/particles/ParticleGrid.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/core/Assert.h"

namespace tess {

namespace {

// A grid never has more cells than this many per particle (or the floor below): particles
// flung far apart share the outermost cells instead of making the grid huge. Clamping only
// the far edges keeps every pair findable, since two particles within one cell width of each
// other still fall into the same or neighbouring clamped cells.
constexpr int64_t kCellsPerParticle = 4;
constexpr int64_t kMinCellCap = 16384;
// Cells counted and scanned together.
constexpr uint32_t kCellBlock = 4096;
// Particles a band aims at (fewer bands for fewer particles, at most ParticleGrid::kMaxBands).
constexpr int32_t kBandParticles = 192;

// The cell of a point; clamped in float before the conversion, so a far particle cannot
// overflow it.
inline uint32_t cellKey(float px, float py, float x0, float y0, float inv, float cmax, float rmax, int32_t cols) {
  const int32_t cx = int32_t(std::min((px - x0) * inv, cmax));
  const int32_t cy = int32_t(std::min((py - y0) * inv, rmax));
  return uint32_t(cy * cols + cx);
}

// Grows a buffer with room to spare, so that liquid spreading a little each step does not
// reallocate every step.
template <class T>
void ensure(std::vector<T>& v, size_t n) {
  if (v.size() < n) v.resize(std::max(n, 2 * v.size()));
}

}  // namespace

void ParticleGrid::build(const ParticleTeam& team, ParticleStore& p, float cellSize,
                         const SortHints& hints) {
  count(team, p, cellSize, hints, {});
  scatter(team, p, hints);
}

void ParticleGrid::count(const ParticleTeam& team, ParticleStore& p, float cellSize,
                         const SortHints& hints, ChunkHook before) {
  const int32_t n = p.size();
  invCell_ = 1.0f / cellSize;

  // Fixed chunks of the particles.
  const int32_t nc = ParticleTeam::chunkCount(n);
  if (chunks_.size() < size_t(nc)) chunks_.resize(size_t(nc));
  const uint32_t per = uint32_t((n + nc - 1) / nc);
  for (int32_t c = 0; c < nc; ++c) {
    chunks_[size_t(c)].first = std::min(uint32_t(n), uint32_t(c) * per);
    chunks_[size_t(c)].end = std::min(uint32_t(n), uint32_t(c + 1) * per);
  }

  // The bounds of the positions come with the hints.
  const float* x = p.x.data();
  const float* y = p.y.data();
  float x0 = hints.x0, y0 = hints.y0, x1 = hints.x1, y1 = hints.y1;
  if (n == 0) x0 = y0 = x1 = y1 = 0.0f;
  minX_ = x0;
  minY_ = y0;
  maxX_ = x1;
  maxY_ = y1;
  // Column and row counts, computed in double so that a wide spread cannot overflow.
  int64_t cols = int64_t(std::floor(double(x1 - x0) * double(invCell_))) + 1;
  int64_t rows = int64_t(std::floor(double(y1 - y0) * double(invCell_))) + 1;
  const int64_t cap = std::max(kMinCellCap, kCellsPerParticle * int64_t(n));
  cols = std::clamp<int64_t>(cols, 1, cap);
  rows = std::clamp<int64_t>(rows, 1, cap);
  while (cols * rows > cap) {
    if (cols >= rows)
      cols = (cols + 1) / 2;
    else
      rows = (rows + 1) / 2;
  }
  cols_ = int32_t(cols);
  rows_ = int32_t(rows);
  const uint32_t cells = uint32_t(cols * rows);

  // Cell keys, and each chunk's count of particles per cell over the range of cells it holds
  // (a narrow range: the particles are still almost in last step's order).
  ensure(key_, size_t(n));
  ensure(dest_, size_t(n));
  ensure(start_, size_t(cells) + 1);
  const uint32_t blocks = (cells + kCellBlock - 1) / kCellBlock;
  ensure(blockSum_, size_t(blocks) + 1);
  // (Loops capture their numbers by value: a store through a float pointer could otherwise
  // alias a captured float, and the compiler would reload it every iteration.)
  team.run(nc, [this, x, y, x0, y0, before](int32_t c) {
    Chunk& ch = chunks_[size_t(c)];
    if (before.call != nullptr) before.call(before.ctx, c, ch.first, ch.end);
    uint32_t* key = key_.data();
    const float inv = invCell_;
    const float cmax = float(cols_ - 1), rmax = float(rows_ - 1);
    const int32_t stride = cols_;
    uint32_t lo = UINT32_MAX, hi = 0;
    for (uint32_t i = ch.first; i < ch.end; ++i) {
      const uint32_t k = cellKey(x[i], y[i], x0, y0, inv, cmax, rmax, stride);
      key[i] = k;
      lo = std::min(lo, k);
      hi = std::max(hi, k);
    }
    if (ch.first == ch.end) lo = hi = 0;
    ch.lo = lo;
    ch.hi = hi;
    const size_t range = size_t(hi - lo) + 1;
    if (ch.count.size() < chunkRoom_) {
      ch.count.resize(chunkRoom_);
      ch.cursor.resize(chunkRoom_);
    }
    ensure(ch.count, range);
    ensure(ch.cursor, range);
    std::fill_n(ch.count.begin(), range, 0u);
    for (uint32_t i = ch.first; i < ch.end; ++i) ++ch.count[key[i] - lo];
  });

  // Every chunk gets the room the widest chunk has needed so far (the chunk that holds new
  // particles changes as the count grows).
  for (int32_t c = 0; c < nc; ++c) chunkRoom_ = std::max(chunkRoom_, chunks_[size_t(c)].count.size());

  // The counts per cell, block by block, and the starts: each block's own running sum after
  // the totals of the blocks before it.
  team.run(int32_t(blocks), [this, cells, nc](int32_t b) {
    const uint32_t a = uint32_t(b) * kCellBlock, e = std::min(cells, a + kCellBlock);
    uint32_t* s = start_.data();
    std::fill(s + a, s + e, 0u);
    uint32_t sum = 0;
    for (int32_t c = 0; c < nc; ++c) {
      const Chunk& ch = chunks_[size_t(c)];
      const uint32_t from = std::max(a, ch.lo), to = std::min(e - 1, ch.hi);
      if (from > to || ch.first == ch.end) continue;
      const uint32_t* cnt = ch.count.data() - ch.lo;
      for (uint32_t k = from; k <= to; ++k) {
        s[k] += cnt[k];
        sum += cnt[k];
      }
    }
    blockSum_[size_t(b)] = sum;
  });
  uint32_t total = 0;
  for (uint32_t b = 0; b < blocks; ++b) {
    const uint32_t v = blockSum_[b];
    blockSum_[b] = total;
    total += v;
  }
  TESS_ASSERT(total == uint32_t(n), "particle grid: the cell counts do not add up to the particles");
  team.run(int32_t(blocks), [this, cells](int32_t b) {
    const uint32_t a = uint32_t(b) * kCellBlock, e = std::min(cells, a + kCellBlock);
    uint32_t* s = start_.data();
    uint32_t sum = blockSum_[size_t(b)];
    for (uint32_t k = a; k < e; ++k) {
      const uint32_t v = s[k];
      s[k] = sum;
      sum += v;
    }
  });

}

void ParticleGrid::scatter(const ParticleTeam& team, ParticleStore& p, const SortHints& hints) {
  const int32_t n = p.size();
  const int32_t nc = ParticleTeam::chunkCount(n);
  const uint32_t cells = uint32_t(cols_) * uint32_t(rows_);
  const float* x = p.x.data();
  const float* y = p.y.data();
  // Scatter every field into cell order. The sorted arrays become the particles' own: they
  // keep the same room for new particles.
  back_.reserve(std::max(n, p.capacity()));
  back_.resize(n);
  team.run(nc, [this, &p, x, y, hints](int32_t t) {
    Chunk& ch = chunks_[size_t(t)];
    if (ch.first == ch.end) return;
    // The chunk's first slot in every cell it holds: the cell's start, after the particles of
    // the chunks before it (a stable sort: the order within a cell is the previous step's
    // order, so a resting liquid writes almost sequentially).
    {
      const uint32_t* s = start_.data();
      uint32_t* cur = ch.cursor.data() - ch.lo;
      for (uint32_t k = ch.lo; k <= ch.hi; ++k) cur[k] = s[k];
      for (int32_t d = 0; d < t; ++d) {
        const Chunk& o = chunks_[size_t(d)];
        const uint32_t from = std::max(ch.lo, o.lo), to = std::min(ch.hi, o.hi);
        if (from > to || o.first == o.end) continue;
        const uint32_t* cnt = o.count.data() - o.lo;
        for (uint32_t k = from; k <= to; ++k) cur[k] += cnt[k];
      }
    }
    uint32_t* cur = ch.cursor.data();
    const uint32_t lo = ch.lo;
    const float* vx = p.vx.data();
    const float* vy = p.vy.data();
    const uint32_t* fl = p.flags.data();
    const Color* co = p.color.data();
    const uint32_t* gr = p.group.data();
    const uint8_t* ag = p.age.data();
    float* bx = back_.x.data();
    float* by = back_.y.data();
    float* box = back_.ox.data();
    float* boy = back_.oy.data();
    float* bvx = back_.vx.data();
    float* bvy = back_.vy.data();
    uint32_t* bfl = back_.flags.data();
    Color* bco = back_.color.data();
    uint32_t* bgr = back_.group.data();
    uint8_t* bag = back_.age.data();
    const uint32_t* key = key_.data();
    uint32_t* dest = dest_.data();
    // Where each particle went, for the fields moved below (none when all are filled in).
    const bool keep = !(hints.sameFlags && hints.noGroups && hints.allMature);
    for (uint32_t i = ch.first; i < ch.end; ++i) {
      const uint32_t d = cur[key[i] - lo]++;
      if (keep) dest[i] = d;
      // Where the step starts: the fixture sweeps run from here, so that whatever moves a
      // particle during the step (the pair pass as well as its velocity) is swept.
      bx[d] = box[d] = x[i];
      by[d] = boy[d] = y[i];
      bvx[d] = vx[i];
      bvy[d] = vy[i];
      bco[d] = co[i];
    }
    // The fields that differ from particle to particle are moved, the others filled in (the
    // chunks' slots together are all the slots).
    if (hints.sameFlags) {
      std::fill(bfl + ch.first, bfl + ch.end, hints.flags);
    } else {
      for (uint32_t i = ch.first; i < ch.end; ++i) bfl[dest[i]] = fl[i];
    }
    if (hints.noGroups) {
      std::fill(bgr + ch.first, bgr + ch.end, 0u);
    } else {
      for (uint32_t i = ch.first; i < ch.end; ++i) bgr[dest[i]] = gr[i];
    }
    if (hints.allMature) {
      std::fill(bag + ch.first, bag + ch.end, ParticleStore::kMatureAge);
    } else {
      for (uint32_t i = ch.first; i < ch.end; ++i) bag[dest[i]] = ag[i];
    }
  });
  start_[cells] = uint32_t(n);
  p.swap(back_);
  TESS_ASSERT(p.consistent(), "particle grid: the sorted arrays differ in length");
  cutBands(n);
}

void ParticleGrid::cutBands(int32_t n) {
  // As many bands as the particles warrant, each at least one row, cut where the running count
  // of particles passes its share.
  const int32_t nb = std::clamp(n / kBandParticles, 1, std::min(kMaxBands, rows_));
  if (bands_.capacity() < size_t(kMaxBands)) bands_.reserve(size_t(kMaxBands));
  bands_.clear();
  const uint32_t* s = start_.data();
  const size_t cols = size_t(cols_);
  int32_t row = 0;
  for (int32_t b = 0; b < nb; ++b) {
    GridBand band;
    band.row0 = row;
    if (b == nb - 1) {
      band.row1 = rows_;
    } else {
      const uint32_t target = uint32_t(uint64_t(n) * uint64_t(b + 1) / uint64_t(nb));
      // Leave a row for each band still to come.
      const int32_t last = rows_ - (nb - 1 - b);
      int32_t r = row + 1;
      while (r < last && s[size_t(r) * cols] < target) ++r;
      band.row1 = r;
    }
    band.first = s[size_t(band.row0) * cols];
    band.end = s[size_t(band.row1) * cols];
    bands_.push_back(band);
    row = band.row1;
  }
}

void ParticleGrid::build(const ParticleTeam& team, ParticleStore& p, float cellSize) {
  SortHints h;
  const int32_t n = p.size();
  h.x0 = h.y0 = INFINITY;
  h.x1 = h.y1 = -INFINITY;
  uint32_t any = 0, all = ~0u, groups = 0;
  bool mature = true;
  for (int32_t i = 0; i < n; ++i) {
    h.x0 = std::min(h.x0, p.x[size_t(i)]);
    h.x1 = std::max(h.x1, p.x[size_t(i)]);
    h.y0 = std::min(h.y0, p.y[size_t(i)]);
    h.y1 = std::max(h.y1, p.y[size_t(i)]);
    any |= p.flags[size_t(i)];
    all &= p.flags[size_t(i)];
    groups |= p.group[size_t(i)];
    mature = mature && p.age[size_t(i)] == ParticleStore::kMatureAge;
  }
  h.sameFlags = any == all;
  h.flags = all;
  h.noGroups = groups == 0;
  h.allMature = mature;
  build(team, p, cellSize, h);
}

bool ParticleGrid::sorted(const ParticleStore& p) const {
  const size_t cells = size_t(cols_) * size_t(rows_);
  if (start_.size() < cells + 1 || start_[cells] != uint32_t(p.size())) return false;
  const float cmax = float(cols_ - 1), rmax = float(rows_ - 1);
  for (size_t c = 0; c < cells; ++c) {
    if (start_[c] > start_[c + 1]) return false;
    for (uint32_t i = start_[c]; i < start_[c + 1]; ++i)
      if (cellKey(p.ox[i], p.oy[i], minX_, minY_, invCell_, cmax, rmax, cols_) != c) return false;
  }
  return true;
}

GridSpan ParticleGrid::span(float x0, float y0, float x1, float y1) const {
  GridSpan s;
  if (cols_ <= 0 || !(x1 >= minX_) || !(y1 >= minY_) || !(x0 <= maxX_) || !(y0 <= maxY_)) return s;
  auto cell = [this](float v, float lo, int32_t count) {
    const double c = std::floor(double(v - lo) * double(invCell_));
    return int32_t(std::clamp(c, 0.0, double(count - 1)));
  };
  s.cx0 = cell(x0, minX_, cols_);
  s.cx1 = cell(x1, minX_, cols_);
  s.cy0 = cell(y0, minY_, rows_);
  s.cy1 = cell(y1, minY_, rows_);
  return s;
}

}  // namespace tess
