#include "assets/gen/HelpLiquid.h"

#include <cmath>

#include "assets/gen/ArtRandom.h"
#include "assets/gen/Hand.h"
#include "assets/gen/HelpCard.h"
#include "assets/gen/Pictograms.h"

namespace tess::artgen {

namespace {

// The patch a despawner shows over its area; liquid that enters it is taken away.
const Rgb kPatch = Rgb::hex(0x8E5BD9);

void waterDrop(cairo_t* cr, double x, double y, double r, double alpha = 1) {
  dropPath(cr, x, y, r);
  setColor(cr, kHelpWater, alpha);
  cairo_fill(cr);
}

void waterBall(cairo_t* cr, double x, double y, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x, y, r, 0, 2 * M_PI);
  setColor(cr, kHelpWater);
  cairo_fill(cr);
}

void puddle(cairo_t* cr, double cx, double cy, double rx, double ry) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
  setColor(cr, kHelpWater);
  cairo_fill(cr);
}

// A strip of ground along the bottom of the picture, so the scene reads as the world.
void ground(cairo_t* cr) {
  cairo_move_to(cr, 24, kHelpPictureBottom);
  cairo_curve_to(cr, 160, 282, 420, 300, 576, 286);
  cairo_line_to(cr, 576, kHelpPictureBottom);
  cairo_close_path(cr);
  setColor(cr, Rgb::hex(0x6B5A45));
  cairo_fill(cr);
}

// --- source: tap the world, a source appears there and pours a jet ----------------------

void sourceBody(cairo_t* cr, double cx, double cy) {
  roundedRect(cr, cx, cy - 14, 66, 28, 7);
  setColor(cr, pal::metal.scaled(0.92));
  cairo_fill(cr);
  roundedRect(cr, cx + 54, cy - 19, 16, 38, 5);
  setColor(cr, pal::metal.scaled(0.8));
  cairo_fill(cr);
  cairo_arc(cr, cx, cy, 38, 0, 2 * M_PI);
  setColor(cr, pal::metal);
  cairo_fill(cr);
  dropPath(cr, cx, cy + 8, 13);
  setColor(cr, kHelpWater);
  cairo_fill(cr);
}

void sourceCard(ArtOutput& out) {
  constexpr double cx = 150, cy = 190;
  constexpr double scale = 1.8;
  saveHelpCard(out, "spr_help_source", "Tap the world to place a source", [&](cairo_t* cr) {
    shadedLayer(cr, kFaint, [&](cairo_t* l) { ground(l); });
    shadedLayer(cr, 0.85, [&](cairo_t* l) {
      // The jet leaves the spout upwards to the right and falls in an arc into a puddle.
      for (double t = 0; t <= 1.0001; t += 0.075) {
        const double x = cx + 122 + 230 * t, y = cy - 150 * t + 250 * t * t;
        waterBall(l, x, y, 11 - 3 * t);
      }
      puddle(l, cx + 360, 297, 56, 9);
    });
    // The source's own image, its reservoir where the finger taps.
    if (!paintArtImage(cr, out, "spr_spawner_source", cx, cy, scale, 0, kFaint + 0.15, 30, 32))
      shadedLayer(cr, kFaint, [&](cairo_t* l) { sourceBody(l, cx, cy); });
    tapMarks(cr, cx, cy, 30);
    paintHand(cr, kHelpW, kHelpH, {cx, cy});
  });
}

// --- rain: tick the check box, start the world, drops fall from above ----------------------

void checkBoxPicture(cairo_t* cr, double x, double y) {
  cairo_save(cr);
  roundedRect(cr, x, y, 56, 56, 12);
  setColor(cr, pal::amber);
  cairo_fill(cr);
  cairo_move_to(cr, x + 15, y + 29);
  cairo_line_to(cr, x + 24, y + 38);
  cairo_line_to(cr, x + 41, y + 18);
  strokeGlyph(cr, 6);
  cairo_restore(cr);
}

// The check box's label, drawn after the shading so the letters stay crisp.
void checkBoxLabel(cairo_t* cr, double x, double y) {
  cairo_save(cr);
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, 30);
  cairo_move_to(cr, x + 70, y + 39);
  setColor(cr, pal::label);
  cairo_show_text(cr, "Rain");
  cairo_new_path(cr);
  cairo_restore(cr);
}

void playButtonPicture(cairo_t* cr, double cx, double cy) {
  cairo_save(cr);
  roundedRect(cr, cx - 34, cy - 34, 68, 68, 14);
  setColor(cr, pal::face);
  cairo_fill(cr);
  cairo_translate(cr, cx - 26, cy - 26);
  cairo_scale(cr, 0.52, 0.52);
  drawPictogram(cr, "StartStop", 0);
  cairo_restore(cr);
}

void rainCard(ArtOutput& out) {
  constexpr double boxX = 96, boxY = 150;
  saveHelpCard(out, "spr_help_rain", "Tick Rain, then press start", [&](cairo_t* cr) {
    shadedLayer(cr, kFaint, [&](cairo_t* l) { ground(l); });
    // The top edge of the world, where the rain comes from.
    cairo_save(cr);
    const double dash[] = {14, 10};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_move_to(cr, 30, 34);
    cairo_line_to(cr, 570, 34);
    setColor(cr, pal::label, 0.35);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_restore(cr);
    shadedLayer(cr, 0.8,
                [&](cairo_t* l) {
                  // Drops at scattered places over the whole width, as the rain drops them.
                  ArtRandom rng(311);
                  for (int k = 0; k < 26; ++k) {
                    const double x = 40 + 520 * (k + rng.range(0.1, 0.9)) / 26;
                    const double y = rng.range(64, 270);
                    if (x < 540 && y > 118 && y < 250) continue;  // keep the widgets clear
                    waterDrop(l, x, y, rng.range(6, 9));
                  }
                  puddle(l, 420, 298, 90, 9);
                },
                {0.12, 2.0, 0.6});
    shadedLayer(cr, 1.0, [&](cairo_t* l) { checkBoxPicture(l, boxX, boxY); }, {0.12, 2.0, 0.7});
    checkBoxLabel(cr, boxX, boxY);
    playButtonPicture(cr, 470, boxY + 28);
    arrow(cr, 290, boxY + 28, 410, boxY + 28, pal::label, 0.7, 5);
    stepBadge(cr, boxX - 26, boxY - 18, "1");
    stepBadge(cr, 470 + 36, boxY - 6, "2");
    tapMarks(cr, boxX + 28, boxY + 28, 34);
    paintHand(cr, kHelpW, kHelpH, {boxX + 30, boxY + 34});
  });
}

// --- geometry: tap, and a block of liquid waits there for the start ------------------------

void geoCard(ArtOutput& out) {
  constexpr double cx = 250, cy = 165, half = 92;
  saveHelpCard(out, "spr_help_geo", "Tap to place a block of liquid", [&](cairo_t* cr) {
    shadedLayer(cr, kFaint, [&](cairo_t* l) { ground(l); });
    shadedLayer(cr, 0.55, [&](cairo_t* l) {
      cairo_save(l);
      cairo_translate(l, cx, cy);
      cairo_rotate(l, -0.12);
      cairo_rectangle(l, -half, -half, 2 * half, 2 * half);
      setColor(l, kHelpWater);
      cairo_fill(l);
      // Ripples on the water's face.
      cairo_set_line_cap(l, CAIRO_LINE_CAP_ROUND);
      cairo_set_line_width(l, 5);
      setColor(l, kHelpWater.mix(pal::label, 0.45));
      for (double y : {-44.0, 6.0, 54.0}) {
        cairo_move_to(l, -half + 26, y);
        for (double x = -half + 26; x <= half - 26; x += 4)
          cairo_line_to(l, x, y + 6 * std::sin((x + half) / 22));
        cairo_stroke(l);
      }
      cairo_restore(l);
    });
    // The outline the spawner shows while stopped, and the arrow of its start velocity.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, -0.12);
    const double dash[] = {12, 9};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_rectangle(cr, -half, -half, 2 * half, 2 * half);
    setColor(cr, pal::label, 0.8);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_restore(cr);
    arrow(cr, cx + 40, cy - 30, cx + 250, cy - 80, pal::label, 0.75, 6);
    // The spawner stands in the middle of the block it holds.
    paintArtImage(cr, out, "spr_spawner_geo", cx, cy, 0.9, -0.12, kFaint + 0.15);
    tapMarks(cr, cx, cy, 30);
    paintHand(cr, kHelpW, kHelpH, {cx, cy});
  });
}

// --- despawners: tap to place a patch that takes the liquid away ---------------------------

void patch(cairo_t* cr, bool circle, double cx, double cy, double r) {
  if (circle)
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  else
    cairo_rectangle(cr, cx - r, cy - r, 2 * r, 2 * r);
  setColor(cr, kPatch, 0.4);
  cairo_fill_preserve(cr);
  const double dash[] = {12, 9};
  cairo_set_dash(cr, dash, 2, 0);
  setColor(cr, kPatch.mix(pal::label, 0.5), 0.9);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  cairo_set_dash(cr, nullptr, 0, 0);
}

void despawnerCard(ArtOutput& out) {
  constexpr double bx = 210, by = 190, br = 82;     // the box despawner
  constexpr double ccx = 440, ccy = 196, cr0 = 70;  // the circle despawner
  saveHelpCard(out, "spr_help_despawner", "Tap to place: it swallows liquid", [&](cairo_t* cr) {
    // Drops stream down into both areas and fade as they enter: nothing comes out below.
    shadedLayer(cr, 0.85,
                [&](cairo_t* l) {
                  for (double x : {bx - 40, bx + 10, bx + 55, ccx - 30, ccx + 25}) {
                    for (int k = 0; k < 4; ++k)
                      waterDrop(l, x + 6 * std::sin(x + k), 44 + 34 * k, 8);
                  }
                },
                {0.12, 2.0, 0.6});
    patch(cr, false, bx, by, br);
    patch(cr, true, ccx, ccy, cr0);
    // The drains themselves in the middle of their patches, as the game shows them.
    paintArtImage(cr, out, "spr_deSpawner_box", bx, by, 0.9, 0, kFaint);
    paintArtImage(cr, out, "spr_deSpawner_circle", ccx, ccy, 0.9, 0, kFaint);
    for (double x : {bx - 40, bx + 10, bx + 55, ccx - 30, ccx + 25}) {
      for (int k = 0; k < 3; ++k) waterDrop(cr, x, by - 50 + 30 * k, 7 - 1.5 * k, 0.55 - 0.17 * k);
    }
    tapMarks(cr, bx, by, 30);
    paintHand(cr, kHelpW, kHelpH, {bx, by});
  });
}

}  // namespace

void drawLiquidHelp(ArtOutput& out) {
  sourceCard(out);
  rainCard(out);
  geoCard(out);
  despawnerCard(out);
}

}  // namespace tess::artgen
