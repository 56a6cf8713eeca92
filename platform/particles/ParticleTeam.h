#pragma once
// The worker threads of the particle step. A loop handed to the team runs its iterations on up
// to threads() threads (a pool of its own, see ParticleTeam.cpp; no more threads than the
// machine has, whatever is asked). The iterations must write disjoint data: the step gives each
// one a band of grid rows or a fixed chunk of particles, never a share that depends on the
// thread count, so the result of a step is the same bit for bit whatever the number of threads.
#include <algorithm>
#include <cstdint>
#include <memory>

namespace tess {

/// Runs the iterations of the particle step's loops on a pool of threads.
class ParticleTeam {
 public:
  /// Most threads a team uses.
  static constexpr int kMaxThreads = 64;

  ParticleTeam();
  ~ParticleTeam();
  ParticleTeam(ParticleTeam&& other) noexcept;
  ParticleTeam& operator=(ParticleTeam&& other) noexcept;

  /// Number of threads the loops use (1: all on the caller's thread).
  int threads() const { return threads_; }
  /// Sets the number of threads, clamped to 1 .. kMaxThreads.
  void setThreads(int n);

  /// Calls f(k) for every k in [0, count), each exactly once, in no particular order.
  template <class F>
  void run(int32_t count, F&& f) const {
    if (threads_ <= 1 || count <= 1) {
      for (int32_t k = 0; k < count; ++k) f(k);
      return;
    }
    dispatch(count, [](void* ctx, int32_t k) { (*static_cast<F*>(ctx))(k); }, &f);
  }

  /// Calls f(c, first, end) for each of the fixed chunks that cover [0, n): the chunks depend on
  /// n alone, never on the threads, so per-chunk results can be combined in a fixed order.
  template <class F>
  void runChunks(int32_t n, F&& f) const {
    const int32_t nc = chunkCount(n);
    const int32_t per = (n + nc - 1) / nc;
    run(nc, [&](int32_t c) { f(c, std::min(n, c * per), std::min(n, (c + 1) * per)); });
  }
  /// Number of chunks runChunks() cuts n items into (1 .. kMaxChunks).
  static int32_t chunkCount(int32_t n) { return std::clamp((n + kChunkItems - 1) / kChunkItems, 1, kMaxChunks); }
  /// Most chunks, and the fewest items a chunk holds when there are fewer chunks.
  static constexpr int32_t kMaxChunks = 64;
  static constexpr int32_t kChunkItems = 1024;

  /// Number of threads the machine can run at once (at least 1).
  static int hardwareThreads();

 private:
  struct Arena;
  void dispatch(int32_t count, void (*call)(void*, int32_t), void* ctx) const;

  int threads_ = 1;
  mutable std::unique_ptr<Arena> arena_;
};

/// Runs f(b) for bands 0 .. count − 1 of the grid: the even ones side by side, then the odd
/// ones, so that no two bands running at once touch the same particle (see ParticleGrid.h).
template <class F>
void forBandsApart(const ParticleTeam& team, int32_t count, F&& f) {
  team.run((count + 1) / 2, [&](int32_t k) { f(2 * k); });
  team.run(count / 2, [&](int32_t k) { f(2 * k + 1); });
}

/// What to do with a band once a pass over the bands is done with it.
struct BandHook {
  void (*call)(void* ctx, int32_t band) = nullptr;
  void* ctx = nullptr;
};

/// forBandsApart(), and then done(b) for every band as soon as the pass is over for it, in the
/// same two rounds: band b's particles are final once band b and the band above it have run
/// (a band reaches into the first row of the band below), so done(0) follows band 0, and each
/// odd band is followed by done() of itself and of the band below it. No done() runs beside a
/// band that touches its particles.
template <class F>
void forBandsApart(const ParticleTeam& team, int32_t count, F&& f, BandHook done) {
  team.run((count + 1) / 2, [&](int32_t k) {
    f(2 * k);
    if (k == 0) done.call(done.ctx, 0);
  });
  team.run(count / 2, [&](int32_t k) {
    const int32_t b = 2 * k + 1;
    f(b);
    done.call(done.ctx, b);
    if (b + 1 < count) done.call(done.ctx, b + 1);
  });
}

}  // namespace tess
