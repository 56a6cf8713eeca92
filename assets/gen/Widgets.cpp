#include "assets/gen/Widgets.h"

#include <algorithm>
#include <cmath>

namespace tess::artgen {

namespace {

// A faint light line along the top inside edge: the face catches light from above.
void topHighlight(cairo_t* cr, double w, double h, double radius) {
  cairo_save(cr);
  cairo_pattern_t* fade = cairo_pattern_create_linear(0, 0, 0, std::min(h * 0.5, radius * 1.5));
  cairo_pattern_add_color_stop_rgba(fade, 0, 1, 1, 1, 0.2);
  cairo_pattern_add_color_stop_rgba(fade, 1, 1, 1, 1, 0);
  roundedRect(cr, 4.5, 4.5, w - 9, h - 9, radius - 3.5);
  cairo_set_source(cr, fade);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  cairo_pattern_destroy(fade);
  cairo_restore(cr);
}

// A two-frame face strip (off, on).
void faceStrip(ArtOutput& out, const char* name, int w, int h, double radius) {
  Strip s(w, h, 2);
  for (int i = 0; i < 2; ++i) paintButtonFace(s, i, faceColour(i), radius);
  s.saveCentred(out, name);
}

// 60 units: 64 display pixels in the panel column, about 7 mm under a finger on a phone.
void checkbox(ArtOutput& out) {
  const int n = 60;
  const double k = n / 56.0;  // the tick was drawn for a 56-unit box
  Strip s(n, n, 2);
  for (int i = 0; i < 2; ++i) paintButtonFace(s, i, faceColour(i), 12);
  // Off: an empty well. On: a white tick.
  s.draw(0, [&](cairo_t* cr) {
    roundedRect(cr, 13, 13, n - 26, n - 26, 6);
    setColor(cr, pal::panel, 0.75);
    cairo_fill(cr);
  });
  s.draw(1, [&](cairo_t* cr) {
    cairo_move_to(cr, 15 * k, 29 * k);
    cairo_line_to(cr, 24 * k, 38 * k);
    cairo_line_to(cr, 41 * k, 18 * k);
    strokeGlyph(cr, 6);
  });
  s.saveCentred(out, "spr_checkbox");
}

// 20 units tall: the label above sits that much closer, so rows of sliders with 64-pixel knobs
// fit the column with every label clear of the knob above it.
void sliderTrack(ArtOutput& out) {
  const int w = 320, h = 20;
  Strip s(w, h);
  s.draw(0, [&](cairo_t* cr) {
    roundedRect(cr, 1, 1, w - 2, h - 2, (h - 2) / 2.0);
    setColor(cr, pal::panelEdge);
    cairo_fill(cr);
  });
  // A groove: darker at the top where the lip shades it, a lighter lip all round.
  s.finish(0, {-0.3, 2.5, 1.45});
  s.draw(0, [&](cairo_t* cr) {
    roundedRect(cr, 4, 5, w - 8, h - 10, (h - 10) / 2.0);
    setColor(cr, Rgb::hex(0x141A20));
    cairo_fill(cr);
    // A faint amber line along the groove's bottom, the accent of the value.
    cairo_move_to(cr, 16, h - 6.5);
    cairo_line_to(cr, w - 16, h - 6.5);
    cairo_set_source_rgba(cr, pal::amber.r, pal::amber.g, pal::amber.b, 0.35);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
  });
  // Origin at the left end of the track's centre line: a slider's x is its track's left end.
  s.save(out, "spr_slider_track", 0, h / 2.0);
}

// 60 units, like the check box: a knob a finger covers without hiding the whole track.
void knob(ArtOutput& out) {
  const int n = 60;
  Strip s(n, n);
  s.draw(0, [&](cairo_t* cr) {
    cairo_arc(cr, n / 2.0, n / 2.0, n / 2.0 - 1, 0, 2 * M_PI);
    setColor(cr, Rgb::hex(0xE4E9ED));
    cairo_fill(cr);
  });
  s.finish(0, {0.18, 2.5, 0.55});
  s.draw(0, [&](cairo_t* cr) {
    cairo_arc(cr, n / 2.0, n / 2.0, 12, 0, 2 * M_PI);
    setColor(cr, pal::amber);
    cairo_fill_preserve(cr);
    setColor(cr, pal::amber.scaled(0.65));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
  });
  s.saveCentred(out, "spr_knob");
}

void itemButton(ArtOutput& out) {
  const int n = 160;
  Strip s(n, n, 2);
  for (int i = 0; i < 2; ++i) {
    paintButtonFace(s, i, faceColour(i), 22);
    // A recessed window that frames the chosen item's picture.
    s.draw(i, [&](cairo_t* cr) {
      roundedRect(cr, 12, 12, n - 24, n - 24, 14);
      if (i == 0)
        setColor(cr, pal::panel, 0.45);
      else
        setColor(cr, pal::amber.scaled(0.88));
      cairo_fill(cr);
    });
  }
  s.saveCentred(out, "spr_item_button");
}

}  // namespace

Rgb faceColour(int frame) { return frame == 0 ? pal::face : pal::amber; }

void paintButtonFace(Strip& s, int i, const Rgb& colour, double radius) {
  const double w = s.frameW(), h = s.frameH();
  s.draw(i, [&](cairo_t* cr) {
    roundedRect(cr, 1, 1, w - 2, h - 2, radius);
    setColor(cr, colour);
    cairo_fill(cr);
  });
  s.finish(i);
  s.draw(i, [&](cairo_t* cr) { topHighlight(cr, w, h, radius); });
}

void drawWidgets(ArtOutput& out) {
  faceStrip(out, "spr_button", 320, 80, 22);
  faceStrip(out, "spr_button_menu", 360, 170, 34);
  faceStrip(out, "spr_button_square", 96, 96, 20);
  checkbox(out);
  sliderTrack(out);
  knob(out);
  itemButton(out);
}

}  // namespace tess::artgen
