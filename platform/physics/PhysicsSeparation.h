#pragma once
// Bodies that join the simulation inside one another (see PhysicsSeparation.cpp): the world's
// contact filter and the pairs of bodies it keeps apart while they are pushed out of each other.
// Part of the Backend (PhysicsBackend.h), for the wrapper's own sources.
#include <box2d/box2d.h>

#include <cstdint>
#include <vector>

#include "platform/physics/PhysicsWorld.h"

namespace tess {

class BodySeparation final : public b2ContactFilter, public b2QueryCallback {
 public:
  /// Works on the backend's world and pools, which it reaches only once they are made.
  explicit BodySeparation(PhysicsWorld::Backend& backend);

  /// A body takes part in the simulation from now on; it is looked at before the next step. A
  /// body in a crowd is lifted out of the broad phase while it parts, unless `mayLift` is false.
  void join(BodyId id, bool mayLift = true);
  /// True while the body is lifted out of the broad phase: it takes part in the simulation all
  /// the same.
  bool lifted(BodyId id) const;
  /// The body is no longer lifted, and stays out of the broad phase (it is made inactive).
  void letGo(BodyId id);
  /// True while the two bodies are kept apart.
  bool apart(BodyId a, BodyId b) const;
  /// Pairs kept apart.
  size_t count() const { return pairs_.size(); }
  /// Before each step: new pairs, the push, and the pairs that are free again.
  void beforeStep();

  /// Work done so far, for tests and benchmarks: fixtures the join queries took up, fixture pairs
  /// the engine asked the filter about, fixtures touched for the engine to pair them again.
  struct Work {
    uint64_t met, asked, touched;
  };
  Work work() const { return {reported_, asked_, touched_}; }

  // b2ContactFilter: pairs kept apart do not collide.
  bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override;
  // b2QueryCallback: a fixture whose box overlaps the one asked about.
  bool ReportFixture(b2Fixture* other) override;

 private:
  struct Pair {
    uint64_t key;
    BodyId a, b;     ///< a has the lower slot index
    uint32_t since;  ///< step at which it was kept apart
    bool freed;      ///< no longer kept apart (only inside release())
  };
  struct Partner {
    b2Body* body;
    int pairs;     ///< overlapping fixture pairs counted so far
    bool met;      ///< a pair of pieces that may collide has overlapping boxes
    bool deep;     ///< each body's centre of mass lies in a piece of the other
    uint32_t hits;   ///< its fixtures met by the query
    uint32_t first;  ///< where they begin in sortedHits_
    b2AABB box;      ///< around them
  };
  struct Hit {
    uint32_t partner;
    b2Fixture* fixture;
  };
  struct Way {
    b2Body* body;
    b2Vec2 sum;
    uint32_t index;  ///< slot of the body, for a way of its own
    bool any;        ///< one of the ways summed leads somewhere (partners not at the same spot)
  };
  struct Push {
    BodyId body;
    b2Vec2 added;  ///< velocity the last push added, m/s
  };

  /// Two bodies that overlap partly, found in a pass: their pairs of pieces whose boxes meet.
  struct Tangle {
    BodyId a, b;
    uint32_t near;
  };

  struct InTheWay;
  struct Joining {
    BodyId id;
    bool mayLift;
  };

  void findNewPairs();
  bool taking(BodyId id, b2Body* body) const;
  void setDown();
  void setDown(BodyId id);
  bool blocked(b2Body* body, b2Vec2 to);
  Partner* partnerOf(b2Body* other);
  void groupHits();
  template <class F>
  void eachNearPair(const Partner& p, F&& f);
  void meet(Partner& p);
  void count(Partner& p);
  void tangle(BodyId id, const Partner& p);
  void noteDeep(BodyId id);
  bool crowded(BodyId id) const;
  int piecePairs(b2Body* a, b2Body* b, uint32_t& nearPairs);
  uint32_t tangleOf(BodyId id);
  uint32_t rootOf(uint32_t t);
  void untangle();
  void keepApart(BodyId a, BodyId b);
  void sortPairs();
  void dropGone();
  void push();
  void addWay(b2Body* self, b2Body* other, b2Vec2 up, uint32_t index);
  static b2Vec2 leftOfPush(const Push& p, b2Vec2 v);
  b2Vec2 takeBack(BodyId id, b2Vec2 v);
  void settle();
  void touch(b2Body* a, b2Body* b);
  bool overlap(b2Body* a, b2Body* b, int& budget);
  void release();
  void reindex();
  bool indexed(uint64_t key) const;

  PhysicsWorld::Backend& be_;
  std::vector<Joining> joined_;
  std::vector<BodyId> lifting_, lifted_;  ///< the crowd lifted this pass; all the bodies lifted
  std::vector<BodyId> blocked_;           ///< lifted bodies that met something in the way this step
  std::vector<Pair> pairs_;  ///< sorted by key
  std::vector<Pair> sortScratch_;
  std::vector<uint32_t> radix_;  ///< the sort's counts of a digit
  std::vector<uint64_t> index_;  ///< the pairs' keys by hash, for the filter
  std::vector<Partner> partners_;
  std::vector<Hit> hits_;
  std::vector<Tangle> tangles_, deepPairs_;  ///< this pass's tangles; its pairs deep inside each other
  std::vector<uint32_t> tangleUp_, tangleNear_;  ///< the tangles' groups: each body's parent, a root's pairs near
  std::vector<b2Fixture*> sortedHits_;
  std::vector<b2AABB> boxes_;  ///< scratch of the overlap tests
  std::vector<Way> ways_;
  std::vector<Push> pushed_, pushing_;  ///< the last step's pushes, this step's
  size_t cursor_ = 0;
  uint32_t step_ = 0;  ///< steps taken
  uint32_t pass_ = 0;  ///< stamp of the bodies looked at in this pass
  uint32_t partnerPass_ = 0, wayPass_ = 0, liftPass_ = 0;  ///< stamps of the partners' and ways' entries
  uint64_t asked_ = 0;  ///< fixture pairs the engine asked the filter about, ever
  const b2Body *lastA_ = nullptr, *lastB_ = nullptr;  ///< the pair the filter answered last
  bool lastApart_ = false;
  b2Body* queryBody_ = nullptr;
  int queryPieces_ = 0;
  uint64_t reported_ = 0;  ///< fixtures the join queries took up (of bodies not looked at before), ever
  uint64_t touched_ = 0;   ///< fixtures touched for freed pairs, ever
};

}  // namespace tess
