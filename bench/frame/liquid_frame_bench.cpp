// Whole sandbox frames full of liquid: the world turned into one basin holding 6000 or 16000
// water particles, camera 0 zoomed out so that they are all on screen, run through the headless
// runner once the pool has settled. With the null renderer it measures what the game itself
// spends on a frame (the liquid step, the eight deletion boxes, building the one sprite batch);
// with GL (the runner's offscreen context) the drawing as well. Counters give the liquid step
// and the draw phase of the engine's own frame timing. The budget is a frame at 60 fps. On GL the
// frame is measured with the liquid's surface pass and without it (the drops straight into the
// world view), so that what the pass costs shows as the ratio of the two.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "app/runner/Runner.h"
#include "core/Physics.h"
#include "liquid/LiquidOps.h"
#include "liquid/Water.h"

namespace {

/// A sandbox whose world is a basin filled with `n` particles, running and settled.
std::unique_ptr<tess::Runner> poolScene(int n, bool gl) {
  auto dir = std::filesystem::temp_directory_path() / "tessaly-bench-liquid";
  std::filesystem::remove_all(dir);
  tess::RunnerOptions o;
  o.configDir = dir.string();
  o.quietLog = true;
  o.assetDir = TESSALY_ASSET_DIR;
  o.gl = gl;
  auto r = std::make_unique<tess::Runner>(o);
  if (r->runScript("answer no\nframes 2\n")) return nullptr;
  r->game().state().water_count = n;  // the limit the sandbox visit starts with
  if (r->runScript("click gui_general_bStartSandbox\nframes 2\n")) return nullptr;
  tess::World& w = r->engine().world();
  tess::PhysicsWorld* p = tess::scenePhysics(w);
  if (!p) return nullptr;
  // Floor and walls as bare static bodies: the liquid collides with them, nothing draws them.
  auto wall = [&](float x, float y, float hw, float hh) {
    tess::BodyDef d;
    d.type = tess::BodyType::Static;
    d.position = {x, y};
    const tess::Vec2 box[4] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
    p->addPolygon(p->createBody(d), box, tess::FixtureDef{});
  };
  wall(1300, 1320, 1300, 30);
  wall(15, 700, 15, 650);
  wall(2585, 700, 15, 650);
  r->engine().camera(0).view = tess::Rect{0, 0, 1800, 1350};
  const tess::Color blue = r->game().state().water_colors[0];
  for (float y = 1190; tess::liquid_count(w) < n && y > -300; y -= 210)
    tess::liquid_createGroup(w, 256, 0, 1300, y, 0, 0, 0, 0, blue, 1, tess::LiquidShape::box(1255, 100));
  if (r->runScript("click gui_general_bStartStop\nframes 300\n")) return nullptr;
  return r;
}

void BM_LiquidPoolFrame(benchmark::State& st) {
  const int n = int(st.range(0));
  const bool gl = st.range(1) != 0;
  auto r = poolScene(n, gl);
  if (r)
    if (auto* water = r->engine().world().first<tess::logic_water>()) water->surfacePass = st.range(2) != 0;
  if (!r) {
    st.SkipWithError("could not build the pool");
    return;
  }
  if (gl && r->engine().renderer().isNull()) {
    st.SkipWithError("no GL context here");
    return;
  }
  double liquid = 0, draw = 0;
  int frames = 0;
  for (auto _ : st) {
    r->frames(1);
    liquid += r->engine().times().liquid;
    draw += r->engine().times().draw + r->engine().times().present;
    ++frames;
  }
  st.counters["particles"] = double(tess::liquid_count(r->engine().world()));
  st.counters["liquid_ms"] = liquid / std::max(frames, 1);
  st.counters["draw_ms"] = draw / std::max(frames, 1);
}

BENCHMARK(BM_LiquidPoolFrame)
    ->ArgNames({"particles", "gl", "surface"})
    ->Args({6000, 0, 1})
    ->Args({16000, 0, 1})
    ->Args({6000, 1, 1})
    ->Args({16000, 1, 0})
    ->Args({16000, 1, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
