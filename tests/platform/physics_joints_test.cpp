/*
 * Ties a ball or a plank to a fixed pin with a joint, steps the world and checks the distance or
 * angle the joint has to keep. Each test starts from a new world and pin, adds the moving body,
 * then the joint with its anchors in world coordinates, and only then steps. Distances are pixels,
 * y grows downward and positive angles turn clockwise on screen. The last test covers refused and
 * destroyed joints.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/physics/PhysicsWorld.h"

using namespace tess;

namespace {

float distance(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// A static pin and a dynamic ball in a world with normal gravity.
class PhysicsJoints : public ::testing::Test {
 protected:
  PhysicsWorld world{{0, 10}};
  BodyId pin;

  void SetUp() override {
    BodyDef d;
    d.type = BodyType::Static;
    d.position = {500, 100};
    pin = world.createBody(d);
    world.addCircle(pin, 5, {}, FixtureDef{});
  }

  BodyId ball(Vec2 at) {
    BodyDef d;
    d.position = at;
    BodyId b = world.createBody(d);
    FixtureDef m;
    m.density = 1;
    world.addCircle(b, 20, {}, m);
    return b;
  }

  // The corners are relative to the centre, so the left end lies 100 px left of it: a plank at x =
  // 600 has that end on the pin at x = 500.
  BodyId plank(Vec2 centre) {
    BodyDef d;
    d.position = centre;
    BodyId b = world.createBody(d);
    FixtureDef m;
    m.density = 1;
    const std::vector<Vec2> pts = {{-100, -10}, {100, -10}, {100, 10}, {-100, 10}};
    world.addPolygon(b, pts, m);
    return b;
  }
};

}  // namespace

TEST_F(PhysicsJoints, RopeIsSlackBelowItsLengthAndNeverLonger) {
  BodyId b = ball({500, 200});
  RopeJointDef rope;
  rope.bodyA = pin;
  rope.bodyB = b;
  rope.anchorA = {500, 100};
  rope.anchorB = {500, 200};
  rope.maxLength = 250;
  ASSERT_FALSE(world.addRopeJoint(rope).isNull());
  world.setLinearVelocity(b, {15, 0});  // swing it out hard
  float longest = 0;
  for (int i = 0; i < 3 * R; ++i) {
    world.step();
    // The maximum over all steps catches a brief stretch that the last position alone would miss.
    longest = std::max(longest, distance(world.position(pin), world.position(b)));
  }
  EXPECT_GT(longest, 245);  // it fell freely to the end of the rope
  EXPECT_LT(longest, 252);  // and the rope held

  // Thrown upward, the ball comes closer than the length: a rope does not push.
  world.setTransform(b, {500, 300}, 0);
  // Up is negative y: from 200 px below the pin, two steps of about 8 px leave the ball near 184.
  world.setLinearVelocity(b, {0, -8});
  world.step();
  world.step();
  EXPECT_LT(distance(world.position(pin), world.position(b)), 200);
}

TEST_F(PhysicsJoints, DistanceJointKeepsItsLengthBothWays) {
  BodyId b = ball({800, 100});
  DistanceJointDef rod;
  rod.bodyA = pin;
  rod.bodyB = b;
  rod.anchorA = world.position(pin);
  rod.anchorB = world.position(b);  // length measured now: 300
  ASSERT_FALSE(world.addDistanceJoint(rod).isNull());
  // The push runs along the rod at 10 px per step, so without the joint the first step would
  // already leave about 290.
  world.setLinearVelocity(b, {-10, 0});  // push it toward the pin
  for (int i = 0; i < 2 * R; ++i) {
    world.step();
    ASSERT_NEAR(distance(world.position(pin), world.position(b)), 300, 2.0) << "step " << i;
  }
}

TEST_F(PhysicsJoints, RevoluteMotorTurnsClockwiseForPositiveSpeed) {
  world.setGravity({0, 0});
  BodyId wheel = ball({500, 100});
  RevoluteJointDef motor;
  motor.bodyA = pin;
  motor.bodyB = wheel;
  motor.anchor = {500, 100};
  motor.enableMotor = true;
  motor.motorSpeed = 90;  // degrees per second
  motor.maxMotorTorque = 1000;
  ASSERT_FALSE(world.addRevoluteJoint(motor).isNull());
  for (int i = 0; i < R; ++i) world.step();
  EXPECT_NEAR(world.angle(wheel), 90, 1.0);
  // The motor's speed is per second but the body's is per step, hence the division by R.
  EXPECT_NEAR(world.angularVelocity(wheel), 90.0f / R, 0.01);
  EXPECT_NEAR(distance(world.position(wheel), {500, 100}), 0, 0.1);
}

TEST_F(PhysicsJoints, AngleLimitsHold) {
  struct Case {
    float lower, upper;
  };
  // A plank pinned at its left end falls clockwise on screen: a positive body turn.
  for (Case c : {Case{-10, 20}, Case{0, 0}, Case{20, -10}}) {
    BodyId p = plank({600, 100});
    RevoluteJointDef hinge;
    hinge.bodyA = pin;
    hinge.bodyB = p;
    hinge.anchor = {500, 100};
    hinge.enableLimit = true;
    hinge.lowerAngle = c.lower;
    hinge.upperAngle = c.upper;
    JointId j = world.addRevoluteJoint(hinge);
    ASSERT_FALSE(j.isNull());
    for (int i = 0; i < 2 * R; ++i) world.step();
    const float top = std::max(c.lower, c.upper);
    EXPECT_NEAR(world.angle(p), top, 1.5) << c.lower << ".." << c.upper;
    // The pin serves every case, so each plank is removed before the next is made, and its hinge
    // has to go with it.
    world.destroyBody(p);
    EXPECT_FALSE(world.exists(j));
  }
}

TEST_F(PhysicsJoints, WeldHoldsTheRelativePose) {
  // The near end is at x = 550, so the weld holds the plank across a 50 px gap.
  BodyId p = plank({650, 100});
  WeldJointDef weld;
  weld.bodyA = pin;
  weld.bodyB = p;
  weld.anchor = {500, 100};
  ASSERT_FALSE(world.addWeldJoint(weld).isNull());
  for (int i = 0; i < R; ++i) world.step();
  EXPECT_NEAR(world.position(p).y, 100, 3.0);
  EXPECT_NEAR(world.angle(p), 0, 1.5);
}

TEST_F(PhysicsJoints, RefusedAndDestroyedJoints) {
  BodyId b = ball({500, 300});
  RopeJointDef self;
  self.bodyA = b;
  self.bodyB = b;
  EXPECT_TRUE(world.addRopeJoint(self).isNull());
  DistanceJointDef toNothing;
  // bodyB keeps its default, the null handle.
  toNothing.bodyA = b;
  EXPECT_TRUE(world.addDistanceJoint(toNothing).isNull());
  RevoluteJointDef bad;
  bad.bodyA = pin;
  bad.bodyB = b;
  bad.anchor = {std::nanf(""), 0};
  EXPECT_TRUE(world.addRevoluteJoint(bad).isNull());
  EXPECT_EQ(world.jointCount(), 0u);

  RopeJointDef rope;
  rope.bodyA = pin;
  rope.bodyB = b;
  rope.anchorA = {500, 100};
  rope.anchorB = {500, 300};
  JointId first = world.addRopeJoint(rope);
  JointId second = world.addRopeJoint(rope);  // two records between one pair give two joints
  EXPECT_EQ(world.jointCount(), 2u);
  world.destroyJoint(first);
  // The handle is stale by now, so this second call must leave the other joint alone.
  world.destroyJoint(first);
  EXPECT_FALSE(world.exists(first));
  EXPECT_TRUE(world.exists(second));
  EXPECT_EQ(world.jointCount(), 1u);
  world.destroyBody(pin);
  EXPECT_FALSE(world.exists(second));
  EXPECT_EQ(world.jointCount(), 0u);
}
