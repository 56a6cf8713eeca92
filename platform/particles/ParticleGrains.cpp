#include "platform/particles/ParticleGrains.h"

#include <algorithm>
#include <cmath>

#include "platform/particles/ParticleSimd.h"

namespace tess {

namespace {

// Velocities: contacts, friction and support, pair by pair: each pair sees both velocities as
// the pairs before it left them, and its change goes to both grains in full, equal and
// opposite (or to the upper one alone when it is held). A grain's own change must not be scaled
// down against its partner's: a stream falling onto a heap that moves would then give the grains
// below it more than it lost itself, and drive them ever denser into the floor.
template <bool kMix, bool kSolid>
void grainVelocities(ParticleStore& p, const PairBand& band, uint8_t* __restrict support,
                     const GrainConstants& c) {
  const int32_t i0 = int32_t(band.first), n = int32_t(band.end - band.first);
  const uint32_t* __restrict row = band.row - band.first;
  const uint32_t* __restrict oth = band.other;
  const float* __restrict W = band.weight;
  const float* __restrict NX = band.normalX;
  const float* __restrict NY = band.normalY;
  float* __restrict vx = p.vx.data();
  float* __restrict vy = p.vy.data();
  Color* __restrict col = p.color.data();
  const uint32_t* __restrict gr = p.group.data();
  const float friction = c.friction, grain = c.grain, toVel = c.toVel;
  const float gx = c.gx, gy = c.gy, mix = c.mix;
  const uint32_t salt = c.salt;
  const float spacing = c.solidSpacing, solid = c.solid;
  // Only a grain at rest is a support: one that moves would pass its motion on.
  const float rest2 = 0.0025f * toVel * toVel;  // (0.05 diameters a step)²
  // Against gravity: bottom rows first when it points down (rows run top to bottom).
  const bool upward = gy > 0.0f;

  for (int32_t step = 0; step < n; ++step) {
    const int32_t i = i0 + (upward ? n - 1 - step : step);
    const uint32_t k0 = row[i], k1 = row[i + 1];
    float ux = vx[i], uy = vy[i];
    uint32_t heldAny = support[i] != 0;
    particle_simd::ColorRow ci(col[i]);
    [[maybe_unused]] const uint32_t gi = kSolid ? gr[i] : 0u;
    for (uint32_t k = k0; k < k1; ++k) {
      const uint32_t j = oth[k];
      const float w = W[k], nx = NX[k], ny = NY[k];
      const float vxj = vx[j], vyj = vy[j];
      const float rvx = vxj - ux, rvy = vyj - uy;
      const float vn = rvx * nx + rvy * ny;
      // A pair closing faster than its gap allows in one step loses the excess (so a fast
      // grain cannot sink into a heap); a touching pair loses all of its closing speed.
      const float gap = (1.0f - w) - grain;  // diameters, < 0 when they overlap
      const float allowed = std::max(gap, 0.0f) * toVel;
      float h = 0.5f * std::max(-vn - allowed, 0.0f);
      // Integer flags, not branches: these tests come out either way all the time.
      const uint32_t touching = uint32_t(-vn >= allowed) | uint32_t(gap < 0.0f);
      const uint32_t held = touching & uint32_t(support[j] != 0) &
                            uint32_t(nx * gx + ny * gy > 0.5f) &
                            uint32_t(vxj * vxj + vyj * vyj < rest2);
      if constexpr (kSolid) {
        const uint32_t gj = gr[j];
        if (gi != gj && ((gi | gj) & ParticleStore::kSolidBit) != 0) {
          const float sgap = (1.0f - w) - spacing;
          h += solid * std::max(-sgap, 0.0f) +
               0.5f * std::max(-vn - std::max(sgap, 0.0f) * toVel, 0.0f);
        }
      }
      // Coulomb friction: the slip along the contact is taken out up to friction × the push.
      const float vt = ny * rvx - nx * rvy;  // along (ny, −nx)
      const float bound = friction * h;
      const float ft = std::min(std::max(0.5f * vt, -bound), bound);
      const float dvx = h * nx - ft * ny, dvy = h * ny + ft * nx;
      const float si = 1.0f + float(held), sj = 1.0f - float(held);
      vx[j] = vxj + sj * dvx;
      vy[j] = vyj + sj * dvy;
      ux -= si * dvx;
      uy -= si * dvy;
      heldAny |= held;
      // Colours: every other pair a step, at twice the rate (the halves swap each step).
      if constexpr (kMix) {
        if (((k ^ salt) & 1u) == 0) ci.mix(col[j], int32_t(w * mix), particle_simd::ColorRow::noise(k + salt));
      }
    }
    vx[i] = ux;
    vy[i] = uy;
    support[i] = uint8_t(heldAny);
    if constexpr (kMix) col[i] = ci.result();
  }
}

// Positions: each overlap is partly undone, by moving the grains apart (the upper one alone
// when it rests on a supported grain, which stays where it is).
void grainPositions(ParticleStore& p, const PairBand& band, const uint8_t* __restrict support,
                    const GrainConstants& c) {
  const uint32_t* __restrict row = band.row - band.first;
  const uint32_t* __restrict oth = band.other;
  const float* __restrict W = band.weight;
  const float* __restrict NX = band.normalX;
  const float* __restrict NY = band.normalY;
  float* __restrict px = p.x.data();
  float* __restrict py = p.y.data();
  const float grain = c.grain, move = c.move, gx = c.gx, gy = c.gy;
  for (uint32_t i = band.first; i < band.end; ++i) {
    const uint32_t k0 = row[i], k1 = row[i + 1];
    if (k0 == k1) continue;
    float cx = 0.0f, cy = 0.0f;
    for (uint32_t k = k0; k < k1; ++k) {
      const uint32_t j = oth[k];
      const float nx = NX[k], ny = NY[k];
      const float m = move * std::max(grain - (1.0f - W[k]), 0.0f);
      const uint32_t held = uint32_t(support[j] != 0) & uint32_t(nx * gx + ny * gy > 0.5f);
      const float si = 1.0f + float(held), sj = 1.0f - float(held);
      px[j] += sj * m * nx;
      py[j] += sj * m * ny;
      cx += si * m * nx;
      cy += si * m * ny;
    }
    px[i] -= cx;
    py[i] -= cy;
  }
}

}  // namespace

void relaxGrains(const ParticleTeam& team, ParticleStore& p, const ParticlePairs& pairs,
                 uint8_t* support, const GrainConstants& c, bool mixColors, bool solidGroups) {
  using Pass = void (*)(ParticleStore&, const PairBand&, uint8_t*, const GrainConstants&);
  const Pass velocities = mixColors ? (solidGroups ? &grainVelocities<true, true> : &grainVelocities<true, false>)
                                    : (solidGroups ? &grainVelocities<false, true> : &grainVelocities<false, false>);
  forBandsApart(team, pairs.bandCount(), [&](int32_t b) { velocities(p, pairs.band(b), support, c); });
  forBandsApart(team, pairs.bandCount(), [&](int32_t b) { grainPositions(p, pairs.band(b), support, c); });
}

}  // namespace tess
