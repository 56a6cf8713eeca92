#pragma once
// The utility items' images: the engine (drawn from its collision shape, with its flame frames)
// and the creator (a hopper with a turning rotor).
#include "assets/gen/ArtOutput.h"

namespace tess::artgen {

/// Writes spr_item_utils_engine (frame 0 cold, frames 1 to 7 burning) and
/// spr_item_utils_creator (12 frames of the rotor turning clockwise).
void drawUtilityItems(ArtOutput& out);

/// Frames of the two images.
inline constexpr int kEngineFrames = 8, kCreatorFrames = 12;

}  // namespace tess::artgen
