#pragma once
// Point and segment probes against one Box2D shape child, in the shape's own frame: the
// signed distance of a point to the surface with the outward normal, and the first crossing
// of the surface by a moving point. The particle solver keeps particles outside fixtures with
// these; edges are two-sided and are probed from the side the particle comes from.
#include <box2d/box2d.h>

namespace tess {

/// Where a point stands relative to a shape's surface.
struct SurfaceDistance {
  /// Distance to the surface, negative inside (solid shapes only).
  float distance = 0.0f;
  /// Unit normal of the surface pointing toward the point's side.
  b2Vec2 normal{0.0f, -1.0f};
};

/// Where a moving point first crosses a surface.
struct SurfaceCrossing {
  /// True when the segment enters the shape (or crosses the edge).
  bool hit = false;
  /// Fraction of the segment at the crossing.
  float fraction = 1.0f;
  /// Unit normal at the crossing, facing the segment's start.
  b2Vec2 normal{0.0f, -1.0f};
};

/// Probes of one shape child in its local frame.
class ShapeProbe {
 public:
  /// Prepares the probe of child `index` of a shape (chains give their edges).
  ShapeProbe(const b2Shape& shape, int32 index);

  /// Signed distance of point p; `from` picks the side of a two-sided edge.
  SurfaceDistance distance(b2Vec2 p, b2Vec2 from) const;
  /// First crossing of the surface by the segment a → b.
  SurfaceCrossing sweep(b2Vec2 a, b2Vec2 b) const;

 private:
  SurfaceDistance polygonDistance(b2Vec2 p) const;
  SurfaceCrossing polygonSweep(b2Vec2 a, b2Vec2 b) const;
  SurfaceDistance circleDistance(b2Vec2 p) const;
  SurfaceCrossing circleSweep(b2Vec2 a, b2Vec2 b) const;
  SurfaceDistance edgeDistance(b2Vec2 p, b2Vec2 from) const;
  SurfaceCrossing edgeSweep(b2Vec2 a, b2Vec2 b) const;

  enum class Kind { Circle, Polygon, Edge, None };
  Kind kind_ = Kind::None;
  const b2PolygonShape* polygon_ = nullptr;
  b2Vec2 v1_{}, v2_{};  // circle centre in v1_, edge ends
  float radius_ = 0.0f; // circle radius or the skin of polygons and edges
};

}  // namespace tess
