/*
 * Draws the category buttons as two-frame strips, one strip for each row of a table. A row
 * supplies either a glyph function from this file or the name of a shared pictogram. For each
 * frame the button face is painted first, then the drawing is scaled from its 100-unit box onto
 * the face, and the strip is saved once both frames are done. The glyphs are built from a few
 * shared helpers and rely on the round line cap set before they are called.
 */
#include "assets/gen/Categories.h"

#include <cmath>
#include <string>

#include "assets/gen/HelpCard.h"
#include "assets/gen/Pictograms.h"
#include "assets/gen/Strip.h"
#include "assets/gen/Widgets.h"

namespace tess::artgen {

namespace {

// Every glyph draws in a 100 x 100 box, like the command pictograms, and consumes its paths.
constexpr double kLine = 8;

void line(cairo_t* cr, double x0, double y0, double x1, double y1, double width = kLine) {
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  strokeGlyph(cr, width);
}

void disc(cairo_t* cr, double x, double y, double r) {
  // Starting a new sub-path keeps cairo from joining the arc to an earlier current point with a
  // straight line.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x, y, r, 0, 2 * M_PI);
  fillGlyph(cr);
}

void ring(cairo_t* cr, double x, double y, double r, double width = kLine) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x, y, r, 0, 2 * M_PI);
  strokeGlyph(cr, width);
}

void drop(cairo_t* cr, double x, double y, double r) {
  dropPath(cr, x, y, r);
  fillGlyph(cr);
}

// The dash pattern stays in the cairo state after the stroke, so callers wrap this in a save and
// restore. Without that, the strike through the drop would come out dashed too.
void dashed(cairo_t* cr, double on, double off) {
  const double d[2] = {on, off};
  cairo_set_dash(cr, d, 2, 0);
}

// A lump of terrain: the straight-edged outline the user's finger leaves.
void lumpPath(cairo_t* cr, double dx, double dy) {
  // Only builds the path; the caller fills it. The offset moves the lump to make room for its
  // surroundings: with dy 4 its top is at 28, below the speed lines that end at 20, and with dy -8
  // its base is at 62, above the ground line at 70.
  polygonPath(cr, {{14 + dx, 60 + dy},
                   {24 + dx, 34 + dy},
                   {48 + dx, 24 + dy},
                   {74 + dx, 30 + dy},
                   {88 + dx, 54 + dy},
                   {64 + dx, 70 + dy},
                   {32 + dx, 70 + dy}});
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
}

// A drop struck through: the despawners take liquid away.
void struckDrop(cairo_t* cr) {
  drop(cr, 50, 58, 13);
  line(cr, 30, 76, 70, 30, 7);
}

// --- liquid ------------------------------------------------------------------------------

void source(cairo_t* cr) {
  // The source seen from the side: reservoir, spout and the jet it pours.
  ring(cr, 28, 36, 16, 7);
  roundedRect(cr, 42, 30, 22, 12, 3);
  fillGlyph(cr);
  roundedRect(cr, 62, 25, 9, 22, 3);
  fillGlyph(cr);
  drop(cr, 74, 64, 5.5);
  drop(cr, 82, 84, 6.5);
  drop(cr, 60, 78, 4.5);
}

void rain(cairo_t* cr) {
  cairo_new_sub_path(cr);
  // The cloud is one outline: cairo links each arc to the next with a straight line, and closing
  // the path draws the nearly flat base from (68, 54) back to (34, 56).
  cairo_arc(cr, 34, 42, 14, M_PI * 0.5, M_PI * 1.5);
  cairo_arc(cr, 50, 30, 17, M_PI * 1.05, M_PI * 1.95);
  // The end angle is smaller than the start, so cairo adds a full turn and sweeps from 1.4 pi to
  // 2.5 pi, round the cloud's right side.
  cairo_arc(cr, 68, 40, 14, M_PI * 1.4, M_PI * 0.5);
  cairo_close_path(cr);
  fillGlyph(cr);
  drop(cr, 32, 78, 6);
  drop(cr, 52, 86, 6);
  drop(cr, 72, 78, 6);
}

void geometry(cairo_t* cr) {
  // A ready block of liquid: a square and a ball, the two shapes it drops.
  roundedRect(cr, 14, 14, 48, 48, 4);
  strokeGlyph(cr, 7);
  cairo_move_to(cr, 22, 40);
  // The surface is one full sine wave over the 32 units from 22 to 54. At x = 30, a quarter of the
  // way, y is 44.
  for (double x = 22; x <= 54; x += 2)
    cairo_line_to(cr, x, 40 + 4 * std::sin((x - 22) / 32 * 2 * M_PI));
  strokeGlyph(cr, 5);
  disc(cr, 66, 66, 21);
}

void boxDespawner(cairo_t* cr) {
  cairo_save(cr);
  dashed(cr, 12, 8);
  cairo_rectangle(cr, 16, 16, 68, 68);
  strokeGlyph(cr, 6);
  cairo_restore(cr);
  struckDrop(cr);
}

void circleDespawner(cairo_t* cr) {
  cairo_save(cr);
  dashed(cr, 12, 8);
  ring(cr, 50, 50, 36, 6);
  cairo_restore(cr);
  struckDrop(cr);
}

// --- terrain -----------------------------------------------------------------------------

void dynamicTerrain(cairo_t* cr) {
  // A drawn lump that falls: speed lines above it, the ground below.
  lumpPath(cr, 0, 4);
  fillGlyph(cr);
  for (double x : {32.0, 50.0, 68.0}) line(cr, x, 10, x, 20, 6);
  line(cr, 14, 88, 86, 88, 6);
}

void staticTerrain(cairo_t* cr) {
  // A drawn lump fixed to hatched ground.
  lumpPath(cr, 0, -8);
  fillGlyph(cr);
  line(cr, 12, 70, 88, 70, 7);
  // Five hatch strokes, starting at x = 20, 36, 52, 68 and 84, each leaning 10 units left on its
  // way down.
  for (double x = 20; x <= 84; x += 16) line(cr, x, 76, x - 10, 88, 5);
}

void lineTerrain(cairo_t* cr) {
  cairo_move_to(cr, 14, 74);
  cairo_line_to(cr, 38, 44);
  cairo_line_to(cr, 60, 62);
  cairo_line_to(cr, 86, 28);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  strokeGlyph(cr, 7);
  for (auto [x, y] : {std::pair{14.0, 74.0}, {38.0, 44.0}, {60.0, 62.0}, {86.0, 28.0}})
    disc(cr, x, y, 7);
}

// --- items -------------------------------------------------------------------------------

void utilities(cairo_t* cr) {
  // A spanner: the helpers among the items.
  cairo_new_sub_path(cr);
  // The arc leaves out 1.4 pi to 2.1 pi, so the jaw opens to the upper right, opposite the handle.
  cairo_arc(cr, 64, 36, 16, M_PI * 0.1, M_PI * 1.4);
  strokeGlyph(cr, 11);
  line(cr, 53, 47, 22, 78, 13);
}

void physicsObjects(cairo_t* cr) {
  cairo_save(cr);
  cairo_translate(cr, 36, 56);
  cairo_rotate(cr, -0.18);
  roundedRect(cr, -22, -22, 44, 44, 4);
  strokeGlyph(cr, 7);
  line(cr, -16, 16, 16, -16, 6);
  cairo_restore(cr);
  disc(cr, 72, 62, 17);
  line(cr, 10, 88, 90, 88, 6);
}

void bomb(cairo_t* cr) {
  disc(cr, 44, 60, 27);
  cairo_save(cr);
  cairo_translate(cr, 61, 38);
  cairo_rotate(cr, M_PI / 4);
  roundedRect(cr, -8, -7, 16, 14, 3);
  fillGlyph(cr);
  cairo_restore(cr);
  cairo_move_to(cr, 66, 32);
  cairo_curve_to(cr, 70, 22, 76, 20, 80, 22);
  strokeGlyph(cr, 5);
  // The spark at the end of the fuse.
  for (int k = 0; k < 4; ++k) {
    // Each stroke runs right through the centre, so four of them at 45 degree steps make eight
    // rays.
    const double a = k * M_PI / 4;
    line(cr, 84 - 8 * std::cos(a), 18 - 8 * std::sin(a), 84 + 8 * std::cos(a), 18 + 8 * std::sin(a),
         3.5);
  }
}

void engine(cairo_t* cr) {
  // A thruster pointing right, its flame behind it.
  roundedRect(cr, 40, 34, 50, 32, 14);
  fillGlyph(cr);
  polygonPath(cr, {{42, 40}, {30, 30}, {30, 70}, {42, 60}});
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  fillGlyph(cr);
  cairo_move_to(cr, 24, 38);
  cairo_curve_to(cr, 16, 40, 10, 46, 4, 50);
  cairo_curve_to(cr, 10, 54, 16, 60, 24, 62);
  cairo_close_path(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  strokeGlyph(cr, 5);
}

void creator(cairo_t* cr) {
  // The hatch, and an item it has just launched.
  roundedRect(cr, 12, 40, 48, 48, 8);
  strokeGlyph(cr, 7);
  line(cr, 36, 52, 36, 76, 7);
  line(cr, 24, 64, 48, 64, 7);
  cairo_save(cr);
  cairo_translate(cr, 76, 24);
  cairo_rotate(cr, 0.3);
  roundedRect(cr, -11, -11, 22, 22, 3);
  fillGlyph(cr);
  cairo_restore(cr);
  line(cr, 52, 30, 60, 26, 5);
  line(cr, 58, 42, 66, 36, 5);
}

// --- connectors --------------------------------------------------------------------------

void connectors(cairo_t* cr) {
  // Two chain links.
  for (auto [x, y] : {std::pair{38.0, 62.0}, {62.0, 38.0}}) {
    // Both links lie along the same rising diagonal. Their centres are about 34 units apart and
    // each is 48 long, so they overlap by about 14 units and look interlocked.
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, -M_PI / 4);
    roundedRect(cr, -24, -12, 48, 24, 12);
    strokeGlyph(cr, 7);
    cairo_restore(cr);
  }
}

void distance(cairo_t* cr) {
  // Two bodies held apart by a rod.
  line(cr, 24, 72, 76, 28, 7);
  ring(cr, 24, 72, 12, 6);
  ring(cr, 76, 28, 12, 6);
}

void motor(cairo_t* cr) {
  // A gear.
  constexpr int kTeeth = 8;
  // Sixteen steps of pi/8 alternate between tooth tops at radius 38 (even k) and gaps at radius 28
  // (odd k). Each step starts at the angle where the last one ended, so the flanks between them
  // are straight radial lines. The half-step shift centres the first tooth on angle 0.
  for (int k = 0; k < 2 * kTeeth; ++k) {
    const double a0 = (k - 0.5) * M_PI / kTeeth, a1 = (k + 0.5) * M_PI / kTeeth;
    const double r = k % 2 ? 28 : 38;
    if (k == 0)
      cairo_move_to(cr, 50 + r * std::cos(a0), 50 + r * std::sin(a0));
    else
      cairo_line_to(cr, 50 + r * std::cos(a0), 50 + r * std::sin(a0));
    cairo_line_to(cr, 50 + r * std::cos(a1), 50 + r * std::sin(a1));
  }
  cairo_close_path(cr);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 50, 50, 11, 0, 2 * M_PI);
  // The rim and the hole run the same way round, so the default winding rule would fill the hole;
  // even-odd leaves it open.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  fillGlyph(cr);
}

void rope(cairo_t* cr) {
  cairo_move_to(cr, 18, 30);
  cairo_curve_to(cr, 30, 86, 70, 86, 82, 30);
  strokeGlyph(cr, 6);
  disc(cr, 18, 28, 9);
  disc(cr, 82, 28, 9);
  // The twist of the strands.
  for (double t : {0.3, 0.5, 0.7}) {
    // Evaluates the same cubic curve as the rope above, so the marks sit on it: t = 0.5 gives (50,
    // 72). A change to the curve's control points has to be repeated in these two formulas.
    const double u = 1 - t;
    const double x = u * u * u * 18 + 3 * u * u * t * 30 + 3 * u * t * t * 70 + t * t * t * 82;
    const double y = u * u * u * 30 + 3 * u * u * t * 86 + 3 * u * t * t * 86 + t * t * t * 30;
    line(cr, x - 4, y - 6, x + 4, y + 6, 3);
  }
}

void fixedLine(cairo_t* cr) {
  // Two bodies bolted to one rigid bar.
  roundedRect(cr, 10, 34, 30, 32, 4);
  strokeGlyph(cr, 6);
  roundedRect(cr, 60, 34, 30, 32, 4);
  strokeGlyph(cr, 6);
  // The bar runs from 20 to 80, 5 units past the centres of both bodies at 25 and 75, so it reads
  // as fastened to them.
  roundedRect(cr, 20, 44, 60, 12, 3);
  fillGlyph(cr);
}

// One of glyph and pictogram is set in each row. The drawing loop tests pictogram first and calls
// glyph without a check, so a row with neither would call a null pointer.
struct Entry {
  const char* name;
  void (*glyph)(cairo_t*);
  const char* pictogram;  ///< a shared pictogram to use instead of `glyph`
};

// The menu entries in the order of the panel tree.
// clang-format off
const Entry kEntries[] = {
    {"Source", source, nullptr},         {"Rain", rain, nullptr},
    {"Geo", geometry, nullptr},          {"Box", boxDespawner, nullptr},
    {"Circle", circleDespawner, nullptr}, {"Dynamic", dynamicTerrain, nullptr},
    {"Static", staticTerrain, nullptr},  {"Edge", lineTerrain, nullptr},
    {"Utils", utilities, nullptr},       {"Box2D", physicsObjects, nullptr},
    {"Bomb", bomb, nullptr},             {"Engine", engine, nullptr},
    {"Creator", creator, nullptr},       {"Mov", nullptr, "mover"},
    {"Rot", nullptr, "rotator"},         {"Des", nullptr, "destroyer"},
    {"Con", connectors, nullptr},        {"Dist", distance, nullptr},
    {"Mot", motor, nullptr},             {"Rope", rope, nullptr},
    {"Fixed", fixedLine, nullptr},
};
// clang-format on

}  // namespace

void drawCategoryIcons(ArtOutput& out) {
  constexpr int kSize = 96;
  for (const Entry& e : kEntries) {
    Strip s(kSize, kSize, 2);
    for (int i = 0; i < 2; ++i) {
      // The face goes down before the glyph, which is drawn on top of it. A local glyph is the
      // same in both frames; only a shared pictogram is told which frame it is in.
      paintButtonFace(s, i, faceColour(i), kSize * 0.2);
      s.draw(i, [&](cairo_t* cr) {
        // The inset is 13.44 on each side, which leaves 69.12 of the 96 for the glyph's 100 units.
        // The scale is thus about 0.69, and a stroke 8 wide comes out about 5.5 wide.
        const double inset = kSize * 0.14;
        cairo_translate(cr, inset, inset);
        cairo_scale(cr, (kSize - 2 * inset) / 100.0, (kSize - 2 * inset) / 100.0);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        if (e.pictogram)
          drawPictogram(cr, e.pictogram, i);
        else
          e.glyph(cr);
      });
    }
    s.saveCentred(out, std::string("spr_cat_") + e.name);
  }
}

}  // namespace tess::artgen
