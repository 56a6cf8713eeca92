#pragma once
// Help cards of the item tools (engine, creator) and the logic tools (mover, rotator and the
// four connectors).
#include "assets/gen/ArtOutput.h"

namespace tess::artgen {

/// Writes spr_help_engine, spr_help_creator, spr_help_mover, spr_help_rotator, spr_help_conDist,
/// spr_help_conMot, spr_help_conRope and spr_help_conFixed (600 x 400, origin at the
/// top-left). Reads the crate and wheel images back, so it runs after the item family.
void drawToolHelp(ArtOutput& out);

}  // namespace tess::artgen
