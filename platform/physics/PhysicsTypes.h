#pragma once
// Value types of the physics wrapper: handles, creation definitions and the records that
// contacts and queries hand back. The game's units throughout:
//   lengths and positions   pixels, y downward
//   angles                  degrees, body sense: clockwise on screen (the negative of an image angle)
//   linear velocity         pixels per step (one step a frame, 1/R s)
//   angular velocity        degrees per step, body sense
//   linear impulse          kg·px/step: an impulse J changes a body of mass m by J/m px/step
//   force, torque, gravity  the engine's own units (N, N·m, m/s²), passed as they are
//   density                 the engine's own unit (kg/m²); masses come out in kg
#include <cstdint>

#include "platform/core/HandlePool.h"
#include "platform/core/Types.h"

namespace tess {

/// Handle of a body.
using BodyId = Id<struct BodyTag>;
/// Handle of a fixture (a shape bound to a body).
using FixtureId = Id<struct FixtureTag>;
/// Handle of a joint.
using JointId = Id<struct JointTag>;

/// How a body moves: static never, kinematic by its velocity only, dynamic under forces.
enum class BodyType { Static, Kinematic, Dynamic };

/// Everything a new body starts with.
struct BodyDef {
  BodyType type = BodyType::Dynamic;  ///< how it moves
  Vec2 position;                      ///< body origin, px
  float angle = 0;                    ///< degrees, clockwise on screen
  Vec2 velocity;                      ///< px/step
  float angularVelocity = 0;          ///< degrees/step, clockwise on screen
  bool active = true;                 ///< false keeps it out of the simulation
  bool fixedRotation = false;         ///< true: it never turns under physics
  bool bullet = false;                ///< continuous collision against other moving bodies
  bool awake = true;                  ///< false lets it start asleep
  float gravityScale = 1;             ///< multiplier of the world gravity on this body
  uint64_t owner = 0;                 ///< opaque id of the game entity the body belongs to
};

/// Material and filtering of a new fixture. The defaults are the engine's own defaults.
struct FixtureDef {
  float density = 0;      ///< kg/m²; 0 adds no mass (static terrain)
  float friction = 0.2f;  ///< Coulomb friction coefficient, 0 and up
  float restitution = 0;  ///< bounciness, 0 (none) to 1 (elastic)
  /// Collision group. 0: no group, everything collides by the category bits. Positive: fixtures
  /// of the same group always collide with each other, whatever the bits say (the game puts
  /// terrain, line terrain and items in group 1). Negative: fixtures of the same group never do.
  int16_t group = 0;
  uint16_t categoryBits = 0x0001;  ///< what this fixture is
  uint16_t maskBits = 0xFFFF;      ///< what it collides with (for fixtures of different groups)
  bool sensor = false;             ///< reports contacts but pushes nothing
  uint64_t tag = 0;                ///< opaque caller data, handed back in contacts
};

/// A pair of fixtures that began to touch during the last step.
struct Contact {
  BodyId bodyA;          ///< body of the first fixture
  BodyId bodyB;          ///< body of the second fixture
  uint64_t ownerA = 0;   ///< owner of bodyA
  uint64_t ownerB = 0;   ///< owner of bodyB
  FixtureId fixtureA;    ///< the first fixture
  FixtureId fixtureB;    ///< the second fixture
  uint64_t tagA = 0;     ///< tag of fixtureA
  uint64_t tagB = 0;     ///< tag of fixtureB
};

/// One body found by a query.
struct QueryHit {
  BodyId body;         ///< the body
  uint64_t owner = 0;  ///< its owner
};

/// A rod that keeps two anchor points at one distance, or a spring when springHz > 0.
struct DistanceJointDef {
  BodyId bodyA;                   ///< first body
  BodyId bodyB;                   ///< second body
  Vec2 anchorA;                   ///< anchor on bodyA, world px
  Vec2 anchorB;                   ///< anchor on bodyB, world px
  float length = -1;              ///< rest length, px; negative: the anchors' distance now
  float springHz = 0;             ///< 0: rigid; otherwise the spring's frequency in Hz
  float dampingRatio = 0;         ///< spring damping, 0 (none) to 1 (critical)
  bool collideConnected = true;   ///< the two bodies still collide with each other
};

/// A pin about one world point, with an optional motor and optional angle limits.
struct RevoluteJointDef {
  BodyId bodyA;                   ///< first body
  BodyId bodyB;                   ///< second body
  Vec2 anchor;                    ///< pivot, world px
  bool enableMotor = false;       ///< drive bodyB relative to bodyA
  float motorSpeed = 0;           ///< degrees per second, clockwise on screen
  float maxMotorTorque = 0;       ///< N·m
  bool enableLimit = false;       ///< keep the relative angle within the limits
  float lowerAngle = 0;           ///< degrees, body sense, relative to the angle at creation
  float upperAngle = 0;           ///< degrees, body sense, relative to the angle at creation
  bool collideConnected = true;   ///< the two bodies still collide with each other
};

/// A rope: the anchors may come closer, never farther apart than maxLength.
struct RopeJointDef {
  BodyId bodyA;                   ///< first body
  BodyId bodyB;                   ///< second body
  Vec2 anchorA;                   ///< anchor on bodyA, world px
  Vec2 anchorB;                   ///< anchor on bodyB, world px
  float maxLength = -1;           ///< px; negative: the anchors' distance now
  bool collideConnected = true;   ///< the two bodies still collide with each other
};

/// Glues two bodies together at their present relative pose.
struct WeldJointDef {
  BodyId bodyA;                   ///< first body
  BodyId bodyB;                   ///< second body
  Vec2 anchor;                    ///< weld point, world px
  bool collideConnected = true;   ///< the two bodies still collide with each other
};

/// The outline of a fixture.
enum class FixtureShape { Circle, Edge, Polygon, Chain };

/// What a fixture is made of, as the engine holds it.
struct FixtureInfo {
  float density = 0;        ///< kg/m²
  float friction = 0;       ///< Coulomb friction coefficient
  float restitution = 0;    ///< bounciness
  int group = 0;            ///< collision group
  FixtureShape type = FixtureShape::Polygon;  ///< its outline
  float radius = 0;         ///< px: a circle's radius, the skin of the other outlines
};

}  // namespace tess
