/*
 * Computes noise that repeats over the unit square by hashing lattice coordinates taken modulo a
 * whole-number period. The fractal sum stacks gradient noise at doubling periods, while the
 * cellular search returns a wrapped cell index that callers can turn into a per-cell value.
 * Results depend only on the arguments and the seed.
 */
#include "assets/gen/TileNoise.h"

#include <cmath>

#include "assets/gen/ArtRandom.h"

namespace tess::artgen {

namespace {
// C++ remainders keep the dividend's sign, so -1 % 6 is -1; adding n brings it to 5. n must be
// positive.
int wrap(int i, int n) { return ((i % n) + n) % n; }
// Slope and curvature are zero at 0 and 1, so neighbouring lattice cells join without a visible
// crease.
double fade(double t) { return t * t * t * (t * (t * 6 - 15) + 10); }

// 64 evenly spread unit gradients; a lattice point picks one by its hash.
struct Gradients {
  double x[64], y[64];
  Gradients() {
    for (int i = 0; i < 64; ++i)
      x[i] = std::cos(2 * M_PI * i / 64), y[i] = std::sin(2 * M_PI * i / 64);
  }
};
const Gradients kGradients;
}  // namespace

double TileNoise::gradient(double u, double v, int px, int py) const {
  const double x = u * px, y = v * py;
  const int ix = int(std::floor(x)), iy = int(std::floor(y));
  const double fx = x - ix, fy = y - iy;
  // Dot product of the corner's gradient and the offset from that corner. Mixing the periods into
  // the seed gives each octave of fbm its own pattern.
  auto corner = [&](int dx, int dy) {
    // Lattice points are taken modulo the period: that is what makes the tile seamless.
    const int g =
        int(64 * hash01(wrap(ix + dx, px), wrap(iy + dy, py), seed_ + uint32_t(px * 131 + py))) &
        63;
    return kGradients.x[g] * (fx - dx) + kGradients.y[g] * (fy - dy);
  };
  const double sx = fade(fx), sy = fade(fy);
  const double top = corner(0, 0) + (corner(1, 0) - corner(0, 0)) * sx;
  const double bottom = corner(0, 1) + (corner(1, 1) - corner(0, 1)) * sx;
  // Unit gradients reach at most about 0.707 at a cell's centre, and 1.41 stretches that to about
  // 1.
  return 1.41 * (top + (bottom - top) * sy);
}

double TileNoise::fbm(double u, double v, int period, int octaves, double gain) const {
  double sum = 0, amp = 1, norm = 0;
  for (int o = 0; o < octaves; ++o) {
    // Shifting keeps the period whole, 4, 8, 16 and so on, so each octave tiles and so does the
    // sum.
    sum += amp * gradient(u, v, period << o, period << o);
    norm += amp;
    amp *= gain;
  }
  // Three octaves at gain 0.5 divide by 1.75. At least one octave is required, or this is 0 / 0.
  return sum / norm;
}

TileNoise::Cells TileNoise::cells(double u, double v, int period) const {
  const double x = u * period, y = v * period;
  const int ix = int(std::floor(x)), iy = int(std::floor(y));
  Cells c{1e9, 1e9, 0, 0, 0, 0};
  // Points sit anywhere in their cells, so a near one can lie two cells away; a 3 x 3 search could
  // miss it.
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx) {
      const int cx = wrap(ix + dx, period), cy = wrap(iy + dy, period);
      // The hash uses the wrapped cell but the position uses the unwrapped one, so distances stay
      // right across the seam: with period 6, cell -1 hashes as 5 yet lies left of 0.
      const double fx = ix + dx + hash01(cx, cy, seed_ * 7 + 1);
      const double fy = iy + dy + hash01(cx, cy, seed_ * 7 + 2);
      const double d = (fx - x) * (fx - x) + (fy - y) * (fy - y);  // squared until the end
      if (d < c.f1) {
        c.f2 = c.f1;
        c.f1 = d, c.cx = cx, c.cy = cy, c.dx = x - fx, c.dy = y - fy;
      } else if (d < c.f2) {
        c.f2 = d;
      }
    }
  c.f1 = std::sqrt(c.f1);
  c.f2 = std::sqrt(c.f2);
  return c;
}

double TileNoise::cellValue(int cx, int cy, uint32_t salt) const {
  return hash01(cx, cy, seed_ * 13 + salt);
}

}  // namespace tess::artgen
