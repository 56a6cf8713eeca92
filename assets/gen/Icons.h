#pragma once
// Icon art: the top-bar command buttons (two frames each) and the item state icons.
#include "assets/gen/ArtOutput.h"

namespace tess::artgen {

/// Writes spr_cmd_<command> for every top-bar command and spr_state_<behaviour>.
void drawIcons(ArtOutput& out);

}  // namespace tess::artgen
