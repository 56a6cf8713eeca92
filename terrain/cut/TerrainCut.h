#pragma once
// Cutting one terrain element along a straight stroke: its outline is split where the stroke
// runs through it, each piece becomes a new terrain element of the old one's kind, material and
// start velocity with the texture selected now, and the old element is marked as cut and removed
// so that an undo or a stop can bring it back.
#include <vector>

#include "platform/scene/Handle.h"

namespace tess {

class Engine;
class map_terrain;

/// Text of the developer guard shown when a piece's walk does not close.
inline constexpr const char* kCutEndlessLoop = "BUG: terrain_cut endless do loop...";

/// Cuts `terrain` along (x1, y1) -> (x2, y2). 1 when it was replaced: it is appended to
/// `ids_old`, marked `cuttedTerrain` and removed (deactivated, or destroyed if it was made during
/// the run), and every piece made is appended to `ids_new`. 0, and the terrain left whole, when
/// the stroke does not run through it from one side of its outline to another, or when no piece
/// could be made.
int terrain_cut(Engine& engine, double x1, double y1, double x2, double y2, map_terrain& terrain,
                std::vector<Handle>& ids_new, std::vector<Handle>& ids_old);

}  // namespace tess
