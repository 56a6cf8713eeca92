/*
 * Adds a fixed step to one 64-bit state and scrambles the sum; the other draws reduce that number,
 * so equal seeds replay equal sequences.
 */
#include "platform/core/Random.h"

#include <chrono>

namespace tess {

void Random::seed(uint64_t s) {
  state_ = s ^ 0x9E3779B97F4A7C15ULL;
  next();
}

void Random::seedFromTime() {
  if (forced_) return;
  seed(uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()));
}

uint64_t Random::next() {
  // splitmix64: small, fast and good enough for gameplay randomness.
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

// The top 53 bits, scaled by 2 to the power -53, give a fraction below 1.
double Random::real(double n) { return double(next() >> 11) * (1.0 / 9007199254740992.0) * n; }

int64_t Random::integer(int64_t n) {
  if (n <= 0) return 0;
  return int64_t(next() % uint64_t(n + 1));
}

}  // namespace tess
