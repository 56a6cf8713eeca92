#pragma once
// A small seeded generator so every build draws and synthesises exactly the same assets.
#include <cstdint>

namespace tess::artgen {

/// Deterministic pseudo-random numbers (splitmix64); the same seed always gives the same run.
class ArtRandom {
 public:
  /// Starts the sequence from `seed`.
  explicit ArtRandom(uint64_t seed) : state_(seed) {}
  /// Next raw 64-bit value.
  uint64_t next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  /// Uniform value in [0, 1).
  double uniform() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }
  /// Uniform value in [lo, hi).
  double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }

 private:
  uint64_t state_;
};

/// A stateless hash of integer coordinates to [0, 1), for lattice noise and per-cell choices.
inline double hash01(int x, int y, uint32_t seed) {
  uint64_t h = uint64_t(uint32_t(x)) * 0x8DA6B343ull ^ uint64_t(uint32_t(y)) * 0xD8163841ull ^
               uint64_t(seed) * 0xCB1AB31Full;
  h ^= h >> 29;
  h *= 0xBF58476D1CE4E5B9ull;
  h ^= h >> 32;
  return double(h & 0xFFFFFFFFull) / 4294967296.0;
}

}  // namespace tess::artgen
