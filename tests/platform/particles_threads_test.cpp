// The particle step on several threads: the same scene gives bit-identical particles and bodies
// on 1, 2, 4 and 8 threads (more threads than the machine has cores included).
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <array>
#include <atomic>
#include <cstring>
#include <vector>

#include "platform/particles/DamBreak.h"
#include "platform/particles/ParticleSystem.h"

using tess::Color;
using tess::DamBreak;
using tess::ParticleGroupDef;
using tess::ParticleSystem;

namespace {

uint64_t mixBits(uint64_t h, float v) {
  uint32_t u;
  std::memcpy(&u, &v, sizeof u);
  return (h ^ u) * 0x100000001b3ULL;
}

// The particles' hash folded with every body's pose and velocity.
uint64_t sceneHash(const b2World& world, const ParticleSystem& ps) {
  uint64_t h = ps.stateHash();
  for (const b2Body* b = world.GetBodyList(); b; b = b->GetNext()) {
    h = mixBits(h, b->GetPosition().x);
    h = mixBits(h, b->GetPosition().y);
    h = mixBits(h, b->GetAngle());
    h = mixBits(h, b->GetLinearVelocity().x);
    h = mixBits(h, b->GetLinearVelocity().y);
    h = mixBits(h, b->GetAngularVelocity());
  }
  return h;
}

struct Outcome {
  uint64_t hash;
  float boxTravel;  // how far the first box moved, m
  int32_t pairs;
};

// A dam break with boxes dropped in, run for `steps` steps.
Outcome damBreakRun(int threads, const tess::DamBreakSetup& setup, int steps) {
  b2World world(DamBreak::gravity());
  ParticleSystem ps;
  ps.setThreads(threads);
  DamBreak::build(world, ps, setup);
  const b2Body* box = world.GetBodyList();  // the last body made: a box
  const b2Vec2 from = box->GetPosition();
  for (int s = 0; s < steps; ++s) {
    world.Step(DamBreak::kTimeStep, 8, 3);
    ps.step(DamBreak::kTimeStep, &world, DamBreak::gravity());
  }
  return {sceneHash(world, ps), (box->GetPosition() - from).Length(), ps.stats().pairCount};
}

// Water.
Outcome damBreak(int threads) {
  tess::DamBreakSetup setup;
  setup.particles = 5000;
  setup.boxes = 12;
  return damBreakRun(threads, setup, 600);
}

// Grains alone (their own pass, colours mixing): the block collapses into a heap across many
// bands.
Outcome grains(int threads) {
  tess::DamBreakSetup setup;
  setup.particles = 4000;
  setup.flags = 320;
  setup.boxes = 6;
  setup.jitter = 0.05f;
  return damBreakRun(threads, setup, 400);
}

// Every path of the step at once: kinds mixed, a solid group, grains, newcomers from a source,
// a kinematic paddle, a dynamic wheel and a thin edge.
Outcome mixedScene(int threads) {
  b2World world(DamBreak::gravity());
  ParticleSystem ps;
  ps.setThreads(threads);
  tess::DamBreakSetup setup;
  setup.particles = 3000;
  setup.flags = 416;
  setup.boxes = 4;
  DamBreak::build(world, ps, setup);
  ParticleGroupDef solid;
  solid.groupFlags = tess::particle_group_flags::kSolid;
  solid.flags = 256;
  solid.halfWidth = solid.halfHeight = 6.0f;
  solid.center.Set(110.0f, -30.0f);
  ps.createGroup(solid);
  ParticleGroupDef sand;
  sand.flags = 320;
  sand.halfWidth = 8.0f;
  sand.halfHeight = 5.0f;
  sand.center.Set(135.0f, -10.0f);
  ps.createGroup(sand);
  b2BodyDef kd;
  kd.type = b2_kinematicBody;
  kd.position.Set(60.0f, -20.0f);
  b2Body* paddle = world.CreateBody(&kd);
  b2PolygonShape p;
  p.SetAsBox(6.0f, 0.8f);
  paddle->CreateFixture(&p, 0.0f);
  paddle->SetAngularVelocity(0.8f);
  b2BodyDef wd;
  wd.type = b2_dynamicBody;
  wd.position.Set(90.0f, -60.0f);
  b2CircleShape c;
  c.m_radius = 3.0f;
  world.CreateBody(&wd)->CreateFixture(&c, 0.4f);
  b2BodyDef ed;
  b2EdgeShape e;
  e.SetTwoSided(b2Vec2(100.0f, -45.0f), b2Vec2(150.0f, -50.0f));
  world.CreateBody(&ed)->CreateFixture(&e, 0.0f);
  const b2Body* wheel = world.GetBodyList()->GetNext();
  const b2Vec2 from = wheel->GetPosition();
  for (int s = 0; s < 300; ++s) {
    if (s % 4 == 0 && s < 200)
      ps.createParticle(s % 8 ? 256 : 288, 20.0f, -70.0f, 15.0f, 0.0f, Color::rgb(0xFF0000));
    world.Step(DamBreak::kTimeStep, 8, 3);
    ps.step(DamBreak::kTimeStep, &world, DamBreak::gravity());
  }
  return {sceneHash(world, ps), (wheel->GetPosition() - from).Length(), ps.stats().pairCount};
}

}  // namespace

TEST(ParticleThreads, ScenesGiveBitIdenticalResultsOnOneTwoFourAndEightThreads) {
  struct Scene {
    const char* name;
    Outcome (*run)(int);
  };
  for (const Scene scene : {Scene{"dam break with boxes", &damBreak}, Scene{"mixed kinds", &mixedScene},
                            Scene{"grains with boxes", &grains}}) {
    const Outcome one = scene.run(1);
    // The scene did something: bodies were moved by the liquid and the liquid is in contact.
    EXPECT_GT(one.boxTravel, 5.0f) << scene.name;
    EXPECT_GT(one.pairs, 1000) << scene.name;
    for (int threads : {2, 4, 8}) {
      const Outcome many = scene.run(threads);
      EXPECT_EQ(many.hash, one.hash) << scene.name << " on " << threads << " threads";
    }
  }
}

TEST(ParticleThreads, ThreadCountIsClampedToAUsableRange) {
  ParticleSystem ps;
  EXPECT_EQ(ps.threads(), 1);
  ps.setThreads(0);
  EXPECT_EQ(ps.threads(), 1);
  ps.setThreads(-5);
  EXPECT_EQ(ps.threads(), 1);
  ps.setThreads(6);
  EXPECT_EQ(ps.threads(), 6);
  ps.setThreads(100000);
  EXPECT_EQ(ps.threads(), tess::ParticleTeam::kMaxThreads);
}

// The team's own pool: loop after loop of changing lengths (longer and shorter, so that a thread
// late for one loop meets the next one's shares), each iteration runs once, on the loop it
// belongs to, and none after its loop has returned (each loop's counters live on the stack of
// its own call, and the serial number tells loops apart).
TEST(ParticleThreads, ATeamRunsEveryIterationOnceAndNoneAfterItsLoopReturns) {
  for (int threads : {2, 3, 4, 8}) {
    tess::ParticleTeam team;
    team.setThreads(threads);
    std::atomic<int> strays{0}, current{-1};
    uint32_t seed = 12345;
    for (int loop = 0; loop < 4000; ++loop) {
      seed = seed * 1664525u + 1013904223u;
      const int32_t count = loop % 2 ? int32_t(2 + (seed >> 8) % 40) : int32_t(40 + (seed >> 8) % 57);
      std::array<std::atomic<int>, 96> hits{};
      current.store(loop);
      team.run(count, [&hits, &strays, &current, loop](int32_t k) {
        if (current.load() != loop) strays.fetch_add(1);
        hits[size_t(k)].fetch_add(1);
      });
      current.store(-1);
      for (int32_t k = 0; k < count; ++k) ASSERT_EQ(hits[size_t(k)].load(), 1) << threads << " threads, loop " << loop;
      for (size_t k = size_t(count); k < hits.size(); ++k) ASSERT_EQ(hits[k].load(), 0) << threads << " threads, loop " << loop;
    }
    EXPECT_EQ(strays.load(), 0);
  }
}
