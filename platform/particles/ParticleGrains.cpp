#include "platform/particles/ParticleGrains.h"

#include <algorithm>
#include <cmath>

#include "platform/particles/ParticleSimd.h"
#include "platform/particles/ParticleTypes.h"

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

// Stores a velocity, cut down to the speed limit.
inline void limit(float ux, float uy, float vmax, float& vx, float& vy) {
  const float s2 = ux * ux + uy * uy;
  const float k = s2 > vmax * vmax ? vmax / std::sqrt(s2) : 1.0f;
  vx = ux * k;
  vy = uy * k;
}

// After the move, bottom rows first: a pair of grains closer than a grain's size is pushed apart
// to it. The upper grain takes the more of the push the more upright the pair stands (shock
// propagation: the lower one rests on what is below it, which this pass has settled already),
// so a deep heap holds its grains apart in one pass instead of sinking into itself. The slip of
// the step along a touching pair is held back up to the friction times the load (the push, or
// at least what the grain's own weight presses in a step): a heap keeps its slope.
template <bool kMixed>
void settleBand(ParticleStore& p, const PairBand& band, const GrainSettle& c) {
  const uint32_t* __restrict row = band.row - band.first;
  const uint32_t* __restrict oth = band.other;
  const float* __restrict NX = band.normalX;
  const float* __restrict NY = band.normalY;
  float* __restrict px = p.x.data();
  float* __restrict py = p.y.data();
  float* __restrict vx = p.vx.data();
  float* __restrict vy = p.vy.data();
  const float* __restrict ox = p.ox.data();
  const float* __restrict oy = p.oy.data();
  const uint32_t* __restrict fl = p.flags.data();
  const float size = c.size, size2 = size * size, gx = c.gx, gy = c.gy;
  const float friction = c.friction, load = c.load;
  const uint32_t salt = c.salt;
  const float vmax = c.maxSpeed;
  // Within about 8° of upright, and the sideways shift a step of a grain perched so.
  constexpr float kPerched = 0.99f;
  const float roll = 0.02f * size;
  const bool upward = gy > 0.0f;
  const int32_t n = int32_t(band.end - band.first);
  for (int32_t step = 0; step < n; ++step) {
    const uint32_t i = band.first + uint32_t(upward ? n - 1 - step : step);
    const uint32_t k0 = row[i], k1 = row[i + 1];
    if (k0 == k1) continue;
    if constexpr (kMixed) {
      if ((fl[i] & particle_flags::kPowder) == 0) continue;
    }
    // The grain's own moves are summed over its row and made at its end, so that its pairs do
    // not wait on each other; each partner moves at once.
    const float xi = px[i], yi = py[i], sxi = xi - ox[i], syi = yi - oy[i];
    const float vxi = vx[i], vyi = vy[i];
    float ax = 0.0f, ay = 0.0f, bx = 0.0f, by = 0.0f;
    for (uint32_t k = k0; k < k1; ++k) {
      const uint32_t j = oth[k];
      if constexpr (kMixed) {
        if ((fl[j] & particle_flags::kPowder) == 0) continue;
      }
      const float dx = px[j] - xi, dy = py[j] - yi;
      const float r2 = dx * dx + dy * dy;
      if (!(r2 < size2)) continue;
      const float r = std::sqrt(r2);
      // Grains on one point part along the pair's listed normal.
      const bool apart = r > 1e-6f * size;
      const float nx = apart ? dx / r : NX[k], ny = apart ? dy / r : NY[k];
      const float depth = size - r;
      // j below i: i is the upper grain.
      const float down = nx * gx + ny * gy;
      const float si = std::clamp(0.5f + 0.5f * down, 0.0f, 1.0f), sj = 1.0f - si;
      // The slip of the step along the pair, held back up to friction × load.
      const float tx = -ny, ty = nx;
      const float slip = ((px[j] - ox[j]) - sxi) * tx + ((py[j] - oy[j]) - syi) * ty;
      const float bound = friction * (depth + load);
      float held = std::clamp(slip, -bound, bound);
      // A grain perched on top of one below (a stack, a lattice) is balanced on a point: it
      // rolls off to one side or the other, picked by the step and the pair, as any grain
      // of a real heap would that stood so.
      if (down > kPerched) held += (((i * 2654435761u) ^ (salt * 40503u)) & 0x100u ? roll : -roll);
      const float mx = depth * nx + held * tx, my = depth * ny + held * ty;
      ax -= si * mx;
      ay -= si * my;
      px[j] += sj * mx;
      py[j] += sj * my;
      // The closing speed and the slip speed that the contact held go too.
      const float rvx = vx[j] - vxi, rvy = vy[j] - vyi;
      const float vn = std::min(rvx * nx + rvy * ny, 0.0f);
      const float vt = (slip == held) ? rvx * tx + rvy * ty : 0.0f;
      const float ex = vn * nx + vt * tx, ey = vn * ny + vt * ty;
      bx += si * ex;
      by += si * ey;
      limit(vx[j] - sj * ex, vy[j] - sj * ey, vmax, vx[j], vy[j]);
    }
    px[i] = xi + ax;
    py[i] = yi + ay;
    limit(vxi + bx, vyi + by, vmax, vx[i], vy[i]);
  }
}

}  // namespace

void relaxGrains(const ParticleTeam& team, ParticleStore& p, const ParticlePairs& pairs,
                 uint8_t* support, const GrainConstants& c, bool mixColors, bool solidGroups) {
  using Pass = void (*)(ParticleStore&, const PairBand&, uint8_t*, const GrainConstants&);
  const Pass velocities = mixColors ? (solidGroups ? &grainVelocities<true, true> : &grainVelocities<true, false>)
                                    : (solidGroups ? &grainVelocities<false, true> : &grainVelocities<false, false>);
  forBandsApart(team, pairs.bandCount(), [&](int32_t b) { velocities(p, pairs.band(b), support, c); });
}

void settleGrains(const ParticleTeam& team, ParticleStore& p, const ParticlePairs& pairs,
                  const GrainSettle& c, bool mixedKinds) {
  const auto settle = mixedKinds ? &settleBand<true> : &settleBand<false>;
  forBandsApart(team, pairs.bandCount(), [&](int32_t b) { settle(p, pairs.band(b), c); });
}

}  // namespace tess
