// The rain storm: the sandbox's rain at full strength (a shower every 3 frames) in solid blocks
// of 40 (80 x 80 pixels), falling for 10 seconds onto a floor across the world, so the liquid
// piles up towards the particle limit while new blocks keep coming. Run through the headless
// runner, with the null renderer and with GL. The time reported is that of one whole frame,
// averaged over the 600 frames; the worst frame and the liquid step's share come as counters.
// The budget is a frame at 60 fps (16.7 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>

#include "app/runner/Runner.h"
#include "core/Physics.h"
#include "liquid/LiquidOps.h"
#include "liquid/Rain.h"

namespace {

constexpr int kFrames = 10 * tess::R;

/// A sandbox with a floor, the rain switched on at full strength in blocks of 40, and the run
/// started.
std::unique_ptr<tess::Runner> stormScene(bool gl) {
  auto dir = std::filesystem::temp_directory_path() / "tessaly-bench-rain";
  std::filesystem::remove_all(dir);
  tess::RunnerOptions o;
  o.configDir = dir.string();
  o.quietLog = true;
  o.gl = gl;
  auto r = std::make_unique<tess::Runner>(o);
  if (r->runScript("answer no\nframes 2\nclick gui_general_bStartSandbox\nframes 2\n")) return nullptr;
  tess::World& w = r->engine().world();
  tess::PhysicsWorld* p = tess::scenePhysics(w);
  tess::map_static_rain* rain = w.first<tess::map_static_rain>();
  if (!p || !rain) return nullptr;
  tess::BodyDef floor;
  floor.type = tess::BodyType::Static;
  floor.position = {1300, 1320};
  const tess::Vec2 box[4] = {{-1300, -30}, {1300, -30}, {1300, 30}, {-1300, 30}};
  p->addPolygon(p->createBody(floor), box, tess::FixtureDef{});
  // The whole world in view, so every block is drawn.
  r->engine().camera(0).view = tess::Rect{0, 0, 1800, 1350};
  rain->rain_isActive = 1;
  rain->rain_amount = tess::R - 1;
  rain->rain_size = 40;
  if (r->runScript("click gui_general_bStartStop\nframes 1\n")) return nullptr;
  return r;
}

void BM_RainStormFrame(benchmark::State& st) {
  const bool gl = st.range(0) != 0;
  double worst = 0, liquid = 0;
  int particles = 0;
  for (auto _ : st) {
    auto r = stormScene(gl);
    if (!r) {
      st.SkipWithError("could not build the storm");
      return;
    }
    if (gl && r->engine().renderer().isNull()) {
      st.SkipWithError("no GL context here");
      return;
    }
    double total = 0;
    for (int f = 0; f < kFrames; ++f) {
      const auto t0 = std::chrono::steady_clock::now();
      r->frames(1);
      const double dt = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      total += dt;
      worst = std::max(worst, dt);
      liquid += r->engine().times().liquid;
    }
    particles = tess::liquid_count(r->engine().world());
    st.SetIterationTime(total / kFrames);
  }
  st.counters["worst_frame_ms"] = worst * 1000;
  st.counters["liquid_ms"] = liquid / (double(kFrames) * double(std::max<int64_t>(st.iterations(), 1)));
  st.counters["particles_at_end"] = particles;
}

BENCHMARK(BM_RainStormFrame)->ArgNames({"gl"})->Arg(0)->Arg(1)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
