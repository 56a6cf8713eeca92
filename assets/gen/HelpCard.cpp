/*
 * Composes help cards and supplies the shapes their scenes are built from. saveHelpCard sets the
 * order: background, the caller's painter, then the caption on top, all on frame 0 of a card-sized
 * Strip that is then saved. Inside a painter, flat shapes such as the crate and the wheel are
 * meant to pass through shadedLayer, while arrows, badges and rings can go straight onto the card.
 * The helpers share nothing but the cairo context, whose current path is not covered by cairo_save
 * and cairo_restore.
 */
#include "assets/gen/HelpCard.h"

#include <cmath>

#include "assets/gen/Strip.h"

namespace tess::artgen {

namespace {

constexpr double kCaptionBaseline = 370;
constexpr double kCaptionMaxSize = 34;
// Leaves 28 pixels free on either side: 600 - 56 = 544.
constexpr double kCaptionRoom = kHelpW - 56;
const Rgb kPickRed = Rgb::hex(0xFF0000);

// The same card as the drawing panels' help: slate at 90 %, a light rim, round corners.
void cardBackground(cairo_t* cr) {
  // The inset of 2 keeps the rim whole: a 2 pixel stroke reaches 1 pixel outwards from its path.
  roundedRect(cr, 2, 2, kHelpW - 4, kHelpH - 4, 28);
  setColor(cr, pal::panel, 0.9);
  cairo_fill_preserve(cr);
  setColor(cr, pal::panelEdge);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
}

// One line in the game's font, centred, shrunk only when it would not fit the card.
void caption(cairo_t* cr, const std::string& text) {
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  double size = kCaptionMaxSize;
  cairo_set_font_size(cr, size);
  cairo_text_extents_t e;
  cairo_text_extents(cr, text.c_str(), &e);
  // Width grows about in step with font size, so one correction is enough: an advance of 680 gives
  // 34 * 544 / 680 = 27.2. The text is measured again because the centring below needs the new
  // advance.
  if (e.x_advance > kCaptionRoom) {
    size *= kCaptionRoom / e.x_advance;
    cairo_set_font_size(cr, size);
    cairo_text_extents(cr, text.c_str(), &e);
  }
  cairo_move_to(cr, (kHelpW - e.x_advance) / 2, kCaptionBaseline);
  setColor(cr, pal::label);
  cairo_show_text(cr, text.c_str());
  cairo_new_path(cr);
}

}  // namespace

void saveHelpCard(ArtOutput& out, const std::string& name, const std::string& text,
                  const CardPainter& paint) {
  Strip s(kHelpW, kHelpH);
  s.draw(0, [&](cairo_t* cr) {
    cardBackground(cr);
    // Keeps the painter's transform, dash and line settings from leaking into the caption.
    cairo_save(cr);
    paint(cr);
    cairo_restore(cr);
    caption(cr, text);
  });
  s.save(out, name, 0, 0);
}

void shadedLayer(cairo_t* cr, double alpha, const CardPainter& paint, const ShadeStyle& st) {
  Strip layer(kHelpW, kHelpH);
  // Painted in card coordinates at the painter's own opacity; `alpha` is applied once to the
  // finished layer, so overlapping opaque shapes do not show through each other.
  layer.draw(0, [&](cairo_t* l) { paint(l); });
  layer.finish(0, st);
  cairo_save(cr);
  cairo_set_source_surface(cr, layer.surface(), 0, 0);
  cairo_paint_with_alpha(cr, alpha);
  cairo_restore(cr);
}

void cratePicture(cairo_t* cr, double cx, double cy, double size, double angle) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, angle);
  const double h = size / 2, b = size * 0.13;
  cairo_rectangle(cr, -h, -h, size, size);
  setColor(cr, pal::crate);
  cairo_fill(cr);
  // The frame and the diagonal brace, in the darker plank wood.
  setColor(cr, pal::plank);
  // Both rectangles run the same way round, so the default winding rule would fill the middle too;
  // even-odd leaves it open. For size 100, b is 13 and the opening is 74 wide.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  cairo_rectangle(cr, -h, -h, size, size);
  cairo_rectangle(cr, -h + b, -h + b, size - 2 * b, size - 2 * b);
  cairo_fill(cr);
  cairo_move_to(cr, -h + b, h - b);
  cairo_line_to(cr, h - b, -h + b);
  cairo_set_line_width(cr, b * 0.9);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void wheelPicture(cairo_t* cr, double cx, double cy, double r) {
  cairo_save(cr);
  // Expects no current point, since cairo_arc would join it to the circle with a line.
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  setColor(cr, pal::metal);
  cairo_fill(cr);
  cairo_arc(cr, cx, cy, r * 0.72, 0, 2 * M_PI);
  setColor(cr, pal::metal.scaled(0.8));
  cairo_set_line_width(cr, r * 0.09);
  cairo_stroke(cr);
  // Four spokes on the diagonals, from just outside the hub (0.17 r) into the ring, which covers
  // 0.675 r to 0.765 r.
  for (int k = 0; k < 4; ++k) {
    const double a = k * M_PI / 2 + M_PI / 4;
    cairo_move_to(cr, cx + r * 0.18 * std::cos(a), cy + r * 0.18 * std::sin(a));
    cairo_line_to(cr, cx + r * 0.7 * std::cos(a), cy + r * 0.7 * std::sin(a));
  }
  cairo_set_line_width(cr, r * 0.08);
  cairo_stroke(cr);
  cairo_arc(cr, cx, cy, r * 0.17, 0, 2 * M_PI);
  setColor(cr, pal::metal.scaled(0.55));
  cairo_fill(cr);
  cairo_restore(cr);
}

void dropPath(cairo_t* cr, double cx, double cy, double r) {
  // For r = 10 the tip lies 21 above the centre and the whole drop is 31 tall.
  const double top = cy - 2.1 * r;
  cairo_move_to(cr, cx, top);
  // The last control point is straight above the end point, so the side arrives vertically and
  // runs smoothly into the half circle. With y down, the arc from 0 to pi passes through the
  // bottom.
  cairo_curve_to(cr, cx + 0.25 * r, top + 0.7 * r, cx + r, cy - 0.9 * r, cx + r, cy);
  cairo_arc(cr, cx, cy, r, 0, M_PI);
  cairo_curve_to(cr, cx - r, cy - 0.9 * r, cx - 0.25 * r, top + 0.7 * r, cx, top);
  cairo_close_path(cr);
}

void arrow(cairo_t* cr, double x0, double y0, double x1, double y1, const Rgb& colour, double alpha,
           double width) {
  const double len = std::hypot(x1 - x0, y1 - y0);
  // A zero length has no direction and would divide by zero below.
  if (len < 1e-6) return;
  const double ux = (x1 - x0) / len, uy = (y1 - y0) / len;
  // The head depends on the width alone and does not shrink for short arrows.
  const double head = width * 3.2;
  cairo_save(cr);
  setColor(cr, colour, alpha);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, width);
  cairo_move_to(cr, x0, y0);
  // The shaft stops short of the tip so that its round cap stays hidden in the head: at width 5
  // the head is 16 long and the shaft ends 12.8 before the tip.
  cairo_line_to(cr, x1 - ux * head * 0.8, y1 - uy * head * 0.8);
  cairo_stroke(cr);
  cairo_move_to(cr, x1, y1);
  // (-uy, ux) is the direction turned a quarter, so the two back corners lie 0.6 of the head
  // length to either side of the axis.
  cairo_line_to(cr, x1 - ux * head - uy * head * 0.6, y1 - uy * head + ux * head * 0.6);
  cairo_line_to(cr, x1 - ux * head + uy * head * 0.6, y1 - uy * head - ux * head * 0.6);
  cairo_close_path(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_width(cr, 2);
  cairo_stroke_preserve(cr);
  cairo_fill(cr);
  cairo_restore(cr);
}

bool paintArtImage(cairo_t* cr, const ArtOutput& out, const std::string& name, double x, double y,
                   double scale, double angle, double alpha, double px, double py) {
  cairo_surface_t* img = cairo_image_surface_create_from_png(out.path(name + ".png").c_str());
  // On failure cairo returns an error surface, not null, so the status decides, and the destroy at
  // the end runs on both paths.
  const bool ok = cairo_surface_status(img) == CAIRO_STATUS_SUCCESS;
  if (ok) {
    // The image may have more pixels than units: the pivot and the scale are in units.
    const double d = out.densityOf(name);
    // One negative coordinate is enough to centre both. The centre is already in image pixels, so
    // only a given pivot is multiplied by the density: with d = 2, a pivot of 30 becomes pixel 60.
    if (px < 0 || py < 0) {
      px = cairo_image_surface_get_width(img) / 2.0;
      py = cairo_image_surface_get_height(img) / 2.0;
    } else {
      px *= d;
      py *= d;
    }
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    cairo_scale(cr, scale / d, scale / d);
    // Offsetting the image by the pivot puts that pixel on the origin, which the translation has
    // moved to (x, y); rotation and scaling therefore turn about the pivot.
    cairo_set_source_surface(cr, img, -px, -py);
    // Must follow the call above, which installs a new source pattern with its own filter.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
  }
  cairo_surface_destroy(img);
  return ok;
}

void stepBadge(cairo_t* cr, double x, double y, const char* number) {
  cairo_save(cr);
  // Drops any point left by earlier drawing, which the arc would otherwise connect to.
  cairo_new_path(cr);
  cairo_arc(cr, x, y, 17, 0, 2 * M_PI);
  setColor(cr, pal::amber);
  cairo_fill_preserve(cr);
  setColor(cr, pal::amber.scaled(0.6));
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, 22);
  cairo_text_extents_t e;
  cairo_text_extents(cr, number, &e);
  // Centres the visible ink rather than the advance, so the digit sits in the middle of the disc.
  // With a y_bearing of -16 and a height of 16, the baseline falls at y + 8.
  cairo_move_to(cr, x - e.x_bearing - e.width / 2, y - e.y_bearing - e.height / 2);
  setColor(cr, pal::panel);
  cairo_show_text(cr, number);
  cairo_new_path(cr);  // the text leaves a current point behind
  cairo_restore(cr);
}

void pressRing(cairo_t* cr, double x, double y) {
  cairo_save(cr);
  cairo_arc(cr, x, y, 15, 0, 2 * M_PI);
  setColor(cr, pal::amber, 0.25);
  cairo_fill_preserve(cr);
  setColor(cr, pal::amber);
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
  // The dot reuses the opaque amber set for the ring.
  cairo_arc(cr, x, y, 5, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_restore(cr);
}

void pickCircle(cairo_t* cr, double cx, double cy, double r) {
  cairo_save(cr);
  // The stroke straddles r: for r = 64 it covers 62 to 66, so the item inside stays uncovered.
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  setColor(cr, kPickRed, 0.85);
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
  cairo_restore(cr);
}

}  // namespace tess::artgen
