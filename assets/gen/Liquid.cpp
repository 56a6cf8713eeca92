#include "assets/gen/Liquid.h"

#include <cmath>

#include "assets/gen/Strip.h"
#include "assets/gen/Widgets.h"

namespace tess::artgen {

namespace {

const Rgb kWater = Rgb::hex(0x3C8FE8);
const Rgb kWell = Rgb::hex(0x141A20);

// A drop: round at the bottom (centre cx, cy, radius r), pointed at the top.
void dropPath(cairo_t* cr, double cx, double cy, double r) {
  const double top = cy - 2.1 * r;
  cairo_move_to(cr, cx, top);
  cairo_curve_to(cr, cx + 0.25 * r, top + 0.7 * r, cx + r, cy - 0.9 * r, cx + r, cy);
  cairo_arc(cr, cx, cy, r, 0, M_PI);
  cairo_curve_to(cr, cx - r, cy - 0.9 * r, cx - 0.25 * r, top + 0.7 * r, cx, top);
  cairo_close_path(cr);
}

// The source's shape in a 96 x 64 box: a round reservoir on the left and a tapering spout to the
// right, ending in a lip. Used by the element image and, faintly, by the help card.
void sourceBody(cairo_t* cr) {
  // Spout: from the reservoir's side to the lip, narrowing a little.
  cairo_move_to(cr, 40, 22);
  cairo_line_to(cr, 82, 25);
  cairo_line_to(cr, 82, 39);
  cairo_line_to(cr, 40, 42);
  cairo_close_path(cr);
  setColor(cr, pal::metal);
  cairo_fill(cr);
  roundedRect(cr, 80, 20, 12, 24, 4);
  setColor(cr, pal::metal.scaled(0.9));
  cairo_fill(cr);
  // Reservoir.
  cairo_arc(cr, 30, 32, 26, 0, 2 * M_PI);
  setColor(cr, pal::metal.scaled(1.08));
  cairo_fill(cr);
}

// What sits on the body after its shade: a window with the liquid and a band along the spout.
void sourceDetails(cairo_t* cr) {
  cairo_arc(cr, 30, 32, 17, 0, 2 * M_PI);
  setColor(cr, kWell);
  cairo_fill(cr);
  // The liquid fills the lower part of the window, a drop floats above it.
  cairo_save(cr);
  cairo_arc(cr, 30, 32, 15, 0, 2 * M_PI);
  cairo_clip(cr);
  cairo_rectangle(cr, 10, 34, 40, 20);
  setColor(cr, kWater);
  cairo_fill(cr);
  cairo_restore(cr);
  dropPath(cr, 30, 27, 5);
  setColor(cr, kWater.scaled(1.15));
  cairo_fill(cr);
  // The flow arrow along the spout shows which way the source pours.
  cairo_move_to(cr, 52, 32);
  cairo_line_to(cr, 72, 32);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, 4);
  setColor(cr, pal::label);
  cairo_stroke(cr);
  cairo_move_to(cr, 78, 32);
  cairo_line_to(cr, 69, 26);
  cairo_line_to(cr, 69, 38);
  cairo_close_path(cr);
  cairo_fill(cr);
}

void source(ArtOutput& out) {
  Strip s(96, 64, 1, kWorldDensity);
  s.draw(0, sourceBody);
  s.finish(0);
  s.draw(0, sourceDetails);
  // The origin is the reservoir's centre: the element turns about it and pours from the spout.
  s.save(out, "spr_spawner_source", 30, 32);
}

void modeButton(ArtOutput& out) {
  const int w = 170, h = 84, modes = 6;
  Strip s(w, h, modes);
  for (int i = 0; i < modes; ++i) {
    paintButtonFace(s, i, faceColour(0), 20);
    // Six pips along the bottom edge; the pip of the mode shown is lit.
    s.draw(i, [&](cairo_t* cr) {
      const double step = 16, x0 = w / 2.0 - step * (modes - 1) / 2.0, y = h - 15;
      for (int k = 0; k < modes; ++k) {
        cairo_arc(cr, x0 + step * k, y, k == i ? 5 : 4, 0, 2 * M_PI);
        if (k == i)
          setColor(cr, pal::amber);
        else
          setColor(cr, kWell, 0.8);
        cairo_fill(cr);
      }
    });
  }
  s.saveCentred(out, "spr_button_mode");
}

void colorButton(ArtOutput& out) {
  const int w = 170, h = 84;
  Strip s(w, h);
  paintButtonFace(s, 0, faceColour(0), 20);
  s.draw(0, [&](cairo_t* cr) {
    // A recessed well behind the 50 x 50 swatch the game draws in the middle.
    roundedRect(cr, w / 2.0 - 31, h / 2.0 - 31, 62, 62, 8);
    setColor(cr, kWell);
    cairo_fill(cr);
    // Three colour dots on the left say "colour"; a caret on the right says "opens a choice".
    const Rgb dots[3] = {Rgb::hex(0xE5484D), Rgb::hex(0xFFD23F), kWater};
    for (int k = 0; k < 3; ++k) {
      const double a = -M_PI / 2 + k * 2 * M_PI / 3;
      cairo_arc(cr, 28 + 9 * std::cos(a), h / 2.0 + 9 * std::sin(a), 6, 0, 2 * M_PI);
      setColor(cr, dots[k]);
      cairo_fill(cr);
    }
    cairo_move_to(cr, w - 36, h / 2.0 - 5);
    cairo_line_to(cr, w - 26, h / 2.0 + 6);
    cairo_line_to(cr, w - 16, h / 2.0 - 5);
    strokeGlyph(cr, 5);
  });
  s.saveCentred(out, "spr_button_color");
}

}  // namespace

void drawLiquidArt(ArtOutput& out) {
  source(out);
  modeButton(out);
  colorButton(out);
}

}  // namespace tess::artgen
