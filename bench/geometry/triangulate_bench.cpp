// Triangulating the largest outlines the game makes. A crater piece may keep up to 2999 points
// (the tracing bound), and it is triangulated in the frame the crater is blown: a 3000-point
// outline must take at most 4 ms, a quarter of a frame at 60 fps.
#include <benchmark/benchmark.h>

#include <cmath>

#include "core/geometry/PointList.h"
#include "core/geometry/Triangulate.h"
#include "platform/core/Random.h"

namespace {

/// A star-shaped, hence simple, outline of n points around (2000, 1200), radius 150 to 400,
/// screen-counterclockwise as the ear clipping wants it: about half its corners are reflex.
tess::PointList starOutline(int n, tess::Random& random) {
  tess::PointList p;
  for (int i = 0; i < n; ++i) {
    const double a = -2 * M_PI * i / n;  // negative: counterclockwise on screen with y down
    const double r = 150 + random.real(250);
    p.push_back(2000 + r * std::cos(a));
    p.push_back(1200 + r * std::sin(a));
  }
  return p;
}

/// A smooth blob with 40 deep lobes (radius 600 to 1000), the kind of long concave runs a
/// crater's arcs leave: reflex corners come in long chains.
tess::PointList lobedOutline(int n) {
  tess::PointList p;
  for (int i = 0; i < n; ++i) {
    const double a = -2 * M_PI * i / n;
    const double r = 800 + 200 * std::sin(40 * a);
    p.push_back(2000 + r * std::cos(a));
    p.push_back(1200 + r * std::sin(a));
  }
  return p;
}

template <class Make>
void run(benchmark::State& st, Make make) {
  tess::Random random;
  random.seed(11);
  const tess::PointList poly = make(int(st.range(0)), random);
  size_t triangles = 0;
  for (auto _ : st) {
    tess::PointList t = tess::polygon_to_triangles(poly, random);
    triangles = t.size() / 6;
    benchmark::DoNotOptimize(t.data());
  }
  st.counters["triangles"] = double(triangles);
}

void BM_TriangulateStar(benchmark::State& st) { run(st, starOutline); }
void BM_TriangulateLobes(benchmark::State& st) {
  run(st, [](int n, tess::Random&) { return lobedOutline(n); });
}

BENCHMARK(BM_TriangulateStar)->Arg(300)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TriangulateLobes)->Arg(3000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
