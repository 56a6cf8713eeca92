#include "assets/gen/TerrainHelp.h"

#include <cmath>
#include <vector>

#include "assets/gen/Paint.h"
#include "assets/gen/Strip.h"

namespace tess::artgen {

namespace {

constexpr int kW = 600, kH = 400;
// Shared by both terrain panels and the physics-objects panel: true for all three.
constexpr const char* kCaption = "Tap to place items, draw terrain";
// The tool's preview fill, the amber accent as the game draws it.
const Rgb kPreviewFill = pal::amber;

// The outline the finger has drawn so far, in card pixels; the finger is at its last point.
const std::vector<Pt> kDrawn = {{110, 190}, {165, 100}, {255, 58}, {350, 70}, {425, 120}, {440, 195}};

void card(cairo_t* cr) {
  roundedRect(cr, 2, 2, kW - 4, kH - 4, 28);
  setColor(cr, pal::panel, 0.9);
  cairo_fill_preserve(cr);
  setColor(cr, pal::panelEdge);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
}

// The tool's picture: the filled preview, the drawn edges with their sample points, and the
// closing edge the save will add, dashed.
void outline(cairo_t* cr) {
  polygonPath(cr, kDrawn);
  setColor(cr, kPreviewFill, 0.35);
  cairo_fill(cr);

  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_move_to(cr, kDrawn.front().first, kDrawn.front().second);
  for (const Pt& p : kDrawn) cairo_line_to(cr, p.first, p.second);
  setColor(cr, pal::label, 0.85);
  cairo_set_line_width(cr, 5);
  cairo_stroke(cr);

  const double dash[] = {10, 12};
  cairo_set_dash(cr, dash, 2, 0);
  cairo_move_to(cr, kDrawn.back().first, kDrawn.back().second);
  cairo_line_to(cr, kDrawn.front().first, kDrawn.front().second);
  setColor(cr, pal::label, 0.4);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  cairo_set_dash(cr, nullptr, 0, 0);

  for (const Pt& p : kDrawn) {
    cairo_arc(cr, p.first, p.second, 8, 0, 2 * M_PI);
    setColor(cr, pal::amber);
    cairo_fill_preserve(cr);
    setColor(cr, pal::panel);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
  }
}

// A pointing hand whose fingertip is at the origin, the index finger up and the hand below it.
void handPath(cairo_t* cr) {
  roundedRect(cr, -13, -4, 26, 78, 13);            // index finger
  roundedRect(cr, 11, 38, 24, 48, 12);             // middle finger, folded
  roundedRect(cr, 31, 46, 22, 44, 11);             // ring finger, folded
  roundedRect(cr, 49, 56, 20, 38, 10);             // little finger, folded
  roundedRect(cr, -14, 58, 84, 78, 24);            // palm
  cairo_save(cr);
  cairo_translate(cr, -20, 82);
  cairo_rotate(cr, -0.75);
  roundedRect(cr, -12, -34, 24, 56, 12);           // thumb
  cairo_restore(cr);
}

void hand(cairo_t* cr, double x, double y) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, -0.35);
  cairo_scale(cr, 0.8, 0.8);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  // A soft shadow, then the rim as a wide stroke under the white fill, so only the hand's
  // outer edge shows.
  cairo_save(cr);
  cairo_translate(cr, 5, 6);
  handPath(cr);
  setColor(cr, Rgb{0, 0, 0}, 0.3);
  cairo_fill(cr);
  cairo_restore(cr);
  handPath(cr);
  setColor(cr, pal::face);
  cairo_set_line_width(cr, 7);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke_preserve(cr);
  setColor(cr, pal::label);
  cairo_fill(cr);
  // The creases between the folded fingers.
  setColor(cr, pal::face, 0.7);
  cairo_set_line_width(cr, 2.5);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (double fx : {11.0, 31.0, 49.0}) {
    cairo_move_to(cr, fx + 1, 60);
    cairo_line_to(cr, fx + 1, 80);
    cairo_stroke(cr);
  }
  cairo_restore(cr);

  // Motion marks beside the fingertip: the finger is moving along the outline.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  setColor(cr, pal::amber, 0.9);
  cairo_set_line_width(cr, 4);
  for (int i = 0; i < 3; ++i) {
    const double a = -2.2 + 0.35 * i;
    cairo_move_to(cr, x + 24 * std::cos(a), y + 24 * std::sin(a));
    cairo_line_to(cr, x + 38 * std::cos(a), y + 38 * std::sin(a));
    cairo_stroke(cr);
  }
}

void caption(cairo_t* cr) {
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  double size = 40;
  cairo_set_font_size(cr, size);
  cairo_text_extents_t e;
  cairo_text_extents(cr, kCaption, &e);
  const double room = kW - 60;
  if (e.x_advance > room) {
    size *= room / e.x_advance;
    cairo_set_font_size(cr, size);
    cairo_text_extents(cr, kCaption, &e);
  }
  cairo_move_to(cr, (kW - e.x_advance) / 2, 372);
  setColor(cr, pal::label);
  cairo_show_text(cr, kCaption);
}

}  // namespace

void drawTerrainHelp(ArtOutput& out) {
  Strip s(kW, kH);
  s.draw(0, [](cairo_t* cr) {
    card(cr);
    outline(cr);
    hand(cr, kDrawn.back().first, kDrawn.back().second);
    caption(cr);
  });
  s.saveCentred(out, "spr_help_draw");
}

}  // namespace tess::artgen
