// A stream poured onto one spot of a floor, as a source pours it, under the kind flags a settings
// file can hold: plain water, sand (which once packed itself ever denser under a pour, to thirty
// pairs a particle and more) and every kind bit at once. Times the particle step once 6000
// particles have piled up; the pairs per particle are printed beside it.
#include <benchmark/benchmark.h>

#include <box2d/box2d.h>

#include <cstdint>

#include "platform/particles/ParticleSystem.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
const b2Vec2 kGravity(0.0f, 10.0f);

/// A floor 20 m wide between two walls, and the game's liquid (radius 0.18 m, half gravity).
struct PourTank {
  PourTank() : world(kGravity) {
    ps.setRadius(0.18f);
    ps.setDensity(0.5f);
    ps.setGravityScale(0.5f);
    ps.setMaxCount(20000);
    b2BodyDef bd;
    b2Body* ground = world.CreateBody(&bd);
    box(ground, 10.0f, 0.5f, 11.0f, 0.5f);
    box(ground, -0.5f, -10.0f, 0.5f, 10.0f);
    box(ground, 20.5f, -10.0f, 0.5f, 10.0f);
  }
  static void box(b2Body* b, float cx, float cy, float hw, float hh) {
    b2PolygonShape s;
    s.SetAsBox(hw, hh, b2Vec2(cx, cy), 0.0f);
    b2FixtureDef fd;
    fd.shape = &s;
    fd.friction = 0.6f;
    b->CreateFixture(&fd);
  }
  void step(uint32_t flags, int s, bool pour) {
    if (pour && s % 4 == 0)
      for (int k = 0; k < 5; ++k) ps.createParticle(flags, 9.6f + 0.2f * float(k), -12.0f, 0.0f, 5.0f, tess::Color{});
    world.Step(kDt, 8, 3);
    ps.step(kDt, &world, kGravity);
  }
  b2World world;
  tess::ParticleSystem ps;
};

void BM_PouredStreamStep(benchmark::State& st) {
  const auto flags = uint32_t(st.range(0));
  PourTank tank;
  int s = 0;
  while (tank.ps.count() < 6000) tank.step(flags, s++, true);
  for (auto _ : st) tank.step(flags, s++, true);
  st.counters["particles"] = double(tank.ps.count());
  st.counters["pairs_per_particle"] = double(tank.ps.stats().pairCount) / double(tank.ps.count());
}
BENCHMARK(BM_PouredStreamStep)->Arg(256)->Arg(320)->Arg(65535)->Iterations(600)->Unit(benchmark::kMillisecond);

}  // namespace
