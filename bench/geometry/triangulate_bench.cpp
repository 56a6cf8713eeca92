// Triangulating the largest outlines the game makes. A crater piece may keep up to 2999 points
// (the tracing bound), and it is triangulated in the frame the crater is blown: a 3000-point
// outline must take at most 4 ms, a quarter of a frame at 60 fps.
//
// Four kinds of outline: a lumpy blob and a lobed one, as long runs of drawn points and crater
// arcs make them; a comb of long narrow teeth, as a row of craters leaves of a strip of ground;
// and the property check's random star, whose 3000 points make it a ring of needles 250 times as
// long as they are wide, the worst case for any search by position.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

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

/// A comb of 30 teeth 600 pixels long and 20 wide, 20 apart, with its n points spread evenly
/// along the outline (slightly jittered) and turned a little off the axes.
tess::PointList combOutline(int n, tess::Random& random) {
  // The corners, screen-counterclockwise: along the back, then up and down each tooth.
  std::vector<double> corners{0, 0};
  for (int t = 0; t < 30; ++t) {
    const double x = 40.0 * t;
    corners.insert(corners.end(), {x, -600, x + 20, -600, x + 20, -40});
    if (t < 29) corners.insert(corners.end(), {x + 40, -40});
  }
  corners.insert(corners.end(), {1180, 0});
  std::reverse(corners.begin(), corners.end());
  for (size_t i = 0; i + 1 < corners.size(); i += 2) std::swap(corners[i], corners[i + 1]);
  const int m = int(corners.size() / 2);
  double length = 0;
  for (int i = 0; i < m; ++i) {
    const int j = (i + 1) % m;
    length += std::hypot(corners[size_t(2 * j)] - corners[size_t(2 * i)], corners[size_t(2 * j + 1)] - corners[size_t(2 * i + 1)]);
  }
  const double c = std::cos(0.1), s = std::sin(0.1);
  tess::PointList p;
  for (int i = 0; i < m && int(p.size()) < 2 * n; ++i) {
    const int j = (i + 1) % m;
    const double x0 = corners[size_t(2 * i)], y0 = corners[size_t(2 * i + 1)];
    const double dx = corners[size_t(2 * j)] - x0, dy = corners[size_t(2 * j + 1)] - y0;
    const int parts = std::max(1, int(std::lround(std::hypot(dx, dy) / length * n)));
    for (int k = 0; k < parts; ++k) {
      const double f = (k + random.range(-0.2, 0.2) * (k > 0)) / parts;
      const double x = x0 + dx * f, y = y0 + dy * f;
      p.push_back(2000 + c * x - s * y);
      p.push_back(1200 + s * x + c * y);
    }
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
void BM_TriangulateComb(benchmark::State& st) { run(st, combOutline); }
void BM_TriangulateLobes(benchmark::State& st) {
  run(st, [](int n, tess::Random&) { return lobedOutline(n); });
}

BENCHMARK(BM_TriangulateStar)->Arg(300)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TriangulateLobes)->Arg(3000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TriangulateBlob)->Arg(3000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TriangulateComb)->Arg(3000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
