#pragma once
// The icons of the category menus' buttons: a white pictogram of each entry (liquid source,
// rain, terrain kinds, items, logic tools, connectors) on the rounded button face.
#include "assets/gen/ArtOutput.h"

namespace tess::artgen {

/// Writes spr_cat_<entry> for every category-menu button: 96 x 96, two frames (off, on in
/// amber), origin at the centre.
void drawCategoryIcons(ArtOutput& out);

}  // namespace tess::artgen
