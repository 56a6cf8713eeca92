#pragma once
// Liquid element art: the source (pointing right, the way it pours at angle 0) and the source
// panel's mode button (one frame a mode, its pip lit) and colour button (a well for the swatch).
// The source's help card is drawn with the other help cards (HelpLiquid).
#include "assets/gen/ArtOutput.h"

namespace tess::artgen {

/// Writes spr_spawner_source, spr_button_mode and spr_button_color.
void drawLiquidArt(ArtOutput& out);

}  // namespace tess::artgen
