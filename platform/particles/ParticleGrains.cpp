#include "platform/particles/ParticleGrains.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/particles/ParticleSimd.h"
#include "platform/particles/ParticleTypes.h"

namespace tess {

namespace {

// Four pairs of a grain's row side by side. A row's partners are all different grains, so its
// pairs can be solved four at once: each lane reads its partner, and writes it back, without
// waiting on the others. SSE2 on x86-64, the same arithmetic lane by lane elsewhere (exact
// operations only, so both give the same bits).
struct Lanes {
#if defined(__SSE2__)
  __m128 v;
  static Lanes of(__m128 a) { return Lanes{a}; }
  static Lanes all(float a) { return of(_mm_set1_ps(a)); }
  static Lanes load(const float* p) { return of(_mm_loadu_ps(p)); }
  static Lanes gather(const float* p, const uint32_t* j) { return of(_mm_setr_ps(p[j[0]], p[j[1]], p[j[2]], p[j[3]])); }
  void store(float* out) const { _mm_storeu_ps(out, v); }
  friend Lanes operator+(Lanes a, Lanes b) { return of(_mm_add_ps(a.v, b.v)); }
  friend Lanes operator-(Lanes a, Lanes b) { return of(_mm_sub_ps(a.v, b.v)); }
  friend Lanes operator*(Lanes a, Lanes b) { return of(_mm_mul_ps(a.v, b.v)); }
  friend Lanes operator/(Lanes a, Lanes b) { return of(_mm_div_ps(a.v, b.v)); }
  friend Lanes operator<(Lanes a, Lanes b) { return of(_mm_cmplt_ps(a.v, b.v)); }
  friend Lanes operator>(Lanes a, Lanes b) { return of(_mm_cmpgt_ps(a.v, b.v)); }
  friend Lanes operator>=(Lanes a, Lanes b) { return of(_mm_cmpge_ps(a.v, b.v)); }
  friend Lanes operator==(Lanes a, Lanes b) { return of(_mm_cmpeq_ps(a.v, b.v)); }
  friend Lanes operator&(Lanes a, Lanes b) { return of(_mm_and_ps(a.v, b.v)); }
  friend Lanes operator|(Lanes a, Lanes b) { return of(_mm_or_ps(a.v, b.v)); }
  /// a where the mask is set, else 0.
  static Lanes andNot(Lanes mask, Lanes a) { return of(_mm_andnot_ps(mask.v, a.v)); }
  static Lanes min(Lanes a, Lanes b) { return of(_mm_min_ps(a.v, b.v)); }
  static Lanes max(Lanes a, Lanes b) { return of(_mm_max_ps(a.v, b.v)); }
  static Lanes sqrt(Lanes a) { return of(_mm_sqrt_ps(a.v)); }
  /// Bit l set for each lane l whose mask is set.
  int bits() const { return _mm_movemask_ps(v); }
  float operator[](int l) const {
    alignas(16) float f[4];
    _mm_store_ps(f, v);
    return f[l];
  }
  /// Lanes with a mask set where `on` has bit l set.
  static Lanes mask(int on) {
    return of(_mm_castsi128_ps(_mm_cmpgt_epi32(_mm_and_si128(_mm_set1_epi32(on), _mm_setr_epi32(1, 2, 4, 8)), _mm_setzero_si128())));
  }
#else
  float v[4];
  template <class F>
  static Lanes each(F f) {
    Lanes r;
    for (int l = 0; l < 4; ++l) r.v[l] = f(l);
    return r;
  }
  static float bitsOf(bool b) { return std::bit_cast<float>(b ? ~0u : 0u); }
  static bool on(float f) { return std::bit_cast<uint32_t>(f) != 0; }
  static float andBits(float a, float b) { return std::bit_cast<float>(std::bit_cast<uint32_t>(a) & std::bit_cast<uint32_t>(b)); }
  static Lanes all(float a) { return each([&](int) { return a; }); }
  static Lanes load(const float* p) { return each([&](int l) { return p[l]; }); }
  static Lanes gather(const float* p, const uint32_t* j) { return each([&](int l) { return p[j[l]]; }); }
  void store(float* out) const { for (int l = 0; l < 4; ++l) out[l] = v[l]; }
  friend Lanes operator+(Lanes a, Lanes b) { return each([&](int l) { return a.v[l] + b.v[l]; }); }
  friend Lanes operator-(Lanes a, Lanes b) { return each([&](int l) { return a.v[l] - b.v[l]; }); }
  friend Lanes operator*(Lanes a, Lanes b) { return each([&](int l) { return a.v[l] * b.v[l]; }); }
  friend Lanes operator/(Lanes a, Lanes b) { return each([&](int l) { return a.v[l] / b.v[l]; }); }
  friend Lanes operator<(Lanes a, Lanes b) { return each([&](int l) { return bitsOf(a.v[l] < b.v[l]); }); }
  friend Lanes operator>(Lanes a, Lanes b) { return each([&](int l) { return bitsOf(a.v[l] > b.v[l]); }); }
  friend Lanes operator>=(Lanes a, Lanes b) { return each([&](int l) { return bitsOf(a.v[l] >= b.v[l]); }); }
  friend Lanes operator==(Lanes a, Lanes b) { return each([&](int l) { return bitsOf(a.v[l] == b.v[l]); }); }
  friend Lanes operator&(Lanes a, Lanes b) { return each([&](int l) { return andBits(a.v[l], b.v[l]); }); }
  friend Lanes operator|(Lanes a, Lanes b) {
    return each([&](int l) { return std::bit_cast<float>(std::bit_cast<uint32_t>(a.v[l]) | std::bit_cast<uint32_t>(b.v[l])); });
  }
  static Lanes andNot(Lanes mask, Lanes a) {
    return each([&](int l) { return std::bit_cast<float>(~std::bit_cast<uint32_t>(mask.v[l]) & std::bit_cast<uint32_t>(a.v[l])); });
  }
  // As the SSE instructions: the second operand unless the first is strictly smaller (larger).
  static Lanes min(Lanes a, Lanes b) { return each([&](int l) { return a.v[l] < b.v[l] ? a.v[l] : b.v[l]; }); }
  static Lanes max(Lanes a, Lanes b) { return each([&](int l) { return a.v[l] > b.v[l] ? a.v[l] : b.v[l]; }); }
  static Lanes sqrt(Lanes a) { return each([&](int l) { return std::sqrt(a.v[l]); }); }
  int bits() const {
    int b = 0;
    for (int l = 0; l < 4; ++l) b |= int(std::bit_cast<uint32_t>(v[l]) >> 31) << l;
    return b;
  }
  float operator[](int l) const { return v[l]; }
  static Lanes mask(int on) { return each([&](int l) { return bitsOf(((on >> l) & 1) != 0); }); }
#endif
  /// a where the mask is set, else b.
  static Lanes pick(Lanes mask, Lanes a, Lanes b) { return (mask & a) | andNot(mask, b); }
  static Lanes clamp(Lanes a, Lanes lo, Lanes hi) { return min(max(a, lo), hi); }
  /// The sum of the four lanes, always in the same order.
  float sum() const { return ((*this)[0] + (*this)[1]) + ((*this)[2] + (*this)[3]); }
};

// 1/√n for n partners a grain rests on (0 or 1: 1), n up to kMostResting (more count as it).
constexpr int kMostResting = 12;
constexpr float kInvRoot[kMostResting + 1] = {1.0f, 1.0f, 0.70710678f, 0.57735027f, 0.5f, 0.44721360f, 0.40824829f,
                                              0.37796447f, 0.35355339f, 0.33333333f, 0.31622777f, 0.30151134f,
                                              0.28867513f};

// Masks of the lanes in use when a row has `left` pairs from here on.
inline int usedLanes(uint32_t left) { return left >= 4 ? 15 : (1 << left) - 1; }

// A mask of the lanes l for which test(l) holds.
template <class F>
inline Lanes maskOf(F test) {
  int b = 0;
  for (int l = 0; l < 4; ++l) b |= int(test(l)) << l;
  return Lanes::mask(b);
}

// The partners of the lanes: unused lanes read the row's own grain (any index in range would
// do: they write nothing back).
inline void partners(const uint32_t* oth, uint32_t k, uint32_t left, uint32_t i, uint32_t* j) {
  for (uint32_t l = 0; l < 4; ++l) j[l] = l < left ? oth[k + l] : i;
}

// The step of the grains, bottom rows first when gravity points down (rows run top to bottom),
// one pass over the pairs. Each pair is a contact of two hard discs along its listed normal:
//  - their separation at the end of the step (where the velocities would take them) must not
//    fall below the grain's size or, for a pair that already overlaps, below what it is now:
//    the excess closing speed goes;
//  - an overlap that the grains start the step with is undone by moving them, not by giving
//    them speed, so that nothing is left over to bounce;
//  - the slip along the contact is taken out up to the friction times the change of the closing
//    speed (Coulomb friction, which gives a heap its slope).
// The upper grain takes the more of each change the more upright the pair stands: the lower one
// rests on what is below it, whose rows this pass has done already (shock propagation), so a
// deep heap stands on its floor in one pass instead of sinking into itself and crowding its
// grains (their pairs stay few). Only a lower grain that rises into the upper one (a thrown
// grain, say) shares the change equally: it is not resting on anything, and stopping it with
// the upper one alone would hand the upper one its speed, so that a heap would boil.
// A grain's row sees its own position and velocity as the row starts, and its changes are
// summed and made at the row's end, so that its pairs do not wait on each other; each partner
// takes its change at once. Partners in the same row of cells may lie above the grain: their
// speeds wait for the grain's own, from the pairs below it, since it holds them up.
struct GrainLanes {
  Lanes zero, one, half, size, spacing, dt, invDt, gx, gy, perched, friction, rise;
  float roughness;
  uint32_t salt;
  explicit GrainLanes(const GrainConstants& c)
      : zero(Lanes::all(0.0f)), one(Lanes::all(1.0f)), half(Lanes::all(0.5f)), size(Lanes::all(c.size)),
        spacing(Lanes::all(c.solidSpacing)), dt(Lanes::all(c.dt)), invDt(Lanes::all(1.0f / c.dt)),
        gx(Lanes::all(c.gx)), gy(Lanes::all(c.gy)), perched(Lanes::all(c.perched)),
        friction(Lanes::all(c.friction)), rise(Lanes::all(c.load / c.dt)), roughness(c.roughness),
        salt(c.salt * 40503u) {}
};

// The contact of four pairs: the change of their relative velocity (partner minus grain), the
// move that parts them, and how far each partner lies below the grain.
struct Contact4 {
  Lanes dvx, dvy, mx, my, down, touching;
};

template <bool kSolid>
inline Contact4 contact(const GrainLanes& g, const PairBand& band, uint32_t k, const uint32_t* j,
                        Lanes used, Lanes xi, Lanes yi, Lanes vxi, Lanes vyi, Lanes pxj, Lanes pyj,
                        Lanes vxj, Lanes vyj, Lanes rollSide, [[maybe_unused]] uint32_t gi,
                        [[maybe_unused]] const uint32_t* gr) {
  const Lanes nx = Lanes::load(band.normalX + k), ny = Lanes::load(band.normalY + k);
  Lanes reach = g.size;
  if constexpr (kSolid) {
    // Different groups, one of them solid: they keep the solid spacing, like two solids.
    const Lanes twoSolids = maskOf([&](int l) {
      const uint32_t gj = gr[j[l]];
      return gi != gj && ((gi | gj) & ParticleStore::kSolidBit) != 0;
    });
    reach = Lanes::pick(twoSolids, Lanes::max(g.size, g.spacing), g.size);
  }
  // Grains are not perfect discs: an overlap parts them to a slightly different distance each
  // step, picked by the pair and the step, so that they never settle into a lattice (whose
  // faces stand at 60°) but pile as sand does.
  alignas(16) float rough[4];
  for (uint32_t l = 0; l < 4; ++l)
    rough[l] = 1.0f - g.roughness * float((((k + l) * 2654435761u) ^ g.salt) >> 24) * (1.0f / 255.0f);
  const Lanes apart = reach * Lanes::load(rough);
  const Lanes rvx = vxj - vxi, rvy = vyj - vyi;
  const Lanes s0 = (pxj - xi) * nx + (pyj - yi) * ny;  // separation now
  const Lanes vn = rvx * nx + rvy * ny;                // parting speed
  const Lanes s1 = s0 + vn * g.dt;                     // and at the end of the step
  const Lanes dvn = Lanes::max(Lanes::min(s0, reach) - s1, g.zero) * g.invDt;
  const Lanes overlap = Lanes::max(apart - s0, g.zero);
  Contact4 r;
  r.touching = (s1 < reach) & used;
  const Lanes tx = g.zero - ny, ty = nx;
  const Lanes vt = rvx * tx + rvy * ty;
  const Lanes bound = g.friction * dvn;
  const Lanes ft = Lanes::clamp(vt, g.zero - bound, bound);
  r.down = nx * g.gx + ny * g.gy;
  // A grain perched on top of one below (a stack, a lattice) is balanced on a point: it rolls
  // off to one side or the other, as any grain of a real heap would that stood so. (Without
  // it, grains stacked nearly upright hold a heap's face up to 40° and more, or not, by chance.)
  const Lanes mt = rollSide & (r.down > g.perched) & (s0 < reach);
  r.dvx = r.touching & (dvn * nx - ft * tx);
  r.dvy = r.touching & (dvn * ny - ft * ty);
  r.mx = r.touching & (overlap * nx + mt * tx);
  r.my = r.touching & (overlap * ny + mt * ty);
  return r;
}

template <bool kMix, bool kSolid>
void grainBand(ParticleStore& p, const PairBand& band, const GrainConstants& c) {
  const int32_t i0 = int32_t(band.first), n = int32_t(band.end - band.first);
  const uint32_t* __restrict row = band.row - band.first;
  const uint32_t* __restrict oth = band.other;
  const float* __restrict W = band.weight;
  float* __restrict px = p.x.data();
  float* __restrict py = p.y.data();
  float* __restrict vx = p.vx.data();
  float* __restrict vy = p.vy.data();
  Color* __restrict col = p.color.data();
  const uint32_t* __restrict gr = p.group.data();
  const GrainLanes g(c);
  const float roll = c.roll, mix = c.mix, rise = c.load / c.dt;
  const uint32_t salt = c.salt;
  const bool upward = c.gy > 0.0f;

  for (int32_t step = 0; step < n; ++step) {
    const uint32_t i = uint32_t(i0 + (upward ? n - 1 - step : step));
    const uint32_t k0 = row[i], k1 = row[i + 1];
    if (k0 == k1) continue;
    const float xi0 = px[i], yi0 = py[i], vxi0 = vx[i], vyi0 = vy[i];
    const Lanes xi = Lanes::all(xi0), yi = Lanes::all(yi0), vxi = Lanes::all(vxi0), vyi = Lanes::all(vyi0);
    // The side a perched grain rolls off to, picked by the step and the grain.
    const Lanes rollSide = Lanes::all(((i * 2654435761u) ^ (salt * 40503u)) & 0x100u ? roll : -roll);
    [[maybe_unused]] const uint32_t gi = kSolid ? gr[i] : 0u;
    // Its changes: moves, speeds shared equally, and speeds from the partners it rests on.
    Lanes ax = g.zero, ay = g.zero, bx = g.zero, by = g.zero, hx = g.zero, hy = g.zero;
    int resting = 0;
    uint64_t above = 0;  // the pairs whose partner lies above, bit k − k0
    for (uint32_t k = k0; k < k1; k += 4) {
      const uint32_t left = k1 - k;
      alignas(16) uint32_t j[4];
      partners(oth, k, left, i, j);
      const Lanes used = Lanes::mask(usedLanes(left));
      const Lanes pxj = Lanes::gather(px, j), pyj = Lanes::gather(py, j);
      const Lanes vxj = Lanes::gather(vx, j), vyj = Lanes::gather(vy, j);
      const Contact4 q = contact<kSolid>(g, band, k, j, used, xi, yi, vxi, vyi, pxj, pyj, vxj, vyj, rollSide, gi, gr);
      // The upper grain takes the more of the move, and of the speed unless the lower one rises.
      const Lanes si = Lanes::clamp(g.half + g.half * q.down, g.zero, g.one), sj = g.one - si;
      ax = ax + si * q.mx;
      ay = ay + si * q.my;
      const Lanes up = q.down < g.zero;
      const Lanes rising = (g.zero - (vxj * g.gx + vyj * g.gy)) > g.rise;
      const Lanes rests = Lanes::andNot(rising | up, q.touching);
      const Lanes equalX = Lanes::andNot(rests | up, g.half * q.dvx), equalY = Lanes::andNot(rests | up, g.half * q.dvy);
      const Lanes shareJ = Lanes::pick(rests, sj, g.half);
      const Lanes jx = Lanes::andNot(up, shareJ * q.dvx), jy = Lanes::andNot(up, shareJ * q.dvy);
      hx = hx + (rests & (si * q.dvx));
      hy = hy + (rests & (si * q.dvy));
      resting += particle_simd::kPackCount[rests.bits()];
      bx = bx + equalX;
      by = by + equalY;
      above |= uint64_t((up & q.touching).bits()) << (k - k0);
      alignas(16) float outX[4], outY[4], outVx[4], outVy[4];
      (pxj + sj * q.mx).store(outX);
      (pyj + sj * q.my).store(outY);
      (vxj + jx).store(outVx);
      (vyj + jy).store(outVy);
      // Every lane writes back: where it does not touch, or is not in use (then its partner is
      // the grain itself, written again at the row's end), its changes are zero.
      for (uint32_t l = 0; l < 4; ++l) {
        px[j[l]] = outX[l];
        py[j[l]] = outY[l];
        vx[j[l]] = outVx[l];
        vy[j[l]] = outVy[l];
      }
    }
    px[i] = xi0 - ax.sum();
    py[i] = yi0 - ay.sum();
    // Resting on several grains, it takes their changes summed over the square root of their
    // number. Each stops its fall along its own normal: their mean would leave a part of every
    // step's fall in the grain's speed, which it pressed into its supports the next step (a
    // heap at rest would jiggle by several times what gravity adds in a step); their full sum
    // counts the fall's common part once for each support and lifts grains off their supports.
    const float kh = kInvRoot[std::min(resting, kMostResting)];
    float ux = (vxi0 - bx.sum()) - kh * hx.sum(), uy = (vyi0 - by.sum()) - kh * hy.sum();
    if (above != 0) {
      // The partners above, with this grain's speed now: they rest on it (unless it rises).
      const bool risesI = -(ux * c.gx + uy * c.gy) > rise;
      const Lanes uxi = Lanes::all(ux), uyi = Lanes::all(uy);
      const Lanes xi1 = Lanes::all(px[i]), yi1 = Lanes::all(py[i]);
      Lanes cx = g.zero, cy = g.zero;
      for (uint32_t k = k0; k < k1 && (above >> (k - k0)) != 0; k += 4) {
        const int mine = int((above >> (k - k0)) & 15u);
        if (mine == 0) continue;
        alignas(16) uint32_t j[4];
        partners(oth, k, k1 - k, i, j);
        const Lanes pxj = Lanes::gather(px, j), pyj = Lanes::gather(py, j);
        const Lanes vxj = Lanes::gather(vx, j), vyj = Lanes::gather(vy, j);
        const Contact4 q = contact<kSolid>(g, band, k, j, Lanes::mask(mine), xi1, yi1, uxi, uyi, pxj, pyj, vxj, vyj,
                                           g.zero, gi, gr);
        const Lanes si = Lanes::clamp(g.half + g.half * q.down, g.zero, g.one);
        const Lanes sj = risesI ? g.half : g.one - si;
        cx = cx + (g.one - sj) * q.dvx;
        cy = cy + (g.one - sj) * q.dvy;
        alignas(16) float outVx[4], outVy[4];
        (vxj + sj * q.dvx).store(outVx);
        (vyj + sj * q.dvy).store(outVy);
        for (uint32_t l = 0; l < 4; ++l) {
          vx[j[l]] = outVx[l];
          vy[j[l]] = outVy[l];
        }
      }
      ux -= cx.sum();
      uy -= cy.sum();
    }
    vx[i] = ux;
    vy[i] = uy;
    if constexpr (kMix) {
      // Colours: every other pair a step, at twice the rate (the halves swap each step).
      particle_simd::ColorRow ci(col[i]);
      for (uint32_t k = k0; k < k1; ++k)
        if (((k ^ salt) & 1u) == 0) ci.mix(col[oth[k]], int32_t(W[k] * mix), particle_simd::ColorRow::noise(k + salt));
      col[i] = ci.result();
    }
  }
}

// Cuts velocities down to the speed limit.
inline void limit(Lanes& ux, Lanes& uy, Lanes vmax) {
  const Lanes s2 = ux * ux + uy * uy;
  const Lanes over = s2 > vmax * vmax;
  if (over.bits() == 0) return;
  const Lanes k = Lanes::pick(over, vmax / Lanes::sqrt(Lanes::pick(over, s2, Lanes::all(1.0f))), Lanes::all(1.0f));
  ux = ux * k;
  uy = uy * k;
}

// After the move, bottom rows first: a pair of grains closer than a grain's size is pushed apart
// to it. The upper grain takes the more of the push the more upright the pair stands (shock
// propagation: the lower one rests on what is below it, which this pass has settled already),
// so a deep heap holds its grains apart in one pass instead of sinking into itself. The slip of
// the step along a touching pair is held back up to the friction times the load (the push, or
// at least what the grain's own weight presses in a step): a heap keeps its slope. The grain's
// own moves are summed over its row and made at its end; each partner moves at once.
void settleBand(ParticleStore& p, const PairBand& band, const GrainSettle& c) {
  const uint32_t* __restrict row = band.row - band.first;
  const uint32_t* __restrict oth = band.other;
  float* __restrict px = p.x.data();
  float* __restrict py = p.y.data();
  float* __restrict vx = p.vx.data();
  float* __restrict vy = p.vy.data();
  const float* __restrict ox = p.ox.data();
  const float* __restrict oy = p.oy.data();
  const uint32_t* __restrict fl = p.flags.data();
  const Lanes zero = Lanes::all(0.0f), one = Lanes::all(1.0f), half = Lanes::all(0.5f);
  const Lanes size = Lanes::all(c.size), size2 = size * size, gx = Lanes::all(c.gx), gy = Lanes::all(c.gy);
  const Lanes friction = Lanes::all(c.friction), load = Lanes::all(c.load);
  const Lanes vmax = Lanes::all(c.maxSpeed);
  // Closer than this, grains lie on one point and part along the pair's listed normal.
  const Lanes tiny = Lanes::all(1e-6f * c.size);
  // Within about 8° of upright, and the sideways shift a step of a grain perched so.
  const Lanes perched = Lanes::all(0.99f);
  const float roll = 0.02f * c.size;
  const uint32_t salt = c.salt;
  const bool upward = c.gy > 0.0f;
  const int32_t n = int32_t(band.end - band.first);
  for (int32_t step = 0; step < n; ++step) {
    const uint32_t i = band.first + uint32_t(upward ? n - 1 - step : step);
    const uint32_t k0 = row[i], k1 = row[i + 1];
    if (k0 == k1) continue;
    if ((fl[i] & particle_flags::kPowder) == 0) continue;
    const float xi0 = px[i], yi0 = py[i], vxi0 = vx[i], vyi0 = vy[i];
    const Lanes xi = Lanes::all(xi0), yi = Lanes::all(yi0);
    const Lanes sxi = Lanes::all(xi0 - ox[i]), syi = Lanes::all(yi0 - oy[i]);
    const Lanes vxi = Lanes::all(vxi0), vyi = Lanes::all(vyi0);
    // A grain perched on top of one below (a stack, a lattice) is balanced on a point: it
    // rolls off to one side or the other, picked by the step and the grain, as any grain of a
    // real heap would that stood so.
    const Lanes rollSide = Lanes::all(((i * 2654435761u) ^ (salt * 40503u)) & 0x100u ? roll : -roll);
    Lanes ax = zero, ay = zero, bx = zero, by = zero;
    for (uint32_t k = k0; k < k1; k += 4) {
      const uint32_t left = k1 - k;
      alignas(16) uint32_t j[4];
      partners(oth, k, left, i, j);
      const Lanes pxj = Lanes::gather(px, j), pyj = Lanes::gather(py, j);
      const Lanes dx = pxj - xi, dy = pyj - yi;
      const Lanes r2 = dx * dx + dy * dy;
      Lanes on = (r2 < size2) & Lanes::mask(usedLanes(left));
      on = on & maskOf([&](int l) { return (fl[j[l]] & particle_flags::kPowder) != 0; });
      const int onBits = on.bits();
      if (onBits == 0) continue;
      const Lanes r = Lanes::sqrt(r2);
      // Grains on one point part along the pair's listed normal.
      const Lanes apart = r > tiny;
      const Lanes safe = Lanes::pick(apart, r, one);
      const Lanes nx = Lanes::pick(apart, dx / safe, Lanes::load(band.normalX + k));
      const Lanes ny = Lanes::pick(apart, dy / safe, Lanes::load(band.normalY + k));
      const Lanes depth = size - r;
      // The partner below: this grain is the upper one and takes the more of the push.
      const Lanes down = nx * gx + ny * gy;
      const Lanes si = Lanes::clamp(half + half * down, zero, one), sj = one - si;
      // The slip of the step along the pair, held back up to friction × load.
      const Lanes tx = zero - ny, ty = nx;
      const Lanes oxj = Lanes::gather(ox, j), oyj = Lanes::gather(oy, j);
      const Lanes slip = ((pxj - oxj) - sxi) * tx + ((pyj - oyj) - syi) * ty;
      const Lanes bound = friction * (depth + load);
      const Lanes held = Lanes::clamp(slip, zero - bound, bound) + (rollSide & (down > perched));
      const Lanes mx = depth * nx + held * tx, my = depth * ny + held * ty;
      ax = ax - (on & (si * mx));
      ay = ay - (on & (si * my));
      // The closing speed and the slip speed that the contact held go too.
      const Lanes vxj = Lanes::gather(vx, j), vyj = Lanes::gather(vy, j);
      const Lanes rvx = vxj - vxi, rvy = vyj - vyi;
      const Lanes vn = Lanes::min(rvx * nx + rvy * ny, zero);
      const Lanes vt = (slip == held) & (rvx * tx + rvy * ty);
      const Lanes ex = vn * nx + vt * tx, ey = vn * ny + vt * ty;
      bx = bx + (on & (si * ex));
      by = by + (on & (si * ey));
      Lanes nvx = vxj - sj * ex, nvy = vyj - sj * ey;
      limit(nvx, nvy, vmax);
      alignas(16) float outX[4], outY[4], outVx[4], outVy[4];
      (pxj + sj * mx).store(outX);
      (pyj + sj * my).store(outY);
      nvx.store(outVx);
      nvy.store(outVy);
      for (uint32_t l = 0; l < 4; ++l) {
        if (((onBits >> l) & 1) == 0) continue;
        px[j[l]] = outX[l];
        py[j[l]] = outY[l];
        vx[j[l]] = outVx[l];
        vy[j[l]] = outVy[l];
      }
    }
    px[i] = xi0 + ax.sum();
    py[i] = yi0 + ay.sum();
    Lanes ux = Lanes::all(vxi0 + bx.sum()), uy = Lanes::all(vyi0 + by.sum());
    limit(ux, uy, vmax);
    vx[i] = ux[0];
    vy[i] = uy[0];
  }
}

}  // namespace

void solveGrains(const ParticleTeam& team, ParticleStore& p, const ParticlePairs& pairs,
                 const GrainConstants& c, bool mixColors, bool solidGroups) {
  using Pass = void (*)(ParticleStore&, const PairBand&, const GrainConstants&);
  const Pass pass = mixColors ? (solidGroups ? &grainBand<true, true> : &grainBand<true, false>)
                              : (solidGroups ? &grainBand<false, true> : &grainBand<false, false>);
  forBandsApart(team, pairs.bandCount(), [&](int32_t b) { pass(p, pairs.band(b), c); });
}

void settleGrains(const ParticleTeam& team, ParticleStore& p, const ParticlePairs& pairs,
                  const GrainSettle& c) {
  forBandsApart(team, pairs.bandCount(), [&](int32_t b) { settleBand(p, pairs.band(b), c); });
}

}  // namespace tess
