#pragma once
// Main-menu, world and liquid art: the menu and world backgrounds, the high-limit warning card,
// the five liquid kind icons and the soft drop that the liquid is drawn with.
#include "assets/gen/ArtOutput.h"

namespace tess::artgen {

/// Writes spr_menu_bg, spr_world_bg, spr_alert, spr_water_icons and spr_drop.
void drawMenuArt(ArtOutput& out);

}  // namespace tess::artgen
