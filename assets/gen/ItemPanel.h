#pragma once
// Art of the panels' cards: the card behind each cell of the item grid, and the scenes panel's
// thumbnail cells.
#include "assets/gen/ArtOutput.h"

namespace tess::artgen {

/// Writes `spr_item_cell`: a grid cell card, frame 0 plain, frame 1 the chosen item's; and
/// `spr_scene_cell`, the same card for a scene's thumbnail and name, frame 1 the selected scene's.
void drawItemPanelArt(ArtOutput& out);

}  // namespace tess::artgen
