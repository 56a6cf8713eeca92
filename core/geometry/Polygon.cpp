#include "core/geometry/Polygon.h"

#include <cstddef>

namespace tess {

double lines_intersect(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                       bool segment) {
  const double ux = x2 - x1, uy = y2 - y1;
  const double vx = x4 - x3, vy = y4 - y3;
  const double wx = x1 - x3, wy = y1 - y3;
  const double d = vy * ux - vx * uy;
  if (d == 0) return 0;  // parallel, or one segment has no length
  const double ua = (vx * wy - vy * wx) / d;
  if (segment) {
    const double ub = (ux * wy - uy * wx) / d;
    if (ua < 0 || ua > 1 || ub < 0 || ub > 1) return 0;
  }
  return ua;
}

PointList polygon_from_path(const Path& path) {
  PointList out;
  polygon_from_path(path, out);
  return out;
}

void polygon_from_path(const Path& path, PointList& out) {
  out.clear();
  out.reserve(std::size_t(path.count()) * 2);
  for (const PathPoint& p : path.points()) {
    out.push_back(p.x);
    out.push_back(p.y);
  }
}

bool polygon_is_clockwise(const PointList& polygon) {
  const int m = pointList_count(polygon);
  if (m == 0) return false;
  double sum = 0;
  for (int i = 0; i < m; ++i) {
    // The last term is the closing edge from the final point back to the first.
    const int j = (i + 1 == m) ? 0 : i + 1;
    sum += (polygon[2 * j] - polygon[2 * i]) * (polygon[2 * j + 1] + polygon[2 * i + 1]);
  }
  return sum < 0;
}

int point_in_polygon(double x, double y, const PointList& polygon) {
  const int n = pointList_count(polygon);
  int inside = 0;
  for (int i = 0; i < n; ++i) {
    const int j = (i + 1 == n) ? 0 : i + 1;
    const double xa = polygon[2 * i], ya = polygon[2 * i + 1];
    const double xb = polygon[2 * j], yb = polygon[2 * j + 1];
    // Only edges that straddle the horizontal through y can be crossed, so ya != yb below.
    if ((yb > y) != (ya > y)) {
      if (x < (xa - xb) * (y - yb) / (ya - yb) + xb) inside = 1 - inside;
    }
  }
  return inside;
}

PointList polygon_get_center(const PointList& polygon) {
  const int m = pointList_count(polygon);
  double area = 0, cx = 0, cy = 0;
  for (int i = 0; i < m; ++i) {
    const int j = (i + 1 == m) ? 0 : i + 1;
    const double xa = polygon[2 * i], ya = polygon[2 * i + 1];
    const double xb = polygon[2 * j], yb = polygon[2 * j + 1];
    const double a = xa * yb - xb * ya;
    area += a;
    cx += (xb + xa) * a;
    cy += (yb + ya) * a;
  }
  // area is twice the signed area, hence 3 rather than 6 below.
  if (area == 0) return {};
  return {cx / (3 * area), cy / (3 * area)};
}

int terrain_get_side(double x1, double y1, double x2, double y2, double x, double y) {
  const double c = (x2 - x1) * (y - y1) - (y2 - y1) * (x - x1);
  return (c > 0) - (c < 0);
}

}  // namespace tess
