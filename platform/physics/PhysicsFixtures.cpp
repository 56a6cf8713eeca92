// Fixtures of PhysicsWorld: shapes checked in px, converted to metres and bound to a body.
#include <box2d/box2d.h>

#include <algorithm>
#include <array>

#include "platform/physics/Convert.h"
#include "platform/physics/MassData.h"
#include "platform/physics/PhysicsBackend.h"
#include "platform/physics/ShapeCheck.h"

namespace tess {

using namespace physics_units;

namespace {

// Material numbers the engine would assert on or blow up with become its neutral values.
float nonNegative(float v, float fallback) { return (std::isfinite(v) && v >= 0) ? v : fallback; }

}  // namespace

// Applies the mass to the body first, then records in the body's slot whether it turns. With an id
// that resolves to no slot, the mass is still applied and just the flag is skipped.
void PhysicsWorld::Backend::setMass(BodyId id, b2Body* body) {
  const bool turns = physics_mass::apply(*body);
  if (BodyRec* r = bodies.get(id)) r->turns = turns;
}

// The addPolygon, addTriangles, addCircle and addEdge calls all end here. They must first have
// found the body and an unlocked world: CreateFixture makes nothing while the world is locked, and
// its result is used at once.
FixtureId PhysicsWorld::Backend::bind(BodyId id, b2Body* body, const b2Shape& shape, const FixtureDef& def,
                                      bool setMassNow) {
  const float density = nonNegative(def.density, 0);
  // A dynamic body's fixture is made without density, so that the engine does not sum the mass
  // itself (see MassData.h); the density follows, and the mass is set from the sum in double.
  const bool dynamic = body->GetType() == b2_dynamicBody;
  b2FixtureDef fd;
  // The engine clones the shape, so callers can pass one that lives on their stack.
  fd.shape = &shape;
  fd.density = dynamic ? 0.0f : density;
  fd.friction = nonNegative(def.friction, 0.2f);
  fd.restitution = nonNegative(def.restitution, 0);
  fd.isSensor = def.sensor;
  fd.filter.groupIndex = def.group;
  fd.filter.categoryBits = def.categoryBits;
  fd.filter.maskBits = def.maskBits;
  b2Fixture* fixture = body->CreateFixture(&fd);
  const FixtureId fid = fixtures.add(FixtureRec{fixture, def.tag, id});
  // The slot index is stored plus one, so that 0 keeps meaning "no tag": slot 0 is written as 1,
  // and fixtureOf() subtracts the one again.
  fixture->GetUserData().pointer = uintptr_t(fid.index) + 1;
  if (dynamic) {
    // SetDensity does not recompute the body's mass, so the mass stays out of date until setMass
    // runs, here or in the caller that passed setMassNow as false.
    fixture->SetDensity(density);
    if (setMassNow) setMass(id, body);
  }
  return fid;
}

FixtureId PhysicsWorld::addPolygon(BodyId id, std::span<const Vec2> points, const FixtureDef& def) {
  b2Body* body = backend_->find(id);
  if (!body || backend_->locked() || checkPolygon(points) != PolygonProblem::Ok) return {};
  std::array<b2Vec2, b2_maxPolygonVertices> v;
  // The loop has no bound of its own: the check above has to keep the count within
  // b2_maxPolygonVertices.
  for (size_t i = 0; i < points.size(); ++i) v[i] = toMeters(points[i]);
  b2PolygonShape shape;
  shape.Set(v.data(), int32(points.size()));
  return backend_->bind(id, body, shape, def);
}

// Unusable triangles are skipped, not fatal: of five with one refused, four are bound and 4 is
// returned.
int PhysicsWorld::addTriangles(BodyId id, std::span<const std::array<Vec2, 3>> triangles, const FixtureDef& def) {
  b2Body* body = backend_->find(id);
  if (!body || backend_->locked()) return 0;
  int bound = 0;
  for (const std::array<Vec2, 3>& t : triangles) {
    if (checkPolygon(t) != PolygonProblem::Ok) continue;
    const b2Vec2 v[3] = {toMeters(t[0]), toMeters(t[1]), toMeters(t[2])};
    b2PolygonShape shape;
    shape.Set(v, 3);
    // The mass waits until after the loop, so it is summed once and not again for each triangle.
    backend_->bind(id, body, shape, def, false);
    ++bound;
  }
  if (body->GetType() == b2_dynamicBody) backend_->setMass(id, body);
  return bound;
}

FixtureId PhysicsWorld::addCircle(BodyId id, float radius, Vec2 offset, const FixtureDef& def) {
  b2Body* body = backend_->find(id);
  if (!body || backend_->locked() || !circleIsUsable(radius, offset)) return {};
  b2CircleShape shape;
  shape.m_radius = toMeters(radius);
  shape.m_p = toMeters(offset);
  return backend_->bind(id, body, shape, def);
}

FixtureId PhysicsWorld::addEdge(BodyId id, Vec2 a, Vec2 b, const FixtureDef& def) {
  b2Body* body = backend_->find(id);
  if (!body || backend_->locked() || !edgeIsUsable(a, b)) return {};
  b2EdgeShape shape;
  // A two-sided edge collides from both sides. It has no area, so it adds no mass whatever its
  // density.
  shape.SetTwoSided(toMeters(a), toMeters(b));
  return backend_->bind(id, body, shape, def);
}

void PhysicsWorld::removeFixture(FixtureId id) {
  Backend& be = *backend_;
  const Backend::FixtureRec* rec = be.fixtures.get(id);
  if (!rec || be.locked()) return;
  // The record lives in the slot about to be removed, so what is needed later is copied out first.
  b2Fixture* f = rec->fixture;
  const BodyId owner = rec->body;
  be.fixtures.remove(id);
  b2Body* body = f->GetBody();
  if (body->GetType() != b2_dynamicBody) {
    body->DestroyFixture(f);
    return;
  }
  // The engine sums the mass of what is left: let it sum nothing (see MassData.h).
  int place = 0;
  // Counted while f is still linked: removing B from the list A, B, C gives 1. The restore needs
  // it because the list is then one shorter than when the densities were zeroed.
  for (b2Fixture* g = body->GetFixtureList(); g && g != f; g = g->GetNext()) ++place;
  physics_mass::zeroDensities(*body, be.densities);
  body->DestroyFixture(f);
  physics_mass::restoreDensities(*body, be.densities, place);
  be.setMass(owner, body);
}

void PhysicsWorld::removeFixtures(BodyId id) {
  Backend& be = *backend_;
  b2Body* body = be.find(id);
  if (!body || be.locked()) return;
  // Zeroed as in removeFixture(), but with no restore, since no fixture is left to take a density
  // back.
  physics_mass::zeroDensities(*body, be.densities);
  for (b2Fixture* f = body->GetFixtureList(); f;) {
    // Read before DestroyFixture, which frees f and its link.
    b2Fixture* next = f->GetNext();
    be.forget(f);
    body->DestroyFixture(f);
    f = next;
  }
  be.setMass(id, body);
}

bool PhysicsWorld::exists(FixtureId id) const { return backend_->fixtures.contains(id); }

int PhysicsWorld::fixtureCount(BodyId id) const {
  const b2Body* body = backend_->find(id);
  int n = 0;
  if (body)
    for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) ++n;
  return n;
}

BodyId PhysicsWorld::bodyOf(FixtureId id) const {
  const Backend::FixtureRec* rec = backend_->fixtures.get(id);
  return rec ? rec->body : BodyId{};
}

// The list is cleared before the lookup, so an unknown body gives an empty one. The engine puts
// new fixtures at the front, so the latest comes first.
void PhysicsWorld::fixtures(BodyId id, std::vector<FixtureInfo>& out) const {
  out.clear();
  const b2Body* body = backend_->find(id);
  if (!body) return;
  for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
    FixtureInfo info;
    info.density = f->GetDensity();
    info.friction = f->GetFriction();
    info.restitution = f->GetRestitution();
    info.group = f->GetFilterData().groupIndex;
    switch (f->GetType()) {
      case b2Shape::e_circle: info.type = FixtureShape::Circle; break;
      case b2Shape::e_edge: info.type = FixtureShape::Edge; break;
      case b2Shape::e_chain: info.type = FixtureShape::Chain; break;
      default: info.type = FixtureShape::Polygon; break;
    }
    // This is a real size for circles; for polygons and edges it is the engine's thin skin around
    // the shape.
    info.radius = toPixels(f->GetShape()->m_radius);
    out.push_back(info);
  }
}

// Turns the tag written by bind() back into an id. The pointer comparison rejects a slot that now
// holds a different fixture.
FixtureId PhysicsWorld::Backend::fixtureOf(const b2Fixture* fixture) const {
  const uintptr_t tag = const_cast<b2Fixture*>(fixture)->GetUserData().pointer;  // 2.4 has no const getter
  if (tag == 0) return {};
  const uint32_t index = uint32_t(tag - 1);
  const FixtureRec* rec = fixtures.atIndex(index);
  return (rec && rec->fixture == fixture) ? fixtures.idAt(index) : FixtureId{};
}

// Must run before the fixture is destroyed, because the slot is found through the fixture's own
// user data.
void PhysicsWorld::Backend::forget(b2Fixture* fixture) { fixtures.remove(fixtureOf(fixture)); }

}  // namespace tess
