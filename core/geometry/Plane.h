#pragma once
// The plane operations the terrain code measures with. World pixels, y downward; angles in
// degrees counterclockwise as seen on screen, 0 pointing right, so direction d is the unit
// vector (cos d, -sin d).
#include "core/geometry/Path.h"

namespace tess {

/// Euclidean distance between (x1, y1) and (x2, y2).
double point_distance(double x1, double y1, double x2, double y2);

/// Angle in [0, 360) of the vector from (x1, y1) to (x2, y2); 0 for two equal points.
double point_direction(double x1, double y1, double x2, double y2);

/// The vector of length l pointing toward angle a: (l cos a, -l sin a).
PathPoint point_offset(double l, double a);

}  // namespace tess
