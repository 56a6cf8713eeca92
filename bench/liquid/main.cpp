// bench_liquid: the particle solver's dam break, timed step by step.
//
//   bench_liquid --n N --flags F --boxes M --steps S [--settle S0] [--threads T] [--jitter J]
//                [--every K] [--image FILE.ppm]
//
// The block's particles start up to J m off the lattice (a fixed pattern). Runs S0 steps untimed (a settled pool instead of the falling block), then times one frame's
// physics per step (Box2D's step, then the particles', on T threads), and ends with one line
// that other scripts parse:
//   median_ms=… mean_ms=… first100_ms=… last100_ms=… pp_contacts=… body_contacts=…
//   body_contacts_diameter=… pool_height_m=… count=… threads=… pair_work=…
// body_contacts counts the particles within a radius of a surface, as the solver does;
// body_contacts_diameter those within a diameter of one, as other particle libraries count
// their body contacts, so that the two can be set side by side. pair_work is the mean of the
// timed steps' counted pair evaluations (ParticleStats::pairWork).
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
#include "platform/particles/ShapeProbe.h"

namespace {

struct Options {
  int n = 16000;
  unsigned flags = 256;
  int boxes = 0;
  int steps = 600;
  int every = 0;
  int threads = 1;
  int settle = 0;
  float jitter = 0.0f;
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
    else if (a == "--threads") o.threads = std::atoi(v);
    else if (a == "--settle") o.settle = std::atoi(v);
    else if (a == "--jitter") o.jitter = float(std::atof(v));
    else {
      std::fprintf(stderr, "unknown option %s\n", a.c_str());
      return false;
    }
  }
  if (o.n < 0 || o.boxes < 0 || o.steps < 1 || o.settle < 0 || o.threads < 1) {
    std::fprintf(stderr, "--n, --boxes and --settle must be >= 0, --steps and --threads >= 1\n");
    return false;
  }
  return true;
}

// Particle-fixture pairs closer than one diameter (centre to surface), each pair once.
int diameterContacts(const b2World& world, const tess::ParticleSystem& ps) {
  const float d = 2.0f * ps.radius();
  int count = 0;
  for (const b2Body* b = world.GetBodyList(); b; b = b->GetNext()) {
    if (!b->IsEnabled()) continue;
    const b2Transform xf = b->GetTransform();
    for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
      if (f->IsSensor()) continue;
      for (int32 c = 0; c < f->GetShape()->GetChildCount(); ++c) {
        const tess::ShapeProbe probe(*f->GetShape(), c);
        const b2AABB box = f->GetAABB(c);
        for (int32_t i = 0; i < ps.count(); ++i) {
          const b2Vec2 p(ps.positionX()[i], ps.positionY()[i]);
          if (p.x < box.lowerBound.x - d || p.x > box.upperBound.x + d || p.y < box.lowerBound.y - d ||
              p.y > box.upperBound.y + d)
            continue;
          const b2Vec2 l = b2MulT(xf, p);
          count += probe.distance(l, l).distance < d ? 1 : 0;
        }
      }
    }
  }
  return count;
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
                 "usage: bench_liquid --n N --flags F --boxes M --steps S [--settle S0] "
                 "[--threads T] [--jitter J] [--every K] [--image FILE.ppm]\n");
    return 2;
  }
  using tess::DamBreak;
  b2World world(DamBreak::gravity());
  tess::ParticleSystem ps;
  tess::DamBreakSetup setup;
  setup.particles = o.n;
  setup.flags = o.flags;
  setup.boxes = o.boxes;
  setup.jitter = o.jitter;
  const DamBreak scene = DamBreak::build(world, ps, setup);
  ps.setThreads(o.threads);
  std::printf("dam break: n=%d flags=%u boxes=%d settle=%d steps=%d threads=%d box=160x%.1f m\n",
              ps.count(), o.flags, o.boxes, o.settle, o.steps, ps.threads(), double(scene.height));
  for (int s = 0; s < o.settle; ++s) {
    world.Step(DamBreak::kTimeStep, 8, 3);
    ps.step(DamBreak::kTimeStep, &world, DamBreak::gravity());
  }

  std::vector<double> ms(size_t(o.steps));
  tess::ParticleProfile phases;  // summed over the steps
  double work = 0.0;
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
    work += double(ps.stats().pairWork);
    if (o.every > 0 && (s + 1) % o.every == 0) {
      std::printf("step %d: %.3f ms pairs=%d body=%d body_diameter=%d pool=%.2f m\n", s + 1,
                  ms[size_t(s)], ps.stats().pairCount, ps.stats().bodyContactCount,
                  diameterContacts(world, ps), double(DamBreak::poolHeight(ps)));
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
  std::printf("heap slope %.1f deg, pairs per particle %.2f\n", double(DamBreak::heapSlope(ps)),
              ps.count() ? double(ps.stats().pairCount) / ps.count() : 0.0);
  std::printf("pool target %.2f m (0.75 x N x 1.35^2 / 160); reached %.3f of it\n",
              double(DamBreak::poolTarget(ps.count())),
              ps.count() ? pool / double(DamBreak::poolTarget(ps.count())) : 0.0);
  std::printf(
      "median_ms=%.4f mean_ms=%.4f first100_ms=%.4f last100_ms=%.4f pp_contacts=%d "
      "body_contacts=%d body_contacts_diameter=%d pool_height_m=%.3f count=%d threads=%d "
      "pair_work=%.0f\n",
      median, meanOf(ms, 0, k), meanOf(ms, 0, head), meanOf(ms, k - head, k),
      ps.stats().pairCount, ps.stats().bodyContactCount, diameterContacts(world, ps), pool,
      ps.count(), ps.threads(), work * k1);
  return 0;
}
