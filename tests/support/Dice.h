#pragma once
// A small deterministic random generator for seeded storms and monkeys, so that a failing seed
// can be replayed exactly on any machine.
#include <cstdint>

namespace tess::test {

class Dice {
 public:
  explicit Dice(uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ULL + 1) {}
  uint32_t next() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 7;
    s_ ^= s_ << 17;
    return uint32_t(s_ >> 16);
  }
  /// A whole number in [0, n).
  int below(int n) { return int(next() % uint32_t(n)); }
  /// A number in [a, b).
  float in(float a, float b) { return a + (b - a) * float(next() % 10000) / 10000.0f; }

 private:
  uint64_t s_;
};

}  // namespace tess::test
