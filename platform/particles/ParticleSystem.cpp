#include "platform/particles/ParticleSystem.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/core/Assert.h"
#include "platform/particles/ParticleGrains.h"

namespace tess {

namespace {

constexpr int32_t kMaxCountLimit = 1 << 22;
// Particles live within this distance of the origin, m: far enough for any scene, near enough
// that no coordinate can overflow.
constexpr float kReach = 1e6f;
// Farthest a particle moves in a step, diameters: its speed limit and what the pairs pass may
// add, within the two diameters the fixture sweeps look around a particle's cell.
constexpr float kMoveLimit = 1.5f;

bool finite(float v) { return std::isfinite(v); }

// The hot loops of the step are plain functions of their numbers: inside a lambda, a captured
// number is a member of the closure, and every store through a float pointer could change it,
// so the compiler would load it again on every iteration.

// Gravity and the speed limit over particles [i0, i1), and the kinds and groups seen there.
void gravityRange(float* __restrict vx, float* __restrict vy, const uint32_t* __restrict fl,
                  const uint32_t* __restrict gr, float gx, float gy, float vmax, int32_t i0,
                  int32_t i1, uint32_t& any, uint32_t& all, uint32_t& solid) {
  const float vmax2 = vmax * vmax;
  uint32_t a = 0, b = ~0u, c = 0;
  const auto one = [&](int32_t i) {
    float ux = vx[i] + gx, uy = vy[i] + gy;
    const float s2 = ux * ux + uy * uy;
    if (s2 > vmax2) {
      const float k = vmax / std::sqrt(s2);
      ux *= k;
      uy *= k;
    }
    vx[i] = ux;
    vy[i] = uy;
    a |= fl[i];
    b &= fl[i];
    c |= gr[i];
  };
  int32_t i = i0;
#if defined(__SSE2__)
  // Four at a time; a group with a particle over the speed limit goes one by one (the same
  // operations either way, so the same bits).
  {
    const __m128 vgx = _mm_set1_ps(gx), vgy = _mm_set1_ps(gy), lim = _mm_set1_ps(vmax2);
    __m128i va = _mm_setzero_si128(), vb = _mm_set1_epi32(-1), vc = _mm_setzero_si128();
    for (; i + 4 <= i1; i += 4) {
      const __m128 ux = _mm_add_ps(_mm_loadu_ps(vx + i), vgx), uy = _mm_add_ps(_mm_loadu_ps(vy + i), vgy);
      const __m128 s2 = _mm_add_ps(_mm_mul_ps(ux, ux), _mm_mul_ps(uy, uy));
      if (_mm_movemask_ps(_mm_cmpgt_ps(s2, lim)) != 0) {
        for (int32_t k = i; k < i + 4; ++k) one(k);
        continue;
      }
      _mm_storeu_ps(vx + i, ux);
      _mm_storeu_ps(vy + i, uy);
      const __m128i f = _mm_loadu_si128(reinterpret_cast<const __m128i*>(fl + i));
      va = _mm_or_si128(va, f);
      vb = _mm_and_si128(vb, f);
      vc = _mm_or_si128(vc, _mm_loadu_si128(reinterpret_cast<const __m128i*>(gr + i)));
    }
    alignas(16) uint32_t la[4], lb[4], lc[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(la), va);
    _mm_store_si128(reinterpret_cast<__m128i*>(lb), vb);
    _mm_store_si128(reinterpret_cast<__m128i*>(lc), vc);
    for (int k = 0; k < 4; ++k) {
      a |= la[k];
      b &= lb[k];
      c |= lc[k];
    }
  }
#endif
  for (; i < i1; ++i) one(i);
  any = a;
  all = b;
  solid = c;
}

// The move of particles [i0, i1) with their final velocities.
struct MoveArgs {
  float* x;
  float* y;
  float* vx;
  float* vy;
  const float* ox;
  const float* oy;
  float dt, vmax, reach;
};

void moveRange(const MoveArgs a, uint32_t i0, uint32_t i1) {
  float* __restrict x = a.x;
  float* __restrict y = a.y;
  float* __restrict vx = a.vx;
  float* __restrict vy = a.vy;
  const float* __restrict ox = a.ox;
  const float* __restrict oy = a.oy;
  const float dt = a.dt, vmax = a.vmax, vmax2 = vmax * vmax, reach2 = a.reach * a.reach;
  const auto one = [&](uint32_t i) {
    float ux = vx[i], uy = vy[i];
    const float s2 = ux * ux + uy * uy;
    if (!(s2 <= vmax2)) {
      // Over the limit, or not a number at all (then the particle stops).
      const float k = s2 > vmax2 && finite(s2) ? vmax / std::sqrt(s2) : 0.0f;
      ux = finite(ux) ? ux * k : 0.0f;
      uy = finite(uy) ? uy * k : 0.0f;
    }
    vx[i] = ux;
    vy[i] = uy;
    const float px = x[i], py = y[i];
    float nx = px + ux * dt, ny = py + uy * dt;
    // However the step's passes pushed it, a particle ends within reach of the cell it was
    // sorted into, so that the fixture sweeps (which look that far) still find it.
    const float mx = nx - ox[i], my = ny - oy[i], m2 = mx * mx + my * my;
    if (m2 > reach2) {
      const float k = std::sqrt(reach2 / m2);
      nx = ox[i] + mx * k;
      ny = oy[i] + my * k;
    }
    if (!(std::fabs(nx) <= kReach) || !(std::fabs(ny) <= kReach)) {
      // At the edge of the world: the particle stops there.
      nx = px;
      ny = py;
      vx[i] = vy[i] = 0.0f;
    }
    x[i] = nx;
    y[i] = ny;
  };
  uint32_t i = i0;
#if defined(__SSE2__)
  // Four at a time; a group with a particle over the speed limit, beyond its reach or at the
  // edge of the world goes one by one (the same operations either way, so the same bits).
  {
    const __m128 vdt = _mm_set1_ps(dt), lim = _mm_set1_ps(vmax2), far = _mm_set1_ps(reach2);
    const __m128 edge = _mm_set1_ps(kReach), sign = _mm_set1_ps(-0.0f);
    for (; i + 4 <= i1; i += 4) {
      const __m128 ux = _mm_loadu_ps(vx + i), uy = _mm_loadu_ps(vy + i);
      const __m128 s2 = _mm_add_ps(_mm_mul_ps(ux, ux), _mm_mul_ps(uy, uy));
      const __m128 nx = _mm_add_ps(_mm_loadu_ps(x + i), _mm_mul_ps(ux, vdt));
      const __m128 ny = _mm_add_ps(_mm_loadu_ps(y + i), _mm_mul_ps(uy, vdt));
      const __m128 mx = _mm_sub_ps(nx, _mm_loadu_ps(ox + i)), my = _mm_sub_ps(ny, _mm_loadu_ps(oy + i));
      const __m128 m2 = _mm_add_ps(_mm_mul_ps(mx, mx), _mm_mul_ps(my, my));
      // Not (s2 <= limit) also catches a speed that is not a number.
      __m128 odd = _mm_cmpnle_ps(s2, lim);
      odd = _mm_or_ps(odd, _mm_cmpgt_ps(m2, far));
      odd = _mm_or_ps(odd, _mm_cmpnle_ps(_mm_andnot_ps(sign, nx), edge));
      odd = _mm_or_ps(odd, _mm_cmpnle_ps(_mm_andnot_ps(sign, ny), edge));
      if (_mm_movemask_ps(odd) != 0) {
        for (uint32_t k = i; k < i + 4; ++k) one(k);
        continue;
      }
      _mm_storeu_ps(x + i, nx);
      _mm_storeu_ps(y + i, ny);
    }
  }
#endif
  for (; i < i1; ++i) one(i);
}

// Least and greatest x and y of particles [i0, i1) (minima and maxima are exact in any order).
void boundsRange(const float* __restrict x, const float* __restrict y, uint32_t i0, uint32_t i1,
                 float& x0, float& y0, float& x1, float& y1) {
  float a = INFINITY, b = INFINITY, c = -INFINITY, e = -INFINITY;
  uint32_t i = i0;
#if defined(__SSE2__)
  if (i0 + 4 <= i1) {
    __m128 va = _mm_set1_ps(INFINITY), vb = va, vc = _mm_set1_ps(-INFINITY), ve = vc;
    for (; i + 4 <= i1; i += 4) {
      const __m128 px = _mm_loadu_ps(x + i), py = _mm_loadu_ps(y + i);
      va = _mm_min_ps(px, va);
      vc = _mm_max_ps(px, vc);
      vb = _mm_min_ps(py, vb);
      ve = _mm_max_ps(py, ve);
    }
    alignas(16) float la[4], lb[4], lc[4], le[4];
    _mm_store_ps(la, va);
    _mm_store_ps(lb, vb);
    _mm_store_ps(lc, vc);
    _mm_store_ps(le, ve);
    for (int k = 0; k < 4; ++k) {
      a = std::min(a, la[k]);
      b = std::min(b, lb[k]);
      c = std::max(c, lc[k]);
      e = std::max(e, le[k]);
    }
  }
#endif
  for (; i < i1; ++i) {
    a = std::min(a, x[i]);
    c = std::max(c, x[i]);
    b = std::min(b, y[i]);
    e = std::max(e, y[i]);
  }
  x0 = a;
  y0 = b;
  x1 = c;
  y1 = e;
}

uint64_t hashBytes(uint64_t h, const void* data, size_t len) {
  const auto* b = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < len; ++i) {
    h ^= b[i];
    h *= 0x100000001b3ULL;
  }
  return h;
}

}  // namespace

ParticleSystem::ParticleSystem(const ParticleSystemDef& def) {
  setRadius(def.radius);
  setDensity(def.density);
  setDamping(def.damping);
  setGravityScale(def.gravityScale);
  setMaxCount(def.maxCount);
}

void ParticleSystem::setMaxCount(int32_t n) {
  maxCount_ = std::clamp(n, 0, kMaxCountLimit);
  store_.reserve(maxCount_);
}

void ParticleSystem::setRadius(float r) {
  if (finite(r) && r > 0.0f) radius_ = r;
}

void ParticleSystem::setDensity(float d) {
  if (finite(d) && d > 0.0f) density_ = d;
}

void ParticleSystem::setDamping(float d) {
  if (finite(d)) damping_ = std::clamp(d, 0.0f, 4.0f);
}

void ParticleSystem::setGravityScale(float s) {
  if (finite(s)) gravityScale_ = s;
}

bool ParticleSystem::add(float x, float y, float vx, float vy, uint32_t flags, Color c,
                         uint32_t group) {
  if (store_.size() >= maxCount_) return false;
  store_.push(x, y, vx, vy, flags, c, group);
  bounds_ = {std::min(bounds_[0], x), std::min(bounds_[1], y), std::max(bounds_[2], x), std::max(bounds_[3], y)};
  sinceBirth_ = 0;
  return true;
}

int32_t ParticleSystem::createParticle(uint32_t flags, float x, float y, float vx, float vy,
                                       Color color) {
  if (!finite(x) || !finite(y) || !finite(vx) || !finite(vy)) return -1;
  if (!(std::fabs(x) <= kReach) || !(std::fabs(y) <= kReach)) return -1;
  if (!add(x, y, vx, vy, flags, color, 0)) return -1;
  return store_.size() - 1;
}

uint32_t ParticleSystem::takeGroupId(bool solid) {
  const uint32_t id = nextGroup_;
  nextGroup_ = nextGroup_ + 1 >= ParticleStore::kSolidBit ? 1 : nextGroup_ + 1;
  return solid ? (id | ParticleStore::kSolidBit) : id;
}

namespace {

/// Whether the point lies inside a static fixture of the world (chains and edges have no inside).
bool insideStatic(const b2World& world, b2Vec2 p) {
  struct Probe : b2QueryCallback {
    b2Vec2 p;
    bool inside = false;
    bool ReportFixture(b2Fixture* f) override {
      if (f->GetBody()->GetType() == b2_staticBody && !f->IsSensor() && f->TestPoint(p)) inside = true;
      return !inside;
    }
  } probe;
  probe.p = p;
  b2AABB box;
  box.lowerBound = p;
  box.upperBound = p;
  world.QueryAABB(&probe, box);
  return probe.inside;
}

}  // namespace

int32_t ParticleSystem::createGroup(const ParticleGroupDef& def) {
  const bool box = def.shape == ParticleShape::Box;
  const float hw = box ? def.halfWidth : def.radius;
  const float hh = box ? def.halfHeight : def.radius;
  if (!finite(hw) || !finite(hh) || !(hw > 0.0f) || !(hh > 0.0f)) return 0;
  if (!finite(def.center.x) || !finite(def.center.y) || !finite(def.angle) ||
      !finite(def.velocity.x) || !finite(def.velocity.y) || !finite(def.angularVelocity))
    return 0;
  if (!(std::fabs(def.center.x) + hw <= kReach) || !(std::fabs(def.center.y) + hh <= kReach))
    return 0;
  if (store_.size() >= maxCount_) return 0;

  const float s = kGroupSpacing * 2.0f * radius_;
  const b2Rot q(def.angle);
  const uint32_t group = takeGroupId((def.groupFlags & particle_group_flags::kSolid) != 0);
  const float w = def.angularVelocity;
  int32_t made = 0;
  auto place = [&](float lx, float ly) {
    const b2Vec2 r = b2Mul(q, b2Vec2(lx, ly));
    if (def.outside && insideStatic(*def.outside, def.center + r)) return true;
    const float vx = def.velocity.x - w * r.y;
    const float vy = def.velocity.y + w * r.x;
    if (!add(def.center.x + r.x, def.center.y + r.y, vx, vy, def.flags, def.color, group))
      return false;
    ++made;
    return true;
  };

  // Rows are staggered by half a spacing, as a poured liquid or a heap of grains would pack:
  // a block of grains then has no straight vertical faces to stand on.
  if (box) {
    // A centred lattice, as many columns and rows as the box holds (at least one each); odd
    // rows hold one particle fewer, shifted half a spacing.
    const double cols = std::max(1.0, std::floor(2.0 * double(hw) / double(s)));
    const double rows = std::max(1.0, std::floor(2.0 * double(hh) / double(s)));
    const float x0 = -float((cols - 1.0) * 0.5 * double(s));
    const float y0 = -float((rows - 1.0) * 0.5 * double(s));
    for (double r = 0; r < rows; ++r) {
      const bool odd = std::fmod(r, 2.0) == 1.0 && cols > 1.0;
      const float xr = x0 + (odd ? 0.5f * s : 0.0f);
      for (double c = 0; c < cols - (odd ? 1.0 : 0.0); ++c) {
        if (!place(xr + float(c) * s, y0 + float(r) * s)) return made;
      }
    }
  } else {
    // Lattice points within the radius, the centre always among them.
    const double rad = double(def.radius), sp = double(s);
    const double half = std::floor(rad / sp);
    for (double r = -half; r <= half; ++r) {
      const double ly = r * sp;
      const double xmax = std::sqrt(std::max(0.0, rad * rad - ly * ly));
      if (std::fmod(std::fabs(r), 2.0) == 1.0) {
        const double k = std::floor(xmax / sp - 0.5);
        for (double c = -(k + 1.0); c <= k; ++c) {
          if (!place(float((c + 0.5) * sp), float(ly))) return made;
        }
      } else {
        const double k = std::floor(xmax / sp);
        for (double c = -k; c <= k; ++c) {
          if (!place(float(c * sp), float(ly))) return made;
        }
      }
    }
  }
  return made;
}

int32_t ParticleSystem::deleteBox(float cx, float cy, float halfWidth, float halfHeight) {
  if (!(halfWidth >= 0.0f) || !(halfHeight >= 0.0f)) return 0;
  if (misses(cx - halfWidth, cy - halfHeight, cx + halfWidth, cy + halfHeight)) return 0;
  return store_.eraseIf([=](float x, float y) {
    return std::fabs(x - cx) <= halfWidth && std::fabs(y - cy) <= halfHeight;
  });
}

int32_t ParticleSystem::deleteCircle(float cx, float cy, float radius) {
  if (!(radius >= 0.0f)) return 0;
  if (misses(cx - radius, cy - radius, cx + radius, cy + radius)) return 0;
  const float r2 = radius * radius;
  return store_.eraseIf([=](float x, float y) {
    const float dx = x - cx, dy = y - cy;
    return dx * dx + dy * dy <= r2;
  });
}

void ParticleSystem::clear() {
  store_.resize(0);
  bounds_ = {INFINITY, INFINITY, -INFINITY, -INFINITY};
}

void ParticleSystem::widen(const ChunkFlags& f) {
  bounds_ = {std::min(bounds_[0], f.x0), std::min(bounds_[1], f.y0), std::max(bounds_[2], f.x1),
             std::max(bounds_[3], f.y1)};
}

bool ParticleSystem::misses(float x0, float y0, float x1, float y1) const {
  return !(x1 >= bounds_[0] && x0 <= bounds_[2] && y1 >= bounds_[1] && y0 <= bounds_[3]);
}

uint32_t ParticleSystem::groupOf(int32_t i) const {
  if (i < 0 || i >= store_.size()) return 0;
  return store_.group[size_t(i)] & ~ParticleStore::kSolidBit;
}

void ParticleSystem::step(float dt, b2World* world, b2Vec2 gravity) {
  using Clock = std::chrono::steady_clock;
  const auto ms = [](Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<float, std::milli>(b - a).count();
  };
  const auto t0 = Clock::now();
  stats_ = {};
  if (!finite(dt) || !(dt > 0.0f)) return;
  if (!finite(gravity.x) || !finite(gravity.y)) gravity.SetZero();
  TESS_ASSERT(store_.consistent(), "particles: the store's arrays differ in length");
  const int32_t n = store_.size();
  if (n == 0) return;
  const float d = 2.0f * radius_;
  const float vmax = tuning_.maxSpeed * d / dt;

  // Gravity and the speed limit, on each chunk of the sort's first pass; note which kinds and
  // groups take part this step (in fixed chunks, combined in order: OR and AND come out the
  // same in any order anyway). Newcomers grow up a step (ages stop at the mature age).
  const bool young = sinceBirth_ < ParticleStore::kMatureAge;
  if (young) ++sinceBirth_;
  struct Gravity {
    float* vx;
    float* vy;
    const uint32_t* fl;
    const uint32_t* gr;
    uint8_t* age;
    float gx, gy, vmax;
    bool young;
    ChunkFlags* out;
  } grav{store_.vx.data(), store_.vy.data(), store_.flags.data(), store_.group.data(), store_.age.data(),
         gravity.x * gravityScale_ * dt, gravity.y * gravityScale_ * dt, vmax, young, chunkFlags_.data()};
  ChunkHook gravityHook;
  gravityHook.ctx = &grav;
  gravityHook.call = [](void* ctx, int32_t c, uint32_t i0, uint32_t i1) {
    const Gravity& g = *static_cast<const Gravity*>(ctx);
    uint32_t any = 0, all = ~0u, solid = 0;
    gravityRange(g.vx, g.vy, g.fl, g.gr, g.gx, g.gy, g.vmax, int32_t(i0), int32_t(i1), any, all, solid);
    if (g.young)
      for (uint32_t i = i0; i < i1; ++i) g.age[i] = uint8_t(g.age[i] + uint8_t(g.age[i] < ParticleStore::kMatureAge));
    g.out[c] = {any, all, solid};
  };
  SortHints hints;
  // The bounds of the positions, as the last step left them and creation widened them.
  hints.x0 = bounds_[0];
  hints.y0 = bounds_[1];
  hints.x1 = bounds_[2];
  hints.y1 = bounds_[3];
  grid_.count(team_, store_, d, hints, gravityHook);
  uint32_t any = 0, all = ~0u, solid = 0;
  for (int32_t c = 0; c < ParticleTeam::chunkCount(n); ++c) {
    const ChunkFlags& f = chunkFlags_[size_t(c)];
    any |= f.any;
    all &= f.all;
    solid |= f.solid;
  }
  hints.sameFlags = any == all;
  hints.flags = all;
  hints.noGroups = solid == 0;
  hints.allMature = !young;
  grid_.scatter(team_, store_, hints);
  if constexpr (kValidate) TESS_ASSERT(grid_.sorted(store_), "particles: the grid left particles out of cell order");
  const auto t1 = Clock::now();

  BodyStep bs;
  bs.diameter = d;
  bs.wallWeight = tuning_.wallWeight;
  bs.gap = tuning_.wallGap * d;
  bs.particleMass = particleMass();
  bs.margin = 2.0f * d + bs.gap;
  bs.maxSpeed = vmax;
  const float g = std::sqrt(gravity.x * gravity.x + gravity.y * gravity.y);
  bs.gravityX = g > 0.0f ? gravity.x / g : 0.0f;
  bs.gravityY = g > 0.0f ? gravity.y / g : 0.0f;
  SolverStep ss;
  ss.dt = dt;
  ss.diameter = d;
  ss.damping = damping_;
  ss.flagsAny = any & particle_flags::kKindMask;
  ss.flagsAll = all & particle_flags::kKindMask;
  ss.anySolid = (solid & ParticleStore::kSolidBit) != 0;
  ss.anyYoung = young;
  ss.salt = stepCount_++;
  ss.gravityX = bs.gravityX;
  ss.gravityY = bs.gravityY;
  ss.load = g * gravityScale_ * dt * dt;
  solver_.prepare(store_, ss, tuning_);
  if (world != nullptr) bodies_.gather(*world, grid_, bs.margin);
  const auto t2 = Clock::now();
  // The pairs, band by band; as soon as a band's weight sums are whole (see forBandsApart()),
  // the walls' weight, the pressures and the push of the fixed walls, all on the band's own
  // particles (so that what rests on a wall is known before the pairs pass); then the dynamic
  // bodies' contacts one after another.
  {
    struct Walls {
      ParticleSystem* self;
      const BodyStep* bs;
    } walls{this, &bs};
    BandHook hook;
    hook.ctx = &walls;
    hook.call = [](void* ctx, int32_t b) {
      const Walls& w = *static_cast<const Walls*>(ctx);
      ParticleSystem& s = *w.self;
      const GridBand& band = s.grid_.band(b);
      float* rho = s.pairs_.density().data();
      s.bodies_.findContacts(s.store_, s.grid_, *w.bs, b, rho);
      s.solver_.pressurize(s.store_, rho, band.first, band.end);
      s.bodies_.pressStatic(s.store_, *w.bs, s.solver_.pressure().data(), s.solver_.push(),
                            s.solver_.support().data(), b);
    };
    pairs_.find(team_, store_, grid_, d, hook);
    bodies_.pressDynamic(store_, bs, solver_.pressure().data(), solver_.push(), solver_.support().data());
  }
  const auto t4 = Clock::now();
  // Move with the final velocities (the grid kept the start of the step for the sweeps).
  float* x = store_.x.data();
  float* y = store_.y.data();
  float* vx = store_.vx.data();
  float* vy = store_.vy.data();
  const float* ox = store_.ox.data();
  const float* oy = store_.oy.data();
  const MoveArgs ma{x, y, vx, vy, ox, oy, dt, vmax, kMoveLimit * d};
  const auto move = [ma](uint32_t i0, uint32_t i1) { moveRange(ma, i0, i1); };
  // The bounds of where the particles ended: the next step's grid, and deletions that miss
  // them all, need no pass of their own.
  const auto bounds = [x, y](uint32_t i0, uint32_t i1, ChunkFlags& out) {
    boundsRange(x, y, i0, i1, out.x0, out.y0, out.x1, out.y1);
  };
  const bool collide = world != nullptr && bodies_.childCount() > 0;
  bounds_ = {INFINITY, INFINITY, -INFINITY, -INFINITY};
  auto t6 = Clock::now();
  if ((any & particle_flags::kPowder) == 0) {
    // No grains: as soon as the pairs pass is done with a band, the band's particles move,
    // are kept out of the fixtures and give their bounds (a band touches only its own
    // particles), while they are still in cache.
    struct Finish {
      ParticleSystem* self;
      const decltype(move)* moveBand;
      const decltype(bounds)* boundsOf;
      const BodyStep* bs;
      bool collide;
    } finish{this, &move, &bounds, &bs, collide};
    BandHook hook;
    hook.ctx = &finish;
    hook.call = [](void* ctx, int32_t b) {
      const Finish& f = *static_cast<const Finish*>(ctx);
      ParticleSystem& s = *f.self;
      const GridBand& band = s.grid_.band(b);
      (*f.moveBand)(band.first, band.end);
      if (f.collide) s.bodies_.collideBand(s.store_, s.grid_, *f.bs, b);
      (*f.boundsOf)(band.first, band.end, s.bandBounds_[size_t(b)]);
    };
    solver_.relax(team_, store_, pairs_, ss, tuning_, hook);
    t6 = Clock::now();
    if (collide) bodies_.settleHits(store_, bs);
    for (int32_t b = 0; b < grid_.bandCount(); ++b) widen(bandBounds_[size_t(b)]);
  } else {
    solver_.relax(team_, store_, pairs_, ss, tuning_);
    t6 = Clock::now();
    team_.runChunks(n, [=](int32_t, int32_t i0, int32_t i1) { move(uint32_t(i0), uint32_t(i1)); });
    if (ss.flagsAny != ss.flagsAll) {
      // Among other kinds, grains that the move brought closer than their size are pushed
      // apart, before the fixtures have the last word (a pass of grains alone did it before).
      GrainSettle gs;
      gs.size = tuning_.grainSize * d;
      gs.friction = tuning_.powderFriction;
      gs.load = ss.load;
      gs.gx = bs.gravityX;
      gs.gy = bs.gravityY;
      gs.salt = stepCount_;
      gs.maxSpeed = vmax;
      settleGrains(team_, store_, pairs_, gs);
    }
    if (collide) bodies_.collide(team_, store_, grid_, bs);
    team_.runChunks(n, [&](int32_t c, int32_t i0, int32_t i1) {
      bounds(uint32_t(i0), uint32_t(i1), chunkFlags_[size_t(c)]);
    });
    for (int32_t c = 0; c < ParticleTeam::chunkCount(n); ++c) widen(chunkFlags_[size_t(c)]);
  }
  const auto t7 = Clock::now();
  if (world != nullptr) {
    stats_.bodyContactCount = bodies_.contactCount();
    stats_.fixtureCount = bodies_.childCount();
    bodies_.clear();
  }
  const auto t8 = Clock::now();
  TESS_ASSERT(store_.size() == n && store_.consistent(), "particles: the step changed the particle arrays");
  stats_.pairCount = pairs_.count();
  const int64_t passes = (any & particle_flags::kPowder) != 0 ? 2 : 1;
  stats_.pairWork = pairs_.tested() + passes * int64_t(pairs_.count());
  stats_.pairRoom = pairs_.room();
  ParticleProfile& pr = stats_.profile;
  pr.sort = ms(t0, t1);
  pr.pairs = ms(t2, t4);
  pr.solve = ms(t4, t6);
  pr.bodies = ms(t1, t2) + ms(t7, t8);
  // The move and the fixture sweeps after it run as one pass (for liquids, within the pairs
  // pass: its time is then the pairs pass's).
  pr.integrate = ms(t6, t7);
  pr.step = ms(t0, t8);
}

uint64_t ParticleSystem::stateHash() const {
  uint64_t h = 0xcbf29ce484222325ULL;
  const int32_t n = store_.size();
  h = hashBytes(h, &n, sizeof n);
  const size_t len = size_t(n);
  h = hashBytes(h, store_.x.data(), len * sizeof(float));
  h = hashBytes(h, store_.y.data(), len * sizeof(float));
  h = hashBytes(h, store_.vx.data(), len * sizeof(float));
  h = hashBytes(h, store_.vy.data(), len * sizeof(float));
  h = hashBytes(h, store_.flags.data(), len * sizeof(uint32_t));
  h = hashBytes(h, store_.color.data(), len * sizeof(Color));
  h = hashBytes(h, store_.group.data(), len * sizeof(uint32_t));
  h = hashBytes(h, store_.age.data(), len * sizeof(uint8_t));
  return h;
}

}  // namespace tess
