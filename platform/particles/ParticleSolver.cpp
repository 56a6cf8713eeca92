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

struct Constants {
  float cPressure, cNear;       // pressure to relative velocity, m/s
  float cDamp;                  // approach damping per unit weight
  float cVisc, cBaseVisc;       // viscosity per unit weight
  float friction;               // powder Coulomb coefficient
  int32_t mix256;               // colour mixing per unit weight, in 1/256
  float solidSpacing;           // m
  float cSolid;                 // 1/s: separation error to velocity
  float maxPush;                // m/s
  float plateau;                // weight above which the pressure push stops growing
};

template <uint32_t M>
void pairPass(ParticleStore& p, const ParticlePairs& pairs, const float* P, const float* PN,
              const Constants& c) {
  const int32_t n = p.size();
  const uint32_t* row = pairs.rowStart();
  const uint32_t* oth = pairs.other();
  const float* W = pairs.weight();
  const float* NX = pairs.normalX();
  const float* NY = pairs.normalY();
  float* vx = p.vx.data();
  float* vy = p.vy.data();
  Color* col = p.color.data();
  const uint32_t* fl = p.flags.data();
  const uint32_t* gr = p.group.data();

  for (int32_t i = 0; i < n; ++i) {
    const uint32_t k0 = row[i], k1 = row[i + 1];
    if (k0 == k1) continue;
    float vxi = vx[i], vyi = vy[i];
    const float pi = P[i], pni = PN[i];
    Color ci{};
    if constexpr ((M & (kModeMix | kModeMixed)) != 0) ci = col[i];
    [[maybe_unused]] const uint32_t fi = (M & kModeMixed) ? fl[i] : 0u;
    [[maybe_unused]] const uint32_t gi = (M & kModeSolid) ? gr[i] : 0u;
    for (uint32_t k = k0; k < k1; ++k) {
      const uint32_t j = oth[k];
      const float w = W[k], nx = NX[k], ny = NY[k];
      const float rvx = vx[j] - vxi, rvy = vy[j] - vyi;
      const float vn = rvx * nx + rvy * ny;
      // Pressure and near pressure push apart (or, for cohesive particles, pull together);
      // approach damping takes out part of a closing speed.
      float push = c.cPressure * (pi + P[j]) * std::min(w, c.plateau) +
                   c.cNear * (pni + PN[j]) * w * w;
      // A pair never springs apart by more than a fraction of a diameter in one step (two
      // particles squeezed onto one point would otherwise fly off).
      push = std::min(push, c.maxPush) + c.cDamp * w * std::max(-vn, 0.0f);
      [[maybe_unused]] uint32_t f = 0;
      if constexpr ((M & kModeMixed) != 0) f = fi | fl[j];
      if constexpr ((M & kModeSolid) != 0) {
        const uint32_t gj = gr[j];
        if (gi != gj && ((gi | gj) & ParticleStore::kSolidBit) != 0) {
          // Different groups, one of them solid: keep them a full spacing apart, inelastically.
          const float gap = c.solidSpacing - (1.0f - w);  // in diameters
          if (gap > 0.0f) push += c.cSolid * gap + 0.5f * std::max(-vn, 0.0f);
        }
      }
      float dvx = push * nx, dvy = push * ny;
      bool viscous = (M & kModeViscous) != 0;
      bool powder = (M & kModePowder) != 0;
      if constexpr ((M & kModeMixed) != 0) {
        viscous = (f & kViscous) != 0;
        powder = (f & kPowder) != 0;
      }
      const float visc = viscous ? c.cVisc : c.cBaseVisc;
      dvx -= visc * w * rvx;
      dvy -= visc * w * rvy;
      if (powder) {
        // Coulomb friction: the tangential slip is resisted up to friction × the push.
        const float vt = ny * rvx - nx * rvy;  // along (ny, -nx)
        const float bound = c.friction * std::max(push, 0.0f);
        const float ft = std::clamp(0.5f * vt, -bound, bound);
        dvx -= ft * ny;
        dvy += ft * nx;
      }
      vx[j] += 0.5f * dvx;
      vy[j] += 0.5f * dvy;
      vxi -= 0.5f * dvx;
      vyi -= 0.5f * dvy;
      if constexpr ((M & kModeMix) != 0) {
        particle_simd::mixColors(ci, col[j], int32_t(w * float(c.mix256)));
      } else if constexpr ((M & kModeMixed) != 0) {
        if ((fi & fl[j] & kColorMixing) != 0) particle_simd::mixColors(ci, col[j], int32_t(w * float(c.mix256)));
      }
    }
    vx[i] = vxi;
    vy[i] = vyi;
    if constexpr ((M & (kModeMix | kModeMixed)) != 0) col[i] = ci;
  }
}

using PassFn = void (*)(ParticleStore&, const ParticlePairs&, const float*, const float*,
                        const Constants&);

template <uint32_t... Ms>
constexpr auto makeTable(std::integer_sequence<uint32_t, Ms...>) {
  return std::array<PassFn, sizeof...(Ms)>{&pairPass<Ms>...};
}

}  // namespace

void ParticleSolver::solve(ParticleStore& p, ParticlePairs& pairs, const SolverStep& s,
                           const ParticleTuning& t) {
  const int32_t n = p.size();
  if (pressure_.size() < size_t(n)) {
    pressure_.resize(size_t(n));
    nearPressure_.resize(size_t(n));
  }
  // Pressures from the kernel sums. Each particle carries a pressure from step to step and
  // adds to it the excess of its predicted density over the rest density, so that in a resting
  // pool the pressure grows until the density is the rest density at every depth (one pass a
  // step then holds a deep pool up without squeezing it). A share of the current excess acts
  // at once on top. Cohesive (tensile) particles may hold a negative pressure, the others not.
  {
    const float* rho = pairs.density().data();
    const float* rhoN = pairs.nearDensity().data();
    const uint32_t* fl = p.flags.data();
    float* carried = p.pressure.data();
    float* P = pressure_.data();
    float* PN = nearPressure_.data();
    const float r0 = t.restDensity, pmax = t.maxPressure, coh = t.cohesion;
    const float gain = t.pressureGain, prop = t.pressureProportional;
    for (int32_t i = 0; i < n; ++i) {
      const float e = rho[i] - r0;
      const float lo = (fl[i] & kTensile) != 0 ? -coh : 0.0f;
      const float c = std::clamp(carried[i] + gain * e, lo, pmax);
      carried[i] = c;
      P[i] = std::clamp(c + prop * e, lo, pmax);
      PN[i] = std::clamp(rhoN[i], 0.0f, pmax);
    }
  }

  Constants c{};
  const float toVel = s.diameter / s.dt;
  c.cPressure = t.pressure * toVel;
  c.cNear = t.nearPressure * toVel;
  c.cDamp = t.approachDamping * std::clamp(s.damping, 0.0f, 4.0f);
  c.cVisc = t.viscosity;
  c.cBaseVisc = t.baseViscosity;
  c.friction = t.powderFriction;
  c.mix256 = int32_t(std::clamp(t.colorMixing, 0.0f, 0.5f) * 256.0f);
  c.solidSpacing = t.solidSpacing;
  c.cSolid = t.solidStiffness * toVel;
  c.maxPush = t.maxPush * toVel;
  c.plateau = t.pressurePlateau;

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
  table[mode](p, pairs, pressure_.data(), nearPressure_.data(), c);
}

}  // namespace tess
