#include "assets/gen/LiquidTools.h"

#include <cmath>

#include "assets/gen/HelpCard.h"
#include "assets/gen/Strip.h"
#include "assets/gen/Widgets.h"

namespace tess::artgen {

namespace {

const Rgb kWater = Rgb::hex(0x3C8FE8);
const Rgb kWell = Rgb::hex(0x141A20);
const Rgb kCloud = Rgb::hex(0xE4E9ED);
// The violet of the despawners' patches, as a rim on their drains.
const Rgb kPatch = Rgb::hex(0x8E5BD9);

void bolt(cairo_t* cr, double x, double y) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x, y, 3.2, 0, 2 * M_PI);
  setColor(cr, pal::metal.scaled(0.7));
  cairo_fill(cr);
}

// --- geometry spawner: a square mould with a window onto the block of liquid it holds -----

void geoSpawner(ArtOutput& out) {
  const int n = 88;
  Strip s(n, n);
  s.draw(0, [&](cairo_t* cr) {
    roundedRect(cr, 4, 4, n - 8, n - 8, 12);
    setColor(cr, pal::metal);
    cairo_fill(cr);
  });
  s.finish(0);
  s.draw(0, [&](cairo_t* cr) {
    // The window, and the liquid in it up to a wavy surface.
    roundedRect(cr, 17, 17, n - 34, n - 34, 7);
    setColor(cr, kWell);
    cairo_fill(cr);
    cairo_save(cr);
    roundedRect(cr, 19, 19, n - 38, n - 38, 6);
    cairo_clip(cr);
    cairo_move_to(cr, 10, 44);
    for (double x = 10; x <= n - 10; x += 2) cairo_line_to(cr, x, 44 + 3.5 * std::sin((x - 19) / 50 * 2 * M_PI));
    cairo_line_to(cr, n - 10, n - 10);
    cairo_line_to(cr, 10, n - 10);
    cairo_close_path(cr);
    setColor(cr, kWater);
    cairo_fill(cr);
    // A bubble and a glint: the liquid is waiting, not pouring.
    cairo_arc(cr, 55, 58, 5, 0, 2 * M_PI);
    setColor(cr, pal::label, 0.55);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_arc(cr, 34, 62, 3, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_restore(cr);
    // The four bolts that hold the mould together.
    for (double bx : {10.5, n - 10.5})
      for (double by : {10.5, n - 10.5}) bolt(cr, bx, by);
  });
  // The element stands at the block's centre.
  s.saveCentred(out, "spr_spawner_geo");
}

// --- the shape button: "rectangle" or "circle", the lit glyph below the label --------------

void shapeButton(ArtOutput& out) {
  const int w = 170, h = 84, shapes = 2;
  Strip s(w, h, shapes);
  for (int i = 0; i < shapes; ++i) {
    paintButtonFace(s, i, faceColour(0), 20);
    s.draw(i, [&](cairo_t* cr) {
      const double y = h - 15;
      // The rectangle's glyph left of the centre, the circle's right of it.
      roundedRect(cr, w / 2.0 - 30, y - 6, 22, 12, 2);
      setColor(cr, i == 0 ? pal::amber : kWell, i == 0 ? 1.0 : 0.8);
      cairo_fill(cr);
      cairo_new_sub_path(cr);
      cairo_arc(cr, w / 2.0 + 19, y, 6.5, 0, 2 * M_PI);
      setColor(cr, i == 1 ? pal::amber : kWell, i == 1 ? 1.0 : 0.8);
      cairo_fill(cr);
    });
  }
  s.saveCentred(out, "spr_button_geo");
}

// --- rain: a cloud with drops falling from it -----------------------------------------------

void cloudPath(cairo_t* cr, double dx, double dy) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, dx + 44, dy + 52, 26, M_PI * 0.5, M_PI * 1.5);
  cairo_arc(cr, dx + 76, dy + 30, 30, M_PI * 1.05, M_PI * 1.85);
  cairo_arc(cr, dx + 112, dy + 40, 22, M_PI * 1.3, M_PI * 1.95);
  cairo_arc(cr, dx + 132, dy + 56, 22, M_PI * 1.5, M_PI * 0.5);
  cairo_close_path(cr);
}

void rainCloud(ArtOutput& out) {
  const int w = 176, h = 124;
  Strip s(w, h);
  s.draw(0, [&](cairo_t* cr) {
    cloudPath(cr, 0, 4);
    setColor(cr, kCloud);
    cairo_fill(cr);
    for (const auto& [x, y] : {std::pair{48.0, 98.0}, {80.0, 110.0}, {112.0, 96.0}, {138.0, 108.0}}) {
      dropPath(cr, x, y, 7);
      setColor(cr, kWater);
      cairo_fill(cr);
    }
  });
  s.finish(0);
  // The cloud's lower edge in a softer grey, so it reads as round.
  s.draw(0, [&](cairo_t* cr) {
    cairo_save(cr);
    cloudPath(cr, 0, 4);
    cairo_clip(cr);
    cairo_rectangle(cr, 0, 66, w, 20);
    setColor(cr, kCloud.scaled(0.86), 0.7);
    cairo_fill(cr);
    cairo_restore(cr);
  });
  s.saveCentred(out, "spr_static_rain");
}

// --- despawners: drains that take the liquid away --------------------------------------------

void boxDrain(ArtOutput& out) {
  const int n = 80;
  Strip s(n, n);
  s.draw(0, [&](cairo_t* cr) {
    roundedRect(cr, 4, 4, n - 8, n - 8, 10);
    setColor(cr, pal::metal);
    cairo_fill(cr);
  });
  s.finish(0);
  s.draw(0, [&](cairo_t* cr) {
    roundedRect(cr, 10, 10, n - 20, n - 20, 7);
    setColor(cr, kPatch.scaled(0.85));
    cairo_fill(cr);
    roundedRect(cr, 15, 15, n - 30, n - 30, 5);
    setColor(cr, kWell);
    cairo_fill(cr);
    // The grate's bars, with the dark gaps the liquid goes through.
    for (int k = 0; k < 4; ++k) {
      roundedRect(cr, 20 + 11.0 * k, 19, 5, n - 38, 2.5);
      setColor(cr, pal::metal.scaled(0.95));
      cairo_fill(cr);
    }
  });
  s.saveCentred(out, "spr_deSpawner_box");
}

void circleDrain(ArtOutput& out) {
  const int n = 80;
  const double c = n / 2.0;
  Strip s(n, n);
  s.draw(0, [&](cairo_t* cr) {
    cairo_arc(cr, c, c, c - 3, 0, 2 * M_PI);
    setColor(cr, pal::metal);
    cairo_fill(cr);
  });
  s.finish(0);
  s.draw(0, [&](cairo_t* cr) {
    cairo_arc(cr, c, c, c - 9, 0, 2 * M_PI);
    setColor(cr, kPatch.scaled(0.85));
    cairo_fill(cr);
    cairo_arc(cr, c, c, c - 14, 0, 2 * M_PI);
    setColor(cr, kWell);
    cairo_fill(cr);
    // Slots in a ring round a hub, as a round floor drain has.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 4.5);
    setColor(cr, pal::metal.scaled(0.95));
    for (int k = 0; k < 8; ++k) {
      const double a = k * M_PI / 4;
      cairo_move_to(cr, c + 9 * std::cos(a), c + 9 * std::sin(a));
      cairo_line_to(cr, c + 22 * std::cos(a), c + 22 * std::sin(a));
      cairo_stroke(cr);
    }
    cairo_arc(cr, c, c, 6, 0, 2 * M_PI);
    cairo_fill(cr);
  });
  s.saveCentred(out, "spr_deSpawner_circle");
}

}  // namespace

void drawLiquidToolArt(ArtOutput& out) {
  geoSpawner(out);
  shapeButton(out);
  rainCloud(out);
  boxDrain(out);
  circleDrain(out);
}

}  // namespace tess::artgen
