#pragma once
// Neighbour pairs of the particle solver. Each pair closer than one diameter is found once,
// from the particle with the lower index, by looking at the rest of its own cell and at the
// forward half of its neighbourhood (the next cell of its row and three cells of the next row).
// Because the grid sorts particles by cell, both ranges are contiguous runs of indices.
//
// Pairs are kept in compressed rows: the pairs of particle i are rowStart[i] .. rowStart[i+1],
// each with its partner j > i, the weight w = 1 − r/d and the unit normal from i to j. The same
// pass sums each particle's crowding Σw², the density the pressure is made from.
#include <cstdint>
#include <vector>

#include "platform/particles/ParticleGrid.h"
#include "platform/particles/ParticleStore.h"

namespace tess {

/// The pair list of one step in compressed rows.
class ParticlePairs {
 public:
  /// Finds the pairs of the grid-sorted particles and their weight sums.
  void find(const ParticleStore& p, const ParticleGrid& grid, float diameter);

  /// Number of pairs.
  int32_t count() const { return count_; }
  /// First pair of each particle; rowStart()[n] is count().
  const uint32_t* rowStart() const { return row_.data(); }
  /// Partner of each pair (always greater than the row's particle).
  const uint32_t* other() const { return other_.data(); }
  /// The row's particle of each pair.
  const uint32_t* self() const { return self_.data(); }
  /// Weight 1 − r/d of each pair.
  const float* weight() const { return w_.data(); }
  /// Unit normal of each pair, from the row's particle toward its partner.
  const float* normalX() const { return nx_.data(); }
  const float* normalY() const { return ny_.data(); }
  /// Σw² over each particle's pairs.
  std::vector<float>& density() { return density_; }

 private:
  void grow(size_t needed);

  std::vector<uint32_t> row_;
  std::vector<uint32_t> other_;
  std::vector<uint32_t> self_;
  std::vector<float> w_, nx_, ny_;
  std::vector<float> density_;
  int32_t count_ = 0;
};

}  // namespace tess
