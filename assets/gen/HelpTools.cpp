#include "assets/gen/HelpTools.h"

#include <cmath>
#include <string>

#include "assets/gen/Hand.h"
#include "assets/gen/HelpCard.h"

namespace tess::artgen {

namespace {

const Rgb kFlame = Rgb::hex(0xFF7A2F);
const Rgb kHole = Rgb::hex(0x141A20);
const Rgb kRope = Rgb::hex(0xB08A5A);

// The game's own crate and wheel, read back from the item family's output; drawn here
// when that image is missing, so a card never loses its subject.
void crate(cairo_t* cr, const ArtOutput& out, double x, double y, double scale, double angle,
           double alpha) {
  if (paintArtImage(cr, out, "spr_item_box1", x, y, scale, angle, alpha)) return;
  shadedLayer(cr, alpha, [&](cairo_t* l) { cratePicture(l, x, y, 120 * scale, angle); });
}

void wheel(cairo_t* cr, const ArtOutput& out, double x, double y, double scale, double alpha) {
  if (paintArtImage(cr, out, "spr_item_circle", x, y, scale, 0, alpha)) return;
  shadedLayer(cr, alpha, [&](cairo_t* l) { wheelPicture(l, x, y, 64 * scale); });
}

// An arc about (cx, cy) from a0 to a1 (radians, clockwise on screen when a1 > a0) with its
// head at a1.
void circularArrow(cairo_t* cr, double cx, double cy, double r, double a0, double a1,
                   const Rgb& colour, double alpha, double width) {
  cairo_save(cr);
  cairo_new_sub_path(cr);
  if (a1 >= a0)
    cairo_arc(cr, cx, cy, r, a0, a1);
  else
    cairo_arc_negative(cr, cx, cy, r, a0, a1);
  setColor(cr, colour, alpha);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
  cairo_restore(cr);
  const double dir = a1 >= a0 ? 1 : -1;
  const double bx = cx + r * std::cos(a1), by = cy + r * std::sin(a1);
  const double tx = -std::sin(a1) * dir, ty = std::cos(a1) * dir;
  const double head = width * 3.2;
  arrow(cr, bx - tx * 2, by - ty * 2, bx + tx * head, by + ty * head, colour, alpha, width);
}

// --- engine: tap to place it; it pushes along its facing ---------------------------------

void engineBody(cairo_t* cr, double cx, double cy) {
  polygonPath(cr,
              {{cx - 78, cy - 20}, {cx - 112, cy - 36}, {cx - 112, cy + 36}, {cx - 78, cy + 20}});
  setColor(cr, pal::metal.scaled(0.75));
  cairo_fill(cr);
  roundedRect(cr, cx - 84, cy - 32, 160, 64, 24);
  setColor(cr, pal::metal);
  cairo_fill(cr);
  cairo_rectangle(cr, cx + 18, cy - 32, 18, 64);
  setColor(cr, pal::hull);
  cairo_fill(cr);
}

void flame(cairo_t* cr, double x, double cy, double len, double half, const Rgb& c) {
  cairo_move_to(cr, x, cy - half);
  cairo_curve_to(cr, x - len * 0.45, cy - half, x - len * 0.8, cy - half * 0.3, x - len, cy);
  cairo_curve_to(cr, x - len * 0.8, cy + half * 0.3, x - len * 0.45, cy + half, x, cy + half);
  cairo_close_path(cr);
  setColor(cr, c);
  cairo_fill(cr);
}

void engineCard(ArtOutput& out) {
  constexpr double cx = 250, cy = 170;
  saveHelpCard(out, "spr_help_engine", "Tap to place an engine that pushes", [&](cairo_t* cr) {
    shadedLayer(cr, 0.85,
                [&](cairo_t* l) {
                  flame(l, cx - 110, cy, 92, 28, kFlame);
                  flame(l, cx - 110, cy, 56, 15, pal::amber.mix(pal::label, 0.4));
                },
                {0.12, 2.0, 0.75});
    shadedLayer(cr, kFaint, [&](cairo_t* l) { engineBody(l, cx, cy); });
    arrow(cr, cx + 96, cy, cx + 280, cy, pal::label, 0.75, 7);
    tapMarks(cr, cx, cy, 30);
    paintHand(cr, kHelpW, kHelpH, {cx, cy});
  });
}

// --- creator: tap to place it; it launches items while the world runs -------------------

void creatorBody(cairo_t* cr, double cx, double cy) {
  roundedRect(cr, cx - 62, cy - 62, 124, 124, 20);
  setColor(cr, pal::metal);
  cairo_fill(cr);
  cairo_arc(cr, cx, cy, 38, 0, 2 * M_PI);
  setColor(cr, kHole);
  cairo_fill(cr);
  cairo_arc(cr, cx, cy, 30, 0, 2 * M_PI);
  setColor(cr, pal::amber, 0.7);
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
  for (double dx : {-46.0, 46.0})
    for (double dy : {-46.0, 46.0}) {
      cairo_arc(cr, cx + dx, cy + dy, 5, 0, 2 * M_PI);
      setColor(cr, pal::metal.scaled(0.6));
      cairo_fill(cr);
    }
}

void creatorCard(ArtOutput& out) {
  constexpr double cx = 170, cy = 200;
  saveHelpCard(out, "spr_help_creator", "Tap to place a creator of items", [&](cairo_t* cr) {
    // The launch arrow the creator shows while focused, and its products along their flight.
    arrow(cr, cx + 30, cy - 24, cx + 200, cy - 150, pal::label, 0.55, 6);
    const double flight[3][3] = {{300, 120, 0.3}, {410, 110, 0.9}, {505, 170, 1.6}};
    for (const auto& p : flight) crate(cr, out, p[0], p[1], 0.42, p[2], 0.8);
    shadedLayer(cr, kFaint, [&](cairo_t* l) { creatorBody(l, cx, cy); });
    tapMarks(cr, cx, cy, 30);
    paintHand(cr, kHelpW, kHelpH, {cx, cy});
  });
}

// --- mover: pick the item, then draw the path it will travel -----------------------------

void moverCard(ArtOutput& out) {
  constexpr double ix = 140, iy = 215;
  constexpr double ex = 478, ey = 118;  // where the finger is now, at the end of the path
  saveHelpCard(out, "spr_help_mover", "Pick an item, then draw its path", [&](cairo_t* cr) {
    crate(cr, out, ix, iy, 0.72, 0, kFaint + 0.1);
    pickCircle(cr, ix, iy, 64);
    // The path preview is dashed, as the game draws it: every other segment.
    cairo_save(cr);
    cairo_move_to(cr, ix + 60, iy - 8);
    cairo_curve_to(cr, 300, 330, 330, 90, ex, ey);
    const double dash[] = {20, 14};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColor(cr, pal::label, 0.85);
    cairo_set_line_width(cr, 7);
    cairo_stroke(cr);
    cairo_restore(cr);
    stepBadge(cr, ix - 50, iy - 62, "1");
    stepBadge(cr, 318, 168, "2");
    motionMarks(cr, ex, ey, 0.84);
    paintHand(cr, kHelpW, kHelpH, {ex, ey});
  });
}

// --- rotator: pick the item; it spins in place while the world runs -----------------------

void rotatorCard(ArtOutput& out) {
  constexpr double cx = 280, cy = 175;
  saveHelpCard(out, "spr_help_rotator", "Pick an item to make it turn", [&](cairo_t* cr) {
    crate(cr, out, cx, cy, 0.9, 0.35, kFaint + 0.1);
    circularArrow(cr, cx, cy, 112, M_PI * 0.55, M_PI * 1.9, pal::label, 0.8, 7);
    pickCircle(cr, cx, cy, 84);
    tapMarks(cr, cx, cy, 30);
    paintHand(cr, kHelpW, kHelpH, {cx, cy});
  });
}

// --- connectors: press on one item, release on the other ----------------------------------

// Where the two items stand and where the finger pressed and let go.
constexpr double kAx = 150, kAy = 200;  // crate
constexpr double kBx = 450, kBy = 205;  // wheel
constexpr double kPressX = 168, kPressY = 172, kReleaseX = 436, kReleaseY = 180;

void pin(cairo_t* cr, double x, double y) {
  cairo_arc(cr, x, y, 11, 0, 2 * M_PI);
  setColor(cr, pal::metal.scaled(0.75));
  cairo_fill(cr);
}

void distanceJoint(cairo_t* cr) {
  cairo_move_to(cr, kAx, kAy);
  cairo_line_to(cr, kBx, kBy);
  setColor(cr, pal::metal.scaled(1.1));
  cairo_set_line_width(cr, 9);
  cairo_stroke(cr);
  pin(cr, kAx, kAy);
  pin(cr, kBx, kBy);
}

void motorJoint(cairo_t* cr) {
  distanceJoint(cr);
  cairo_arc(cr, kBx, kBy, 22, 0, 2 * M_PI);
  setColor(cr, pal::amber);
  cairo_fill(cr);
}

void ropeJoint(cairo_t* cr) {
  cairo_move_to(cr, kAx, kAy);
  cairo_curve_to(cr, 250, 300, 350, 300, kBx, kBy);
  setColor(cr, kRope);
  cairo_set_line_width(cr, 8);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
}

void fixedJoint(cairo_t* cr) {
  cairo_move_to(cr, kAx, kAy);
  cairo_line_to(cr, kBx, kBy);
  setColor(cr, pal::metal.scaled(0.95));
  cairo_set_line_width(cr, 24);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
  cairo_stroke(cr);
  // Two bolts at each end: the bar cannot turn about either item.
  for (double end : {0.0, 1.0})
    for (double off : {-1.0, 1.0}) {
      const double t = end == 0 ? 0.06 + 0.06 * (off + 1) : 0.82 + 0.06 * (off + 1);
      cairo_arc(cr, kAx + (kBx - kAx) * t, kAy + (kBy - kAy) * t, 6, 0, 2 * M_PI);
      setColor(cr, pal::metal.scaled(0.55));
      cairo_fill(cr);
    }
}

// What each connector adds on top of its joint, after the shading: the motor's turn, the
// rope's twist, the distance kept.
void distanceMarks(cairo_t* cr) {
  const double y = 292;  // below the items, clear of the drag
  cairo_save(cr);
  setColor(cr, pal::label, 0.55);
  cairo_set_line_width(cr, 3);
  for (double x : {kAx, kBx}) {
    cairo_move_to(cr, x, y - 14);
    cairo_line_to(cr, x, y + 14);
  }
  cairo_stroke(cr);
  cairo_restore(cr);
  arrow(cr, (kAx + kBx) / 2, y, kBx - 4, y, pal::label, 0.55, 3);
  arrow(cr, (kAx + kBx) / 2, y, kAx + 4, y, pal::label, 0.55, 3);
}

void motorMarks(cairo_t* cr) {
  circularArrow(cr, kBx, kBy, 84, -M_PI * 0.15, M_PI * 0.55, pal::amber, 0.9, 6);
}

void ropeMarks(cairo_t* cr) {
  cairo_save(cr);
  cairo_move_to(cr, kAx, kAy);
  cairo_curve_to(cr, 250, 300, 350, 300, kBx, kBy);
  const double dash[] = {4, 8};
  cairo_set_dash(cr, dash, 2, 0);
  setColor(cr, kRope.scaled(0.6));
  cairo_set_line_width(cr, 5);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void connectorCard(ArtOutput& out, const std::string& name, const std::string& text,
                   void (*joint)(cairo_t*), void (*marks)(cairo_t*)) {
  saveHelpCard(out, name, text, [&](cairo_t* cr) {
    crate(cr, out, kAx, kAy, 0.88, 0, kFaint);
    wheel(cr, out, kBx, kBy, 0.86, kFaint);
    shadedLayer(cr, 0.95, [&](cairo_t* l) { joint(l); }, {0.12, 2.0, 0.6});
    if (marks) marks(cr);
    // The gesture: pressed on the crate, dragged over, let go on the wheel.
    cairo_save(cr);
    cairo_move_to(cr, kPressX, kPressY);
    cairo_curve_to(cr, 230, 40, 380, 40, kReleaseX, kReleaseY);
    const double dash[] = {14, 10};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColor(cr, pal::amber);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    cairo_restore(cr);
    pressRing(cr, kPressX, kPressY);
    paintHand(cr, kHelpW, kHelpH, {kReleaseX, kReleaseY});
  });
}

}  // namespace

void drawToolHelp(ArtOutput& out) {
  engineCard(out);
  creatorCard(out);
  moverCard(out);
  rotatorCard(out);
  connectorCard(out, "spr_help_conDist", "Draw from item to item: distance", distanceJoint,
                distanceMarks);
  connectorCard(out, "spr_help_conMot", "Draw from item to item: motor", motorJoint, motorMarks);
  connectorCard(out, "spr_help_conRope", "Draw from item to item: rope", ropeJoint, ropeMarks);
  connectorCard(out, "spr_help_conFixed", "Draw from item to item: fixed line", fixedJoint,
                nullptr);
}

}  // namespace tess::artgen
