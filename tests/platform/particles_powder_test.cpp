// Grains and the dam break's block from any start: a block of grains, on a perfect lattice or
// jittered, flows into a heap with a slope and never leaves the box or crowds; the liquids come
// to the same pool whether their block started on the lattice or jittered.
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "platform/particles/DamBreak.h"
#include "platform/particles/ParticleSystem.h"

using tess::DamBreak;
using tess::ParticleSystem;

namespace {

struct Outcome {
  int32_t outside = 0;   // particles out of the box's inside at some step
  int32_t below = 0;     // particles under the floor's surface at some step
  float pairsMost = 0;   // most pairs a particle over the run
  float slope = 0;       // of the heap at the end, degrees
  float pool = 0;        // pool height at the end, m
  float front = 0;       // furthest particle from the left wall, m
  float speed = 0;       // mean speed of the particles at the end, m/s
};

Outcome damBreak(uint32_t flags, int32_t n, float jitter, int steps) {
  b2World world(DamBreak::gravity());
  ParticleSystem ps;
  ps.setThreads(4);
  tess::DamBreakSetup setup;
  setup.particles = n;
  setup.flags = flags;
  setup.jitter = jitter;
  const DamBreak scene = DamBreak::build(world, ps, setup);
  Outcome o;
  for (int s = 0; s < steps; ++s) {
    world.Step(DamBreak::kTimeStep, 8, 3);
    ps.step(DamBreak::kTimeStep, &world, DamBreak::gravity());
    if (s % 10 != 9) continue;
    for (int32_t i = 0; i < ps.count(); ++i) {
      const float x = ps.positionX()[i], y = ps.positionY()[i];
      o.outside += !(x > 0.0f && x < DamBreak::kWidth && y < 0.0f && y > -scene.height);
      o.below += !(y < 0.0f);
    }
    o.pairsMost = std::max(o.pairsMost, float(ps.stats().pairCount) / float(ps.count()));
  }
  o.slope = DamBreak::heapSlope(ps);
  o.pool = DamBreak::poolHeight(ps);
  for (int32_t i = 0; i < ps.count(); ++i) {
    o.front = std::max(o.front, ps.positionX()[i]);
    o.speed += std::hypot(ps.velocityX()[i], ps.velocityY()[i]);
  }
  o.speed /= float(ps.count());
  return o;
}

}  // namespace

TEST(ParticlePowder, ABlockOfGrainsFlowsIntoAHeapFromALatticeOrAJitteredStart) {
  // 4000 grains: a block 80 m wide and 92 m tall whose heap ends well short of the right wall.
  struct Case {
    uint32_t flags;
    float jitter;  // m
  };
  for (const Case c : {Case{64, 0.0f}, Case{64, 0.01f}, Case{64, 0.1f}, Case{320, 0.01f}}) {
    const Outcome o = damBreak(c.flags, 4000, c.jitter, 3000);
    const std::string what = "flags " + std::to_string(c.flags) + ", jitter " + std::to_string(c.jitter);
    EXPECT_EQ(o.outside, 0) << what;
    // It flowed: the foot of the heap runs far past the block's 80 m.
    EXPECT_GT(o.front, 110.0f) << what;
    EXPECT_GE(o.slope, 30.0f) << what;
    EXPECT_LE(o.slope, 40.0f) << what;
    // The grains keep apart: about three pairs a grain, never a crowd (water has four).
    EXPECT_LT(o.pairsMost, 4.5f) << what;
    // The heap is at rest: its grains' mean speed stays near what gravity adds in a few steps
    // (about 0.08 m/s a step), not the two metres a second and more of grains that take only
    // the mean of their supports' changes and jiggle on them.
    EXPECT_LT(o.speed, 1.5f) << what;
  }
}

TEST(ParticlePowder, LiquidsComeToTheSamePoolFromAJitteredStart) {
  for (const uint32_t flags : {256u, 288u, 384u, 416u, 32u | 128u}) {
    const Outcome lattice = damBreak(flags, 2000, 0.0f, 1500);
    EXPECT_EQ(lattice.below, 0) << flags;
    for (const float jitter : {0.01f, 0.1f}) {
      const Outcome o = damBreak(flags, 2000, jitter, 1500);
      EXPECT_EQ(o.below, 0) << flags << " jitter " << jitter;
      EXPECT_NEAR(o.pool, lattice.pool, 0.1f * lattice.pool) << flags << " jitter " << jitter;
    }
  }
}
