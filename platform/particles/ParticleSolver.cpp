#include "platform/particles/ParticleSolver.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/particles/ParticleGrains.h"
#include "platform/particles/ParticleSimd.h"
#include "platform/particles/ParticleTypes.h"

namespace tess {

namespace {

using namespace particle_flags;

// What one compiled pair pass does. A pass compiled for one kind has no flag tests inside its
// loop; the mixed pass tests the flags of every pair.
enum Mode : uint32_t {
  kModeViscous = 1,
  kModePowder = 2,
  kModeMix = 4,
  kModeSolid = 8,
  kModeMixed = 16,
  kModeTensile = 32,
  kModeYoung = 64,
};

// Everything the pass needs, in half-velocity units (each side of a pair takes half).
struct Constants {
  PairPush push;
  float visc;          // viscous relative velocity removed per unit weight
  float tension;       // pull between tensile particles per unit weight
  float tensileVisc;   // relative velocity removed per unit weight between tensile particles
  float friction;      // Coulomb coefficient between grains
  float grain;         // size of a grain, diameters
  float grainMove;     // grain overlap (diameters) to the distance each grain moves, m
  float toVel;         // diameters a step to m/s
  float dt;            // length of the step, s
  float gx, gy;        // unit vector of gravity
  float mix;           // colour mixing per unit weight, in 1/256
  uint32_t salt;       // varies the colour rounding from step to step
  float solidSpacing;  // diameters
  float solidMove;     // solid overlap (diameters) to the distance each particle moves, m
  float solidPull;     // pull within a solid group per unit weight
  float solidVisc;     // relative velocity removed per unit weight within a solid group
};

// One pass over the pairs, particle by particle. Particle i's own velocity is taken as it is at
// the start of its row, so that the pairs of a row do not wait on each other, and its changes
// are summed and added at the end of the row. The mixed pass (particles of several kinds, a
// rare case) updates it pair by pair instead and climbs against gravity, so that the grain
// contacts among its pairs behave as in the grain passes (see ParticleGrains.h).
template <uint32_t M>
void pairPass(ParticleStore& p, const PairBand& band, const float* __restrict P,
              const float* __restrict mature, uint8_t* __restrict support, const Constants& c) {
  const int32_t i0 = int32_t(band.first), n = int32_t(band.end - band.first);
  const uint32_t* __restrict row = band.row - band.first;
  const uint32_t* __restrict oth = band.other;
  const float* __restrict W = band.weight;
  const float* __restrict NX = band.normalX;
  const float* __restrict NY = band.normalY;
  float* __restrict vx = p.vx.data();
  float* __restrict vy = p.vy.data();
  float* __restrict px = p.x.data();
  float* __restrict py = p.y.data();
  Color* __restrict col = p.color.data();
  const uint32_t* __restrict fl = p.flags.data();
  const uint32_t* __restrict gr = p.group.data();
  const float plateau = c.push.plateau, repulse = c.push.repulse, maxPush = c.push.maxPush;
  const float damp = c.push.damp, bulk = c.push.bulk, visc = c.visc, friction = c.friction;
  const float mix = c.mix;
  const float tension = c.tension, tensileVisc = c.tensileVisc;
  const float spacing = c.solidSpacing, solidMove = c.solidMove, solidPull = c.solidPull;
  const float solidVisc = c.solidVisc;
  const float grain = c.grain, grainMove = c.grainMove, toVel = c.toVel;
  const float rest2 = 0.0025f * toVel * toVel;  // (0.05 diameters a step)²
  const float gx = c.gx, gy = c.gy;
  const uint32_t salt = c.salt;
  const float dt = c.dt;

  constexpr bool kGrains = (M & kModeMixed) != 0;
  const bool upward = kGrains && c.gy > 0.0f;
  for (int32_t step = 0; step < n; ++step) {
    const int32_t i = i0 + (upward ? n - 1 - step : step);
    const uint32_t k0 = row[i], k1 = row[i + 1];
    if (k0 == k1) continue;
    constexpr bool kSequential = kGrains;
    float ux = vx[i], uy = vy[i];
    const float pi = P[i];
    [[maybe_unused]] const float mi = (M & kModeYoung) ? mature[i] : 1.0f;
    float ax = 0.0f, ay = 0.0f;
    [[maybe_unused]] float cxi = 0.0f, cyi = 0.0f;
    particle_simd::ColorRow ci(col[i]);
    [[maybe_unused]] const uint32_t fi = (M & kModeMixed) ? fl[i] : 0u;
    [[maybe_unused]] const uint32_t gi = (M & kModeSolid) ? gr[i] : 0u;
    for (uint32_t k = k0; k < k1; ++k) {
      const uint32_t j = oth[k];
      const float w = W[k], nx = NX[k], ny = NY[k];
      const float vxj = vx[j], vyj = vy[j];
      const float rvx = vxj - ux, rvy = vyj - uy;
      const float vn = rvx * nx + rvy * ny;
      [[maybe_unused]] uint32_t f = 0;
      if constexpr ((M & kModeMixed) != 0) f = fi | fl[j];
      bool viscous = (M & kModeViscous) != 0;
      bool powder = (M & kModePowder) != 0;
      bool tensile = (M & kModeTensile) != 0;
      if constexpr ((M & kModeMixed) != 0) {
        viscous = (f & kViscous) != 0;
        powder = (fi & fl[j] & kPowder) != 0;
        tensile = (f & kTensile) != 0;
      }
      // Pressures and repulsion push apart (a cohesive pair's negative pressure pulls), never
      // by more than a fraction of a diameter a step: two particles squeezed onto one point
      // would otherwise fly off. Two grains only touch (below). |vn| − vn is twice the
      // closing speed, written without a branch.
      float h = powder ? 0.0f : (pi + P[j]) * std::min(w, plateau) + repulse * (w * w);
      h = std::min(h, maxPush);
      // Surface tension: tensile particles also pull on each other in proportion to their
      // weight. Against the repulsion (which grows with w²) the pull wins beyond the rest
      // spacing, so a tensile liquid holds together in drops and draws out into strands.
      if (tensile) h -= tension * w;
      if constexpr ((M & kModeYoung) != 0) {
        // Between newcomers, the push (or pull) moves the pair by what it would travel in a
        // step (see the header).
        const float m = std::min(mi, mature[j]);
        const float move = (h - m * h) * dt;
        px[j] += move * nx;
        py[j] += move * ny;
        cxi += move * nx;
        cyi += move * ny;
        h *= m;
      }
      h += w * (damp * (std::fabs(vn) - vn) - bulk * vn);
      [[maybe_unused]] bool sameSolid = false;
      if constexpr ((M & kModeSolid) != 0) {
        const uint32_t gj = gr[j];
        if (gi != gj && ((gi | gj) & ParticleStore::kSolidBit) != 0) {
          // Different groups, one of them solid: they meet like two solids, a spacing apart.
          // Closing faster than the gap allows in one step, the excess is taken out (so a
          // fast block cannot sink into another); closer than the spacing, they are moved
          // apart (not given speed, which would splash).
          const float gap = (1.0f - w) - spacing;  // diameters, < 0 when closer
          h += 0.5f * std::max(-vn - std::max(gap, 0.0f) * toVel, 0.0f);
          const float move = solidMove * std::max(-gap, 0.0f);
          px[j] += move * nx;
          py[j] += move * ny;
          cxi += move * nx;
          cyi += move * ny;
        } else if ((gi & ParticleStore::kSolidBit) != 0) {
          // Within a solid group: cohesion and thickness, so that the block keeps together
          // and moves as one instead of drawing out thin arms that others could fold around.
          h -= solidPull * w;
          sameSolid = true;
        }
      }
      float dvx = h * nx, dvy = h * ny;
      if (viscous || tensile || sameSolid) {
        // Thick liquid damps relative motion; a tensile one somewhat, so its pull settles
        // into drops instead of ringing.
        const float thick = (viscous ? visc : 0.0f) + (tensile ? tensileVisc : 0.0f) +
                            (sameSolid ? solidVisc : 0.0f);
        dvx -= thick * w * rvx;
        dvy -= thick * w * rvy;
      }
      // Shares of the change: half each, except that a grain resting on a supported grain is
      // held by it as by the floor (see ParticleGrains.h).
      float si = 1.0f, sj = 1.0f;
      if (powder) {
        // Two grains: hard discs that touch without a spring (see ParticleGrains.h).
        const float gap = (1.0f - w) - grain;  // diameters, < 0 when they overlap
        const float excess = std::max(-vn - std::max(gap, 0.0f) * toVel, 0.0f);
        const uint32_t touching = uint32_t(gap < 0.0f) | uint32_t(excess > 0.0f);
        if constexpr (kGrains) {
          // Only a grain at rest is a support: one that moves would pass its motion on.
          // (Integer flags, not branches: these tests come out either way all the time.)
          const float down = nx * gx + ny * gy;  // > 0: j lies below i
          const uint32_t held = touching & uint32_t(down > 0.5f) & uint32_t(support[j]) &
                                uint32_t(vxj * vxj + vyj * vyj < rest2);
          si = 1.0f + float(held);
          sj = 1.0f - float(held);
          support[i] |= uint8_t(held);
        }
        const float hg = 0.5f * excess;
        h += hg;
        dvx += hg * nx;
        dvy += hg * ny;
        const float move = grainMove * std::max(-gap, 0.0f);
        px[j] += sj * move * nx;
        py[j] += sj * move * ny;
        cxi += si * move * nx;
        cyi += si * move * ny;
        // Coulomb friction: the slip along the contact is taken out up to friction × the push.
        const float vt = ny * rvx - nx * rvy;  // along (ny, −nx)
        const float bound = friction * std::max(h, 0.0f);
        const float ft = std::min(std::max(0.5f * vt, -bound), bound);
        dvx -= ft * ny;
        dvy += ft * nx;
      }
      vx[j] = vxj + sj * dvx;
      vy[j] = vyj + sj * dvy;
      if constexpr (kSequential) {
        ux -= si * dvx;
        uy -= si * dvy;
      } else {
        ax += si * dvx;
        ay += si * dvy;
      }
      // Colours: every other pair a step, at twice the rate (the halves swap each step).
      if constexpr ((M & kModeMixed) != 0) {
        if (((k ^ salt) & 1u) == 0 && (fi & fl[j] & kColorMixing) != 0)
          ci.mix(col[j], int32_t(w * mix), particle_simd::ColorRow::noise(k + salt));
      }
    }
    if constexpr (kGrains || (M & (kModeSolid | kModeYoung)) != 0) {
      px[i] -= cxi;
      py[i] -= cyi;
    }
    if constexpr (kSequential) {
      vx[i] = ux;
      vy[i] = uy;
    } else {
      vx[i] -= ax;
      vy[i] -= ay;
    }
    if constexpr ((M & kModeMix) != 0) {
      // The colours of every other pair, after the velocities (they do not depend on them).
      for (uint32_t k = k0 + ((k0 ^ salt) & 1u); k < k1; k += 2)
        ci.mix(col[oth[k]], int32_t(W[k] * mix), particle_simd::ColorRow::noise(k + salt));
    }
    if constexpr ((M & (kModeMix | kModeMixed)) != 0) col[i] = ci.result();
  }
}

// Pressures of particles [i0, i1): a plain function of its numbers, so that the stores to P
// cannot be taken to change them (as they could a lambda's captures).
void pressureRange(const uint32_t* __restrict fl, const float* __restrict rho, float* __restrict P,
                   float k, float r0, float coh, float liquid, float pmax, int32_t i0, int32_t i1) {
  int32_t i = i0;
#if defined(__SSE2__)
  // Four at a time, lane for lane the operations below (std::clamp as a min then a max).
  {
    const __m128i tensile = _mm_set1_epi32(int(kTensile)), powder = _mm_set1_epi32(int(kPowder));
    const __m128i zero = _mm_setzero_si128();
    const __m128 vk = _mm_set1_ps(k), vr0 = _mm_set1_ps(r0), vcoh = _mm_set1_ps(coh);
    const __m128 vliq = _mm_set1_ps(liquid), vmax = _mm_set1_ps(pmax);
    for (; i + 4 <= i1; i += 4) {
      const __m128i f = _mm_loadu_si128(reinterpret_cast<const __m128i*>(fl + i));
      const __m128 notTensile = _mm_castsi128_ps(_mm_cmpeq_epi32(_mm_and_si128(f, tensile), zero));
      const __m128 notPowder = _mm_castsi128_ps(_mm_cmpeq_epi32(_mm_and_si128(f, powder), zero));
      const __m128 lo = _mm_or_ps(_mm_and_ps(notTensile, vliq), _mm_andnot_ps(notTensile, vcoh));
      const __m128 v = _mm_sub_ps(_mm_loadu_ps(rho + i), vr0);
      const __m128 c = _mm_max_ps(lo, _mm_min_ps(vmax, v));
      _mm_storeu_ps(P + i, _mm_and_ps(notPowder, _mm_mul_ps(vk, c)));
    }
  }
#endif
  for (; i < i1; ++i) {
    const uint32_t f = fl[i];
    const float lo = (f & kTensile) != 0 ? coh : liquid;
    P[i] = (f & kPowder) != 0 ? 0.0f : k * std::clamp(rho[i] - r0, lo, pmax);
  }
}

using PassFn = void (*)(ParticleStore&, const PairBand&, const float*, const float*,
                        uint8_t*, const Constants&);

template <uint32_t... Ms>
constexpr auto makeTable(std::integer_sequence<uint32_t, Ms...>) {
  return std::array<PassFn, sizeof...(Ms)>{&pairPass<Ms>...};
}

}  // namespace

void ParticleSolver::prepare(const ParticleStore& p, const SolverStep& s, const ParticleTuning& t) {
  const int32_t n = p.size();
  if (pressure_.size() < size_t(n)) pressure_.resize(size_t(n));
  if (support_.size() < size_t(n)) support_.resize(size_t(n));
  if (s.anyYoung && mature_.size() < size_t(n)) mature_.resize(size_t(n));
  const float halfVel = 0.5f * s.diameter / s.dt;
  // Pressure of each particle from its crowding, in half-velocity units. Below the rest
  // density a liquid keeps a slightly negative pressure (cohesion, strong for tensile
  // particles). Grains have none: they rest on their contacts and friction, which is what
  // lets a heap keep its slope (a pressure would push a heap flat like water).
  rest_ = t.restDensity;
  maxPressure_ = t.maxPressure;
  cohesion_ = -t.cohesion;
  liquidCohesion_ = -t.liquidCohesion;
  k_ = t.pressure * halfVel;
  young_ = s.anyYoung;
  push_.plateau = t.pressurePlateau;
  push_.repulse = t.repulsion * halfVel;
  push_.maxPush = t.maxPush * halfVel;
  const float damping = std::clamp(s.damping, 0.0f, 4.0f);
  push_.damp = 0.25f * t.approachDamping * damping;
  push_.bulk = 0.5f * t.bulkDamping * damping;
}

void ParticleSolver::pressurize(const ParticleStore& p, const float* rho, uint32_t i0, uint32_t i1) {
  pressureRange(p.flags.data(), rho, pressure_.data(), k_, rest_, cohesion_, liquidCohesion_,
                maxPressure_, int32_t(i0), int32_t(i1));
  std::fill(support_.begin() + i0, support_.begin() + i1, uint8_t(0));
  if (young_) {
    // How far each particle has come from a newcomer (0) to an ordinary particle (1).
    constexpr float inv = 1.0f / float(ParticleStore::kMatureAge);
    const uint8_t* age = p.age.data();
    float* mature = mature_.data();
    for (uint32_t i = i0; i < i1; ++i) mature[i] = float(age[i]) * inv;
  }
}

void ParticleSolver::relax(const ParticleTeam& team, ParticleStore& p, const ParticlePairs& pairs,
                           const SolverStep& s, const ParticleTuning& t, BandHook done) {
  const float halfVel = 0.5f * s.diameter / s.dt;
  Constants c{};
  c.push = push_;
  c.visc = 0.5f * t.viscosity;
  c.tension = t.tension * halfVel;
  c.tensileVisc = 0.5f * t.tensileViscosity;
  c.friction = t.powderFriction;
  c.grain = t.grainSize;
  c.grainMove = 0.5f * t.grainStiffness * s.diameter;
  c.toVel = s.diameter / s.dt;
  c.dt = s.dt;
  c.gx = s.gravityX;
  c.gy = s.gravityY;
  // Each pair mixes every other step, at twice the rate.
  c.mix = std::clamp(2.0f * t.colorMixing, 0.0f, 0.5f) * 254.0f;
  c.salt = s.salt;
  c.solidSpacing = t.solidSpacing;
  c.solidMove = 0.5f * t.solidStiffness * s.diameter;
  c.solidPull = t.solidCohesion * halfVel;
  c.solidVisc = 0.5f * t.solidViscosity;

  uint32_t mode = 0;
  if (s.flagsAny == s.flagsAll) {
    if (s.flagsAll & kViscous) mode |= kModeViscous;
    if (s.flagsAll & kPowder) mode |= kModePowder;
    if (s.flagsAll & kColorMixing) mode |= kModeMix;
    if (s.flagsAll & kTensile) mode |= kModeTensile;
  } else {
    mode |= kModeMixed;
  }
  if (s.anySolid) mode |= kModeSolid;
  if (s.anyYoung) mode |= kModeYoung;
  if ((mode & (kModePowder | kModeMixed)) == kModePowder) {
    // Every particle is a grain: the grain pass.
    GrainConstants g;
    g.size = t.grainSize * s.diameter;
    g.friction = t.grainFriction;
    g.load = s.load;
    g.roughness = t.grainRoughness;
    g.dt = s.dt;
    g.gx = s.gravityX;
    g.gy = s.gravityY;
    g.roll = t.grainRoll * g.size;
    g.perched = t.grainPerched;
    g.mix = c.mix;
    g.salt = s.salt;
    g.solidSpacing = t.solidSpacing * s.diameter;
    solveGrains(team, p, pairs, g, (mode & kModeMix) != 0, (mode & kModeSolid) != 0);
    return;
  }
  static constexpr auto table = makeTable(std::make_integer_sequence<uint32_t, 128>{});
  const PassFn pass = table[mode];
  const auto band = [&](int32_t b) {
    pass(p, pairs.band(b), pressure_.data(), mature_.data(), support_.data(), c);
  };
  if (done.call != nullptr)
    forBandsApart(team, pairs.bandCount(), band, done);
  else
    forBandsApart(team, pairs.bandCount(), band);
}

}  // namespace tess
