#include "platform/particles/ParticleSolver.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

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
};

// Everything the pass needs, in half-velocity units (each side of a pair takes half).
struct Constants {
  PairPush push;
  float visc;          // viscous relative velocity removed per unit weight
  float friction;      // powder Coulomb coefficient
  float slip;          // share of the tangential slip a powder pair takes out (before the bound)
  float mix;           // colour mixing per unit weight, in 1/256
  float solidSpacing;  // diameters
  float solid;         // separation error (diameters) to velocity
};

// One pass over the pairs, particle by particle. For liquids, particle i's own velocity is taken
// as it is at the start of its row, so the pairs of a row do not wait on each other, and its
// changes are summed and added at the end of the row. Grains update it pair by pair instead
// (Gauss–Seidel): friction that held every contact against a stale velocity would overshoot as
// soon as a grain has more than one contact, and the heap would never come to rest.
template <uint32_t M>
void pairPass(ParticleStore& p, const ParticlePairs& pairs, const float* __restrict P,
              const Constants& c) {
  const int32_t n = p.size();
  const uint32_t* __restrict row = pairs.rowStart();
  const uint32_t* __restrict oth = pairs.other();
  const float* __restrict W = pairs.weight();
  const float* __restrict NX = pairs.normalX();
  const float* __restrict NY = pairs.normalY();
  float* __restrict vx = p.vx.data();
  float* __restrict vy = p.vy.data();
  Color* __restrict col = p.color.data();
  const uint32_t* __restrict fl = p.flags.data();
  const uint32_t* __restrict gr = p.group.data();
  const float plateau = c.push.plateau, repulse = c.push.repulse, maxPush = c.push.maxPush;
  const float damp = c.push.damp, visc = c.visc, friction = c.friction, mix = c.mix;
  const float spacing = c.solidSpacing, solid = c.solid;

  for (int32_t i = 0; i < n; ++i) {
    const uint32_t k0 = row[i], k1 = row[i + 1];
    if (k0 == k1) continue;
    constexpr bool kSequential = (M & (kModePowder | kModeMixed)) != 0;
    float ux = vx[i], uy = vy[i];
    const float pi = P[i];
    float ax = 0.0f, ay = 0.0f;
    Color ci{};
    if constexpr ((M & (kModeMix | kModeMixed)) != 0) ci = col[i];
    [[maybe_unused]] const uint32_t fi = (M & kModeMixed) ? fl[i] : 0u;
    [[maybe_unused]] const uint32_t gi = (M & kModeSolid) ? gr[i] : 0u;
    for (uint32_t k = k0; k < k1; ++k) {
      const uint32_t j = oth[k];
      const float w = W[k], nx = NX[k], ny = NY[k];
      const float vxj = vx[j], vyj = vy[j];
      const float rvx = vxj - ux, rvy = vyj - uy;
      const float vn = rvx * nx + rvy * ny;
      // Pressures and repulsion push apart (a cohesive pair's negative pressure pulls), never
      // by more than a fraction of a diameter a step: two particles squeezed onto one point
      // would otherwise fly off. |vn| − vn is twice the closing speed, without a branch.
      float h = (pi + P[j]) * std::min(w, plateau) + repulse * (w * w);
      h = std::min(h, maxPush) + damp * w * (std::fabs(vn) - vn);
      [[maybe_unused]] uint32_t f = 0;
      if constexpr ((M & kModeMixed) != 0) f = fi | fl[j];
      if constexpr ((M & kModeSolid) != 0) {
        const uint32_t gj = gr[j];
        if (gi != gj && ((gi | gj) & ParticleStore::kSolidBit) != 0) {
          // Different groups, one of them solid: keep them a spacing apart, inelastically.
          const float gap = spacing - (1.0f - w);
          if (gap > 0.0f) h += solid * gap + 0.125f * (std::fabs(vn) - vn);
        }
      }
      float dvx = h * nx, dvy = h * ny;
      bool viscous = (M & kModeViscous) != 0;
      bool powder = (M & kModePowder) != 0;
      if constexpr ((M & kModeMixed) != 0) {
        viscous = (f & kViscous) != 0;
        powder = (f & kPowder) != 0;
      }
      if (viscous) {
        dvx -= visc * w * rvx;
        dvy -= visc * w * rvy;
      }
      if (powder) {
        // Coulomb friction: the tangential slip is resisted up to friction × the push.
        const float vt = ny * rvx - nx * rvy;  // along (ny, −nx)
        const float bound = friction * std::max(h, 0.0f);
        const float ft = std::clamp(c.slip * vt, -bound, bound);
        dvx -= ft * ny;
        dvy += ft * nx;
      }
      vx[j] = vxj + dvx;
      vy[j] = vyj + dvy;
      if constexpr (kSequential) {
        ux -= dvx;
        uy -= dvy;
      } else {
        ax += dvx;
        ay += dvy;
      }
      if constexpr ((M & kModeMix) != 0) {
        particle_simd::mixColors(ci, col[j], int32_t(w * mix));
      } else if constexpr ((M & kModeMixed) != 0) {
        if ((fi & fl[j] & kColorMixing) != 0) particle_simd::mixColors(ci, col[j], int32_t(w * mix));
      }
    }
    if constexpr (kSequential) {
      vx[i] = ux;
      vy[i] = uy;
    } else {
      vx[i] -= ax;
      vy[i] -= ay;
    }
    if constexpr ((M & (kModeMix | kModeMixed)) != 0) col[i] = ci;
  }
}

using PassFn = void (*)(ParticleStore&, const ParticlePairs&, const float*, const Constants&);

template <uint32_t... Ms>
constexpr auto makeTable(std::integer_sequence<uint32_t, Ms...>) {
  return std::array<PassFn, sizeof...(Ms)>{&pairPass<Ms>...};
}

}  // namespace

void ParticleSolver::solve(ParticleStore& p, ParticlePairs& pairs, const SolverStep& s,
                           const ParticleTuning& t) {
  const int32_t n = p.size();
  if (pressure_.size() < size_t(n)) pressure_.resize(size_t(n));
  const float halfVel = 0.5f * s.diameter / s.dt;

  // Pressure of each particle from its crowding, in half-velocity units. Below the rest
  // density a liquid keeps a slightly negative pressure (cohesion, strong for tensile
  // particles); grains none.
  {
    const float* rho = pairs.density().data();
    const uint32_t* fl = p.flags.data();
    float* P = pressure_.data();
    const float r0 = t.restDensity, pmax = t.maxPressure;
    const float coh = -t.cohesion, liquid = -t.liquidCohesion;
    const float k = t.pressure * halfVel;
    for (int32_t i = 0; i < n; ++i) {
      const uint32_t f = fl[i];
      const float lo = (f & kTensile) != 0 ? coh : (f & kPowder) != 0 ? 0.0f : liquid;
      P[i] = k * std::clamp(rho[i] - r0, lo, pmax);
    }
  }

  push_.plateau = t.pressurePlateau;
  push_.repulse = t.repulsion * halfVel;
  push_.maxPush = t.maxPush * halfVel;
  push_.damp = 0.25f * t.approachDamping * std::clamp(s.damping, 0.0f, 4.0f);
  Constants c{};
  c.push = push_;
  c.visc = 0.5f * t.viscosity;
  c.friction = t.powderFriction;
  c.slip = 0.5f * std::clamp(t.powderGrip, 0.0f, 1.0f);
  c.mix = std::clamp(t.colorMixing, 0.0f, 0.5f) * 256.0f;
  c.solidSpacing = t.solidSpacing;
  c.solid = t.solidStiffness * halfVel;

  uint32_t mode = 0;
  if (s.flagsAny == s.flagsAll) {
    if (s.flagsAll & kViscous) mode |= kModeViscous;
    if (s.flagsAll & kPowder) mode |= kModePowder;
    if (s.flagsAll & kColorMixing) mode |= kModeMix;
  } else {
    mode |= kModeMixed;
  }
  if (s.anySolid) mode |= kModeSolid;
  static constexpr auto table = makeTable(std::make_integer_sequence<uint32_t, 32>{});
  table[mode](p, pairs, pressure_.data(), c);
}

}  // namespace tess
