#include "platform/physics/MassData.h"

#include <cmath>
#include <limits>

namespace tess::physics_mass {

namespace {

// The smallest inertia about the centre of mass that the engine keeps positive, against the part
// it takes off (mass × distance² of the centre from the origin): far above float's rounding.
constexpr double kInertiaMargin = 1e-4;

struct Piece {
  double mass = 0, cx = 0, cy = 0;
  double inertia = 0;  ///< about the piece's own centre of mass
};

// A convex polygon as triangles from its first vertex, in double.
Piece polygonPiece(const b2PolygonShape& s, double density) {
  const double sx = s.m_vertices[0].x, sy = s.m_vertices[0].y;
  double area = 0, cx = 0, cy = 0, is = 0;
  for (int i = 1; i + 1 < s.m_count; ++i) {
    const double e1x = s.m_vertices[i].x - sx, e1y = s.m_vertices[i].y - sy;
    const double e2x = s.m_vertices[i + 1].x - sx, e2y = s.m_vertices[i + 1].y - sy;
    const double d = e1x * e2y - e1y * e2x;
    area += 0.5 * d;
    cx += d * (e1x + e2x) / 6;
    cy += d * (e1y + e2y) / 6;
    is += d / 12 * (e1x * e1x + e2x * e1x + e2x * e2x + e1y * e1y + e2y * e1y + e2y * e2y);
  }
  Piece p;
  if (!(area > 0)) return p;
  cx /= area;
  cy /= area;
  p.mass = density * area;
  p.cx = sx + cx;
  p.cy = sy + cy;
  p.inertia = density * is - p.mass * (cx * cx + cy * cy);  // from the first vertex to the centre
  return p;
}

Piece circlePiece(const b2CircleShape& s, double density) {
  const double r = s.m_radius;
  Piece p;
  p.mass = density * b2_pi * r * r;
  p.cx = s.m_p.x;
  p.cy = s.m_p.y;
  p.inertia = p.mass * 0.5 * r * r;
  return p;
}

template <class F>
void eachPiece(b2Body& body, F&& f) {
  for (b2Fixture* fx = body.GetFixtureList(); fx; fx = fx->GetNext()) {
    const double density = fx->GetDensity();
    if (!(density > 0)) continue;
    const b2Shape* shape = fx->GetShape();
    if (shape->GetType() == b2Shape::e_polygon) f(polygonPiece(*static_cast<const b2PolygonShape*>(shape), density));
    else if (shape->GetType() == b2Shape::e_circle) f(circlePiece(*static_cast<const b2CircleShape*>(shape), density));
    // Edges and chains have no mass.
  }
}

}  // namespace

bool apply(b2Body& body) {
  if (body.GetType() != b2_dynamicBody) return false;
  double mass = 0, mx = 0, my = 0;
  eachPiece(body, [&](const Piece& p) {
    mass += p.mass;
    mx += p.mass * p.cx;
    my += p.mass * p.cy;
  });
  b2MassData md;
  md.mass = 0.0f;
  md.center.SetZero();
  md.I = 0.0f;
  bool turns = false;
  if (mass > 0 && std::isfinite(mass)) {
    const double cx = mx / mass, cy = my / mass;
    double inertia = 0;  // about the centre of mass
    eachPiece(body, [&](const Piece& p) {
      const double dx = p.cx - cx, dy = p.cy - cy;
      inertia += p.inertia + p.mass * (dx * dx + dy * dy);
    });
    md.mass = float(mass);
    md.center.Set(float(cx), float(cy));
    // The engine is handed the inertia about the origin and takes the offset part off again in
    // float: only an inertia well above that rounding survives it.
    const double offset = double(md.mass) * (double(md.center.x) * md.center.x + double(md.center.y) * md.center.y);
    turns = inertia > kInertiaMargin * offset && inertia + offset < double(std::numeric_limits<float>::max()) &&
            float(inertia) > 0.0f && !body.IsFixedRotation();
    if (turns) md.I = float(inertia + offset);
  }
  body.SetMassData(&md);  // no mass at all: the engine gives the body a mass of 1, as it would
  return turns;
}

void zeroDensities(b2Body& body, std::vector<float>& saved) {
  saved.clear();
  for (b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext()) {
    saved.push_back(f->GetDensity());
    f->SetDensity(0.0f);
  }
}

void restoreDensities(b2Body& body, const std::vector<float>& saved, int removed) {
  size_t k = 0;
  for (b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext()) {
    if (int(k) == removed) ++k;
    if (k < saved.size()) f->SetDensity(saved[k]);
    ++k;
  }
}

}  // namespace tess::physics_mass
