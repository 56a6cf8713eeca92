#include "assets/gen/ItemPanel.h"

#include <cmath>

#include "assets/gen/Strip.h"

namespace tess::artgen {

namespace {

constexpr int kCell = 200;       // one cell of an item grid at zoom 1
constexpr double kInset = 9;     // gap between neighbouring cards
constexpr double kRadius = 24;
// A cell of the scenes panel's grid: a 4:3 thumbnail and a name line under it.
constexpr int kSceneCellW = 180, kSceneCellH = 140;

void card(Strip& s, int i, double cw, double ch) {
  const double w = cw - 2 * kInset, h = ch - 2 * kInset;
  s.draw(i, [&](cairo_t* cr) {
    roundedRect(cr, kInset, kInset, w, h, kRadius);
    // A dark translucent slate card, lighter at the top, so bright item images stand out on it.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, kInset, 0, kInset + h);
    const Rgb top = pal::panel.mix(pal::panelEdge, 0.55), bottom = pal::panel;
    cairo_pattern_add_color_stop_rgba(g, 0, top.r, top.g, top.b, 0.88);
    cairo_pattern_add_color_stop_rgba(g, 1, bottom.r, bottom.g, bottom.b, 0.92);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    // The rim: the panel edge colour, or amber round the item a tap places now.
    if (i == 1) {
      setColor(cr, pal::amber);
      cairo_set_line_width(cr, 5);
    } else {
      setColor(cr, pal::panelEdge.scaled(1.25));
      cairo_set_line_width(cr, 2.5);
    }
    cairo_stroke(cr);
    // The light catches the top inside edge.
    roundedRect(cr, kInset + 5, kInset + 5, w - 10, h - 10, kRadius - 5);
    cairo_pattern_t* fade = cairo_pattern_create_linear(0, kInset, 0, kInset + kRadius * 1.6);
    cairo_pattern_add_color_stop_rgba(fade, 0, 1, 1, 1, 0.16);
    cairo_pattern_add_color_stop_rgba(fade, 1, 1, 1, 1, 0);
    cairo_set_source(cr, fade);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    cairo_pattern_destroy(fade);
  });
}

}  // namespace

void drawItemPanelArt(ArtOutput& out) {
  Strip s(kCell, kCell, 2);
  for (int i = 0; i < 2; ++i) card(s, i, kCell, kCell);
  // Placed by its top-left corner, like a cell of the grid image.
  s.save(out, "spr_item_cell", 0, 0);
  // The scenes panel's cells are buttons, placed by their centre; the chosen one has the amber rim.
  Strip scene(kSceneCellW, kSceneCellH, 2);
  for (int i = 0; i < 2; ++i) card(scene, i, kSceneCellW, kSceneCellH);
  scene.saveCentred(out, "spr_scene_cell");
}

}  // namespace tess::artgen
