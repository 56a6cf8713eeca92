#include "platform/particles/ParticleTeam.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tess {

namespace {

// A short wait inside a spin loop (lets the other hardware thread of the core run).
inline void relax() {
#if defined(__SSE2__)
  _mm_pause();
#else
  std::this_thread::yield();
#endif
}

// Spins a waiting thread makes before it sleeps: about as long as the gaps between the loops of
// one step, far less than the gap between two frames.
constexpr int kSpins = 4000;

}  // namespace

// The team's threads, each with a share of every loop: thread t takes iterations
// [t·count/T, (t+1)·count/T) first. The phases of a step cut the particles the same way (fixed
// chunks, bands in order), so a thread works on much the same particles in every phase and every
// step; once its share is done it takes the iterations left in the others' shares, so a thread
// that the system keeps waiting holds up only what it has begun. The caller's thread is one of
// the team. Measured on four threads against oneTBB's loops cut into one share per thread (whose
// shares went to a different thread from one loop to the next, three times in four): the dam
// break a tenth faster (0.40 against 0.46 ms at 16,000 particles, 1.46 against 1.61 ms at
// 64,000), and the sandbox's frame with 52,000 particles 4.9 to 6.2 ms against 6.3 to 9.3 ms,
// under the same load.
struct ParticleTeam::Arena {
  explicit Arena(int n) : threads(n), shares(size_t(n)) {
    workers.reserve(size_t(n - 1));
    for (int t = 1; t < n; ++t) workers.emplace_back([this, t] { serve(t); });
  }
  ~Arena() {
    stop.store(true, std::memory_order_relaxed);
    generation.fetch_add(1, std::memory_order_release);
    generation.notify_all();
    for (std::thread& w : workers) w.join();
  }

  void run(int32_t count, void (*fn)(void*, int32_t), void* arg) {
    if (count > kMaxCount) {
      // More iterations than a cursor can count (no loop of the step has nearly so many).
      for (int32_t k = 0; k < count; ++k) fn(arg, k);
      return;
    }
    const uint32_t g = generation.load(std::memory_order_relaxed) + 1;
    call.store(fn, std::memory_order_relaxed);
    ctx.store(arg, std::memory_order_relaxed);
    done.store(0, std::memory_order_relaxed);
    for (int t = 0; t < threads; ++t) {
      const int32_t a = int32_t(int64_t(count) * t / threads), e = int32_t(int64_t(count) * (t + 1) / threads);
      shares[size_t(t)].next.store(pack(g, a, e), std::memory_order_relaxed);
    }
    generation.store(g, std::memory_order_seq_cst);
    if (sleepers.load(std::memory_order_seq_cst) > 0) generation.notify_all();
    work(0, g, fn, arg);
    // The others' iterations, begun before this thread ran out of work.
    for (int spin = 0; done.load(std::memory_order_acquire) < count; ++spin) {
      if (spin < kSpins)
        relax();
      else
        std::this_thread::yield();
    }
  }

 private:
  // Most iterations a loop can hand out.
  static constexpr int32_t kMaxCount = 0xFFFF;
  // A share's cursor in one word: the loop's generation, the next iteration and the end of the
  // share, so that a thread late for a loop can take no iteration of it once it is done (nor
  // read the end of the next loop's share beside the cursor of this one's).
  static uint64_t pack(uint32_t g, int32_t next, int32_t end) {
    return (uint64_t(g) << 32) | (uint64_t(uint32_t(next)) << 16) | uint64_t(uint32_t(end));
  }
  static constexpr uint64_t kStep = uint64_t(1) << 16;

  struct alignas(64) Share {
    std::atomic<uint64_t> next{0};
  };

  // Runs iterations of generation g: this thread's own share, then what is left of the others'.
  void work(int self, uint32_t g, void (*fn)(void*, int32_t), void* arg) {
    for (int o = 0; o < threads; ++o) {
      Share& s = shares[size_t((self + o) % threads)];
      uint64_t cur = s.next.load(std::memory_order_relaxed);
      while (uint32_t(cur >> 32) == g && ((cur >> 16) & 0xFFFF) < (cur & 0xFFFF)) {
        if (!s.next.compare_exchange_weak(cur, cur + kStep, std::memory_order_acq_rel, std::memory_order_relaxed))
          continue;
        fn(arg, int32_t((cur >> 16) & 0xFFFF));
        done.fetch_add(1, std::memory_order_release);
        cur = s.next.load(std::memory_order_relaxed);
      }
    }
  }

  void serve(int self) {
    uint32_t seen = 0;
    for (;;) {
      uint32_t g = generation.load(std::memory_order_acquire);
      for (int spin = 0; g == seen && spin < kSpins; ++spin) {
        relax();
        g = generation.load(std::memory_order_acquire);
      }
      if (g == seen) {
        sleepers.fetch_add(1, std::memory_order_seq_cst);
        generation.wait(seen, std::memory_order_seq_cst);
        sleepers.fetch_sub(1, std::memory_order_seq_cst);
        continue;
      }
      seen = g;
      if (stop.load(std::memory_order_relaxed)) return;
      // The loop of generation g was published with it (its iterations check g before they run).
      work(self, g, call.load(std::memory_order_relaxed), ctx.load(std::memory_order_relaxed));
    }
  }

  const int threads;
  std::vector<Share> shares;
  std::vector<std::thread> workers;
  std::atomic<uint32_t> generation{0};
  std::atomic<int> sleepers{0};
  std::atomic<int32_t> done{0};
  std::atomic<bool> stop{false};
  std::atomic<void (*)(void*, int32_t)> call{nullptr};
  std::atomic<void*> ctx{nullptr};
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
  if (!arena_) arena_ = std::make_unique<Arena>(std::min(threads_, hardwareThreads()));
  arena_->run(count, call, ctx);
}

}  // namespace tess
