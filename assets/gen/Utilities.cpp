/*
 * Paints two animated strips with cairo, one frame at a time, and writes each strip once its
 * frames are finished. The engine takes its outline from the item's shape polygons, so its frame
 * size is worked out from their bounds plus room for the flame. The creator is a fixed square
 * whose only moving part is the rotor. In both, the frame number alone decides what changes
 * between pictures.
 */
#include "assets/gen/Utilities.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "assets/gen/Strip.h"
#include "items/ItemShapes.h"

namespace tess::artgen {

namespace {

// Blank pixels kept on each side of the engine's bounds, so that softened edges are not cut off.
constexpr double kMargin = 2;
const Rgb kFlame = Rgb::hex(0xFF7A2F);
const Rgb kHole = Rgb::hex(0x141A20);

// --- engine -----------------------------------------------------------------------------------

/// Longest flame behind the nozzle, px.
constexpr double kFlameMax = 78;

// Piece order is kept, because paintEngine takes piece 0 as the body and piece 1 as the nozzle.
std::vector<std::vector<Pt>> enginePieces() {
  std::vector<std::vector<Pt>> out;
  for (std::span<const Vec2> piece : engineShape()) {
    std::vector<Pt> p;
    for (const Vec2& v : piece) p.emplace_back(v.x, v.y);
    out.push_back(std::move(p));
  }
  return out;
}

// A teardrop symmetrical about y = 0: its root at x is 2 * half tall, and it narrows to a point at
// x - len.
void flame(cairo_t* cr, double x, double len, double half, const Rgb& c, double a) {
  cairo_move_to(cr, x, -half);
  cairo_curve_to(cr, x - len * 0.45, -half, x - len * 0.8, -half * 0.3, x - len, 0);
  cairo_curve_to(cr, x - len * 0.8, half * 0.3, x - len * 0.45, half, x, half);
  cairo_close_path(cr);
  setColor(cr, c, a);
  cairo_fill(cr);
}

// Works in the item's own coordinates, with the caller supplying the shift into the frame. It
// needs at least two pieces, and the nozzle's first point must lie on its open end, since the
// flame and the mouth are placed from that x.
void paintEngine(cairo_t* cr, const std::vector<std::vector<Pt>>& pieces, int frame) {
  const std::vector<Pt>& body = pieces[0];
  const std::vector<Pt>& nozzle = pieces[1];
  const double nozzleX = nozzle[0].first;  // the nozzle's open end
  // The flame first, so the nozzle's rim sits over its root. Frame 0 is the cold engine.
  if (frame > 0) {
    // Flickers between 0.62 and 1: frame 1 has sin(2.1) = 0.86, so k is about 0.97 and the flame
    // about 76 px long. Staying at or below 1 keeps the tip inside the room drawEngine reserves.
    const double k = 0.62 + 0.38 * (0.5 + 0.5 * std::sin(frame * 2.1));
    flame(cr, nozzleX + 6, kFlameMax * k, 27, kFlame, 1);
    flame(cr, nozzleX + 6, kFlameMax * k * 0.62, 15, pal::amber.mix(pal::label, 0.45), 1);
  }
  polygonPath(cr, nozzle);
  setColor(cr, pal::metal.scaled(0.72));
  cairo_fill(cr);
  polygonPath(cr, body);
  setColor(cr, pal::metal);
  cairo_fill(cr);
  // The clip trims the band, nose cap, rivets and streak to the body's outline. It must be
  // restored before the mouth is drawn, as that lies at the nozzle.
  cairo_save(cr);
  polygonPath(cr, body);
  cairo_clip(cr);
  // A red band round the body, a darker nose cap and a row of rivets along the seam.
  cairo_rectangle(cr, 6, -40, 20, 80);
  setColor(cr, pal::hull);
  cairo_fill(cr);
  cairo_rectangle(cr, 60, -40, 40, 80);
  setColor(cr, pal::metal.scaled(0.82));
  cairo_fill(cr);
  for (double y : {-18.0, 0.0, 18.0}) {
    cairo_arc(cr, -48, y, 3.2, 0, 2 * M_PI);
    setColor(cr, pal::metal.scaled(0.6));
    cairo_fill(cr);
  }
  // A light streak along the top: a round body.
  cairo_move_to(cr, -58, -19);
  cairo_line_to(cr, 70, -19);
  setColor(cr, pal::label, 0.35);
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
  cairo_restore(cr);
  // The nozzle's mouth: dark while cold, glowing while it burns.
  cairo_move_to(cr, nozzleX + 2, -28);
  cairo_line_to(cr, nozzleX + 2, 28);
  setColor(cr, frame > 0 ? pal::amber : kHole);
  cairo_set_line_width(cr, 5);
  cairo_stroke(cr);
}

void drawEngine(ArtOutput& out) {
  const auto pieces = enginePieces();
  // Starting from zero means the bounds always include the item's origin.
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  for (const auto& p : pieces)
    for (auto [x, y] : p) x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
  // Flame room is added for the cold frame too, so all frames share one size and the engine does
  // not shift when it starts to burn.
  x0 -= kFlameMax;
  // Rounding outwards to whole pixels keeps the shape inside and the origin on a pixel boundary:
  // an x0 of -170.5 gives -171, then -173 with the margin.
  const double left = std::floor(x0) - kMargin, top = std::floor(y0) - kMargin;
  const int w = int(std::ceil(x1) + kMargin - left), h = int(std::ceil(y1) + kMargin - top);
  Strip s(w, h, kEngineFrames);
  for (int i = 0; i < kEngineFrames; ++i) {
    s.draw(i, [&](cairo_t* cr) {
      // Moves the item's origin to (-left, -top) in the frame, the same point that is passed to
      // save below.
      cairo_translate(cr, -left, -top);
      paintEngine(cr, pieces, i);
    });
    s.finish(i, {0.14, 2.5, 0.58});
  }
  s.save(out, "spr_item_utils_engine", -left, -top);
}

// --- creator ----------------------------------------------------------------------------------

constexpr int kCreatorSize = 124;
// Also sets how far the rotor turns in the whole strip, which is one blade's share, 60 degrees.
constexpr int kBlades = 6;

// Layers run from back to front: plate, bolts, throat, rim, blades, hub. Only the blades depend on
// the frame.
void paintCreator(cairo_t* cr, int frame) {
  const double c = kCreatorSize / 2.0;
  roundedRect(cr, 2, 2, kCreatorSize - 4, kCreatorSize - 4, 22);
  setColor(cr, pal::metal);
  cairo_fill(cr);
  // Corner bolts, the dark throat and its amber rim.
  for (double dx : {-44.0, 44.0})
    for (double dy : {-44.0, 44.0}) {
      cairo_arc(cr, c + dx, c + dy, 5, 0, 2 * M_PI);
      setColor(cr, pal::metal.scaled(0.6));
      cairo_fill(cr);
    }
  cairo_arc(cr, c, c, 42, 0, 2 * M_PI);
  setColor(cr, kHole);
  cairo_fill(cr);
  // The arc is traced again because cairo_fill cleared the path.
  cairo_arc(cr, c, c, 42, 0, 2 * M_PI);
  setColor(cr, pal::amber, 0.85);
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
  // The rotor: curved blades, turned one step of a blade's share each frame.
  const double step = 2 * M_PI / kBlades / kCreatorFrames;
  for (int b = 0; b < kBlades; ++b) {
    // Each frame adds 360 / 6 / 12 = 5 degrees. After 12 frames every blade has reached its
    // neighbour's place, so the strip loops without a jump. With y pointing down, growing angles
    // turn clockwise.
    const double a = b * 2 * M_PI / kBlades + frame * step;
    // Saving and restoring per blade stops the shifts and rotations from adding up.
    cairo_save(cr);
    cairo_translate(cr, c, c);
    cairo_rotate(cr, a);
    // The blade runs from near the centre to a radius of about 36, short of the rim's inner edge
    // at 40.
    cairo_move_to(cr, 6, -4);
    cairo_curve_to(cr, 18, -16, 30, -14, 36, -4);
    cairo_curve_to(cr, 28, -6, 18, -2, 6, 4);
    cairo_close_path(cr);
    setColor(cr, pal::metal.scaled(1.12));
    cairo_fill(cr);
    cairo_restore(cr);
  }
  // Drawn last to cover the blade roots, which start about 7 px from the centre.
  cairo_arc(cr, c, c, 9, 0, 2 * M_PI);
  setColor(cr, pal::amber);
  cairo_fill(cr);
}

void drawCreator(ArtOutput& out) {
  Strip s(kCreatorSize, kCreatorSize, kCreatorFrames);
  for (int i = 0; i < kCreatorFrames; ++i) {
    s.draw(i, [&](cairo_t* cr) { paintCreator(cr, i); });
    s.finish(i, {0.14, 2.5, 0.58});
  }
  s.saveCentred(out, "spr_item_utils_creator");
}

}  // namespace

void drawUtilityItems(ArtOutput& out) {
  drawEngine(out);
  drawCreator(out);
}

}  // namespace tess::artgen
