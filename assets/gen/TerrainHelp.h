#pragma once
// The help card of the drawing panels (static terrain, dynamic terrain, physics objects): a
// finger tracing an outline that fills in translucent amber, over the caption
// "Tap to place items, draw terrain".
#include "assets/gen/ArtOutput.h"

namespace tess::artgen {

/// Writes spr_help_draw (600 x 400).
void drawTerrainHelp(ArtOutput& out);

}  // namespace tess::artgen
