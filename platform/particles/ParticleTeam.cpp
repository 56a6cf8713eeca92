#include "platform/particles/ParticleTeam.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/partitioner.h>
#include <tbb/task_arena.h>

#include <algorithm>
#include <thread>

namespace tess {

// oneTBB's pool, with each loop cut into one even share per thread (the static partitioner):
// a thread then takes the same share of the particles in every phase and every step, so they
// stay in its core's cache, and a loop costs one task per thread instead of one per iteration.
// (Measured on the dam break: a task per band, stolen as threads came free, took a third longer
// at 16,000 particles on four threads.)
struct ParticleTeam::Arena {
  explicit Arena(int threads) : arena(threads) {}
  tbb::task_arena arena;
};

ParticleTeam::ParticleTeam() = default;
ParticleTeam::~ParticleTeam() = default;
ParticleTeam::ParticleTeam(ParticleTeam&& other) noexcept = default;
ParticleTeam& ParticleTeam::operator=(ParticleTeam&& other) noexcept = default;

void ParticleTeam::setThreads(int n) {
  const int t = std::clamp(n, 1, kMaxThreads);
  if (t == threads_) return;
  threads_ = t;
  arena_.reset();
}

int ParticleTeam::hardwareThreads() {
  const unsigned n = std::thread::hardware_concurrency();
  return n == 0 ? 1 : int(std::min(n, 1024u));
}

void ParticleTeam::dispatch(int32_t count, void (*call)(void*, int32_t), void* ctx) const {
  // Made on first use, so that a team that stays on one thread starts no workers.
  if (!arena_) arena_ = std::make_unique<Arena>(threads_);
  arena_->arena.execute([&] {
    tbb::parallel_for(
        tbb::blocked_range<int32_t>(0, count, 1),
        [&](const tbb::blocked_range<int32_t>& r) {
          for (int32_t k = r.begin(); k < r.end(); ++k) call(ctx, k);
        },
        tbb::static_partitioner());
  });
}

}  // namespace tess
