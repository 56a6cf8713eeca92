#include "platform/particles/ParticleTeam.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/partitioner.h>
#include <tbb/task_arena.h>

#include <algorithm>
#include <thread>

namespace tess {

// oneTBB's work stealing: a loop is done when its iterations are, not when every thread has
// checked in, so a worker that the system keeps waiting (a busy machine, more threads than
// cores) holds up nothing that another thread can take over.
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
    // One iteration a task: bands differ in their pairs, and which thread runs which band has
    // no effect on the result.
    tbb::parallel_for(
        tbb::blocked_range<int32_t>(0, count, 1),
        [&](const tbb::blocked_range<int32_t>& r) {
          for (int32_t k = r.begin(); k < r.end(); ++k) call(ctx, k);
        },
        tbb::simple_partitioner());
  });
}

}  // namespace tess
