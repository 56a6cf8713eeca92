// The world, its step and its bodies. Fixtures, joints and queries live in PhysicsFixtures.cpp,
// PhysicsJoints.cpp and PhysicsQueries.cpp.
//
// Engine objects carry their slot index + 1 in their user data (0: not made by this wrapper), so
// a contact or a query maps an engine pointer back to a handle without a search.
#include "platform/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "platform/physics/ContactCollector.h"
#include "platform/physics/Convert.h"
#include "platform/physics/PhysicsDebugDraw.h"
#include "platform/physics/ShapeCheck.h"

namespace tess {

using namespace physics_units;

/// Hears the engine destroy fixtures and joints along with their body, so their handles go stale.
class PhysicsWorld::Goodbyes final : public b2DestructionListener {
 public:
  explicit Goodbyes(PhysicsWorld& world) : world_(world) {}
  void SayGoodbye(b2Joint* joint) override { world_.forget(joint); }
  void SayGoodbye(b2Fixture* fixture) override { world_.forget(fixture); }

 private:
  PhysicsWorld& world_;
};

namespace {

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

// --- world and step ---------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Vec2 gravity)
    : collector_(std::make_unique<ContactCollector>()),
      goodbyes_(std::make_unique<Goodbyes>(*this)),
      draw_(std::make_unique<PhysicsDebugDraw>()),
      world_(std::make_unique<b2World>(usablePoint(gravity) ? b2Vec2(gravity.x, gravity.y) : b2Vec2(0, 10))) {
  world_->SetContactListener(collector_.get());
  world_->SetDestructionListener(goodbyes_.get());
  contacts_.reserve(256);
}

PhysicsWorld::~PhysicsWorld() {
  // The engine calls no listener while it is torn down; unhook them all the same.
  world_->SetContactListener(nullptr);
  world_->SetDestructionListener(nullptr);
  world_.reset();
}

void PhysicsWorld::step() {
  collector_->clear();
  contacts_.clear();
  world_->Step(1.0f / float(R), settings_.velocityIterations, settings_.positionIterations);
  for (const auto& [fa, fb] : collector_->pairs()) {
    Contact c;
    c.fixtureA = handleOf(fa);
    c.fixtureB = handleOf(fb);
    c.bodyA = bodyOf(fa->GetBody());
    c.bodyB = bodyOf(fb->GetBody());
    c.ownerA = owner(c.bodyA);
    c.ownerB = owner(c.bodyB);
    if (const FixtureRec* r = fixtures_.find(c.fixtureA.index, c.fixtureA.generation)) c.tagA = r->tag;
    if (const FixtureRec* r = fixtures_.find(c.fixtureB.index, c.fixtureB.generation)) c.tagB = r->tag;
    contacts_.push_back(c);
  }
}

void PhysicsWorld::setStepSettings(const StepSettings& s) {
  settings_.velocityIterations = std::max(1, s.velocityIterations);
  settings_.positionIterations = std::max(1, s.positionIterations);
}

Vec2 PhysicsWorld::gravity() const {
  b2Vec2 g = world_->GetGravity();
  return {g.x, g.y};
}

void PhysicsWorld::setGravity(Vec2 g) {
  if (usablePoint(g)) world_->SetGravity(b2Vec2(g.x, g.y));
}

// --- bodies -------------------------------------------------------------------------------

b2Body* PhysicsWorld::find(BodyId id) const {
  const BodyRec* r = bodies_.find(id.index, id.generation);
  return r ? r->body : nullptr;
}

BodyId PhysicsWorld::handleOf(uint32_t bodyIndex) const { return BodyId{bodyIndex, bodies_.generation(bodyIndex)}; }

BodyId PhysicsWorld::createBody(const BodyDef& def) {
  if (world_->IsLocked()) return {};
  if (!usablePoint(def.position) || !usableNumber(def.angle) || !usablePoint(def.velocity) ||
      !usableNumber(def.angularVelocity) || !usableNumber(def.gravityScale))
    return {};
  const uint32_t index = bodies_.allocate();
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
  bd.userData.pointer = uintptr_t(index) + 1;
  BodyRec& rec = *bodies_.live(index);
  rec.body = world_->CreateBody(&bd);
  rec.owner = def.owner;
  return handleOf(index);
}

void PhysicsWorld::destroyBody(BodyId id) {
  b2Body* b = find(id);
  if (!b || world_->IsLocked()) return;
  world_->DestroyBody(b);  // the destruction listener lets go of its fixtures and joints
  bodies_.release(id.index);
}

bool PhysicsWorld::exists(BodyId id) const { return find(id) != nullptr; }

uint64_t PhysicsWorld::owner(BodyId id) const {
  const BodyRec* r = bodies_.find(id.index, id.generation);
  return r ? r->owner : 0;
}

void PhysicsWorld::setOwner(BodyId id, uint64_t owner) {
  if (BodyRec* r = bodies_.find(id.index, id.generation)) r->owner = owner;
}

BodyType PhysicsWorld::type(BodyId id) const {
  b2Body* b = find(id);
  return b ? fromEngine(b->GetType()) : BodyType::Static;
}

void PhysicsWorld::setType(BodyId id, BodyType type) {
  if (b2Body* b = find(id); b && !world_->IsLocked()) b->SetType(toEngine(type));
}

Vec2 PhysicsWorld::position(BodyId id) const {
  b2Body* b = find(id);
  return b ? toPixels(b->GetPosition()) : Vec2{};
}

float PhysicsWorld::angle(BodyId id) const {
  b2Body* b = find(id);
  return b ? toDegrees(b->GetAngle()) : 0.0f;
}

void PhysicsWorld::setPosition(BodyId id, Vec2 p) {
  if (b2Body* b = find(id)) setTransform(id, p, toDegrees(b->GetAngle()));
}

void PhysicsWorld::setAngle(BodyId id, float degrees) {
  if (b2Body* b = find(id)) setTransform(id, toPixels(b->GetPosition()), degrees);
}

void PhysicsWorld::setTransform(BodyId id, Vec2 p, float degrees) {
  b2Body* b = find(id);
  if (!b || world_->IsLocked() || !usablePoint(p) || !usableNumber(degrees)) return;
  b->SetTransform(toMeters(p), toRadians(degrees));
}

Vec2 PhysicsWorld::linearVelocity(BodyId id) const {
  b2Body* b = find(id);
  return b ? perStepFromEngine(b->GetLinearVelocity()) : Vec2{};
}

void PhysicsWorld::setLinearVelocity(BodyId id, Vec2 v) {
  if (b2Body* b = find(id); b && usablePoint(v)) b->SetLinearVelocity(perStepToEngine(v));
}

float PhysicsWorld::angularVelocity(BodyId id) const {
  b2Body* b = find(id);
  return b ? degPerStepFromEngine(b->GetAngularVelocity()) : 0.0f;
}

void PhysicsWorld::setAngularVelocity(BodyId id, float degreesPerStep) {
  if (b2Body* b = find(id); b && usableNumber(degreesPerStep))
    b->SetAngularVelocity(degPerStepToEngine(degreesPerStep));
}

bool PhysicsWorld::active(BodyId id) const {
  b2Body* b = find(id);
  return b && b->IsEnabled();
}

void PhysicsWorld::setActive(BodyId id, bool on) {
  if (b2Body* b = find(id); b && !world_->IsLocked()) b->SetEnabled(on);
}

bool PhysicsWorld::fixedRotation(BodyId id) const {
  b2Body* b = find(id);
  return b && b->IsFixedRotation();
}

void PhysicsWorld::setFixedRotation(BodyId id, bool on) {
  if (b2Body* b = find(id)) b->SetFixedRotation(on);
}

bool PhysicsWorld::awake(BodyId id) const {
  b2Body* b = find(id);
  return b && b->IsAwake();
}

void PhysicsWorld::setAwake(BodyId id, bool on) {
  if (b2Body* b = find(id)) b->SetAwake(on);
}

float PhysicsWorld::gravityScale(BodyId id) const {
  b2Body* b = find(id);
  return b ? b->GetGravityScale() : 0.0f;
}

void PhysicsWorld::setGravityScale(BodyId id, float scale) {
  if (b2Body* b = find(id); b && usableNumber(scale)) b->SetGravityScale(scale);
}

bool PhysicsWorld::bullet(BodyId id) const {
  b2Body* b = find(id);
  return b && b->IsBullet();
}

void PhysicsWorld::setBullet(BodyId id, bool on) {
  if (b2Body* b = find(id)) b->SetBullet(on);
}

void PhysicsWorld::applyLinearImpulse(BodyId id, Vec2 impulse, Vec2 point) {
  if (b2Body* b = find(id); b && usablePoint(impulse) && usablePoint(point))
    b->ApplyLinearImpulse(perStepToEngine(impulse), toMeters(point), true);
}

void PhysicsWorld::applyLinearImpulseToCenter(BodyId id, Vec2 impulse) {
  if (b2Body* b = find(id); b && usablePoint(impulse)) b->ApplyLinearImpulseToCenter(perStepToEngine(impulse), true);
}

void PhysicsWorld::applyForce(BodyId id, Vec2 force, Vec2 point) {
  if (b2Body* b = find(id); b && usablePoint(force) && usablePoint(point))
    b->ApplyForce(b2Vec2(force.x, force.y), toMeters(point), true);
}

void PhysicsWorld::applyForceToCenter(BodyId id, Vec2 force) {
  if (b2Body* b = find(id); b && usablePoint(force)) b->ApplyForceToCenter(b2Vec2(force.x, force.y), true);
}

void PhysicsWorld::applyTorque(BodyId id, float torque) {
  if (b2Body* b = find(id); b && usableNumber(torque)) b->ApplyTorque(torque, true);
}

float PhysicsWorld::mass(BodyId id) const {
  b2Body* b = find(id);
  return b ? b->GetMass() : 0.0f;
}

Vec2 PhysicsWorld::centerOfMass(BodyId id) const {
  b2Body* b = find(id);
  return b ? toPixels(b->GetWorldCenter()) : Vec2{};
}

Vec2 PhysicsWorld::worldPoint(BodyId id, Vec2 local) const {
  b2Body* b = find(id);
  if (!b || !usablePoint(local)) return {};
  return toPixels(b->GetWorldPoint(toMeters(local)));
}

// --- debug drawing and platform access ------------------------------------------------------

void PhysicsWorld::drawDebug(Renderer& renderer) {
  if (debugDraw_) draw_->draw(*world_, renderer);
}

b2Body* PhysicsWorld::rawBody(BodyId id) const { return find(id); }

BodyId PhysicsWorld::bodyOf(const b2Body* body) const {
  if (!body) return {};
  const uintptr_t tag = const_cast<b2Body*>(body)->GetUserData().pointer;  // 2.4 has no const getter
  if (tag == 0) return {};
  const uint32_t index = uint32_t(tag - 1);
  const BodyRec* r = bodies_.live(index);
  return (r && r->body == body) ? handleOf(index) : BodyId{};
}

}  // namespace tess
