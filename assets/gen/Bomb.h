#pragma once
// The bomb's image, drawn from its collision shape with its origin at the body origin.
#include "assets/gen/ArtOutput.h"

namespace tess::artgen {

/// Writes spr_item_bomb.
void drawBomb(ArtOutput& out);

}  // namespace tess::artgen
