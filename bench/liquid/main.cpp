// bench_liquid: the particle solver's dam break, timed step by step.
//
//   bench_liquid --n N --flags F --boxes M --steps S [--every K] [--image FILE.ppm]
//
// Times one frame's physics per step (Box2D's step, then the particles'), and ends with one
// line that other scripts parse:
//   median_ms=… mean_ms=… first100_ms=… last100_ms=… pp_contacts=… body_contacts=…
//   pool_height_m=… count=…
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <string>
#include <vector>

#include "bench/liquid/Snapshot.h"
#include "platform/particles/DamBreak.h"
#include "platform/particles/ParticleSystem.h"

namespace {

struct Options {
  int n = 16000;
  unsigned flags = 256;
  int boxes = 0;
  int steps = 600;
  int every = 0;
  std::string image;
};

bool parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (i + 1 >= argc) {
      std::fprintf(stderr, "missing value after %s\n", a.c_str());
      return false;
    }
    const char* v = argv[++i];
    if (a == "--n") o.n = std::atoi(v);
    else if (a == "--flags") o.flags = unsigned(std::strtoul(v, nullptr, 10));
    else if (a == "--boxes") o.boxes = std::atoi(v);
    else if (a == "--steps") o.steps = std::atoi(v);
    else if (a == "--every") o.every = std::atoi(v);
    else if (a == "--image") o.image = v;
    else {
      std::fprintf(stderr, "unknown option %s\n", a.c_str());
      return false;
    }
  }
  if (o.n < 0 || o.boxes < 0 || o.steps < 1) {
    std::fprintf(stderr, "--n and --boxes must be >= 0, --steps >= 1\n");
    return false;
  }
  return true;
}

double meanOf(const std::vector<double>& v, size_t from, size_t to) {
  if (to <= from) return 0.0;
  return std::accumulate(v.begin() + long(from), v.begin() + long(to), 0.0) / double(to - from);
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!parse(argc, argv, o)) {
    std::fprintf(stderr,
                 "usage: bench_liquid --n N --flags F --boxes M --steps S [--every K] "
                 "[--image FILE.ppm]\n");
    return 2;
  }
  using tess::DamBreak;
  b2World world(DamBreak::gravity());
  tess::ParticleSystem ps;
  tess::DamBreakSetup setup;
  setup.particles = o.n;
  setup.flags = o.flags;
  setup.boxes = o.boxes;
  const DamBreak scene = DamBreak::build(world, ps, setup);
  std::printf("dam break: n=%d flags=%u boxes=%d steps=%d box=160x%.1f m\n", ps.count(), o.flags,
              o.boxes, o.steps, double(scene.height));

  std::vector<double> ms(size_t(o.steps));
  tess::ParticleProfile phases;  // summed over the steps
  for (int s = 0; s < o.steps; ++s) {
    const auto t0 = std::chrono::steady_clock::now();
    world.Step(DamBreak::kTimeStep, 8, 3);
    ps.step(DamBreak::kTimeStep, &world, DamBreak::gravity());
    const auto t1 = std::chrono::steady_clock::now();
    ms[size_t(s)] = std::chrono::duration<double, std::milli>(t1 - t0).count();
    const tess::ParticleProfile& p = ps.stats().profile;
    phases.sort += p.sort;
    phases.pairs += p.pairs;
    phases.solve += p.solve;
    phases.bodies += p.bodies;
    phases.integrate += p.integrate;
    phases.step += p.step;
    if (o.every > 0 && (s + 1) % o.every == 0) {
      std::printf("step %d: %.3f ms pairs=%d body=%d pool=%.2f m\n", s + 1, ms[size_t(s)],
                  ps.stats().pairCount, ps.stats().bodyContactCount,
                  double(DamBreak::poolHeight(ps)));
      std::fflush(stdout);
    }
  }
  if (!o.image.empty()) tess::bench::writeSnapshot(o.image, world, ps, scene.height);

  std::vector<double> sorted = ms;
  std::sort(sorted.begin(), sorted.end());
  const size_t k = sorted.size();
  const double median = k % 2 ? sorted[k / 2] : 0.5 * (sorted[k / 2 - 1] + sorted[k / 2]);
  const size_t head = std::min<size_t>(100, k);
  const double pool = DamBreak::poolHeight(ps);
  const double k1 = 1.0 / double(o.steps);
  std::printf("phases (mean ms): sort %.3f pairs %.3f solve %.3f bodies %.3f integrate %.3f "
              "particle step %.3f\n",
              phases.sort * k1, phases.pairs * k1, phases.solve * k1, phases.bodies * k1,
              phases.integrate * k1, phases.step * k1);
  std::printf("pool target %.2f m (0.75 x N x 1.35^2 / 160); reached %.3f of it\n",
              double(DamBreak::poolTarget(ps.count())),
              ps.count() ? pool / double(DamBreak::poolTarget(ps.count())) : 0.0);
  std::printf(
      "median_ms=%.4f mean_ms=%.4f first100_ms=%.4f last100_ms=%.4f pp_contacts=%d "
      "body_contacts=%d pool_height_m=%.3f count=%d\n",
      median, meanOf(ms, 0, k), meanOf(ms, 0, head), meanOf(ms, k - head, k),
      ps.stats().pairCount, ps.stats().bodyContactCount, pool, ps.count());
  return 0;
}
