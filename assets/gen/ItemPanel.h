#pragma once
// Art of the item panels: the card behind each cell of the item grid.
#include "assets/gen/ArtOutput.h"

namespace tess::artgen {

/// Writes `spr_item_cell`: a grid cell card, frame 0 plain, frame 1 the chosen item's.
void drawItemPanelArt(ArtOutput& out);

}  // namespace tess::artgen
