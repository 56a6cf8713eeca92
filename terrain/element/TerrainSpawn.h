#pragma once
// Making terrain elements: the element side of terrain_create and terrain_init. The drawing
// tool, the cut and the crater call these with each new outline; the body, the mesh and the
// start state are built by the terrain body functions and then handed to a new map_terrain,
// which owns them from then on.
#include <vector>

#include "core/geometry/Path.h"
#include "core/geometry/PointList.h"

namespace tess {

class Engine;
class map_terrain;

/// Makes a terrain element with one body of triangle fixtures and a frozen textured mesh for a
/// closed outline (either sense), textured by the terrain texture id `texture`, at the centroid of
/// its triangles on the world layer. nullptr, and nothing made, for an outline the body functions
/// refuse (fewer than 3 points, no area; they log why). The caller keeps the path.
map_terrain* terrain_create(Engine& engine, const Path& path, double texture, double density, double friction,
                            double restitution);

/// Gives a new terrain its outline copies, kind, material, start velocity and start state: a
/// dynamic terrain made while stopped waits with an inactive body, one made during a run moves at
/// once and is not yet kept. The caller keeps the path.
void terrain_init(map_terrain& terrain, int isDynamic, const Path& path, double density, double friction,
                  double restitution, double speedX, double speedY);

/// Gives a terrain element taken from a saved scene its body and mesh, built at the element's
/// position and body angle from its saved triangles (corners relative to the body and index
/// triples), then its outline, kind, material and start velocity as terrain_init does. False,
/// and nothing made, when the triangles make no body.
bool terrain_restore(map_terrain& terrain, const Path& outline, double texture, int isDynamic, double density,
                     double friction, double restitution, double speedX, double speedY, const PointList& local,
                     const std::vector<int>& triangles, float bodyAngle);

}  // namespace tess
