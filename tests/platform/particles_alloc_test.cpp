// Once warm, the particle step allocates nothing: on one thread and on four, in the dam break
// with boxes, and after a pour of every kind with a solid group while the heap still moves.
// Every operator new of this test binary is counted while a step runs (ALLOC_TRACE=1 prints
// where each one came from).
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <execinfo.h>

#include "platform/particles/DamBreak.h"
#include "platform/particles/ParticleSystem.h"

namespace {

std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
std::atomic<bool> warm{false};

}  // namespace

namespace {

void* countedAlloc(std::size_t n) noexcept {
  if (counting.load(std::memory_order_relaxed)) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (warm && std::getenv("ALLOC_TRACE") != nullptr) {
      void* bt[8];
      const int k = backtrace(bt, 8);
      backtrace_symbols_fd(bt, k, 2);
    }
  }
  return std::malloc(n == 0 ? 1 : n);
}

}  // namespace

void* operator new(std::size_t n) {
  if (void* p = countedAlloc(n)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
  if (void* p = countedAlloc(n)) return p;
  throw std::bad_alloc();
}
// Every form of new and delete alike: a library that allocates through one form and frees
// through another (the GL driver's compiler in the same binary) must meet the same pair.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return countedAlloc(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return countedAlloc(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

using tess::DamBreak;

long stepAllocations(uint32_t flags, bool pour, int threads, uint32_t solidFlags = 0) {
  b2World world(DamBreak::gravity());
  tess::ParticleSystem ps;
  ps.setThreads(threads);
  tess::DamBreakSetup setup;
  setup.particles = 4000;
  setup.flags = flags;
  setup.boxes = 8;
  setup.jitter = 0.05f;
  DamBreak::build(world, ps, setup);
  tess::ParticleGroupDef solid;
  solid.groupFlags = tess::particle_group_flags::kSolid;
  solid.flags = solidFlags;
  solid.halfWidth = solid.halfHeight = 4.0f;
  solid.center.Set(120.0f, -20.0f);
  ps.createGroup(solid);
  ps.setMaxCount(ps.count() + 2000);
  auto run = [&](int steps, bool pouring) {
    for (int s = 0; s < steps; ++s) {
      if (pouring && s % 3 == 0) ps.createParticle(flags, 100.0f, -60.0f, 0.0f, 10.0f, tess::Color{});
      world.Step(DamBreak::kTimeStep, 8, 3);
      counting = true;
      ps.step(DamBreak::kTimeStep, &world, DamBreak::gravity());
      counting = false;
    }
  };
  run(600, pour);  // warm: the buffers have grown to what the scene needs
  allocations = 0;
  warm = true;
  run(200, false);  // the liquid still moves, bands and contacts shift, nothing is added
  warm = false;
  return allocations.load();
}

}  // namespace

TEST(ParticleAllocations, AWarmStepAllocatesNothing) {
  EXPECT_EQ(stepAllocations(256, false, 1), 0) << "water on one thread";
  EXPECT_EQ(stepAllocations(256, false, 4), 0) << "water on four threads";
  EXPECT_EQ(stepAllocations(416 | 64, true, 4), 0) << "every kind, poured, on four threads";
  EXPECT_EQ(stepAllocations(320, true, 4, 320), 0) << "grains alone (their own pass), poured, on four threads";
}
