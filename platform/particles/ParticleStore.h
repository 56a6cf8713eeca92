#pragma once
// The particles themselves, one array per field (structure of arrays), so every phase of the
// step streams through just the fields it needs. The grid reorders all arrays by cell every
// step; particles have no identity beyond their index in the current step.
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/core/Types.h"

namespace tess {

/// Structure-of-arrays storage of the particles.
class ParticleStore {
 public:
  /// Group word bit marking a member of a solid group.
  static constexpr uint32_t kSolidBit = 0x80000000u;
  /// Age at which a particle stops counting as a newcomer, steps (ages stop counting there).
  static constexpr uint8_t kMatureAge = 32;

  /// Number of particles.
  int32_t size() const { return count_; }
  /// Number of particles the arrays hold without allocating.
  int32_t capacity() const { return int32_t(x.capacity()); }
  /// Makes room for n particles so that adding up to n never allocates.
  void reserve(int32_t n);
  /// Sets the number of particles (new ones hold unspecified values).
  void resize(int32_t n);
  /// Appends one particle.
  void push(float px, float py, float pvx, float pvy, uint32_t kind, Color c, uint32_t groupWord);
  /// Removes the particles whose position is inside, keeping the others' order; returns how
  /// many went.
  template <class Inside>
  int32_t eraseIf(Inside inside);
  /// Exchanges all arrays with another store.
  void swap(ParticleStore& other);
  /// True when every array holds size() entries (the step reads them all by one index).
  bool consistent() const;

  std::vector<float> x, y;      ///< position, m
  std::vector<float> vx, vy;    ///< velocity, m/s
  std::vector<float> ox, oy;    ///< position at the start of the step (where the fixture sweeps begin)
  std::vector<uint32_t> flags;  ///< kind flags
  std::vector<Color> color;     ///< RGBA8 colour
  std::vector<uint32_t> group;  ///< group id (0 none) with kSolidBit for solid groups
  std::vector<uint8_t> age;     ///< steps lived, up to kMatureAge

 private:
  int32_t count_ = 0;
};

template <class Inside>
int32_t ParticleStore::eraseIf(Inside inside) {
  int32_t out = 0;
  for (int32_t i = 0; i < count_; ++i) {
    if (inside(x[i], y[i])) continue;
    if (out != i) {
      x[out] = x[i];
      y[out] = y[i];
      vx[out] = vx[i];
      vy[out] = vy[i];
      flags[out] = flags[i];
      color[out] = color[i];
      group[out] = group[i];
      age[out] = age[i];
    }
    ++out;
  }
  const int32_t removed = count_ - out;
  resize(out);
  return removed;
}

}  // namespace tess
