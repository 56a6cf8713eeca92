#pragma once
// Ear clipping of terrain outlines into triangle lists for physics fixtures and meshes.
#include "platform/core/Random.h"
#include "core/geometry/PointList.h"

namespace tess {

/// Triangulates a screen-counterclockwise polygon of 3 or more points into a new list of 6 reals per triangle.
PointList polygon_to_triangles(const PointList& polygon, Random& random);

}  // namespace tess
