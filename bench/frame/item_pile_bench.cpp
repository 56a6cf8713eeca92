// The item pile: a hundred physics objects of every kind in a static basin (the shared scene of
// items/ItemPile.h), run through the headless runner with the null renderer. Measures the rigid
// body step alone and the whole frame, while the pile collapses after the start and once it
// rests. The budget is a frame at 60 fps (16.7 ms) on one core; the step should use well under it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>

#include "app/runner/Runner.h"
#include "bench/frame/BenchScene.h"
#include "core/Physics.h"
#include "items/ItemPile.h"

namespace {

constexpr int kItems = 100;

/// A sandbox with the pile built and the run started (the start frame and the next one done).
std::unique_ptr<tess::Runner> pileScene() {
  auto r = tess::bench::sandbox("tessaly-bench-pile");
  if (!r) return nullptr;
  if (tess::item_buildPile(r->engine(), kItems).items.size() != size_t(kItems)) return nullptr;
  if (r->runScript("click gui_general_bStartStop\nframes 1\n")) return nullptr;
  return r;
}

/// Whole frames while the pile falls and collapses: the first five seconds after the start.
/// The time reported is that of one frame, averaged over the collapse.
void BM_ItemPileCollapseFrame(benchmark::State& st) {
  constexpr int kFrames = 300;
  double worst = 0;
  for (auto _ : st) {
    auto r = pileScene();
    if (!r) {
      st.SkipWithError("could not build the pile");
      return;
    }
    double total = 0;
    for (int f = 0; f < kFrames; ++f) {
      const auto t0 = std::chrono::steady_clock::now();
      r->frames(1);
      const double dt = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      total += dt;
      worst = std::max(worst, dt);
    }
    st.SetIterationTime(total / kFrames);
  }
  st.counters["worst_frame_ms"] = worst * 1000;
}

/// The rigid-body step alone, and the whole frame, once the pile rests.
void settled(benchmark::State& st, bool stepOnly) {
  auto r = pileScene();
  if (!r) {
    st.SkipWithError("could not build the pile");
    return;
  }
  r->frames(600);
  tess::PhysicsWorld* w = tess::scenePhysics(r->engine().world());
  for (auto _ : st) {
    if (stepOnly) w->step();
    else r->frames(1);
  }
  st.counters["bodies"] = double(w->bodyCount());
}

void BM_ItemPileSettledStep(benchmark::State& st) { settled(st, true); }
void BM_ItemPileSettledFrame(benchmark::State& st) { settled(st, false); }

BENCHMARK(BM_ItemPileCollapseFrame)->Iterations(3)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ItemPileSettledStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ItemPileSettledFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
