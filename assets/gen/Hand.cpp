#include "assets/gen/Hand.h"

#include <algorithm>
#include <cmath>

#include "assets/gen/Paint.h"
#include "assets/gen/Strip.h"

namespace tess::artgen {

namespace {

// The hand's rim is dark rather than merely darker: it must read on the bright world, on the
// dark help cards and over liquid alike.
const ShadeStyle kHandShade{0.14, 3.0, 0.32};
const Rgb kCrease = Rgb::hex(0x5C6670);
const Rgb kShadow{0.02, 0.04, 0.06};

// Left edges of the three folded fingers, in hand units; the creases run along them.
constexpr double kFolded[3] = {10, 29, 47};

void poseTransform(cairo_t* cr, const HandPose& p) {
  cairo_translate(cr, p.x, p.y);
  cairo_rotate(cr, p.angle);
  cairo_scale(cr, p.scale, p.scale);
}

}  // namespace

void handPath(cairo_t* cr) {
  roundedRect(cr, -12, 0, 24, 84, 12);            // index finger
  roundedRect(cr, kFolded[0], 40, 22, 46, 11);    // middle finger, folded
  roundedRect(cr, kFolded[1], 47, 21, 42, 10.5);  // ring finger, folded
  roundedRect(cr, kFolded[2], 56, 19, 36, 9.5);   // little finger, folded
  roundedRect(cr, -13, 60, 79, 74, 24);           // palm
  cairo_save(cr);
  cairo_translate(cr, -8, 98);
  cairo_rotate(cr, -0.8);
  roundedRect(cr, -11, -40, 22, 50, 11);  // thumb
  cairo_restore(cr);
}

void paintHand(cairo_t* cr, int w, int h, const HandPose& pose) {
  // The shadow falls down and to the right, as from the light above every face.
  cairo_save(cr);
  cairo_translate(cr, 4 * pose.scale, 6 * pose.scale);
  poseTransform(cr, pose);
  handPath(cr);
  setColor(cr, kShadow, 0.3);
  cairo_fill(cr);
  cairo_restore(cr);

  // The hand itself is shaded on a layer of its own, so the rim follows only its outline. The
  // layer has as many pixels a unit as the surface it goes onto.
  double ux = 1, uy = 0;
  cairo_user_to_device_distance(cr, &ux, &uy);
  const int density = std::max(1, int(std::lround(std::hypot(ux, uy))));
  Strip layer(w, h, 1, density);
  layer.draw(0, [&](cairo_t* l) {
    poseTransform(l, pose);
    handPath(l);
    setColor(l, pal::label);
    cairo_fill(l);
  });
  layer.finish(0, kHandShade);
  layer.draw(0, [&](cairo_t* l) {
    poseTransform(l, pose);
    cairo_set_line_cap(l, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(l, 2.6);
    setColor(l, kCrease, 0.75);
    for (double fx : kFolded) {
      cairo_move_to(l, fx + 1.5, 64);
      cairo_line_to(l, fx + 1.5, 82);
      cairo_stroke(l);
    }
    // The fold of the thumb against the palm.
    cairo_move_to(l, 2, 104);
    cairo_curve_to(l, 6, 96, 8, 90, 8, 82);
    cairo_stroke(l);
  });
  cairo_save(cr);
  cairo_scale(cr, 1.0 / density, 1.0 / density);
  cairo_set_source_surface(cr, layer.surface(), 0, 0);
  cairo_paint(cr);
  cairo_restore(cr);
}

void tapMarks(cairo_t* cr, double x, double y, double radius) {
  cairo_save(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // Two ripples open to the lower right, where the hand is.
  const double from = M_PI * 0.72, to = M_PI * 2.05;
  for (int i = 0; i < 2; ++i) {
    const double r = radius * (1 + 0.6 * i);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, r, from, to);
    setColor(cr, pal::amber, 0.95 - 0.35 * i);
    cairo_set_line_width(cr, 5 - 1.5 * i);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

void motionMarks(cairo_t* cr, double x, double y, double heading) {
  cairo_save(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  setColor(cr, pal::amber, 0.9);
  cairo_set_line_width(cr, 4);
  const double back = heading + M_PI;
  for (int i = -1; i <= 1; ++i) {
    const double a = back + 0.38 * i;
    cairo_move_to(cr, x + 24 * std::cos(a), y + 24 * std::sin(a));
    cairo_line_to(cr, x + (38 - 4 * std::abs(i)) * std::cos(a),
                  y + (38 - 4 * std::abs(i)) * std::sin(a));
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

void drawHintHand(ArtOutput& out) {
  // Upright with a slight lean, the fingertip near the top: the caption the game writes
  // above the fingertip stays clear of the hand. The hand is scaled to fill the frame, less
  // a margin for the antialiasing and room for the shadow.
  constexpr int kW = 96, kH = 120;
  constexpr double kLean = -0.12, kMargin = 2, kShadowX = 4, kShadowY = 6;
  cairo_surface_t* probe = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
  cairo_t* cr = cairo_create(probe);
  cairo_rotate(cr, kLean);
  handPath(cr);
  cairo_identity_matrix(cr);
  double x0, y0, x1, y1;
  cairo_fill_extents(cr, &x0, &y0, &x1, &y1);
  cairo_destroy(cr);
  cairo_surface_destroy(probe);
  const double scale = std::min((kW - 2 * kMargin) / (x1 - x0 + kShadowX),
                                (kH - 2 * kMargin) / (y1 - y0 + kShadowY));
  const HandPose pose{std::round(kMargin - x0 * scale), std::round(kMargin - y0 * scale), kLean,
                      scale};
  Strip s(kW, kH, 1, kWorldDensity);
  s.draw(0, [&](cairo_t* c) { paintHand(c, kW, kH, pose); });
  s.save(out, "spr_userhelp_hand", pose.x, pose.y);
}

}  // namespace tess::artgen
