// Scenes a user can stack that once made frames of seconds: bodies that start inside each other
// (one boat dropped at the same place in each of 26 runs and kept, so every start begins with all
// of them overlapping; 60 and 100 boats, and 200 and 400 boxes of one piece, at one spot
// likewise) and a self-crossing dynamic terrain of 73 points drawn inside a static one of 96
// points. Each runs whole frames through the headless runner with the null renderer after the
// start (3 s of boats; 7 s of the terrain, which rises out of the static one and lands on it):
// the time reported is that of one frame, averaged, beside the worst frame and the most contacts
// the physics held. The budget is a frame at 60 fps (16.7 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "app/runner/Runner.h"
#include "bench/frame/BenchScene.h"
#include "core/Physics.h"
#include "items/ItemClasses.h"
#include "items/ItemPile.h"
#include "items/PhysicsObject.h"
#include "platform/core/Random.h"
#include "terrain/element/MapTerrain.h"
#include "terrain/element/TerrainSpawn.h"

namespace {

/// Starts the run and times `frames` whole frames: the mean goes to the iteration time, the worst
/// frame and the most contacts the physics held to counters.
void timeRun(benchmark::State& st, tess::Runner& r, int frames, double& worst, int& contacts) {
  if (r.runScript("click gui_general_bStartStop\n")) {
    st.SkipWithError("could not start the run");
    return;
  }
  double total = 0;
  for (int f = 0; f < frames; ++f) {
    const auto t0 = std::chrono::steady_clock::now();
    r.frames(1);
    const double dt = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    total += dt;
    worst = std::max(worst, dt);
    if (tess::PhysicsWorld* w = tess::scenePhysics(r.engine().world())) contacts = std::max(contacts, w->contactCount());
  }
  st.SetIterationTime(total / frames);
}

/// `count` items of one class kept where `at(i)` places the i-th, over the basin's floor.
template <class At>
void crowdAt(benchmark::State& st, const char* cls, int count, At at) {
  double worst = 0;
  int contacts = 0;
  for (auto _ : st) {
    auto r = tess::bench::sandbox("tessaly-bench-crowd");
    if (!r) {
      st.SkipWithError("could not enter the sandbox");
      return;
    }
    tess::Engine& e = r->engine();
    tess::item_buildPile(e, 0);  // the basin alone
    const tess::ClassId id = e.registry().find(cls);
    const tess::LayerId layer = std::max(0, e.layerId("Instances"));
    for (int i = 0; i < count; ++i) {
      const auto [x, y] = at(i);
      auto* item = static_cast<tess::map_item_box2D*>(e.world().createByClass(id, x, y, layer));
      if (!item) {
        st.SkipWithError("could not make an item");
        return;
      }
      item->box2D_density = 1;
      item->var_isConsisting = 1;
      item->var_start_x = item->var_undoPos_x = x;
      item->var_start_y = item->var_undoPos_y = y;
    }
    timeRun(st, *r, int(st.range(0)), worst, contacts);
  }
  st.counters["worst_frame_ms"] = worst * 1000;
  st.counters["most_contacts"] = contacts;
}

/// `count` items of one class kept at one place, inside each other when the run starts.
void crowdAtOneSpot(benchmark::State& st, const char* cls, int count) {
  crowdAt(st, cls, count, [](int) { return std::pair<double, double>(700, 500); });
}

/// 26 boats (13 pieces each), as kept over 26 runs.
void BM_StackedBoatsFrame(benchmark::State& st) { crowdAtOneSpot(st, "map_item_box2D_boat", 26); }
BENCHMARK(BM_StackedBoatsFrame)->Arg(180)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);

/// 60 boats at one spot.
void BM_SixtyBoatsAtOneSpotFrame(benchmark::State& st) { crowdAtOneSpot(st, "map_item_box2D_boat", 60); }
BENCHMARK(BM_SixtyBoatsAtOneSpotFrame)->Arg(180)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);

/// 100 boats at one spot: a larger crowd, 5 s of it (it thins out in the air and comes down).
void BM_HundredBoatsAtOneSpotFrame(benchmark::State& st) { crowdAtOneSpot(st, "map_item_box2D_boat", 100); }
BENCHMARK(BM_HundredBoatsAtOneSpotFrame)->Arg(300)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);

/// 60 boats in 6 rows of 10, each a third of a boat from the next in its row and a third of one
/// above the next row: every boat overlaps a few neighbours partly, none lies inside 8 others,
/// yet the rows are one tangle of overlapping pieces.
void BM_SixtyBoatsInRowsFrame(benchmark::State& st) {
  crowdAt(st, "map_item_box2D_boat", 60, [](int i) { return std::pair<double, double>(250 + 110 * (i % 10), 250 + 70 * (i / 10)); });
}
BENCHMARK(BM_SixtyBoatsInRowsFrame)->Arg(180)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);

/// 200 boxes of one piece each at one spot: every pair overlaps by a single pair of fixtures.
void BM_TwoHundredBoxesAtOneSpotFrame(benchmark::State& st) { crowdAtOneSpot(st, "map_item_box2D_box1", 200); }
BENCHMARK(BM_TwoHundredBoxesAtOneSpotFrame)->Arg(180)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);

/// 400 boxes at one spot: 79,800 pairs.
void BM_FourHundredBoxesAtOneSpotFrame(benchmark::State& st) { crowdAtOneSpot(st, "map_item_box2D_box1", 400); }
BENCHMARK(BM_FourHundredBoxesAtOneSpotFrame)->Arg(180)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);

/// A ring of n points about (cx, cy) of radius r, wobbling by up to `wobble`, clockwise on screen.
tess::Path ring(int n, double cx, double cy, double r, double wobble, tess::Random& random) {
  tess::Path p;
  for (int i = 0; i < n; ++i) {
    const double a = 2 * M_PI * i / n;
    const double rr = r + random.real(wobble);
    p.append(cx + rr * std::cos(a), cy + rr * std::sin(a));
  }
  return p;
}

/// A scribble of n points that crosses itself again and again: points at random inside a box.
tess::Path scribble(int n, double cx, double cy, double half, tess::Random& random) {
  tess::Path p;
  for (int i = 0; i < n; ++i) p.append(cx - half + random.real(2 * half), cy - half + random.real(2 * half));
  return p;
}

/// A self-crossing dynamic terrain of 73 points drawn inside a static terrain of 96 points.
void BM_CrossedTerrainInsideStaticFrame(benchmark::State& st) {
  double worst = 0;
  int contacts = 0;
  for (auto _ : st) {
    auto r = tess::bench::sandbox("tessaly-bench-crossed");
    if (!r) {
      st.SkipWithError("could not enter the sandbox");
      return;
    }
    tess::Engine& e = r->engine();
    tess::Random random;
    random.seed(23);
    const double texture = r->game().state().terrainTexture;
    const tess::Path outer = ring(96, 800, 600, 380, 40, random);
    tess::map_terrain* ground = tess::terrain_create(e, outer, texture, 0, 0.2, 0.2);
    const tess::Path inner = scribble(73, 800, 600, 200, random);
    tess::map_terrain* dyn = tess::terrain_create(e, inner, texture, 1, 0.2, 0.2);
    if (!ground || !dyn) {
      st.SkipWithError("an outline was refused");
      return;
    }
    tess::terrain_init(*ground, 0, outer, 0, 0.2, 0.2, 0, 0);
    tess::terrain_init(*dyn, 1, inner, 1, 0.2, 0.2, 0, 0);
    timeRun(st, *r, int(st.range(0)), worst, contacts);
  }
  st.counters["worst_frame_ms"] = worst * 1000;
  st.counters["most_contacts"] = contacts;
}
BENCHMARK(BM_CrossedTerrainInsideStaticFrame)->Arg(420)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
