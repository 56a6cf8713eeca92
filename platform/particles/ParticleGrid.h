#pragma once
// The uniform grid of the particle solver, rebuilt every step by a counting sort: particles are
// moved into cell order (row by row) so that the particles of a cell, and of a run of cells in
// one row, sit next to each other in memory. Cells are one interaction diameter wide.
#include <cstdint>
#include <vector>

#include "platform/particles/ParticleStore.h"

namespace tess {

/// Cell ranges of a rectangle of the grid, inclusive.
struct GridSpan {
  int32_t cx0 = 0, cy0 = 0, cx1 = -1, cy1 = -1;
};

/// Counting-sort grid over the particles' predicted positions.
class ParticleGrid {
 public:
  /// Sorts all arrays of `particles` by the cell of each particle's position (a stable
  /// counting sort) and sets the start-of-step positions ox/oy to the sorted positions.
  void build(ParticleStore& particles, float cellSize);

  /// Columns and rows of the grid.
  int32_t cols() const { return cols_; }
  int32_t rows() const { return rows_; }
  /// Index of the first particle of each cell; cellStart()[cols·rows] is the particle count.
  const uint32_t* cellStart() const { return start_.data(); }
  /// The cells that a world rectangle overlaps (empty when it misses the grid).
  GridSpan span(float x0, float y0, float x1, float y1) const;
  /// True when the particles sit in cell order as of the last build: each one lies in the
  /// cell whose range holds its index (validation builds check this after every build).
  bool sorted(const ParticleStore& particles) const;
  /// Bounds of the particles' positions at the last build.
  float minX() const { return minX_; }
  float minY() const { return minY_; }
  float maxX() const { return maxX_; }
  float maxY() const { return maxY_; }

 private:
  ParticleStore back_;
  std::vector<uint32_t> key_;
  std::vector<uint32_t> start_;
  std::vector<uint32_t> cursor_;
  int32_t cols_ = 0, rows_ = 0;
  float minX_ = 0, minY_ = 0, maxX_ = 0, maxY_ = 0, invCell_ = 1;
};

}  // namespace tess
