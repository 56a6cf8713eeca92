#pragma once
// Help cards of the liquid tools: the source, the rain, the geometry spawner and the despawners.
#include "assets/gen/ArtOutput.h"

namespace tess::artgen {

/// Writes spr_help_source, spr_help_rain, spr_help_geo and spr_help_despawner (600 x 400,
/// origin at the top-left).
void drawLiquidHelp(ArtOutput& out);

}  // namespace tess::artgen
