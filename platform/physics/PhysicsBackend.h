#pragma once
// The engine side of a PhysicsWorld: the Box2D world, its listeners and the handle pools that
// map handles to engine objects. Only the physics wrapper's own sources, the liquid solver's
// coupling and their tests include this header; game code sees PhysicsWorld.h alone.
//
// Engine objects carry their slot index + 1 in their user data (0: not made by this wrapper), so
// a contact or a query maps an engine pointer back to a handle without a search.
#include <box2d/box2d.h>

#include <vector>

#include "platform/core/HandlePool.h"
#include "platform/physics/ContactCollector.h"
#include "platform/physics/PhysicsDebugDraw.h"
#include "platform/physics/PhysicsSeparation.h"
#include "platform/physics/PhysicsWorld.h"

namespace tess {

struct PhysicsWorld::Backend {
  /// Hears the engine destroy fixtures and joints along with their body, so their handles go stale.
  class Goodbyes final : public b2DestructionListener {
   public:
    explicit Goodbyes(Backend& backend) : backend_(backend) {}
    void SayGoodbye(b2Joint* joint) override { backend_.forget(joint); }
    void SayGoodbye(b2Fixture* fixture) override { backend_.forget(fixture); }

   private:
    Backend& backend_;
  };
  struct BodyRec {
    b2Body* body = nullptr;
    uint64_t owner = 0;
    uint32_t queryStamp = 0;
    bool turns = false;      ///< the last mass set lets it turn (see MassData.h)
    uint32_t joinStamp = 0;   ///< the separation's pass that last looked at it
    uint32_t deepStamp = 0, deepPartners = 0;  ///< the separation's pass, bodies the body lies deep in
    uint32_t partnerStamp = 0, partnerAt = 0;  ///< the separation's scratch: its entry as a partner
    uint32_t wayStamp = 0, wayAt = 0;          ///< and as a body pushed this step
    uint32_t liftStamp = 0, liftPairs = 0;  ///< the separation's scratch: the pairs of a lifted body
    uint32_t tangleStamp = 0, tangleAt = 0;  ///< and its entry in the tangles of a pass
    bool lifted = false;     ///< out of the broad phase while its crowd parts (PhysicsSeparation.cpp)
    uint32_t liftedAt = 0;   ///< the separation's step that lifted it
  };
  struct FixtureRec {
    b2Fixture* fixture = nullptr;
    uint64_t tag = 0;
    BodyId body;
    uint32_t touchStamp = 0;  ///< the separation's step that had its pairs found again
  };
  struct JointRec {
    b2Joint* joint = nullptr;
  };

  explicit Backend(b2Vec2 gravity);
  ~Backend();
  Backend(const Backend&) = delete;
  Backend& operator=(const Backend&) = delete;

  /// The engine body of a handle (nullptr when stale).
  b2Body* find(BodyId id) const;
  /// The handle of an engine body of this world (null if it is not one of ours).
  BodyId bodyOf(const b2Body* body) const;
  /// The handle of an engine fixture of this world (null if it is not one of ours).
  FixtureId fixtureOf(const b2Fixture* fixture) const;
  /// True while the engine steps (or calls a listener): structural calls are refused then.
  bool locked() const;

  FixtureId bind(BodyId id, b2Body* body, const b2Shape& shape, const FixtureDef& def, bool setMassNow = true);
  /// Sets a dynamic body's mass from its fixtures (MassData.h) and notes whether it turns.
  void setMass(BodyId id, b2Body* body);
  JointId track(b2Joint* joint);
  void forget(b2Fixture* fixture);
  void forget(b2Joint* joint);
  void addHit(b2Fixture* fixture, std::vector<QueryHit>& out);
  void freshStamp();
  bool jointBodies(BodyId a, BodyId b, b2Body*& bodyA, b2Body*& bodyB) const;
  /// Whole-world consistency (validation builds): the pools and the engine's lists name the
  /// same bodies, fixtures and joints.
  void validate() const;

  // Listeners first: the engine world is destroyed before them and calls none while it goes.
  ContactCollector collector;
  Goodbyes goodbyes{*this};
  PhysicsDebugDraw draw;
  BodySeparation separation{*this};  ///< the world's contact filter
  b2World world;
  HandlePool<BodyId, BodyRec> bodies;
  HandlePool<FixtureId, FixtureRec> fixtures;
  HandlePool<JointId, JointRec> joints;
  uint32_t queryStamp = 0;
  std::vector<float> densities;  ///< scratch of the mass updates
};

}  // namespace tess
