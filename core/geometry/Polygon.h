#pragma once
// Plane geometry on point lists: segment intersection, winding sense, point containment,
// centroid and the side of a line. None of these keep state or change their inputs.
#include "core/geometry/Path.h"
#include "core/geometry/PointList.h"

namespace tess {

/// Fraction ua along the first segment where the two lines meet; 0 when they do not (or meet at its start).
double lines_intersect(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                       bool segment);

/// A new point list holding the path's points in path order.
PointList polygon_from_path(const Path& path);

/// Fills out with the path's points in path order, reusing its storage.
void polygon_from_path(const Path& path, PointList& out);

/// True if the polygon runs clockwise as seen on screen (y downward); a zero sum counts as not clockwise.
bool polygon_is_clockwise(const PointList& polygon);

/// 1 if (x, y) lies inside the polygon by the even-odd rule, else 0.
int point_in_polygon(double x, double y, const PointList& polygon);

/// A new list [cx, cy] with the polygon's centroid, or an empty list when its area is 0.
PointList polygon_get_center(const PointList& polygon);

/// +1 if (x, y) is right of the line (x1, y1) -> (x2, y2) as seen on screen, -1 if left, 0 on it.
int terrain_get_side(double x1, double y1, double x2, double y2, double x, double y);

}  // namespace tess
