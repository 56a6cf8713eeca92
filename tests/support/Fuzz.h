#pragma once
// One harness for the fuzzers, which are seeded property loops: every input is made by the
// target's generator from a seed of its own (the target's seed mixed with the input's number),
// then checked by the target's property, which reports through gtest. The loop stops at the first
// input that failed and names its seed; TESSALY_FUZZ_SEED=N runs that input alone. Every input is
// timed, and the figures (inputs, mean and worst time per input) are printed and recorded.
//
// How many inputs: the target's short count in the quick run, TESSALY_FUZZ_INPUTS when set (the
// long run's 100,000), and under TESSALY_SOAK_SCALE that many times the scale. A target too slow
// for that many in one process is shared out: TESSALY_FUZZ_SHARDS=N with TESSALY_FUZZ_SHARD=K
// runs the inputs whose number leaves K over N, so N processes side by side try every input once.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

namespace tess::test {

/// The number of inputs a target with `quick` short inputs tries.
inline int fuzzInputs(int quick) {
  int n = quick;
  if (const char* v = std::getenv("TESSALY_FUZZ_INPUTS"); v && std::atoi(v) > 0) n = std::atoi(v);
  if (const char* s = std::getenv("TESSALY_SOAK_SCALE"); s && std::atof(s) > 0)
    n = std::max(1, int(double(n) * std::atof(s)));
  return n;
}

/// The share of the inputs this process tries: every `count`-th from `first`.
struct FuzzShard {
  int first = 0, count = 1;
};

inline FuzzShard fuzzShard() {
  FuzzShard s;
  const char* n = std::getenv("TESSALY_FUZZ_SHARDS");
  const char* k = std::getenv("TESSALY_FUZZ_SHARD");
  if (n && k && std::atoi(n) > 1 && std::atoi(k) >= 0 && std::atoi(k) < std::atoi(n)) s = {std::atoi(k), std::atoi(n)};
  return s;
}

/// The seed of input `i` of a target seeded `seed` (splitmix64).
inline uint64_t fuzzSeed(uint64_t seed, uint64_t i) {
  uint64_t z = seed * 0x9E3779B97F4A7C15ULL + i + 1;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

struct FuzzFigures {
  int inputs = 0;
  double totalMs = 0, worstMs = 0;
  uint64_t worstSeed = 0;
  double meanMs() const { return inputs ? totalMs / inputs : 0; }
};

/// Runs the target `name`: `make(seed)` builds an input, `check(input)` states what must hold of
/// it. Returns the figures; a failing input stops the loop with its seed in the failure.
template <class Make, class Check>
FuzzFigures fuzz(const std::string& name, uint64_t seed, int quickInputs, Make make, Check check) {
  using Clock = std::chrono::steady_clock;
  FuzzFigures f;
  const char* only = std::getenv("TESSALY_FUZZ_SEED");
  const int n = only ? 1 : fuzzInputs(quickInputs);
  const FuzzShard shard = only ? FuzzShard{} : fuzzShard();
  for (int i = shard.first; i < n; i += shard.count) {
    const uint64_t s = only ? std::strtoull(only, nullptr, 10) : fuzzSeed(seed, uint64_t(i));
    const auto t0 = Clock::now();
    {
      SCOPED_TRACE(name + ": input " + std::to_string(i) + ", replay it alone with TESSALY_FUZZ_SEED=" +
                   std::to_string(s));
      const auto input = make(s);
      check(input);
    }
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    ++f.inputs;
    f.totalMs += ms;
    if (ms > f.worstMs) {
      f.worstMs = ms;
      f.worstSeed = s;
    }
    if (::testing::Test::HasFailure()) break;
  }
  std::printf("fuzz %s: %d inputs (share %d of %d), %.3f ms an input on average, the slowest %.3f ms (seed %llu)\n",
              name.c_str(), f.inputs, shard.first, shard.count, f.meanMs(), f.worstMs,
              static_cast<unsigned long long>(f.worstSeed));
  ::testing::Test::RecordProperty(name + "_inputs", f.inputs);
  ::testing::Test::RecordProperty(name + "_worst_ms", std::to_string(f.worstMs));
  return f;
}

}  // namespace tess::test
