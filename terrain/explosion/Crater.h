#pragma once
// Craters: what a blast circle leaves of a terrain outline. The outline is clipped against the
// circle (crossings found by sampling each edge, rounded to whole pixels), the crossings are
// ordered around the circle and paired into the arcs that run inside the terrain, and the
// pieces are traced along the outline with an arc between each pair of crossings. The element
// side (terrain_explosion) replaces the terrain by its pieces.
#include <optional>
#include <vector>

#include "core/geometry/Path.h"
#include "core/geometry/PointList.h"

namespace tess {

class Engine;
class map_terrain;

/// Steps per outline edge when looking for the circle's border.
inline constexpr int kCraterIntersectPrecision = 10;
/// Arc spacing factor: one arc point every precision × 300 / r degrees.
inline constexpr int kCraterArcPrecision = 15;
/// A piece becomes terrain with more than this many points ...
inline constexpr int kCraterPieceMin = 2;
/// ... and fewer than this many.
inline constexpr int kCraterPieceMax = 3000;

/// What a blast does to an outline.
struct CraterResult {
  enum class Kind {
    Unchanged,  ///< no outline point in the blast, an odd number of crossings, or no change in size
    Removed,    ///< every outline point lies in the blast
    Pieces,     ///< the outline falls apart into `pieces` (each closed, screen-counterclockwise)
  } kind = Kind::Unchanged;
  std::vector<Path> pieces;
};

/// The first sample p1 + t·(p2 − p1), t = 0, 1/precision, … up to 1, whose side of the circle
/// differs from p1's; none when every sample lies on p1's side.
std::optional<PathPoint> terrain_explosion_intersect(double x1, double y1, double x2, double y2, double cx,
                                                     double cy, double r, int precision);

/// Appends to `path` the arc of the circle that runs clockwise on screen from p1 to p2, one point
/// every precision × 300 / r degrees and none within a step of either end, when the circle just
/// clockwise of p1 lies inside the outline; else nothing (the crossings are joined straight).
void terrain_explosion_addCrater(double x1, double y1, double x2, double y2, double cx, double cy, double r,
                                 int precision, Path& path, const PointList& outline);

/// Clips an outline (a closed polygon, either sense) against the blast circle and traces the
/// pieces; every traced piece is returned, whatever its size.
CraterResult crater_cut(const PointList& outline, double cx, double cy, double r);

/// Blows a crater of radius r at (cx, cy) into a terrain element: the pieces of 3 to 2999 points
/// replace it (it is marked explodedTerrain and removed so that a stop brings it back), a
/// terrain wholly in the blast is removed, any other leaves it as it is. Returns the last piece
/// made, or nullptr.
map_terrain* terrain_explosion(Engine& engine, double cx, double cy, double r, map_terrain* terrain);

}  // namespace tess
