// The world, its step and its bodies. Fixtures, joints and queries live in PhysicsFixtures.cpp,
// PhysicsJoints.cpp and PhysicsQueries.cpp; the engine's objects in the Backend (PhysicsBackend.h).
#include "platform/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Assert.h"
#include "platform/physics/Convert.h"
#include "platform/physics/MassData.h"
#include "platform/physics/PhysicsBackend.h"
#include "platform/physics/ShapeCheck.h"

namespace tess {

using namespace physics_units;

namespace {

// Solver passes of every step: velocity constraints, then position correction.
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

// Dynamic leaves the switch and shares the final return, so a value outside the enum also becomes
// a dynamic body.
b2BodyType toEngine(BodyType t) {
  switch (t) {
    case BodyType::Static: return b2_staticBody;
    case BodyType::Kinematic: return b2_kinematicBody;
    case BodyType::Dynamic: break;
  }
  return b2_dynamicBody;
}

BodyType fromEngine(b2BodyType t) {
  if (t == b2_staticBody) return BodyType::Static;
  if (t == b2_kinematicBody) return BodyType::Kinematic;
  return BodyType::Dynamic;
}

}  // namespace

// --- the backend ----------------------------------------------------------------------------

PhysicsWorld::Backend::Backend(b2Vec2 gravity) : world(gravity) {
  // The engine keeps these as plain pointers into this Backend, so the three members have to stay
  // in place for as long as the world can call them.
  world.SetContactListener(&collector);
  world.SetDestructionListener(&goodbyes);
  world.SetContactFilter(&separation);
}

PhysicsWorld::Backend::~Backend() {
  // The engine calls no listener while it is torn down; unhook them all the same.
  world.SetContactListener(nullptr);
  world.SetDestructionListener(nullptr);
  world.SetContactFilter(nullptr);
}

// Guards every structural change. Where asserts are compiled in, a locked world stops here;
// otherwise the true result tells the caller to back out before it reaches the engine.
bool PhysicsWorld::Backend::locked() const {
  const bool on = world.IsLocked();
  TESS_ASSERT(!on, "physics: the world's structure was changed while it steps (from an engine callback)");
  return on;
}

b2Body* PhysicsWorld::Backend::find(BodyId id) const {
  const BodyRec* r = bodies.get(id);
  return r ? r->body : nullptr;
}

// Goes from an engine body back to its handle through the user data, which holds the slot index
// plus one. A tag of 1 means slot 0, while 0 means the body carries no tag and gives the null
// handle.
BodyId PhysicsWorld::Backend::bodyOf(const b2Body* body) const {
  if (!body) return {};
  const uintptr_t tag = const_cast<b2Body*>(body)->GetUserData().pointer;  // 2.4 has no const getter
  if (tag == 0) return {};
  const uint32_t index = uint32_t(tag - 1);
  const BodyRec* r = bodies.atIndex(index);
  // The record must point back at this very body. A tag whose slot is empty or now belongs to
  // another body gives the null handle instead of somebody else's.
  return (r && r->body == body) ? bodies.idAt(index) : BodyId{};
}

// Checks that pools and engine match one to one. Equal counts alone could hide a swapped entry, so
// each engine object must also lead back to a record. With three engine bodies, three records and
// every body finding its own, neither side can hold a stray.
void PhysicsWorld::Backend::validate() const {
  TESS_ASSERT(bodies.consistent() && fixtures.consistent() && joints.consistent(),
              "physics: a handle pool's lists disagree with its slots");
  TESS_ASSERT(size_t(world.GetBodyCount()) == bodies.size(), "physics: the body pool and the engine disagree");
  TESS_ASSERT(size_t(world.GetJointCount()) == joints.size(), "physics: the joint pool and the engine disagree");
  size_t fixtureCount = 0;
  for (const b2Body* b = world.GetBodyList(); b; b = b->GetNext()) {
    const BodyId id = bodyOf(b);
    TESS_ASSERT(!id.isNull(), "physics: an engine body has no handle");
    for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
      const FixtureRec* rec = fixtures.get(fixtureOf(f));
      TESS_ASSERT(rec != nullptr, "physics: an engine fixture has no handle");
      // The null test is repeated because this condition is evaluated on its own and must not read
      // through a missing record.
      TESS_ASSERT(rec && rec->body == id, "physics: a fixture's record names another body");
      ++fixtureCount;
    }
  }
  TESS_ASSERT(fixtureCount == fixtures.size(), "physics: the fixture pool and the engine disagree");
  for (const b2Joint* j = world.GetJointList(); j; j = j->GetNext()) {
    const uintptr_t tag = const_cast<b2Joint*>(j)->GetUserData().pointer;
    const JointRec* r = tag ? joints.atIndex(uint32_t(tag - 1)) : nullptr;
    TESS_ASSERT(r && r->joint == j, "physics: an engine joint has no handle");
  }
}

// --- world and step ---------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Vec2 gravity)
    : backend_(std::make_unique<Backend>(usablePoint(gravity) ? b2Vec2(gravity.x, gravity.y) : b2Vec2(0, 10))) {
  // Room for 256 contacts up front; step() empties the vector with clear(), which keeps the
  // capacity, so ordinary steps need no allocation.
  contacts_.reserve(256);
}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::step() {
  Backend& be = *backend_;
  // Checked before anything is cleared, so a refused nested step leaves the running step's
  // collected pairs and the contact list untouched.
  if (be.locked()) return;  // a step from inside a step
  be.collector.clear();
  contacts_.clear();
  // Runs while the world is still unlocked, ahead of the solver.
  be.separation.beforeStep();
  // The time step is the same on every call, which is what lets velocities be expressed per step
  // rather than per second.
  be.world.Step(1.0f / float(R), kVelocityIterations, kPositionIterations);
  // The collector holds raw fixture pointers. They become handles, owners and tags here, before
  // control returns to a caller who might destroy one of the bodies.
  for (const auto& [fa, fb] : be.collector.pairs()) {
    Contact c;
    c.fixtureA = be.fixtureOf(fa);
    c.fixtureB = be.fixtureOf(fb);
    c.bodyA = be.bodyOf(fa->GetBody());
    c.bodyB = be.bodyOf(fb->GetBody());
    c.ownerA = owner(c.bodyA);
    c.ownerB = owner(c.bodyB);
    // If the fixture has no record, the tag keeps the default that Contact gives it.
    if (const Backend::FixtureRec* r = be.fixtures.get(c.fixtureA)) c.tagA = r->tag;
    if (const Backend::FixtureRec* r = be.fixtures.get(c.fixtureB)) c.tagB = r->tag;
    contacts_.push_back(c);
  }
  if constexpr (kValidate) be.validate();
}

int PhysicsWorld::contactCount() const { return backend_->world.GetContactCount(); }

Vec2 PhysicsWorld::gravity() const {
  b2Vec2 g = backend_->world.GetGravity();
  return {g.x, g.y};
}

void PhysicsWorld::setGravity(Vec2 g) {
  // An unusable vector leaves the previous gravity in force. Usable means finite and at most 1.0e7
  // in size per component. The value is already in m/s², so no pixel conversion is applied.
  if (usablePoint(g)) backend_->world.SetGravity(b2Vec2(g.x, g.y));
}

// --- bodies -------------------------------------------------------------------------------

size_t PhysicsWorld::bodyCount() const { return backend_->bodies.size(); }

BodyId PhysicsWorld::createBody(const BodyDef& def) {
  Backend& be = *backend_;
  if (be.locked()) return {};
  // Every number is tested before the engine sees the definition, so a refusal leaves no half-made
  // body behind. The bound of kMaxCoordinate covers angles, velocities and the gravity scale as
  // well as positions.
  if (!usablePoint(def.position) || !usableNumber(def.angle) || !usablePoint(def.velocity) ||
      !usableNumber(def.angularVelocity) || !usableNumber(def.gravityScale))
    return {};
  b2BodyDef bd;
  bd.type = toEngine(def.type);
  bd.position = toMeters(def.position);
  bd.angle = toRadians(def.angle);
  bd.linearVelocity = perStepToEngine(def.velocity);
  bd.angularVelocity = degPerStepToEngine(def.angularVelocity);
  bd.enabled = def.active;
  bd.fixedRotation = def.fixedRotation;
  bd.bullet = def.bullet;
  bd.awake = def.awake;
  bd.gravityScale = def.gravityScale;
  b2Body* body = be.world.CreateBody(&bd);
  // The record needs the engine pointer and the tag needs the slot index, hence the order: create
  // the body, add the record, then write the tag.
  const BodyId id = be.bodies.add(Backend::BodyRec{body, def.owner, 0});
  // One is added so that slot 0 differs from untagged user data, which is 0; bodyOf() subtracts it
  // again.
  body->GetUserData().pointer = uintptr_t(id.index) + 1;
  // A body made inactive is not joined here; setActive() does that when it is switched on.
  if (def.active) be.separation.join(id);
  return id;
}

void PhysicsWorld::destroyBody(BodyId id) {
  Backend& be = *backend_;
  b2Body* b = be.find(id);
  // The handle is tested first, so a call on a stale handle during a step returns quietly and
  // never reaches the assert in locked().
  if (!b || be.locked()) return;
  // The handle is removed only after the engine has finished with the body, so it still resolves
  // while the destruction listener runs.
  be.world.DestroyBody(b);  // the destruction listener lets go of its fixtures and joints
  be.bodies.remove(id);
}

bool PhysicsWorld::exists(BodyId id) const { return backend_->find(id) != nullptr; }

uint64_t PhysicsWorld::owner(BodyId id) const {
  const Backend::BodyRec* r = backend_->bodies.get(id);
  return r ? r->owner : 0;
}

void PhysicsWorld::setOwner(BodyId id, uint64_t owner) {
  if (Backend::BodyRec* r = backend_->bodies.get(id)) r->owner = owner;
}

BodyType PhysicsWorld::type(BodyId id) const {
  b2Body* b = backend_->find(id);
  return b ? fromEngine(b->GetType()) : BodyType::Static;
}

void PhysicsWorld::setType(BodyId id, BodyType type) {
  Backend& be = *backend_;
  b2Body* b = be.find(id);
  // An unchanged type returns early, which spares the body a needless separation pass and mass
  // sum.
  if (!b || be.locked() || b->GetType() == toEngine(type)) return;
  // A lifted body is disabled in the engine although active() reports it as active. It is released
  // and enabled again, so the new type starts from the ordinary state.
  if (be.separation.lifted(id)) {  // back among the others first
    be.separation.letGo(id);
    b->SetEnabled(true);
  }
  be.separation.join(id);
  if (type != BodyType::Dynamic) {
    b->SetType(toEngine(type));  // the engine gives such a body no mass: nothing to sum
    // Keeps canTurn() in step with the type: the flag describes a dynamic body's inertia, and this
    // body has none.
    if (Backend::BodyRec* r = be.bodies.get(id)) r->turns = false;
    return;
  }
  // Made dynamic, the engine would sum the mass itself (see MassData.h).
  physics_mass::zeroDensities(*b, be.densities);
  // The engine sums the mass inside this call and finds only zero densities. The real ones wait in
  // be.densities and are put back before setMass() works out the mass.
  b->SetType(b2_dynamicBody);
  physics_mass::restoreDensities(*b, be.densities);
  be.setMass(id, b);
}

// A stale handle gives (0, 0), which is also a valid position; exists() tells the two apart.
Vec2 PhysicsWorld::position(BodyId id) const {
  b2Body* b = backend_->find(id);
  return b ? toPixels(b->GetPosition()) : Vec2{};
}

namespace {
/// A pixel value whose metres are exactly `m`: the plain conversion, or one of its neighbours.
float exactPixels(float m) {
  const float px = physics_units::toPixels(m);
  // Exact equality is intended: the aim is a pixel value that converts back to the same bits, not
  // merely to a close number.
  if (physics_units::toMeters(px) == m) return px;
  float up = px, down = px;
  // Searches outward one representable float at a time, up to eight on each side, so the match
  // closest to the plain conversion is found first.
  for (int i = 0; i < 8; ++i) {
    up = std::nextafter(up, std::numeric_limits<float>::infinity());
    down = std::nextafter(down, -std::numeric_limits<float>::infinity());
    if (physics_units::toMeters(up) == m) return up;
    if (physics_units::toMeters(down) == m) return down;
  }
  return px;  // no pixel value reaches these metres: the nearest will do
}
}  // namespace

Vec2 PhysicsWorld::exactPosition(BodyId id) const {
  b2Body* b = backend_->find(id);
  if (!b) return Vec2{};
  const b2Vec2 m = b->GetPosition();
  return Vec2{exactPixels(m.x), exactPixels(m.y)};
}

float PhysicsWorld::angle(BodyId id) const {
  b2Body* b = backend_->find(id);
  return b ? toDegrees(b->GetAngle()) : 0.0f;
}

// Each keeps the other half of the pose exactly as the engine holds it: a round trip through
// pixels or degrees would move or turn the body by a rounding step every time.
void PhysicsWorld::setPosition(BodyId id, Vec2 p) {
  b2Body* b = backend_->find(id);
  if (!b || backend_->locked() || !usablePoint(p)) return;
  // The angle is handed back in the engine's own radians and never passes through degrees.
  b->SetTransform(toMeters(p), b->GetAngle());
}

void PhysicsWorld::setAngle(BodyId id, float degrees) {
  b2Body* b = backend_->find(id);
  if (!b || backend_->locked() || !usableNumber(degrees)) return;
  b->SetTransform(b->GetPosition(), toRadians(degrees));
}

void PhysicsWorld::setTransform(BodyId id, Vec2 p, float degrees) {
  b2Body* b = backend_->find(id);
  if (!b || backend_->locked() || !usablePoint(p) || !usableNumber(degrees)) return;
  b->SetTransform(toMeters(p), toRadians(degrees));
}

Vec2 PhysicsWorld::linearVelocity(BodyId id) const {
  b2Body* b = backend_->find(id);
  return b ? perStepFromEngine(b->GetLinearVelocity()) : Vec2{};
}

void PhysicsWorld::setLinearVelocity(BodyId id, Vec2 v) {
  // Velocity is not part of the world's structure, so unlike the pose setters this does not ask
  // whether the world is locked.
  if (b2Body* b = backend_->find(id); b && usablePoint(v)) b->SetLinearVelocity(perStepToEngine(v));
}

float PhysicsWorld::angularVelocity(BodyId id) const {
  b2Body* b = backend_->find(id);
  return b ? degPerStepFromEngine(b->GetAngularVelocity()) : 0.0f;
}

void PhysicsWorld::setAngularVelocity(BodyId id, float degreesPerStep) {
  if (b2Body* b = backend_->find(id); b && usableNumber(degreesPerStep))
    b->SetAngularVelocity(degPerStepToEngine(degreesPerStep));
}

bool PhysicsWorld::active(BodyId id) const {
  b2Body* b = backend_->find(id);
  // A lifted body is disabled in the engine only for the time being, so it still counts as active
  // to the caller.
  return b && (b->IsEnabled() || backend_->separation.lifted(id));
}

void PhysicsWorld::setActive(BodyId id, bool on) {
  Backend& be = *backend_;
  b2Body* b = be.find(id);
  if (!b || be.locked()) return;
  // Must come before the IsEnabled() test. A lifted body is already disabled, so switching it off
  // would look like no change and return with the separation still holding it. Switching it on
  // needs nothing.
  if (be.separation.lifted(id)) {  // active while its crowd parts
    if (!on) be.separation.letGo(id);
    return;
  }
  if (b->IsEnabled() == on) return;
  b->SetEnabled(on);
  if (on) be.separation.join(id);
}

bool PhysicsWorld::fixedRotation(BodyId id) const {
  b2Body* b = backend_->find(id);
  return b && b->IsFixedRotation();
}

void PhysicsWorld::setFixedRotation(BodyId id, bool on) {
  Backend& be = *backend_;
  b2Body* b = be.find(id);
  // Returning when nothing changes avoids zeroing, restoring and summing the densities for no
  // effect.
  if (!b || be.locked() || b->IsFixedRotation() == on) return;
  // The engine sums the mass again on the change (see MassData.h).
  physics_mass::zeroDensities(*b, be.densities);
  b->SetFixedRotation(on);
  physics_mass::restoreDensities(*b, be.densities);
  be.setMass(id, b);
}

float PhysicsWorld::gravityScale(BodyId id) const {
  b2Body* b = backend_->find(id);
  return b ? b->GetGravityScale() : 0.0f;
}

void PhysicsWorld::setGravityScale(BodyId id, float scale) {
  if (b2Body* b = backend_->find(id); b && usableNumber(scale)) b->SetGravityScale(scale);
}

void PhysicsWorld::applyLinearImpulse(BodyId id, Vec2 impulse, Vec2 point) {
  // Only the px/step part of the impulse is converted, since kilograms are the same on both sides.
  // An impulse of 6 on a 2 kg body adds 3 px/step.
  if (b2Body* b = backend_->find(id); b && usablePoint(impulse) && usablePoint(point))
    b->ApplyLinearImpulse(perStepToEngine(impulse), toMeters(point), true);
}

void PhysicsWorld::applyLinearImpulseToCenter(BodyId id, Vec2 impulse) {
  if (b2Body* b = backend_->find(id); b && usablePoint(impulse)) b->ApplyLinearImpulseToCenter(perStepToEngine(impulse), true);
}

void PhysicsWorld::applyForceToCenter(BodyId id, Vec2 force) {
  // The force is passed in newtons without conversion. The engine adds up the forces applied
  // between steps and clears them after the step, so a lasting push has to be applied before every
  // step.
  if (b2Body* b = backend_->find(id); b && usablePoint(force)) b->ApplyForceToCenter(b2Vec2(force.x, force.y), true);
}

float PhysicsWorld::mass(BodyId id) const {
  b2Body* b = backend_->find(id);
  return b ? b->GetMass() : 0.0f;
}

bool PhysicsWorld::canTurn(BodyId id) const {
  const Backend::BodyRec* r = backend_->bodies.get(id);
  // Fixed rotation is asked of the engine separately from the stored flag; both must allow
  // turning, and the body must be dynamic.
  return r && r->body->GetType() == b2_dynamicBody && r->turns && !r->body->IsFixedRotation();
}

Vec2 PhysicsWorld::worldPoint(BodyId id, Vec2 local) const {
  b2Body* b = backend_->find(id);
  if (!b || !usablePoint(local)) return {};
  // Applies the body's rotation, then its position. For a body at (100, 100) turned 90 degrees,
  // local (50, 0) lands at about (100, 150), because positive angles turn clockwise with y
  // downward.
  return toPixels(b->GetWorldPoint(toMeters(local)));
}

// --- debug drawing -----------------------------------------------------------------------------

void PhysicsWorld::drawDebug(Renderer& renderer) {
  if (debugDraw_) backend_->draw.draw(backend_->world, renderer);
}

}  // namespace tess
