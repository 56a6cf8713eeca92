/*
 * Measures resting and moving points against one Box2D shape child with its own geometry instead
 * of the engine's queries. The constructor reduces the shape to a kind and a few values, and
 * distance() and sweep() branch on that kind to one routine per shape. Circles and edges are
 * copied, but a polygon is kept by pointer, so that shape must outlive the probe. Distances
 * subtract the skin radius of polygons and edges, while sweeps cross their bare outline.
 */
#include "platform/particles/ShapeProbe.h"

#include <cfloat>
#include <cmath>

namespace tess {

namespace {

// The negated test also catches a NaN length, so a vector without a usable direction yields the
// fallback.
b2Vec2 unitOr(b2Vec2 v, b2Vec2 fallback) {
  const float len = v.Length();
  if (!(len > 1e-12f)) return fallback;
  return (1.0f / len) * v;
}

}  // namespace

ShapeProbe::ShapeProbe(const b2Shape& shape, int32 index) {
  switch (shape.GetType()) {
    case b2Shape::e_circle: {
      const auto& c = static_cast<const b2CircleShape&>(shape);
      kind_ = Kind::Circle;
      v1_ = c.m_p;
      radius_ = c.m_radius;
      break;
    }
    case b2Shape::e_polygon: {
      polygon_ = &static_cast<const b2PolygonShape&>(shape);
      // Fewer than three vertices enclose nothing, so such a polygon is probed as None.
      kind_ = polygon_->m_count >= 3 ? Kind::Polygon : Kind::None;
      radius_ = polygon_->m_radius;
      break;
    }
    case b2Shape::e_edge: {
      const auto& e = static_cast<const b2EdgeShape&>(shape);
      kind_ = Kind::Edge;
      v1_ = e.m_vertex1;
      v2_ = e.m_vertex2;
      radius_ = e.m_radius;
      break;
    }
    case b2Shape::e_chain: {
      const auto& ch = static_cast<const b2ChainShape&>(shape);
      // An index out of range leaves the kind at None, which sweeps never hit.
      if (index >= 0 && index < ch.GetChildCount()) {
        b2EdgeShape e;
        ch.GetChildEdge(&e, index);
        kind_ = Kind::Edge;
        v1_ = e.m_vertex1;
        v2_ = e.m_vertex2;
        radius_ = e.m_radius;
      }
      break;
    }
    default:
      break;
  }
}

SurfaceDistance ShapeProbe::distance(b2Vec2 p, b2Vec2 from) const {
  switch (kind_) {
    case Kind::Polygon: return polygonDistance(p);
    case Kind::Circle: return circleDistance(p);
    case Kind::Edge: return edgeDistance(p, from);
    case Kind::None: break;
  }
  return SurfaceDistance{FLT_MAX, {0.0f, -1.0f}};
}

SurfaceCrossing ShapeProbe::sweep(b2Vec2 a, b2Vec2 b) const {
  switch (kind_) {
    case Kind::Polygon: return polygonSweep(a, b);
    case Kind::Circle: return circleSweep(a, b);
    case Kind::Edge: return edgeSweep(a, b);
    case Kind::None: break;
  }
  return {};
}

SurfaceDistance ShapeProbe::polygonDistance(b2Vec2 p) const {
  const b2PolygonShape& poly = *polygon_;
  const int32 n = poly.m_count;
  int32 best = 0;
  float maxSep = -FLT_MAX;
  for (int32 i = 0; i < n; ++i) {
    // The largest signed distance to a face line decides. In a square of half-width 1, the point
    // (0.5, 0) gives -0.5 for the right face and less for the others.
    const float s = b2Dot(poly.m_normals[i], p - poly.m_vertices[i]);
    if (s > maxSep) {
      maxSep = s;
      best = i;
    }
  }
  if (maxSep <= 0.0f) return {maxSep - radius_, poly.m_normals[best]};
  // Outside: the nearest feature is the face of greatest separation or one of its ends.
  const b2Vec2 v1 = poly.m_vertices[best];
  const b2Vec2 v2 = poly.m_vertices[best + 1 < n ? best + 1 : 0];
  // Beyond a corner the face distance is too short: from the same square, (4, 5) is 4 above the
  // top face but 5 from the corner (1, 1).
  if (b2Dot(p - v1, v2 - v1) <= 0.0f) {
    const b2Vec2 d = p - v1;
    return {d.Length() - radius_, unitOr(d, poly.m_normals[best])};
  }
  if (b2Dot(p - v2, v1 - v2) <= 0.0f) {
    const b2Vec2 d = p - v2;
    return {d.Length() - radius_, unitOr(d, poly.m_normals[best])};
  }
  return {maxSep - radius_, poly.m_normals[best]};
}

SurfaceCrossing ShapeProbe::polygonSweep(b2Vec2 a, b2Vec2 b) const {
  // Clip the segment against every face (Cyrus–Beck); a start inside reports nothing, the
  // distance probe pushes such a point out instead.
  const b2PolygonShape& poly = *polygon_;
  const b2Vec2 dir = b - a;
  // The part of the segment inside all faces so far, as fractions. From (-3, 0) to (1, 0) against
  // the square of half-width 1, the left face gives -2 / -4, so lower becomes 0.5.
  float lower = 0.0f, upper = 1.0f;
  int32 index = -1;
  for (int32 i = 0; i < poly.m_count; ++i) {
    const float num = b2Dot(poly.m_normals[i], poly.m_vertices[i] - a);
    const float den = b2Dot(poly.m_normals[i], dir);
    if (den == 0.0f) {
      if (num < 0.0f) return {};
    } else if (den < 0.0f && num < lower * den) {
      // Multiplying by the negative den flips the comparison: this holds when num / den exceeds
      // lower.
      lower = num / den;
      index = i;
    } else if (den > 0.0f && num < upper * den) {
      upper = num / den;
    }
    if (upper < lower) return {};
  }
  // No face raised lower, so the start was inside or exactly on the outline.
  if (index < 0) return {};
  return {true, lower, poly.m_normals[index]};
}

SurfaceDistance ShapeProbe::circleDistance(b2Vec2 p) const {
  const b2Vec2 d = p - v1_;
  return {d.Length() - radius_, unitOr(d, {0.0f, -1.0f})};
}

SurfaceCrossing ShapeProbe::circleSweep(b2Vec2 a, b2Vec2 b) const {
  const b2Vec2 s = a - v1_;
  const float c0 = b2Dot(s, s) - radius_ * radius_;
  if (c0 <= 0.0f) return {};  // starts inside
  const b2Vec2 dir = b - a;
  const float rr = b2Dot(dir, dir);
  if (!(rr > 1e-20f)) return {};
  const float c1 = b2Dot(s, dir);
  const float sigma = c1 * c1 - rr * c0;
  if (sigma < 0.0f) return {};
  // The nearer root, still scaled by rr so that the range check precedes the division. Radius 1 at
  // the origin, swept from (-3, 0) to (1, 0): c0 = 8, rr = 16, c1 = -12, sigma = 16, t = 8,
  // fraction 0.5.
  const float t = -(c1 + std::sqrt(sigma));
  if (t < 0.0f || t > rr) return {};
  const float f = t / rr;
  return {true, f, unitOr(s + f * dir, {0.0f, -1.0f})};
}

SurfaceDistance ShapeProbe::edgeDistance(b2Vec2 p, b2Vec2 from) const {
  const b2Vec2 e = v2_ - v1_;
  const float ee = b2Dot(e, e);
  const b2Vec2 en = unitOr(b2Vec2(e.y, -e.x), {0.0f, -1.0f});
  const float sideFrom = b2Dot(en, from - v1_);
  const b2Vec2 faceNormal = sideFrom >= 0.0f ? en : -en;
  // A zero-length edge gets t = 0 and is measured as a point.
  float t = ee > 0.0f ? b2Dot(p - v1_, e) / ee : 0.0f;
  if (t > 0.0f && t < 1.0f) {
    // Beside the segment: measured along the face normal of the side the particle came
    // from, so a point that got across reads as inside and is put back.
    const float s = b2Dot(faceNormal, p - v1_);
    // For an edge from (0, 0) to (2, 0) and a start above it, the point (1, -0.2) gives s = -0.2.
    return {s - radius_, faceNormal};
  }
  t = t <= 0.0f ? 0.0f : 1.0f;
  const b2Vec2 d = p - (v1_ + t * e);
  return {d.Length() - radius_, unitOr(d, faceNormal)};
}

SurfaceCrossing ShapeProbe::edgeSweep(b2Vec2 a, b2Vec2 b) const {
  const b2Vec2 e = v2_ - v1_;
  const float ee = b2Dot(e, e);
  if (!(ee > 0.0f)) return {};
  const b2Vec2 en = unitOr(b2Vec2(e.y, -e.x), {0.0f, -1.0f});
  const float sa = b2Dot(en, a - v1_);
  const float sb = b2Dot(en, b - v1_);
  // A start on the line is left to the distance probe; otherwise the end must reach the
  // line or pass it.
  if (sa == 0.0f) return {};
  if (sa > 0.0f ? sb > 0.0f : sb < 0.0f) return {};
  // The signed distances differ in sign or sb is zero, so the divisor cannot vanish: sa = 3 and sb
  // = -1 give 0.75.
  const float f = sa / (sa - sb);
  const b2Vec2 q = a + f * (b - a);
  const float u = b2Dot(q - v1_, e) / ee;
  if (u < 0.0f || u > 1.0f) return {};
  return {true, f, sa > 0.0f ? en : -en};
}

}  // namespace tess
