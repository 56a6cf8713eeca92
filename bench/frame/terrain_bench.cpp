// Terrain: triangulating a drawn outline and making a terrain element of it are done once per new
// terrain, when the user saves an outline or a cut or a crater makes a piece. Both must stay well
// under one frame at 60 fps (16.7 ms) for an outline of 300 points, the size a long drawn outline
// reaches with the points the save adds along its closing edge.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "app/runner/Runner.h"
#include "bench/frame/BenchScene.h"
#include "core/SharedState.h"
#include "platform/core/Random.h"
#include "terrain/element/MapTerrain.h"
#include "terrain/element/TerrainSpawn.h"
#include "core/geometry/Polygon.h"
#include "core/geometry/Triangulate.h"

namespace {

/// A star-shaped, hence simple, outline of n points around (600, 900), radius 150 to 400,
/// screen-counterclockwise as the ear clipping wants it.
tess::Path starOutline(int n, tess::Random& random) {
  tess::Path p;
  for (int i = 0; i < n; ++i) {
    const double a = -2 * M_PI * i / n;  // negative: counterclockwise on screen with y down
    const double r = 150 + random.real(250);
    p.append(600 + r * std::cos(a), 900 + r * std::sin(a));
  }
  return p;
}

void BM_TriangulateOutline(benchmark::State& st) {
  tess::Random random;
  random.seed(7);
  const tess::PointList poly = tess::polygon_from_path(starOutline(int(st.range(0)), random));
  size_t triangles = 0;
  for (auto _ : st) {
    tess::PointList t = tess::polygon_to_triangles(poly, random);
    triangles = t.size() / 6;
    benchmark::DoNotOptimize(t.data());
  }
  st.counters["triangles"] = double(triangles);
}
BENCHMARK(BM_TriangulateOutline)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond);

/// A whole terrain element: body of triangle fixtures, frozen mesh and start state, then its removal.
void BM_MakeTerrainElement(benchmark::State& st) {
  auto r = tess::bench::sandbox("tessaly-bench-terrain");
  if (!r) {
    st.SkipWithError("could not enter the sandbox");
    return;
  }
  tess::Engine& e = r->engine();
  tess::Random random;
  random.seed(11);
  const tess::Path outline = starOutline(int(st.range(0)), random);
  const double texture = r->game().state().terrainTexture;
  for (auto _ : st) {
    tess::map_terrain* t = tess::terrain_create(e, outline, texture, 0, 0.2, 0.2);
    if (!t) {
      st.SkipWithError("the outline was refused");
      return;
    }
    tess::terrain_init(*t, 0, outline, 0, 0.2, 0.2, 0, 0);
    st.PauseTiming();
    e.world().destroy(t->handle());
    r->frames(1);
    st.ResumeTiming();
  }
}
BENCHMARK(BM_MakeTerrainElement)->Arg(300)->Unit(benchmark::kMillisecond);

}  // namespace
