#pragma once
// Drawing helpers shared by every image family: colours, paths, and the finishing pass that
// gives a flat shape its soft vertical shade and darker outline.
#include <cairo.h>

#include <utility>
#include <vector>

#include "assets/gen/Palette.h"

namespace tess::artgen {

/// A point of a polygon, in pixels.
using Pt = std::pair<double, double>;

/// How the finishing pass treats a shape.
struct ShadeStyle {
  double shade = 0.12;         ///< brightness difference between top and bottom of the shape
  double outlineWidth = 2.5;   ///< width of the darker rim, pixels
  double outlineDarken = 0.6;  ///< brightness of the rim relative to the fill
};

/// Sets the source colour with alpha `a`.
void setColor(cairo_t* cr, const Rgb& c, double a = 1.0);
/// Adds a rounded rectangle to the path; `r` is clamped to half the shorter side.
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
/// Adds a closed polygon to the path.
void polygonPath(cairo_t* cr, const std::vector<Pt>& pts);
/// Shades and outlines every non-transparent pixel of the rectangle (x0, y0, w, h) of an
/// ARGB32 surface: brighter at the top of the shape, darker at its bottom, and darkened
/// within `outlineWidth` of its transparent surroundings. The alpha is left as it is.
void shadeAndOutline(cairo_surface_t* s, int x0, int y0, int w, int h, const ShadeStyle& st = {});
/// Strokes the current path as a white pictogram line with a faint dark halo, so it reads on
/// light and dark faces alike. The path is consumed.
void strokeGlyph(cairo_t* cr, double width);
/// Fills the current path as a white pictogram shape with a faint dark halo. Consumed.
void fillGlyph(cairo_t* cr);

}  // namespace tess::artgen
