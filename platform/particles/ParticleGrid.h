#pragma once
// The uniform grid of the particle solver, rebuilt every step by a counting sort: particles are
// moved into cell order (row by row) so that the particles of a cell, and of a run of cells in
// one row, sit next to each other in memory. Cells are one interaction diameter wide.
//
// The sort runs on the team's threads over fixed chunks of particles; a stable counting sort has
// one result, so the order never depends on the threads. The grid's rows are then cut into bands
// of about equal particle counts (at most kMaxBands, each at least one row): the unit of work of
// the later phases. A band's pairs reach no further than the first row of the band below it, so
// bands two apart share no particle, and the even bands, then the odd ones, can each run side
// by side.
#include <cstdint>
#include <vector>

#include "platform/particles/ParticleStore.h"
#include "platform/particles/ParticleTeam.h"

namespace tess {

/// Cell ranges of a rectangle of the grid, inclusive.
struct GridSpan {
  int32_t cx0 = 0, cy0 = 0, cx1 = -1, cy1 = -1;
};

/// What the step already knows of the particles before the sort: the bounds of their positions,
/// and the fields that hold one value for every particle (the sort fills those in instead of
/// moving them).
struct SortHints {
  /// Least and greatest x and y of the positions.
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  /// Every particle has these kind flags.
  bool sameFlags = false;
  uint32_t flags = 0;
  /// No particle belongs to a group.
  bool noGroups = false;
  /// Every particle is of the mature age.
  bool allMature = false;
};

/// Work that a caller hands to the sort's first pass: called for each fixed chunk c of the
/// particles, [first, end), before the chunk's cell keys are taken, on the thread that takes
/// them (the chunk is then in that core's cache).
struct ChunkHook {
  void (*call)(void* ctx, int32_t c, uint32_t first, uint32_t end) = nullptr;
  void* ctx = nullptr;
};

/// A run of whole grid rows and the particles sorted into them.
struct GridBand {
  /// Rows [row0, row1).
  int32_t row0 = 0, row1 = 0;
  /// Particles [first, end).
  uint32_t first = 0, end = 0;
};

/// Counting-sort grid over the particles' predicted positions.
class ParticleGrid {
 public:
  /// Most bands the rows are cut into.
  static constexpr int32_t kMaxBands = 96;

  /// Sorts all arrays of `particles` by the cell of each particle's position (a stable
  /// counting sort) and sets the start-of-step positions ox/oy to the sorted positions.
  void build(const ParticleTeam& team, ParticleStore& particles, float cellSize,
             const SortHints& hints);
  /// The same, finding the hints first.
  void build(const ParticleTeam& team, ParticleStore& particles, float cellSize);
  /// build() in two halves, so that a caller can do its own work on each chunk in the first
  /// (`before`) and complete the hints from it before the second. The first takes only the
  /// bounds of the hints: it finds every particle's cell and the cells' starts.
  void count(const ParticleTeam& team, ParticleStore& particles, float cellSize,
             const SortHints& bounds, ChunkHook before);
  /// The second moves the particles into cell order and cuts the bands.
  void scatter(const ParticleTeam& team, ParticleStore& particles, const SortHints& hints);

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

  /// Number of bands.
  int32_t bandCount() const { return int32_t(bands_.size()); }
  /// Band b, top to bottom.
  const GridBand& band(int32_t b) const { return bands_[size_t(b)]; }
  /// Runs f(b) for every band: the even ones side by side, then the odd ones, so that no two
  /// bands running at once touch the same particle.
  template <class F>
  void forBandsApart(const ParticleTeam& team, F&& f) const {
    tess::forBandsApart(team, bandCount(), f);
  }

 private:
  // One fixed chunk of the particles in the sort: its cells' range, its counts and cursors.
  struct Chunk {
    uint32_t first = 0, end = 0;  // particles
    uint32_t lo = 0, hi = 0;  // least and greatest cell key
    std::vector<uint32_t> count, cursor;
  };
  void cutBands(int32_t n);

  ParticleStore back_;
  std::vector<uint32_t> key_, dest_;
  std::vector<uint32_t> start_;
  std::vector<uint32_t> blockSum_;
  std::vector<Chunk> chunks_;
  size_t chunkRoom_ = 0;  // the widest range of cells any chunk has needed
  std::vector<GridBand> bands_;
  int32_t cols_ = 0, rows_ = 0;
  float minX_ = 0, minY_ = 0, maxX_ = 0, maxY_ = 0, invCell_ = 1;
};

}  // namespace tess
