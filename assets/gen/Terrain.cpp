#include "assets/gen/Terrain.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "assets/gen/ArtRandom.h"
#include "assets/gen/Strip.h"
#include "assets/gen/TileNoise.h"

namespace tess::artgen {

namespace {

constexpr int kTile = 256;

double smoothstep(double a, double b, double x) {
  const double t = std::clamp((x - a) / (b - a), 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

// Fine per-pixel grain in [-1, 1]; per pixel, so it tiles by itself.
double grain(int x, int y, uint32_t seed) { return 2 * hash01(x, y, seed) - 1; }

Rgb rock(int x, int y, double u, double v) {
  const TileNoise n(72);
  // A gentle warp keeps the stones from looking laid like paving.
  const double wu = u + 0.035 * n.fbm(u, v, 3, 3), wv = v + 0.035 * n.fbm(u + 0.5, v, 3, 3);
  const auto c = n.cells(wu, wv, 6);
  const double crack = smoothstep(0.0, 0.06 + 0.06 * (1 + n.fbm(u, v, 8, 2)), c.f2 - c.f1);
  const double stone = (n.cellValue(c.cx, c.cy, 1) - 0.5) * 0.16;
  const double tone = 1 + 0.16 * n.fbm(u, v, 4, 5) + stone + 0.035 * grain(x, y, 1);
  // Each stone is a little lighter towards its upper left, where the light comes from.
  const double bevel = -0.05 * (c.dx + c.dy);
  return Rgb::hex(0x7C8189).scaled((tone + bevel) * (0.72 + 0.28 * crack));
}

Rgb earth(int x, int y, double u, double v) {
  const TileNoise n(73);
  Rgb col = Rgb::hex(0x7A5334).scaled(1 + 0.14 * n.fbm(u, v, 4, 5) + 0.04 * grain(x, y, 2));
  // Pebbles: a few of the cells hold a small stone.
  const auto c = n.cells(u, v, 10);
  if (n.cellValue(c.cx, c.cy, 3) < 0.45) {
    const double r = 0.18 + 0.12 * n.cellValue(c.cx, c.cy, 4);
    const double in = 1 - smoothstep(r - 0.04, r, c.f1);
    const Rgb pebble = Rgb::hex(0x857260).scaled(0.9 + 0.2 * n.cellValue(c.cx, c.cy, 5));
    // Lit from the upper left, with a dark rim where it sits in the soil.
    const double light = 1 - 0.9 * (c.dx + c.dy) / r * 0.5;
    const double rim = 1 - 0.35 * smoothstep(r * 0.6, r, c.f1);
    col = col.mix(pebble.scaled(light * rim), in);
  }
  return col;
}

Rgb sand(int x, int y, double u, double v) {
  const TileNoise n(74);
  // Wind ripples: whole numbers of waves across the tile, bent by noise.
  const double ripple = std::sin(2 * M_PI * (3 * u + 5 * v) + 2.4 * n.fbm(u, v, 3, 3));
  double k = 1 + 0.05 * ripple + 0.06 * n.fbm(u, v, 5, 4) + 0.06 * grain(x, y, 3);
  if (hash01(x, y, 30) < 0.012) k *= 0.8;  // a dark grain here and there
  return Rgb::hex(0xD8BC82).scaled(k);
}

Rgb grassSoil(int x, int y, double u, double v) {
  const TileNoise n(76);
  // Soil below, a band of turf on top of it; tips of blades point up into the soil above.
  const double blades =
      std::abs(n.gradient(u, 0.5, 96, 1)) + 0.4 * std::abs(n.gradient(u, 0.25, 40, 1));
  const double top = 0.03 + 0.07 * blades;
  const double bottom = 0.27 + 0.05 * n.gradient(u, 0.75, 8, 1) + 0.03 * n.gradient(u, 0.1, 24, 1);
  Rgb soil = Rgb::hex(0x6B4A2E).scaled(1 + 0.14 * n.fbm(u, v, 4, 5) + 0.05 * grain(x, y, 4));
  const auto c = n.cells(u, v, 9);
  if (n.cellValue(c.cx, c.cy, 6) < 0.3)
    soil = soil.mix(Rgb::hex(0x8C7560), 1 - smoothstep(0.12, 0.17, c.f1));
  // Darker soil right under the turf, where the roots are.
  const double depth = v - bottom;
  if (depth > 0) soil = soil.scaled(0.85 + 0.15 * smoothstep(0.0, 0.12, depth));
  if (v < top || v > bottom) return soil;
  const double streak = n.gradient(u, v, 128, 8);
  const Rgb turf = Rgb::hex(0x5C9A3A).scaled(1 + 0.12 * streak + 0.08 * n.fbm(u, v, 6, 3) +
                                             0.05 * grain(x, y, 5));
  // Deeper in the band the grass is darker.
  const double t = (v - top) / (bottom - top);
  return turf.scaled(1.08 - 0.25 * t);
}

Rgb ice(int x, int y, double u, double v) {
  const TileNoise n(77);
  double k = 1 + 0.07 * n.fbm(u, v, 3, 4) + 0.015 * grain(x, y, 6);
  const double sheen = std::sin(2 * M_PI * (2 * u + 2 * v) + 1.5 * n.fbm(u, v, 2, 2));
  k += 0.05 * smoothstep(0.6, 1.0, sheen);
  Rgb col = Rgb::hex(0xA8D6EA).scaled(k);
  const auto big = n.cells(u + 0.03 * n.fbm(u, v, 2, 3), v + 0.03 * n.fbm(v, u, 2, 3), 4);
  const auto fine = n.cells(u + 0.37, v + 0.11, 9);
  const double crack = 1 - smoothstep(0.0, 0.025, big.f2 - big.f1);
  const double hair = 1 - smoothstep(0.0, 0.02, fine.f2 - fine.f1);
  col = col.mix(Rgb::hex(0xF2FAFF), 0.6 * crack + 0.22 * hair * (0.5 + 0.5 * n.fbm(u, v, 4, 2)));
  return col;
}

Rgb brick(int x, int y, double u, double v) {
  const TileNoise n(78);
  // 4 bricks across and 8 rows down, every other row shifted by half a brick.
  const int bw = 64, bh = 32, mortar = 4;
  const int row = y / bh;
  const int shifted = (x + (row % 2) * bw / 2) % kTile;
  const int col = shifted / bw;
  const int bx = shifted % bw, by = y % bh;
  const double dust = 0.05 * n.fbm(u, v, 8, 3) + 0.04 * grain(x, y, 7);
  if (bx < mortar || by < mortar) return Rgb::hex(0xB3ABA0).scaled(1 + dust);
  const double jitter = hash01(col, row, 78);
  Rgb face = Rgb::hex(0xA24B36)
                 .mix(Rgb::hex(0x8E3F2E), jitter)
                 .scaled(1 + 0.07 * n.fbm(u, v, 6, 4) + dust);
  // A soft bevel: lit top and left edges, shaded bottom and right ones.
  const int ex = bx - mortar, ey = by - mortar, iw = bw - mortar, ih = bh - mortar;
  if (ey < 2 || ex < 2)
    face = face.scaled(1.12);
  else if (ey >= ih - 2 || ex >= iw - 2)
    face = face.scaled(0.86);
  return face;
}

using Texel = Rgb (*)(int, int, double, double);

void tile(ArtOutput& out, const char* name, Texel texel) {
  Strip s(kTile, kTile);
  cairo_surface_t* surf = s.surface();
  cairo_surface_flush(surf);
  uint8_t* data = cairo_image_surface_get_data(surf);
  const int stride = cairo_image_surface_get_stride(surf);
  for (int y = 0; y < kTile; ++y)
    for (int x = 0; x < kTile; ++x) {
      const Rgb c = texel(x, y, double(x) / kTile, double(y) / kTile);
      auto ch = [](double v) { return uint32_t(std::clamp(std::lround(v * 255), 0L, 255L)); };
      reinterpret_cast<uint32_t*>(data + y * stride)[x] =
          0xFF000000u | ch(c.r) << 16 | ch(c.g) << 8 | ch(c.b);
    }
  cairo_surface_mark_dirty(surf);
  s.save(out, name, 0, 0);
}

}  // namespace

void drawTerrainTextures(ArtOutput& out) {
  tile(out, "tex_72", rock);
  tile(out, "tex_73", earth);
  tile(out, "tex_74", sand);
  tile(out, "tex_76", grassSoil);
  tile(out, "tex_77", ice);
  tile(out, "tex_78", brick);
}

}  // namespace tess::artgen
