#pragma once
// The game's seeded random source. One instance lives in the app; the headless runner
// fixes its seed so that a script replays exactly.
#include <cstdint>

namespace tess {

class Random {
 public:
  /// Seeds the generator; a forced seed (runner --seed) makes later time seeding a no-op.
  void seed(uint64_t s);
  void forceSeed(uint64_t s) { seed(s); forced_ = true; }
  /// Seeds from the clock unless a seed was forced.
  void seedFromTime();
  uint64_t next();
  /// Uniform real in [0, n).
  double real(double n);
  /// Uniform integer in [0, n] (inclusive, like the game's "irandom").
  int64_t integer(int64_t n);
  /// Uniform real in [a, b).
  double range(double a, double b) { return a + real(b - a); }

 private:
  uint64_t state_ = 0x853c49e6748fea9bULL;
  bool forced_ = false;
};

}  // namespace tess
