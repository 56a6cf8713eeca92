#pragma once
// Art of the liquid tools beside the source: the geometry spawner (a mould that holds a block of
// liquid), its panel's shape button (one frame a shape), the rain's cloud, and the two
// despawners (a square and a round drain). The help cards of these tools are drawn with the
// other help cards (HelpLiquid), from these images.
#include "assets/gen/ArtOutput.h"

namespace tess::artgen {

/// Writes spr_spawner_geo, spr_button_geo, spr_static_rain, spr_deSpawner_box and
/// spr_deSpawner_circle.
void drawLiquidToolArt(ArtOutput& out);

}  // namespace tess::artgen
