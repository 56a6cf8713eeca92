/*
 * Picks a symbol by name and paints it from fixed coordinates in a box running from 0 to 100 each
 * way, y down. Each symbol is a series of small paths, and each path is handed to strokeGlyph or
 * fillGlyph before the next begins, because leftovers would be painted again with the next part.
 * The halo of a later part falls on the parts under it, so drawing order decides what seems to lie
 * on top. star and burst only build a path and leave the painting to their caller.
 */
#include "assets/gen/Pictograms.h"

#include <cmath>

#include "assets/gen/Paint.h"

namespace tess::artgen {

namespace {

constexpr double kLine = 8;  // pictogram stroke width in the 100-unit box

void arrowHead(cairo_t* cr, double x, double y, double angle, double size) {
  // A filled head whose tip is at (x, y) and which points along `angle` (radians, y down).
  const double bx = x - size * std::cos(angle), by = y - size * std::sin(angle);
  // Half the base is 0.75 of the length, so size 20 gives a head 20 long and 30 wide.
  const double px = -std::sin(angle) * size * 0.75, py = std::cos(angle) * size * 0.75;
  cairo_move_to(cr, x, y);
  cairo_line_to(cr, bx + px, by + py);
  cairo_line_to(cr, bx - px, by - py);
  cairo_close_path(cr);
  fillGlyph(cr);
}

// Circular arrow about (cx, cy): from a0 to a1 (radians, increasing clockwise on screen).
void circularArrow(cairo_t* cr, double cx, double cy, double r, double a0, double a1,
                   bool headAtEnd) {
  // cairo_arc adds full turns to an end angle that lies below the start and would sweep the other
  // way round, so a falling range needs the negative call.
  if (a1 >= a0)
    cairo_arc(cr, cx, cy, r, a0, a1);
  else
    cairo_arc_negative(cr, cx, cy, r, a0, a1);
  strokeGlyph(cr, kLine);
  const double a = headAtEnd ? a1 : a0;
  // 1 if the head points towards rising angles, otherwise -1: a head at the start of a clockwise
  // arc points against the direction of drawing.
  const double dir = (a1 >= a0) == headAtEnd ? 1 : -1;
  // Tangent direction of travel at the head.
  const double tx = -std::sin(a) * dir, ty = std::cos(a) * dir;
  // The tip sits 8 past the end of the arc along the tangent. The base of the 20-long head is then
  // 12 behind that end, and the head covers the line's round cap.
  const double hx = cx + r * std::cos(a) + tx * 8, hy = cy + r * std::sin(a) + ty * 8;
  arrowHead(cr, hx, hy, std::atan2(ty, tx), 20);
}

void play(cairo_t* cr) {
  cairo_move_to(cr, 34, 24);
  cairo_line_to(cr, 78, 50);
  cairo_line_to(cr, 34, 76);
  cairo_close_path(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  fillGlyph(cr);
}

void stop(cairo_t* cr) {
  roundedRect(cr, 28, 28, 44, 44, 7);
  fillGlyph(cr);
}

void trash(cairo_t* cr) {
  // Handle, rim, bin and ribs are stroked separately, since one stroke has a single width and
  // these differ.
  roundedRect(cr, 40, 16, 20, 10, 3);
  strokeGlyph(cr, 6);
  cairo_move_to(cr, 22, 28);
  cairo_line_to(cr, 78, 28);
  strokeGlyph(cr, kLine);
  cairo_move_to(cr, 29, 36);
  cairo_line_to(cr, 33, 82);
  cairo_line_to(cr, 67, 82);
  cairo_line_to(cr, 71, 36);
  cairo_close_path(cr);
  strokeGlyph(cr, 7);
  for (double x : {43.0, 57.0}) {
    cairo_move_to(cr, x, 44);
    cairo_line_to(cr, x, 73);
    strokeGlyph(cr, 5);
  }
}

void scissors(cairo_t* cr) {
  // Two blades crossing at the pivot, two finger rings below.
  cairo_move_to(cr, 37, 64);
  cairo_line_to(cr, 68, 16);
  strokeGlyph(cr, kLine);
  // The first blade mirrored about x = 50. Its halo crosses the first blade, so this one appears
  // to lie above it.
  cairo_move_to(cr, 63, 64);
  cairo_line_to(cr, 32, 16);
  strokeGlyph(cr, kLine);
  for (double x : {32.0, 68.0}) {
    cairo_arc(cr, x, 74, 11, 0, 2 * M_PI);
    strokeGlyph(cr, 7);
  }
  // The blades cross at x = 50 and y just under 44, which fixes the place of the pivot.
  cairo_arc(cr, 50, 44, 3.5, 0, 2 * M_PI);
  fillGlyph(cr);
}

// Pointing right, the two strokes go from x 28 to 48 and back, and from 52 to 72 and back. The
// sign in `s` mirrors them about x = 50 for the left.
void chevrons(cairo_t* cr, bool right) {
  const double s = right ? 1 : -1;
  for (double off : {-13.0, 11.0}) {
    cairo_move_to(cr, 50 + s * (off - 9), 28);
    cairo_line_to(cr, 50 + s * (off + 11), 50);
    cairo_line_to(cr, 50 + s * (off - 9), 72);
    strokeGlyph(cr, kLine + 1);
  }
}

void undo(cairo_t* cr) {
  // A hook: from the right, curling over the top and ending in a head pointing left-down.
  cairo_move_to(cr, 70, 76);
  cairo_curve_to(cr, 84, 62, 84, 32, 56, 30);
  cairo_line_to(cr, 36, 30);
  strokeGlyph(cr, kLine);
  // The base of the head falls at 16 + 22 = 38, so the shaft, which ends at 36, runs into it
  // without a gap.
  arrowHead(cr, 16, 30, M_PI, 22);
}

void back(cairo_t* cr) {
  cairo_move_to(cr, 78, 50);
  cairo_line_to(cr, 38, 50);
  strokeGlyph(cr, kLine + 1);
  arrowHead(cr, 16, 50, M_PI, 26);
}

void home(cairo_t* cr) {
  cairo_move_to(cr, 16, 50);
  cairo_line_to(cr, 50, 20);
  cairo_line_to(cr, 84, 50);
  strokeGlyph(cr, kLine);
  // Walls and floor form one open line, as the roof already closes the top.
  cairo_move_to(cr, 27, 46);
  cairo_line_to(cr, 27, 80);
  cairo_line_to(cr, 73, 80);
  cairo_line_to(cr, 73, 46);
  strokeGlyph(cr, kLine);
  roundedRect(cr, 43, 58, 14, 22, 3);
  fillGlyph(cr);
}

// The arc covers 1.7 pi, or 306 degrees, and leaves its gap centred at the top.
void restart(cairo_t* cr) { circularArrow(cr, 50, 52, 27, -M_PI * 0.35, M_PI * 1.35, true); }

void speaker(cairo_t* cr, bool on) {
  cairo_move_to(cr, 16, 40);
  cairo_line_to(cr, 30, 40);
  cairo_line_to(cr, 48, 24);
  cairo_line_to(cr, 48, 76);
  cairo_line_to(cr, 30, 60);
  cairo_line_to(cr, 16, 60);
  cairo_close_path(cr);
  fillGlyph(cr);
  if (on) {
    // Two sound waves, each reaching 54 degrees above and below straight right. When muted, a
    // cross takes their place.
    for (double r : {14.0, 27.0}) {
      cairo_arc(cr, 50, 50, r, -M_PI * 0.3, M_PI * 0.3);
      strokeGlyph(cr, 7);
    }
  } else {
    cairo_move_to(cr, 60, 38);
    cairo_line_to(cr, 82, 62);
    strokeGlyph(cr, 7);
    cairo_move_to(cr, 82, 38);
    cairo_line_to(cr, 60, 62);
    strokeGlyph(cr, 7);
  }
}

// Ten corners, 36 degrees apart and starting at the top: the even ones lie at `r`, the odd ones at
// `r * inner`.
void star(cairo_t* cr, double cx, double cy, double r, double inner) {
  for (int k = 0; k < 10; ++k) {
    const double a = -M_PI / 2 + k * M_PI / 5;
    const double rr = k % 2 ? r * inner : r;
    if (k == 0)
      cairo_move_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
    else
      cairo_line_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
  }
  cairo_close_path(cr);
}

// Both control points of a side coincide near the centre, which bends the side inwards: its middle
// lies 0.215 r from either axis, where a straight side would be at 0.5 r.
void sparkle(cairo_t* cr, double cx, double cy, double r) {
  cairo_move_to(cr, cx, cy - r);
  cairo_curve_to(cr, cx + r * 0.12, cy - r * 0.12, cx + r * 0.12, cy - r * 0.12, cx + r, cy);
  cairo_curve_to(cr, cx + r * 0.12, cy + r * 0.12, cx + r * 0.12, cy + r * 0.12, cx, cy + r);
  cairo_curve_to(cr, cx - r * 0.12, cy + r * 0.12, cx - r * 0.12, cy + r * 0.12, cx - r, cy);
  cairo_curve_to(cr, cx - r * 0.12, cy - r * 0.12, cx - r * 0.12, cy - r * 0.12, cx, cy - r);
  cairo_close_path(cr);
  fillGlyph(cr);
}

void graphics(cairo_t* cr) {
  // A screen with a sparkle: the rendering effects.
  roundedRect(cr, 14, 22, 72, 48, 6);
  strokeGlyph(cr, 7);
  cairo_move_to(cr, 38, 82);
  cairo_line_to(cr, 62, 82);
  strokeGlyph(cr, 7);
  cairo_move_to(cr, 50, 70);
  cairo_line_to(cr, 50, 82);
  strokeGlyph(cr, 6);
  sparkle(cr, 44, 46, 15);
  sparkle(cr, 66, 36, 7);
}

void waves(cairo_t* cr) {
  for (double y : {32.0, 50.0, 68.0}) {
    cairo_move_to(cr, 16, y);
    // The sine makes two full turns over the 68 units, so each line starts and ends at its mean
    // height `y`.
    for (double x = 16; x <= 84; x += 2)
      cairo_line_to(cr, x, y + 6 * std::sin((x - 16) / 68 * 4 * M_PI));
    strokeGlyph(cr, 6.5);
  }
}

void info(cairo_t* cr) {
  cairo_arc(cr, 50, 50, 34, 0, 2 * M_PI);
  strokeGlyph(cr, 7);
  cairo_arc(cr, 50, 32, 5.5, 0, 2 * M_PI);
  fillGlyph(cr);
  cairo_move_to(cr, 50, 45);
  cairo_line_to(cr, 50, 68);
  strokeGlyph(cr, 9);
}

void bubble(cairo_t* cr) {
  roundedRect(cr, 14, 20, 72, 48, 14);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  strokeGlyph(cr, 7);
  // The tail starts and ends just above the body's bottom edge at y = 68, so the strokes merge.
  cairo_move_to(cr, 30, 66);
  cairo_line_to(cr, 24, 84);
  cairo_line_to(cr, 46, 67);
  strokeGlyph(cr, 7);
  for (double x : {34.0, 50.0, 66.0}) {
    cairo_arc(cr, x, 44, 5, 0, 2 * M_PI);
    fillGlyph(cr);
  }
}

void mover(cairo_t* cr) {
  // A small block at the start of a dashed path that ends in an arrow.
  roundedRect(cr, 10, 62, 20, 20, 4);
  fillGlyph(cr);
  cairo_move_to(cr, 30, 66);
  cairo_curve_to(cr, 52, 54, 32, 26, 58, 26);
  cairo_line_to(cr, 70, 26);
  const double dash[2] = {9, 8};
  // strokeGlyph keeps the dash, so halo and line break at the same places. Round caps lengthen
  // each dash by 3.5 at both ends, which leaves 1 of the gap of 8 open in the white line.
  cairo_set_dash(cr, dash, 2, 0);
  strokeGlyph(cr, 7);
  // Back to solid lines, or the halo of the arrow head would be dashed too.
  cairo_set_dash(cr, nullptr, 0, 0);
  arrowHead(cr, 90, 26, 0, 22);
}

void rotator(cairo_t* cr) {
  circularArrow(cr, 50, 50, 30, -M_PI * 0.5, M_PI * 1.1, true);
  cairo_arc(cr, 50, 50, 8, 0, 2 * M_PI);
  fillGlyph(cr);
}

void burst(cairo_t* cr, double cx, double cy, double r, double inner) {
  // Twelve uneven spikes, so it reads as a blast rather than a star.
  static const double kSpike[12] = {1.0, 0.78, 0.95, 0.7, 1.0,  0.82,
                                    0.9, 0.72, 1.0,  0.8, 0.92, 0.75};
  for (int k = 0; k < 24; ++k) {
    const double a = -M_PI / 2 + k * M_PI / 12;
    // Even corners are tips, with k / 2 running over the 12 spike lengths; odd corners are valleys
    // of equal depth.
    const double rr = k % 2 ? r * inner : r * kSpike[k / 2];
    if (k == 0)
      cairo_move_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
    else
      cairo_line_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
  }
  cairo_close_path(cr);
}

void destroyer(cairo_t* cr) {
  // A blast: what the destroyer touches is gone.
  burst(cr, 50, 50, 44, 0.55);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  fillGlyph(cr);
  // The tips of the red core reach 24 at most, within the white valleys at 44 * 0.55 = 24.2, so
  // white remains all round it.
  burst(cr, 50, 50, 24, 0.6);
  setColor(cr, pal::danger);
  cairo_fill(cr);
}

}  // namespace

// Save and restore are paired on both ways out, so the caller's transform, colour and line
// settings survive an unknown name as well. The path is not part of that state and should be empty
// on entry. Names must match exactly, including case. StartStop, HideView and Sound are the ones
// that look at `frame`.
bool drawPictogram(cairo_t* cr, const std::string& name, int frame) {
  cairo_save(cr);
  if (name == "StartStop")
    frame == 0 ? play(cr) : stop(cr);
  else if (name == "Delete")
    trash(cr);
  else if (name == "Cut")
    scissors(cr);
  else if (name == "HideView")
    chevrons(cr, frame == 0);
  else if (name == "Undo")
    undo(cr);
  else if (name == "Redo") {
    // Undo's arrow, mirrored: forward again.
    cairo_translate(cr, 100, 0);
    // Together with the translation this maps x to 100 - x, so the tip at 16 lands at 84.
    cairo_scale(cr, -1, 1);
    undo(cr);
  }
  else if (name == "Return2LastLayer")
    back(cr);
  else if (name == "Home")
    home(cr);
  else if (name == "Restart")
    restart(cr);
  else if (name == "Sound")
    speaker(cr, frame == 1);
  else if (name == "Graphics")
    graphics(cr);
  else if (name == "Waveshader")
    waves(cr);
  else if (name == "RateApp") {
    star(cr, 50, 52, 36, 0.45);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    fillGlyph(cr);
  } else if (name == "Imprint")
    info(cr);
  else if (name == "Feedback")
    bubble(cr);
  else if (name == "mover")
    mover(cr);
  else if (name == "rotator")
    rotator(cr);
  else if (name == "destroyer")
    destroyer(cr);
  else {
    cairo_restore(cr);
    return false;
  }
  cairo_restore(cr);
  return true;
}

}  // namespace tess::artgen
