#pragma once
// Item art: the eight rigid items, each drawn from its collision shape with its origin at the
// body origin, so image and body coincide and the alpha is the exact hit mask.
#include "assets/gen/ArtOutput.h"

namespace tess::artgen {

/// Writes `spr_item_<suffix>` for the eight rigid items.
void drawItems(ArtOutput& out);

}  // namespace tess::artgen
