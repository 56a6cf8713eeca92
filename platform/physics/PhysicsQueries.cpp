// Queries of PhysicsWorld: bounding boxes and the bodies under a point or a box.
#include <box2d/box2d.h>

#include <algorithm>

#include "platform/physics/Convert.h"
#include "platform/physics/PhysicsBackend.h"
#include "platform/physics/ShapeCheck.h"

namespace tess {

using namespace physics_units;

namespace {

// Walks the broad phase and hands each candidate fixture to a test.
template <class Test>
class FixtureQuery final : public b2QueryCallback {
 public:
  explicit FixtureQuery(Test test) : test_(test) {}
  bool ReportFixture(b2Fixture* fixture) override {
    test_(fixture);
    return true;
  }

 private:
  Test test_;
};

// The exact box of a fixture (the broad phase keeps fattened ones, and none for inactive bodies).
b2AABB exactBox(const b2Fixture* f) {
  const b2Shape* shape = f->GetShape();
  const b2Transform& xf = f->GetBody()->GetTransform();
  b2AABB box;
  shape->ComputeAABB(&box, xf, 0);
  for (int32 child = 1; child < shape->GetChildCount(); ++child) {
    b2AABB more;
    shape->ComputeAABB(&more, xf, child);
    box.Combine(more);
  }
  return box;
}

}  // namespace

std::optional<Rect> PhysicsWorld::bounds(BodyId id) const {
  b2Body* body = backend_->find(id);
  if (!body) return std::nullopt;
  const b2Fixture* f = body->GetFixtureList();
  if (!f) {
    Vec2 p = toPixels(body->GetPosition());
    return Rect{p.x, p.y, 0, 0};
  }
  b2AABB box = exactBox(f);
  for (f = f->GetNext(); f; f = f->GetNext()) box.Combine(exactBox(f));
  Vec2 lo = toPixels(box.lowerBound), hi = toPixels(box.upperBound);
  return Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool PhysicsWorld::aabbOutside(BodyId id, const Rect& scene) const {
  std::optional<Rect> b = bounds(id);
  if (!b) return false;
  return b->x + b->w < scene.x || b->x > scene.x + scene.w || b->y + b->h < scene.y || b->y > scene.y + scene.h;
}

void PhysicsWorld::Backend::addHit(b2Fixture* fixture, std::vector<QueryHit>& out) {
  const BodyId id = bodyOf(fixture->GetBody());
  BodyRec* rec = bodies.get(id);
  if (!rec || rec->queryStamp == queryStamp) return;  // not ours, or seen
  rec->queryStamp = queryStamp;
  out.push_back(QueryHit{id, rec->owner});
}

// Each query gets a fresh stamp, so a body with many fixtures is reported once without a search.
void PhysicsWorld::Backend::freshStamp() {
  if (++queryStamp != 0) return;
  bodies.forEach([](BodyId, BodyRec& r) { r.queryStamp = 0; });
  queryStamp = 1;
}

void PhysicsWorld::queryPoint(Vec2 p, std::vector<QueryHit>& out) {
  out.clear();
  if (!usablePoint(p)) return;
  backend_->freshStamp();
  const b2Vec2 pm = toMeters(p);
  b2AABB box;
  box.lowerBound = pm - b2Vec2(b2_linearSlop, b2_linearSlop);
  box.upperBound = pm + b2Vec2(b2_linearSlop, b2_linearSlop);
  auto test = [&](b2Fixture* f) {
    if (f->TestPoint(pm)) backend_->addHit(f, out);
  };
  FixtureQuery<decltype(test)> query(test);
  backend_->world.QueryAABB(&query, box);
}

void PhysicsWorld::queryBox(const Rect& r, std::vector<QueryHit>& out) {
  out.clear();
  if (!usableNumber(r.x) || !usableNumber(r.y) || !usableNumber(r.w) || !usableNumber(r.h)) return;
  backend_->freshStamp();
  b2AABB box;
  box.lowerBound = toMeters(Vec2{std::min(r.x, r.x + r.w), std::min(r.y, r.y + r.h)});
  box.upperBound = toMeters(Vec2{std::max(r.x, r.x + r.w), std::max(r.y, r.y + r.h)});
  auto test = [&](b2Fixture* f) {
    if (b2TestOverlap(exactBox(f), box)) backend_->addHit(f, out);
  };
  FixtureQuery<decltype(test)> query(test);
  backend_->world.QueryAABB(&query, box);
}

}  // namespace tess
