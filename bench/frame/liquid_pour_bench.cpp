// The pour (platform/particles/DamBreak.h): a stream poured onto one spot of a floor, as a source
// pours it, under kind flags a settings file can hold: plain water, sand (which once packed
// itself ever denser under a pour, to thirty pairs a particle and more) and every kind bit at
// once. Times the particle step once 6000 particles have piled up; the pairs per particle are
// printed beside it.
#include <benchmark/benchmark.h>

#include <box2d/box2d.h>

#include <cstdint>

#include "platform/particles/DamBreak.h"
#include "platform/particles/ParticleSystem.h"

namespace {

void BM_PouredStreamStep(benchmark::State& st) {
  const auto flags = uint32_t(st.range(0));
  b2World world(tess::Pour::gravity());
  tess::ParticleSystem ps;
  tess::Pour::build(world, ps);
  int s = 0;
  while (ps.count() < 6000) tess::Pour::step(world, ps, flags, s++);
  for (auto _ : st) tess::Pour::step(world, ps, flags, s++);
  st.counters["particles"] = double(ps.count());
  st.counters["pairs_per_particle"] = double(ps.stats().pairCount) / double(ps.count());
}
BENCHMARK(BM_PouredStreamStep)->Arg(256)->Arg(320)->Arg(65535)->Iterations(600)->Unit(benchmark::kMillisecond);

}  // namespace
