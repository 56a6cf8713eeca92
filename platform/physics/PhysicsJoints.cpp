// Joints of PhysicsWorld. Anchors come in world px; angles and speeds in degrees, body sense.
// The engine destroys a body's joints along with it; the destruction listener then lets go of
// their slots, so a handle to such a joint resolves to nothing.
#include <box2d/box2d.h>

#include <cfloat>
#include <cmath>
#include <utility>

#include "platform/physics/Convert.h"
#include "platform/physics/PhysicsBackend.h"
#include "platform/physics/ShapeCheck.h"

namespace tess {

using namespace physics_units;

bool PhysicsWorld::Backend::jointBodies(BodyId a, BodyId b, b2Body*& bodyA, b2Body*& bodyB) const {
  bodyA = find(a);
  bodyB = find(b);
  // The engine cannot join a body to itself; a locked world takes no new joints.
  return bodyA && bodyB && bodyA != bodyB && !locked();
}

JointId PhysicsWorld::Backend::track(b2Joint* joint) {
  const JointId id = joints.add(JointRec{joint});
  joint->GetUserData().pointer = uintptr_t(id.index) + 1;
  return id;
}

JointId PhysicsWorld::addDistanceJoint(const DistanceJointDef& def) {
  b2Body *a, *b;
  if (!backend_->jointBodies(def.bodyA, def.bodyB, a, b) || !usablePoint(def.anchorA) || !usablePoint(def.anchorB) ||
      !usableNumber(def.length) || !usableNumber(def.springHz) || !usableNumber(def.dampingRatio))
    return {};
  b2DistanceJointDef jd;
  jd.Initialize(a, b, toMeters(def.anchorA), toMeters(def.anchorB));  // rest length = the distance now
  if (def.length >= 0) jd.length = toMeters(def.length);
  if (def.springHz > 0) {
    // A spring stretches freely between the limits; the rod case keeps them equal (rigid).
    b2LinearStiffness(jd.stiffness, jd.damping, def.springHz, std::max(0.0f, def.dampingRatio), a, b);
    jd.minLength = 0;
    jd.maxLength = FLT_MAX;
  } else {
    jd.minLength = jd.maxLength = jd.length;
  }
  jd.collideConnected = def.collideConnected;
  return backend_->track(backend_->world.CreateJoint(&jd));
}

JointId PhysicsWorld::addRopeJoint(const RopeJointDef& def) {
  b2Body *a, *b;
  if (!backend_->jointBodies(def.bodyA, def.bodyB, a, b) || !usablePoint(def.anchorA) || !usablePoint(def.anchorB) ||
      !usableNumber(def.maxLength))
    return {};
  // Box2D 2.4 has no rope joint: a distance joint without spring, free between 0 and the length.
  b2DistanceJointDef jd;
  jd.Initialize(a, b, toMeters(def.anchorA), toMeters(def.anchorB));
  if (def.maxLength >= 0) jd.length = toMeters(def.maxLength);
  jd.minLength = 0;
  jd.maxLength = jd.length;
  jd.stiffness = 0;
  jd.damping = 0;
  jd.collideConnected = def.collideConnected;
  return backend_->track(backend_->world.CreateJoint(&jd));
}

JointId PhysicsWorld::addRevoluteJoint(const RevoluteJointDef& def) {
  b2Body *a, *b;
  if (!backend_->jointBodies(def.bodyA, def.bodyB, a, b) || !usablePoint(def.anchor) || !usableNumber(def.motorSpeed) ||
      !usableNumber(def.maxMotorTorque) || !usableNumber(def.lowerAngle) || !usableNumber(def.upperAngle))
    return {};
  b2RevoluteJointDef jd;
  jd.Initialize(a, b, toMeters(def.anchor));
  jd.enableMotor = def.enableMotor;
  jd.motorSpeed = toRadians(def.motorSpeed);
  jd.maxMotorTorque = std::fabs(def.maxMotorTorque);
  jd.enableLimit = def.enableLimit;
  float lower = def.lowerAngle, upper = def.upperAngle;
  if (lower > upper) std::swap(lower, upper);
  jd.lowerAngle = toRadians(lower);
  jd.upperAngle = toRadians(upper);
  jd.collideConnected = def.collideConnected;
  return backend_->track(backend_->world.CreateJoint(&jd));
}

JointId PhysicsWorld::addWeldJoint(const WeldJointDef& def) {
  b2Body *a, *b;
  if (!backend_->jointBodies(def.bodyA, def.bodyB, a, b) || !usablePoint(def.anchor)) return {};
  b2WeldJointDef jd;
  jd.Initialize(a, b, toMeters(def.anchor));
  jd.collideConnected = def.collideConnected;
  return backend_->track(backend_->world.CreateJoint(&jd));
}

void PhysicsWorld::destroyJoint(JointId id) {
  Backend& be = *backend_;
  const Backend::JointRec* rec = be.joints.get(id);
  if (!rec || be.locked()) return;
  b2Joint* j = rec->joint;
  be.joints.remove(id);
  be.world.DestroyJoint(j);
}

bool PhysicsWorld::exists(JointId id) const { return backend_->joints.contains(id); }

size_t PhysicsWorld::jointCount() const { return backend_->joints.size(); }

void PhysicsWorld::Backend::forget(b2Joint* joint) {
  const uintptr_t tag = joint->GetUserData().pointer;
  if (tag == 0) return;
  const uint32_t index = uint32_t(tag - 1);
  if (const JointRec* rec = joints.atIndex(index); rec && rec->joint == joint) joints.remove(joints.idAt(index));
}

}  // namespace tess
