#pragma once
// The rigid-body world: a thin wrapper over Box2D that speaks the game's units (see
// PhysicsTypes.h: pixels, degrees clockwise on screen, velocities per step) and hands out value
// handles instead of engine pointers. A stale handle resolves to nothing and every call on it
// does nothing (getters return zero values).
//
// The world steps once per frame, after the end phase. Contacts that begin during a step are
// collected and read after it through contacts(); nothing is destroyed inside engine callbacks.
// Bad input (non-finite numbers, degenerate shapes, a joint of a body to itself) is refused
// without touching the engine, whose asserts would otherwise end the program.
//
// Calls that change the world's structure (create, destroy, type, activity, transform) are
// refused while the engine steps; in builds with asserts they stop the program there.
//
// Bodies that join the simulation deep inside one another are pushed apart over several steps
// without colliding with each other (see PhysicsSeparation.cpp), so that the step stays cheap.
//
// Nothing of Box2D shows through this header: the engine's objects live in the Backend
// (PhysicsBackend.h), which only platform code includes.
//
// Sections: world and step · bodies · fixtures · joints · queries · debug drawing · platform access.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/core/Types.h"
#include "platform/physics/PhysicsTypes.h"

namespace tess {

class Renderer;

/// The rigid-body world of a scene, addressed through handles in the game's units.
class PhysicsWorld {
 public:
  /// A world with the given gravity, m/s² with y downward ((0, 10) is normal gravity).
  explicit PhysicsWorld(Vec2 gravity = {0, 10});
  /// Destroys the engine world with every body, fixture and joint in it.
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // --- world and step -----------------------------------------------------------------
  /// Advances the world by one frame (1/R s) and collects the contacts that began in it.
  void step();
  /// The fixture pairs that began touching during the last step (valid until the next step).
  const std::vector<Contact>& contacts() const { return contacts_; }
  /// World gravity, m/s², y downward.
  Vec2 gravity() const;
  /// Sets the world gravity, passed to the engine as it is; non-finite values are ignored.
  void setGravity(Vec2 g);
  /// Contacts the engine holds: pairs of fixtures whose boxes overlap (touching or not).
  int contactCount() const;
  /// True while two bodies that joined the simulation inside one another are being pushed apart
  /// (they do not collide with each other meanwhile).
  bool separating(BodyId a, BodyId b) const;
  /// Pairs of bodies being pushed apart.
  size_t separatingPairs() const;

  // --- bodies -------------------------------------------------------------------------
  /// Makes a body; the null handle when the definition holds unusable numbers.
  BodyId createBody(const BodyDef& def);
  /// Destroys a body with its fixtures and joints (their handles go stale too).
  void destroyBody(BodyId id);
  /// True while the handle names a body.
  bool exists(BodyId id) const;
  /// Number of bodies.
  size_t bodyCount() const;

  /// The game entity the body belongs to (0 for a stale handle).
  uint64_t owner(BodyId id) const;
  /// Sets the body's owner.
  void setOwner(BodyId id, uint64_t owner);
  /// How the body moves.
  BodyType type(BodyId id) const;
  /// Changes how the body moves.
  void setType(BodyId id, BodyType type);

  /// Body origin, px.
  Vec2 position(BodyId id) const;
  /// Body origin, px, chosen so that a body put there (made there, or moved there) stands exactly
  /// where this one stands: position() is a rounding of the engine's metres, and putting a body at
  /// it can land one step of rounding away. A saved scene stores this.
  Vec2 exactPosition(BodyId id) const;
  /// Body angle, degrees clockwise on screen (an image angle of 90 is a body angle of −90).
  float angle(BodyId id) const;
  /// Moves the body origin, keeping its angle.
  void setPosition(BodyId id, Vec2 p);
  /// Turns the body about its origin, keeping its position.
  void setAngle(BodyId id, float degrees);
  /// Puts the body at a position (px) and angle (degrees, body sense) at once.
  void setTransform(BodyId id, Vec2 p, float degrees);

  /// Linear velocity of the body origin's frame, px/step.
  Vec2 linearVelocity(BodyId id) const;
  /// Sets the linear velocity, px/step (a body moves that far in the next step, less gravity;
  /// the engine caps a move at 2 m, 100 px, a step and slows the body to that).
  void setLinearVelocity(BodyId id, Vec2 v);
  /// Angular velocity, degrees/step, clockwise on screen.
  float angularVelocity(BodyId id) const;
  /// Sets the angular velocity, degrees/step (the engine caps a turn at 90 degrees a step).
  void setAngularVelocity(BodyId id, float degreesPerStep);

  /// True while the body takes part in the simulation.
  bool active(BodyId id) const;
  /// Takes the body into the simulation or out of it (it keeps its fixtures and joints).
  void setActive(BodyId id, bool on);
  /// True when the body cannot turn under physics.
  bool fixedRotation(BodyId id) const;
  /// Stops or frees the body's rotation under physics.
  void setFixedRotation(BodyId id, bool on);
  /// Multiplier of the world gravity on this body.
  float gravityScale(BodyId id) const;
  /// Sets the gravity multiplier.
  void setGravityScale(BodyId id, float scale);

  /// Applies an impulse (kg·px/step: it changes the velocity by impulse / mass px/step) at a
  /// world point (px), waking the body.
  void applyLinearImpulse(BodyId id, Vec2 impulse, Vec2 point);
  /// Applies an impulse (kg·px/step) at the centre of mass: no turn.
  void applyLinearImpulseToCenter(BodyId id, Vec2 impulse);
  /// Applies a force (N) at the centre of mass for the next step: no turn.
  void applyForceToCenter(BodyId id, Vec2 force);

  /// Mass in kg (from the fixtures' densities; 0 for static and kinematic bodies).
  float mass(BodyId id) const;
  /// True when a dynamic body can turn under physics: not of fixed rotation, and its pieces have
  /// a rotational inertia about its centre of mass that the engine can hold (see MassData.h; a
  /// body without one keeps its angle).
  bool canTurn(BodyId id) const;
  /// The world position (px) of a point given relative to the body (px, body frame).
  Vec2 worldPoint(BodyId id, Vec2 local) const;
  /// The body's bounding box over all its fixtures, px (its origin alone when it has none);
  /// nothing for a stale handle.
  std::optional<Rect> bounds(BodyId id) const;
  /// True when the body's whole bounding box lies outside the rectangle (touching is inside).
  bool aabbOutside(BodyId id, const Rect& sceneBounds) const;

  // --- fixtures -----------------------------------------------------------------------
  /// Binds a convex polygon (3 to 8 points, px relative to the body, either winding); the null
  /// handle when the polygon is degenerate (see checkPolygon) or the body is gone.
  FixtureId addPolygon(BodyId id, std::span<const Vec2> points, const FixtureDef& def);
  /// Binds many triangles at once, each as addPolygon binds it (refused ones are skipped), and
  /// works out the body's mass once at the end; the number bound.
  int addTriangles(BodyId id, std::span<const std::array<Vec2, 3>> triangles, const FixtureDef& def);
  /// Binds a circle of a radius (px) about an offset from the body origin (px).
  FixtureId addCircle(BodyId id, float radius, Vec2 offset, const FixtureDef& def);
  /// Binds a two-sided line segment between two points relative to the body (px).
  FixtureId addEdge(BodyId id, Vec2 a, Vec2 b, const FixtureDef& def);
  /// Takes one fixture off its body.
  void removeFixture(FixtureId id);
  /// Takes every fixture off the body.
  void removeFixtures(BodyId id);
  /// True while the handle names a fixture.
  bool exists(FixtureId id) const;
  /// Number of fixtures on the body.
  int fixtureCount(BodyId id) const;
  /// The body a fixture is bound to (null for a stale handle).
  BodyId bodyOf(FixtureId id) const;
  /// Fills `out` with what each fixture of the body is made of, newest first (empty for a
  /// stale handle).
  void fixtures(BodyId id, std::vector<FixtureInfo>& out) const;

  // --- joints -------------------------------------------------------------------------
  /// A rigid rod (or a spring) between two anchors; the null handle when refused.
  JointId addDistanceJoint(const DistanceJointDef& def);
  /// A pin with optional motor and angle limits.
  JointId addRevoluteJoint(const RevoluteJointDef& def);
  /// A rope: the anchors stay at most maxLength apart.
  JointId addRopeJoint(const RopeJointDef& def);
  /// A weld: the two bodies keep their relative pose.
  JointId addWeldJoint(const WeldJointDef& def);
  /// Destroys a joint.
  void destroyJoint(JointId id);
  /// True while the handle names a joint (joints die with either of their bodies).
  bool exists(JointId id) const;
  /// Number of joints.
  size_t jointCount() const;

  // --- queries (active bodies only: inactive ones are not in the engine's broad phase) --
  /// Fills `out` with every body that has a fixture containing the point (px), each once.
  void queryPoint(Vec2 p, std::vector<QueryHit>& out);
  /// Fills `out` with every body that has a fixture whose box overlaps the rectangle (px), each once.
  void queryBox(const Rect& box, std::vector<QueryHit>& out);

  // --- debug drawing ------------------------------------------------------------------
  /// Turns the engine's debug drawing on or off.
  void setDebugDraw(bool on) { debugDraw_ = on; }
  /// Draws the bodies and joints in world px when debug drawing is on; the colour ends black.
  void drawDebug(Renderer& renderer);

  // --- platform access ----------------------------------------------------------------
  /// The engine's objects behind the handles (PhysicsBackend.h), for platform code that couples
  /// to the engine (the liquid solver) and its tests.
  struct Backend;
  Backend& backend() { return *backend_; }
  const Backend& backend() const { return *backend_; }

 private:
  std::unique_ptr<Backend> backend_;
  std::vector<Contact> contacts_;
  bool debugDraw_ = false;
};

}  // namespace tess
