// Triangulating the largest outlines the game makes. A crater piece may keep up to 2999 points
// (the tracing bound), and it is triangulated in the frame the crater is blown: a 3000-point
// outline must take at most 4 ms, a quarter of a frame at 60 fps.
//
// Three kinds of outline: a lumpy blob and a lobed one, as long runs of drawn points and crater
// arcs make them, and the property check's random star, whose 3000 points make it a ring of
// needles 250 times as long as they are wide, the worst case for any search by position.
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

/// A lumpy blob of n points about (2000, 1200), its radius a few random waves and a little
/// jitter, about 8 pixels between points: the shape of a large worn terrain.
tess::PointList blobOutline(int n, tess::Random& random) {
  double amp[5], phase[5];
  for (int k = 0; k < 5; ++k) {
    amp[k] = random.range(20, 120);
    phase[k] = random.real(2 * M_PI);
  }
  tess::PointList p;
  for (int i = 0; i < n; ++i) {
    const double a = -2 * M_PI * i / n;
    double r = 3800 + random.range(-3, 3);
    for (int k = 0; k < 5; ++k) r += amp[k] * std::sin((k + 2) * a + phase[k]);
    p.push_back(4000 + r * std::cos(a));
    p.push_back(4000 + r * std::sin(a));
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
void BM_TriangulateBlob(benchmark::State& st) { run(st, blobOutline); }
void BM_TriangulateLobes(benchmark::State& st) {
  run(st, [](int n, tess::Random&) { return lobedOutline(n); });
}

BENCHMARK(BM_TriangulateStar)->Arg(300)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TriangulateLobes)->Arg(3000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TriangulateBlob)->Arg(3000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
