#pragma once
// White pictograms for command buttons and state icons, drawn in a 100 x 100 box centred on
// the current origin. Each consumes its own path.
#include <cairo.h>

#include <string>

namespace tess::artgen {

/// Draws the pictogram `name` for frame `frame` (0 off, 1 on) in a 100 x 100 box whose
/// top-left is the current origin. False for an unknown name.
bool drawPictogram(cairo_t* cr, const std::string& name, int frame);

}  // namespace tess::artgen
