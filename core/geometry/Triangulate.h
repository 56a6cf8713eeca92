#pragma once
// Ear clipping of terrain outlines into triangle lists for physics fixtures and meshes.
#include "platform/core/Random.h"
#include "core/geometry/PointList.h"

namespace tess {

/// Triangulates a screen-counterclockwise polygon of 3 or more points into a new list of 6 reals per triangle.
PointList polygon_to_triangles(const PointList& polygon, Random& random);

/// The same triangulation with every candidate ear tested against the whole outline, as the quick
/// search must agree with: the same random draws give the same triangles (tests compare the two).
PointList polygon_to_triangles_plain(const PointList& polygon, Random& random);

}  // namespace tess
