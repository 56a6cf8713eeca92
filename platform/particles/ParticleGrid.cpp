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

// The cell of a point; clamped in float before the conversion, so a far particle cannot
// overflow it.
inline uint32_t cellKey(float px, float py, float x0, float y0, float inv, float cmax, float rmax, int32_t cols) {
  const int32_t cx = int32_t(std::min((px - x0) * inv, cmax));
  const int32_t cy = int32_t(std::min((py - y0) * inv, rmax));
  return uint32_t(cy * cols + cx);
}

}  // namespace

void ParticleGrid::build(ParticleStore& p, float cellSize) {
  const int32_t n = p.size();
  invCell_ = 1.0f / cellSize;

  // Bounds of the positions.
  float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
  {
    const float* x = p.x.data();
    const float* y = p.y.data();
    for (int32_t i = 0; i < n; ++i) {
      const float px = x[i], py = y[i];
      x0 = std::min(x0, px);
      x1 = std::max(x1, px);
      y0 = std::min(y0, py);
      y1 = std::max(y1, py);
    }
  }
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
  const size_t cells = size_t(cols * rows);

  // Buffers grow with room to spare, so that liquid spreading a row at a time does not
  // reallocate every step.
  if (key_.size() < size_t(n)) key_.resize(2 * size_t(n));
  if (start_.capacity() < cells + 1) start_.reserve(2 * (cells + 1));
  start_.assign(cells + 1, 0u);
  if (cursor_.size() < cells) cursor_.resize(2 * cells);

  // Cell keys and the histogram (counted one slot up, so the prefix sum gives starts).
  {
    const float* x = p.x.data();
    const float* y = p.y.data();
    uint32_t* key = key_.data();
    uint32_t* start = start_.data();
    const float inv = invCell_;
    const float cmax = float(cols_ - 1), rmax = float(rows_ - 1);
    const int32_t stride = cols_;
    for (int32_t i = 0; i < n; ++i) {
      const uint32_t k = cellKey(x[i], y[i], x0, y0, inv, cmax, rmax, stride);
      key[i] = k;
      ++start[k + 1];
    }
  }
  uint32_t sum = 0;
  for (size_t c = 0; c <= cells; ++c) {
    sum += start_[c];
    start_[c] = sum;
  }
  TESS_ASSERT(sum == uint32_t(n), "particle grid: the cell counts do not add up to the particles");
  std::copy(start_.begin(), start_.begin() + std::ptrdiff_t(cells), cursor_.begin());

  // Scatter every field into cell order (a stable sort: the order within a cell is the
  // previous step's order, so a resting liquid writes almost sequentially).
  // The sorted arrays become the particles' own: they keep the same room for new particles.
  back_.reserve(std::max(n, p.capacity()));
  back_.resize(n);
  {
    const float* x = p.x.data();
    const float* y = p.y.data();
    const float* vx = p.vx.data();
    const float* vy = p.vy.data();
    const uint32_t* fl = p.flags.data();
    const Color* co = p.color.data();
    const uint32_t* gr = p.group.data();
    const uint8_t* ag = p.age.data();
    float* bx = back_.x.data();
    float* by = back_.y.data();
    float* bvx = back_.vx.data();
    float* bvy = back_.vy.data();
    uint32_t* bfl = back_.flags.data();
    Color* bco = back_.color.data();
    uint32_t* bgr = back_.group.data();
    uint8_t* bag = back_.age.data();
    const uint32_t* key = key_.data();
    uint32_t* cur = cursor_.data();
    for (int32_t i = 0; i < n; ++i) {
      const uint32_t d = cur[key[i]]++;
      bx[d] = x[i];
      by[d] = y[i];
      bvx[d] = vx[i];
      bvy[d] = vy[i];
      bfl[d] = fl[i];
      bco[d] = co[i];
      bgr[d] = gr[i];
      bag[d] = ag[i];
    }
  }
  p.swap(back_);
  TESS_ASSERT(p.consistent(), "particle grid: the sorted arrays differ in length");
  // Where the step starts: the fixture sweeps run from here, so that whatever moves a
  // particle during the step (the pair pass as well as its velocity) is swept.
  std::copy_n(p.x.begin(), n, p.ox.begin());
  std::copy_n(p.y.begin(), n, p.oy.begin());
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
