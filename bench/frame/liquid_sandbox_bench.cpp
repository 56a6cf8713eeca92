// The game's own sandbox at the largest particle limit: a basin of static ground across the
// world, ten items in it, four sources pouring, and liquid filled up to 100,000 particles (more
// than the basin holds at rest, so the pool stands deep and the sources' overflow is deleted
// outside the scene as the game does). Whole headless frames through the runner, with the
// liquid step on `threads` threads; counters give the liquid step, the particles and their pairs.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/runner/Runner.h"
#include "core/Physics.h"
#include "items/PhysicsObject.h"
#include "liquid/LiquidOps.h"
#include "liquid/Source.h"
#include "liquid/Water.h"

namespace {

std::unique_ptr<tess::Runner> sandbox(int n, int threads) {
  auto dir = std::filesystem::temp_directory_path() / "tessaly-bench-sandbox";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "configs.ini") << "[settings]\nperformance_question=0\nliquid_threads=" << threads << "\n";
  tess::RunnerOptions o;
  o.configDir = dir.string() + "/";
  o.quietLog = true;
  auto r = std::make_unique<tess::Runner>(o);
  if (r->runScript("frames 2\n")) return nullptr;
  r->game().state().water_count = n;
  if (r->runScript("click gui_general_bStartSandbox\nframes 2\n")) return nullptr;
  tess::World& w = r->engine().world();
  tess::PhysicsWorld* p = tess::scenePhysics(w);
  if (!p) return nullptr;
  auto ground = [&](float x, float y, float hw, float hh) {
    tess::BodyDef d;
    d.type = tess::BodyType::Static;
    d.position = {x, y};
    const tess::Vec2 box[4] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
    p->addPolygon(p->createBody(d), box, tess::FixtureDef{});
  };
  ground(1300, 1320, 1300, 30);
  ground(15, 650, 15, 700);
  ground(2585, 650, 15, 700);
  r->engine().camera(0).view = tess::Rect{0, 0, 2600, 1350};
  const tess::LayerId inst = r->engine().layerId("Instances");
  for (int k = 0; k < 10; ++k) w.create<tess::map_item_box2D_box1>(200.0f + 240.0f * float(k), 300.0f, inst);
  for (int k = 0; k < 4; ++k) {
    auto* s = w.create<tess::map_spawner_source>(400.0f + 600.0f * float(k), 100.0f, inst);
    s->var_isConsisting = 1;
  }
  const tess::Color blue = r->game().state().water_colors[0];
  for (int layer = 0; tess::liquid_count(w) < n && layer < 8; ++layer)
    for (float y = 1240 - 7.0f * float(layer); tess::liquid_count(w) < n && y > -500; y -= 260)
      tess::liquid_createGroup(w, 256, 0, 1300, y, 0, 0, 0, 0, blue, 1, tess::LiquidShape::box(1260, 120));
  if (r->runScript("click gui_general_bStartStop\nframes 240\n")) return nullptr;
  return r;
}

void BM_SandboxFullOfLiquid(benchmark::State& st) {
  const int n = int(st.range(0)), threads = int(st.range(1));
  auto r = sandbox(n, threads);
  if (!r) {
    st.SkipWithError("could not build the sandbox");
    return;
  }
  double liquid = 0;
  int frames = 0;
  for (auto _ : st) {
    r->frames(1);
    liquid += r->engine().times().liquid;
    ++frames;
  }
  tess::World& w = r->engine().world();
  const tess::logic_water* water = w.first<tess::logic_water>();
  st.counters["particles"] = double(tess::liquid_count(w));
  // Resident memory at the end (pages in use), MB.
  long pages = 0, resident = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  st.counters["resident_mb"] = double(resident) * 4096.0 / 1e6;
  st.counters["liquid_ms"] = liquid / std::max(frames, 1);
  if (water) {
    st.counters["threads"] = double(const_cast<tess::logic_water*>(water)->liquid().threads());
    st.counters["pairs_per_particle"] =
        double(const_cast<tess::logic_water*>(water)->liquid().stats().pairs) / std::max(1, tess::liquid_count(w));
  }
}

BENCHMARK(BM_SandboxFullOfLiquid)
    ->ArgNames({"particles", "threads"})
    ->Args({100000, 1})
    ->Args({100000, 4})
    ->Iterations(600)
    ->Unit(benchmark::kMillisecond);

}  // namespace
