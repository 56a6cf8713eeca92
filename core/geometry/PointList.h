#pragma once
// The point list: the flat list of reals x0, y0, x1, y1, ... that every terrain outline,
// crossing list and triangle list is kept in. Read as a polygon it is closed (the last
// point joins the first); read as triangles it is taken six reals at a time.
#include <vector>

namespace tess {

/// A flat list x0, y0, x1, y1, ... of world-pixel coordinates, two reals per point.
using PointList = std::vector<double>;

/// Number of whole points in the list (a stray odd last entry is not a point).
inline int pointList_count(const PointList& list) { return int(list.size() / 2); }

/// Reverses the order of the points in place; each point keeps its x before its y.
void pointList_reverse(PointList& list);

}  // namespace tess
