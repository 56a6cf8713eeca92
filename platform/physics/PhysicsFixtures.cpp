// Fixtures of PhysicsWorld: shapes checked in px, converted to metres and bound to a body.
#include <box2d/box2d.h>

#include <algorithm>
#include <array>

#include "platform/physics/Convert.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/ShapeCheck.h"

namespace tess {

using namespace physics_units;

namespace {

// Material numbers the engine would assert on or blow up with become its neutral values.
float nonNegative(float v, float fallback) { return (std::isfinite(v) && v >= 0) ? v : fallback; }

}  // namespace

FixtureId PhysicsWorld::bind(BodyId id, b2Body* body, const b2Shape& shape, const FixtureDef& def) {
  const uint32_t index = fixtures_.allocate();
  b2FixtureDef fd;
  fd.shape = &shape;
  fd.density = nonNegative(def.density, 0);
  fd.friction = nonNegative(def.friction, 0.2f);
  fd.restitution = nonNegative(def.restitution, 0);
  fd.isSensor = def.sensor;
  fd.filter.groupIndex = def.group;
  fd.filter.categoryBits = def.categoryBits;
  fd.filter.maskBits = def.maskBits;
  fd.userData.pointer = uintptr_t(index) + 1;
  FixtureRec& rec = *fixtures_.live(index);
  rec.fixture = body->CreateFixture(&fd);
  rec.tag = def.tag;
  rec.body = id.index;
  return FixtureId{index, fixtures_.generation(index)};
}

FixtureId PhysicsWorld::addPolygon(BodyId id, std::span<const Vec2> points, const FixtureDef& def) {
  b2Body* body = find(id);
  if (!body || world_->IsLocked() || checkPolygon(points) != PolygonProblem::Ok) return {};
  std::array<b2Vec2, b2_maxPolygonVertices> v;
  for (size_t i = 0; i < points.size(); ++i) v[i] = toMeters(points[i]);
  b2PolygonShape shape;
  shape.Set(v.data(), int32(points.size()));
  return bind(id, body, shape, def);
}

FixtureId PhysicsWorld::addCircle(BodyId id, float radius, Vec2 offset, const FixtureDef& def) {
  b2Body* body = find(id);
  if (!body || world_->IsLocked() || !circleIsUsable(radius, offset)) return {};
  b2CircleShape shape;
  shape.m_radius = toMeters(radius);
  shape.m_p = toMeters(offset);
  return bind(id, body, shape, def);
}

FixtureId PhysicsWorld::addEdge(BodyId id, Vec2 a, Vec2 b, const FixtureDef& def) {
  b2Body* body = find(id);
  if (!body || world_->IsLocked() || !edgeIsUsable(a, b)) return {};
  b2EdgeShape shape;
  shape.SetTwoSided(toMeters(a), toMeters(b));
  return bind(id, body, shape, def);
}

void PhysicsWorld::removeFixture(FixtureId id) {
  const FixtureRec* rec = fixtures_.find(id.index, id.generation);
  if (!rec || world_->IsLocked()) return;
  b2Fixture* f = rec->fixture;
  fixtures_.release(id.index);
  f->GetBody()->DestroyFixture(f);
}

void PhysicsWorld::removeFixtures(BodyId id) {
  b2Body* body = find(id);
  if (!body || world_->IsLocked()) return;
  for (b2Fixture* f = body->GetFixtureList(); f;) {
    b2Fixture* next = f->GetNext();
    forget(f);
    body->DestroyFixture(f);
    f = next;
  }
}

bool PhysicsWorld::exists(FixtureId id) const { return fixtures_.find(id.index, id.generation) != nullptr; }

int PhysicsWorld::fixtureCount(BodyId id) const {
  b2Body* body = find(id);
  int n = 0;
  if (body)
    for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) ++n;
  return n;
}

BodyId PhysicsWorld::bodyOf(FixtureId id) const {
  const FixtureRec* rec = fixtures_.find(id.index, id.generation);
  return rec ? handleOf(rec->body) : BodyId{};
}

FixtureId PhysicsWorld::handleOf(const b2Fixture* fixture) const {
  const uintptr_t tag = const_cast<b2Fixture*>(fixture)->GetUserData().pointer;  // 2.4 has no const getter
  if (tag == 0) return {};
  const uint32_t index = uint32_t(tag - 1);
  const FixtureRec* rec = fixtures_.live(index);
  return (rec && rec->fixture == fixture) ? FixtureId{index, fixtures_.generation(index)} : FixtureId{};
}

void PhysicsWorld::forget(b2Fixture* fixture) {
  const uintptr_t tag = const_cast<b2Fixture*>(fixture)->GetUserData().pointer;  // 2.4 has no const getter
  if (tag == 0) return;
  const uint32_t index = uint32_t(tag - 1);
  if (const FixtureRec* rec = fixtures_.live(index); rec && rec->fixture == fixture) fixtures_.release(index);
}

}  // namespace tess
