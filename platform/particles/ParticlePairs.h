#pragma once
// Neighbour pairs of the particle solver. Each pair closer than one diameter is found once,
// from the particle with the lower index, by looking at the rest of its own cell and at the
// forward half of its neighbourhood (the next cell of its row and three cells of the next row).
// Because the grid sorts particles by cell, both ranges are contiguous runs of indices.
//
// Pairs are kept band by band (see ParticleGrid.h), each band in compressed rows: the pairs of
// particle i are row[i − first] .. row[i − first + 1] of its band, each with its partner j > i,
// the weight w = 1 − r/d and the unit normal from i to j. The same pass sums each particle's
// crowding Σw², the density the pressure is made from. A band's partners lie in the band itself
// or in the first row of the band below, so the bands are found the even ones first, then the
// odd ones, and the sums come out the same whatever the threads.
#include <cstdint>
#include <vector>

#include "platform/particles/ParticleGrid.h"
#include "platform/particles/ParticleStore.h"
#include "platform/particles/ParticleTeam.h"

namespace tess {

/// The pairs of one band's particles, in compressed rows.
struct PairBand {
  /// The band's particles [first, end).
  uint32_t first = 0, end = 0;
  /// Number of pairs.
  uint32_t count = 0;
  /// First pair of each particle: particle i's pairs are row[i − first] .. row[i − first + 1].
  const uint32_t* row = nullptr;
  /// Partner of each pair (always greater than the row's particle).
  const uint32_t* other = nullptr;
  /// Weight 1 − r/d of each pair.
  const float* weight = nullptr;
  /// Unit normal of each pair, from the row's particle toward its partner.
  const float* normalX = nullptr;
  const float* normalY = nullptr;
};

/// The pair list of one step, band by band.
class ParticlePairs {
 public:
  /// Most pairs a particle keeps of its own row (the first found, in cell order). A liquid at
  /// rest has about four, one squeezed hard a dozen; only particles made on top of each other,
  /// or pushed out of a body onto one line, find hundreds or thousands, and then the rest add
  /// nothing that the clamped pressures and pushes would not already give. The bound keeps
  /// the memory and the work of such a step in proportion to the particles.
  static constexpr uint32_t kMaxPairsPerParticle = 64;

  /// Finds the pairs of the grid-sorted particles and their weight sums; `done` (when set) is
  /// called for each band as soon as its weight sums are whole (see forBandsApart()).
  void find(const ParticleTeam& team, const ParticleStore& p, const ParticleGrid& grid,
            float diameter, BandHook done = {});

  /// Number of pairs.
  int32_t count() const { return count_; }
  /// Pairs the bands have room for, in use or not.
  int64_t room() const;
  /// Number of candidate partners the search measured the distance to.
  int64_t tested() const { return tested_; }
  /// Number of bands (the grid's).
  int32_t bandCount() const { return bandCount_; }
  /// The pairs of band b.
  PairBand band(int32_t b) const;
  /// Σw² over each particle's pairs.
  std::vector<float>& density() { return density_; }

 private:
  struct Band {
    std::vector<uint32_t> row, other, self;
    std::vector<float> w, nx, ny;
    uint32_t first = 0, end = 0, count = 0;
    uint64_t tested = 0;
    size_t peak = 0, lastPeak = 0;  // the most pairs it has held, this window and the last
    void grow(size_t needed);
    void resize(size_t cap);
    void release(size_t cap);
  };
  void findBand(const ParticleStore& p, const ParticleGrid& grid, int32_t b, float diameter);

  std::vector<Band> bands_;
  std::vector<float> density_;
  // Steps over which the fullest band's pairs are taken as what the bands need.
  static constexpr uint32_t kRoomWindow = 120;
  // The fullest band's pairs and all bands' together, the most of each in a window.
  struct Needs {
    size_t fullest = 0, total = 0;
  };
  Needs window_, last_;
  uint32_t windowSteps_ = 0;
  size_t rowRoom_ = 0;  // the most rows any band has needed
  int32_t bandCount_ = 0;
  int32_t count_ = 0;
  int64_t tested_ = 0;
};

}  // namespace tess
