#include "platform/physics/ShapeCheck.h"

#include <cmath>

namespace tess {

namespace {

// A turn against the winding this small (sine of the angle) is rounding in hand-made tables.
constexpr double kConcaveTolerance = 1e-3;
constexpr int kMaxVertices = 8;  // the engine's b2_maxPolygonVertices

}  // namespace

bool usableNumber(float v) { return std::isfinite(v) && std::fabs(v) <= kMaxCoordinate; }

bool usablePoint(Vec2 p) { return usableNumber(p.x) && usableNumber(p.y); }

PolygonProblem checkPolygon(std::span<const Vec2> points) {
  const int n = int(points.size());
  if (n < 3 || n > kMaxVertices) return PolygonProblem::VertexCount;
  for (Vec2 p : points)
    if (!usablePoint(p)) return PolygonProblem::NotFinite;

  const double minSpacing2 = double(kMinVertexSpacing) * kMinVertexSpacing;
  for (int i = 0; i < n; ++i)
    for (int j = i + 1; j < n; ++j) {
      double dx = double(points[i].x) - points[j].x, dy = double(points[i].y) - points[j].y;
      if (dx * dx + dy * dy < minSpacing2) return PolygonProblem::TooClose;
    }

  // Shoelace area about the first vertex: keeps the products small for far-off polygons.
  double area2 = 0;
  for (int i = 1; i + 1 < n; ++i) {
    double ax = double(points[i].x) - points[0].x, ay = double(points[i].y) - points[0].y;
    double bx = double(points[i + 1].x) - points[0].x, by = double(points[i + 1].y) - points[0].y;
    area2 += ax * by - ay * bx;
  }
  if (std::fabs(area2) * 0.5 < kMinPolygonArea) return PolygonProblem::TooSmall;
  const double winding = area2 > 0 ? 1.0 : -1.0;

  // Convex and simple: no real turn against the winding, and the turns add up to one full
  // circle (a star whose turns all agree goes round twice).
  double turning = 0;
  for (int i = 0; i < n; ++i) {
    const Vec2 a = points[(i + n - 1) % n], b = points[i], c = points[(i + 1) % n];
    double e1x = double(b.x) - a.x, e1y = double(b.y) - a.y;
    double e2x = double(c.x) - b.x, e2y = double(c.y) - b.y;
    double cross = e1x * e2y - e1y * e2x;
    double dot = e1x * e2x + e1y * e2y;
    double lengths = std::sqrt((e1x * e1x + e1y * e1y) * (e2x * e2x + e2y * e2y));
    if (cross * winding < -kConcaveTolerance * lengths) return PolygonProblem::NotConvex;
    turning += std::atan2(cross, dot);
  }
  if (std::fabs(turning) > 3.0 * 3.14159265358979) return PolygonProblem::NotConvex;
  return PolygonProblem::Ok;
}

bool circleIsUsable(float radius, Vec2 offset) {
  return usableNumber(radius) && radius >= kMinShapeSize && usablePoint(offset);
}

bool edgeIsUsable(Vec2 a, Vec2 b) {
  if (!usablePoint(a) || !usablePoint(b)) return false;
  double dx = double(a.x) - b.x, dy = double(a.y) - b.y;
  return dx * dx + dy * dy >= double(kMinShapeSize) * kMinShapeSize;
}

}  // namespace tess
