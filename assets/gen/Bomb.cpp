#include "assets/gen/Bomb.h"

#include <cmath>
#include <vector>

#include "assets/gen/Strip.h"
#include "items/ItemShapes.h"

namespace tess::artgen {

namespace {

constexpr double kMargin = 2;
const Rgb kIron = Rgb::hex(0x343C48);   // the ball: dark blued iron
const Rgb kCord = Rgb::hex(0xC9A46B);   // the fuse
const Rgb kSpark = Rgb::hex(0xFF7A2F);  // the burning end

// Where the fuse leaves the cap, bends and burns (units about the body origin).
constexpr double kFuseX0 = 28, kFuseY0 = -29, kFuseX1 = 40, kFuseY1 = -46, kSparkR = 7;

std::vector<Pt> capPoints() {
  std::vector<Pt> p;
  for (const Vec2& v : bombShape().cap) p.emplace_back(v.x, v.y);
  return p;
}

void paintBomb(cairo_t* cr) {
  const double r = bombShape().radius;
  // The cap behind the ball's rim, then the ball with a soft highlight and a band.
  polygonPath(cr, capPoints());
  setColor(cr, pal::metal);
  cairo_fill(cr);
  cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
  setColor(cr, kIron);
  cairo_fill(cr);
  cairo_save(cr);
  cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
  cairo_clip(cr);
  cairo_pattern_t* glow = cairo_pattern_create_radial(-r * 0.38, -r * 0.42, 1, -r * 0.3, -r * 0.3, r * 0.9);
  cairo_pattern_add_color_stop_rgba(glow, 0, 1, 1, 1, 0.55);
  cairo_pattern_add_color_stop_rgba(glow, 0.35, 0.75, 0.82, 0.92, 0.18);
  cairo_pattern_add_color_stop_rgba(glow, 1, 0, 0, 0, 0);
  cairo_set_source(cr, glow);
  cairo_paint(cr);
  cairo_pattern_destroy(glow);
  cairo_restore(cr);
  // Rivets round the cap's seat.
  for (double a : {-M_PI / 4 - 0.42, -M_PI / 4 + 0.42}) {
    cairo_arc(cr, (r - 5) * std::cos(a), (r - 5) * std::sin(a), 2.2, 0, 2 * M_PI);
    setColor(cr, pal::metal.scaled(1.2));
    cairo_fill(cr);
  }
  // The fuse: a short cord curling up out of the cap, burning at its end.
  cairo_move_to(cr, kFuseX0, kFuseY0);
  cairo_curve_to(cr, kFuseX0 + 8, kFuseY0 - 4, kFuseX1 - 6, kFuseY1 + 6, kFuseX1, kFuseY1);
  setColor(cr, kCord);
  cairo_set_line_width(cr, 3.5);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
  for (int k = 0; k < 8; ++k) {
    const double a = k * M_PI / 4, len = (k % 2 == 0) ? kSparkR : kSparkR * 0.55;
    cairo_move_to(cr, kFuseX1, kFuseY1);
    cairo_line_to(cr, kFuseX1 + len * std::cos(a), kFuseY1 + len * std::sin(a));
  }
  setColor(cr, pal::amber);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  cairo_arc(cr, kFuseX1, kFuseY1, 2.6, 0, 2 * M_PI);
  setColor(cr, kSpark);
  cairo_fill(cr);
}

}  // namespace

void drawBomb(ArtOutput& out) {
  const double r = bombShape().radius;
  const double left = std::floor(-r) - kMargin, top = std::floor(kFuseY1 - kSparkR) - kMargin;
  const double right = std::ceil(kFuseX1 + kSparkR) + kMargin, bottom = std::ceil(r) + kMargin;
  Strip s(int(right - left), int(bottom - top), 1, kWorldDensity);
  s.draw(0, [&](cairo_t* cr) {
    cairo_translate(cr, -left, -top);
    paintBomb(cr);
  });
  s.finish(0, {0.14, 2.5, 0.58});
  s.save(out, "spr_item_bomb", -left, -top);
}

}  // namespace tess::artgen
