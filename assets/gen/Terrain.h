#pragma once
// Terrain art: six seamless 256 x 256 tiles, one per terrain texture id (72 rock, 73 earth,
// 74 sand, 76 grass-topped soil, 77 ice, 78 brick).
#include "assets/gen/ArtOutput.h"

namespace tess::artgen {

/// Writes tex_72, tex_73, tex_74, tex_76, tex_77 and tex_78.
void drawTerrainTextures(ArtOutput& out);

}  // namespace tess::artgen
