// Bodies that join the simulation inside one another: BodySeparation.
//
// Box2D keeps one contact for every pair of fixtures whose boxes overlap and, for each new pair
// the broad phase finds, walks a body's whole contact list to see whether it has one already. Two
// bodies of many pieces inside one another (boats kept at one place over many runs, a scribbled
// dynamic terrain drawn inside a static one) give thousands of contacts between the same two
// bodies, and every step then costs the square of that: frames of seconds. Pushed apart by the
// contact solver they also fly off.
//
// So when a body joins the simulation (made active, made dynamic, or made during a run), the
// bodies it lies deep inside of are found: those with at least kManyPairs pairs of fixtures that
// overlap. Bodies of one piece never have that many, yet a crowd of them at one spot (boxes
// tapped in at the same place) gives a contact for every two of them, tens of thousands: so a
// dynamic body that lies inside at least kCrowd other dynamic bodies, each centre of mass in a
// piece of the other, is kept apart from all of them too. Bodies resting on each other never
// hold each other's centres, so stacking is left to the contact solver as before. Such a pair of
// bodies does not collide (the world's contact filter refuses its fixture pairs) while it is
// pushed apart, a dynamic body at up to kPushPerStep pixels a step: away from
// a dynamic partner, against gravity out of a static one. As soon as no fixture of the one
// overlaps a fixture of the other, the pair collides again. The overlap tests that free pairs are
// spread over the steps, kReleaseTests at most a step, and so are the pairs freed, kFreesPerStep.
// A pair still kept apart after kMostSteps (pinned in the pile its crowd became) is freed anyway.
//
// The filter is asked only after the broad phase has found a pair of fixtures whose boxes meet
// and the engine has walked a body's contact list for it, and that again each time one of the
// two moves out of its box. In a crowd of bodies of many pieces (60 boats at one spot: 780
// pieces, each near hundreds) that was most of every frame. So a body of at least kLiftPieces
// pieces in a crowd is lifted out of the broad phase (the engine's body is disabled; to the game
// it stays active) and moved by its push alone, without gravity, stopping where it would meet a
// body in the broad phase that it is not kept apart from. It is set down (back into the broad
// phase, looked at again as a joining body that is not lifted) once fewer than kCrowd of its
// pairs are left, once it meets something in its way, or after kMostLiftedSteps: the crowd
// unfolds in the air and drops as it thins out.
//
// Both rules look at one body and its partners. Boats kept in rows, each partly inside a few
// neighbours, pass both (no pair has kManyPairs overlapping pieces, no body lies inside kCrowd
// others), and yet the rows are one tangle of overlapping pieces: 60 boats gave 24,000 contacts.
// So two dynamic bodies each with a piece lying deep in the other (its centre of mass in a piece
// of the other body: resting or touching never does that) are tangled, and the tangled bodies
// that join in a pass are grouped by what they are tangled with. A group whose tangles have at
// least kTangleContacts pairs of pieces whose boxes meet (the contacts the engine would make) is
// kept apart pair by pair; a smaller one is left to the contact solver as before.
#include "platform/physics/PhysicsSeparation.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/Convert.h"
#include "platform/physics/PhysicsBackend.h"

namespace tess {

using namespace physics_units;

namespace {

/// Overlapping fixture pairs from which two bodies count as inside one another.
constexpr int kManyPairs = 24;
/// Speed at which separating bodies part, px/step.
constexpr float kPushPerStep = 3.0f;
/// Fixture-pair overlap tests a step spends on freeing separated pairs.
constexpr int kReleaseTests = 4096;
/// Pairs freed at most a step: a crowd that has parted collides again a share at a time, so that
/// the contacts it gives back come over several steps (200 boxes freed at once made 4,000).
constexpr size_t kFreesPerStep = 128;
/// Steps after which a pair is freed even if it still overlaps (a body held in a pile that its
/// push cannot get out of): the contact solver parts what is left, as it does any overlap.
constexpr uint32_t kMostSteps = 600;
/// Dynamic bodies, each holding the other's centre, from which a body counts as in a crowd.
constexpr int kCrowd = 8;
/// Pieces from which a body in a crowd is lifted out of the broad phase while it parts: the
/// engine pairs every piece with every piece near it, so a crowd of bodies of one piece costs it
/// little, and one of bodies of many pieces the square of that.
constexpr int kLiftPieces = 4;
/// Steps a body stays lifted out of the broad phase at most: it floats while lifted, so a crowd
/// lifted for long would hang in the air (and drift out of the world).
constexpr uint32_t kMostLiftedSteps = 120;
/// Pieces of the bodies set down at most a step.
constexpr int kSetDownPieces = 130;
/// Pairs of pieces whose boxes meet, summed over a group of tangled bodies, from which its
/// tangles are kept apart (60 boats in rows: 24,000; two boats dropped partly into each other:
/// tens).
constexpr uint32_t kTangleContacts = 1024;
/// Most pairs kept apart at once (a crowd of 512 bodies at one spot); pairs found beyond that
/// collide as usual.
constexpr size_t kMaxPairs = 131072;

uint64_t pairKey(uint32_t a, uint32_t b) { return a < b ? (uint64_t(a) << 32) | b : (uint64_t(b) << 32) | a; }

size_t hashOf(uint64_t key) { return size_t((key * 0x9E3779B97F4A7C15ull) >> 32); }

// Box2D's own rule for whether two fixtures may touch: the collision filter, a dynamic body on
// one side, and no joint between the bodies that forbids it.
bool mayCollide(b2Fixture* fa, b2Fixture* fb) {
  b2Body* a = fa->GetBody();
  b2Body* b = fb->GetBody();
  if (a == b || fa->IsSensor() || fb->IsSensor()) return false;
  if (a->GetType() != b2_dynamicBody && b->GetType() != b2_dynamicBody) return false;
  for (b2JointEdge* j = b->GetJointList(); j; j = j->next)
    if (j->other == a && !j->joint->GetCollideConnected()) return false;
  b2ContactFilter rule;
  return rule.ShouldCollide(fa, fb);
}

bool shapesOverlap(b2Fixture* fa, int32 ca, b2Fixture* fb, int32 cb) {
  return b2TestOverlap(fa->GetShape(), ca, fb->GetShape(), cb, fa->GetBody()->GetTransform(),
                       fb->GetBody()->GetTransform());
}

// The box of a fixture's piece where its body is now: the engine's own for a body in the broad
// phase, worked out for a body lifted out of it (its boxes stay where it was lifted).
b2AABB boxOf(b2Fixture* f, int32 child) {
  if (f->GetBody()->IsEnabled()) return f->GetAABB(child);
  b2AABB box;
  f->GetShape()->ComputeAABB(&box, f->GetBody()->GetTransform(), child);
  return box;
}


// Whether a box overlaps one of a fixture's pieces.
bool near(const b2AABB& box, b2Fixture* f) {
  for (int32 c = 0; c < f->GetShape()->GetChildCount(); ++c)
    if (b2TestOverlap(box, f->GetAABB(c))) return true;
  return false;
}

// The box around all of a body's pieces were it at xf; false for a body of no pieces.
bool boxAround(b2Body* body, const b2Transform& xf, b2AABB& box) {
  bool first = true;
  for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
    for (int32 c = 0; c < f->GetShape()->GetChildCount(); ++c) {
      b2AABB piece;
      f->GetShape()->ComputeAABB(&piece, xf, c);
      if (first)
        box = piece;
      else
        box.Combine(piece);
      first = false;
    }
  return !first;
}

// Whether a point lies in a piece of the body.
bool holds(b2Body* body, b2Vec2 p) {
  for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
    if (!f->IsSensor() && f->TestPoint(p)) return true;
  return false;
}

// Pieces of a body (children of its fixtures' shapes).
int piecesOf(b2Body* body) {
  int n = 0;
  for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) n += f->GetShape()->GetChildCount();
  return n;
}

// The broad-phase proxy of a fixture's piece (the engine keeps it to itself).
struct ProxyAccess : b2Fixture {
  static constexpr b2FixtureProxy* b2Fixture::*proxies = &ProxyAccess::m_proxies;
};
int32 proxyOf(b2Fixture* f, int32 child) { return (f->*ProxyAccess::proxies)[child].proxyId; }

void refilter(b2Body* body) {
  if (body)
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
}

}  // namespace

BodySeparation::BodySeparation(PhysicsWorld::Backend& backend) : be_(backend) {
  joined_.reserve(64);
  pairs_.reserve(64);
  partners_.reserve(64);
  ways_.reserve(64);
}

void BodySeparation::join(BodyId id, bool mayLift) {
  auto it = std::find_if(joined_.begin(), joined_.end(), [&](const Joining& j) { return j.id == id; });
  if (it == joined_.end())
    joined_.push_back(Joining{id, mayLift});
  else
    it->mayLift = it->mayLift && mayLift;
}

bool BodySeparation::lifted(BodyId id) const {
  const PhysicsWorld::Backend::BodyRec* r = be_.bodies.get(id);
  return r && r->lifted;
}

void BodySeparation::letGo(BodyId id) {
  PhysicsWorld::Backend::BodyRec* r = be_.bodies.get(id);
  if (!r || !r->lifted) return;
  r->lifted = false;
  lifted_.erase(std::remove(lifted_.begin(), lifted_.end(), id), lifted_.end());
}

bool BodySeparation::apart(BodyId a, BodyId b) const {
  if (b.index < a.index) std::swap(a, b);
  const uint64_t key = pairKey(a.index, b.index);
  auto it = std::lower_bound(pairs_.begin(), pairs_.end(), key, [](const Pair& p, uint64_t k) { return p.key < k; });
  return it != pairs_.end() && it->key == key && it->a == a && it->b == b;
}

void BodySeparation::beforeStep() {
  ++step_;
  lastA_ = lastB_ = nullptr;  // bodies may have gone since the last step
  if (!pairs_.empty()) dropGone();  // first, so that a slot made anew is not taken for its old body
  if (!lifted_.empty()) setDown();  // before the new pairs: a body set down joins again
  findNewPairs();
  if (pairs_.empty() && pushed_.empty()) return;
  push();
  release();
}

// The engine asks about every pair of fixtures whose boxes meet, pair after pair of the same two
// bodies, and in a crowd mostly about pairs kept apart: the last answer is kept for the step
// (pairs change only between steps), and the others come from the index of pairs by slot (the
// pairs name live bodies only while the engine steps: dropGone() ran first).
bool BodySeparation::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
  ++asked_;
  if (!b2ContactFilter::ShouldCollide(fa, fb)) return false;
  if (pairs_.empty()) return true;
  b2Body* a = fa->GetBody();
  b2Body* b = fb->GetBody();
  if ((a == lastA_ && b == lastB_) || (a == lastB_ && b == lastA_)) return !lastApart_;
  lastA_ = a;
  lastB_ = b;
  const uintptr_t ta = a->GetUserData().pointer, tb = b->GetUserData().pointer;
  lastApart_ = ta && tb && indexed(pairKey(uint32_t(ta - 1), uint32_t(tb - 1)));
  return !lastApart_;
}

// The index: an open-addressed table of the pairs' keys (plus one: 0 marks an empty cell), at
// most half full. Made again whenever the pairs change, between steps.
void BodySeparation::reindex() {
  size_t cells = 16;
  while (cells < 2 * pairs_.size()) cells *= 2;
  index_.assign(cells, 0);
  const size_t mask = cells - 1;
  for (const Pair& p : pairs_) {
    size_t i = hashOf(p.key) & mask;
    while (index_[i] != 0) i = (i + 1) & mask;
    index_[i] = p.key + 1;
  }
}

bool BodySeparation::indexed(uint64_t key) const {
  const size_t mask = index_.size() - 1;
  for (size_t i = hashOf(key) & mask;; i = (i + 1) & mask) {
    if (index_[i] == key + 1) return true;
    if (index_[i] == 0) return false;
  }
}

// The partner entry of a body met in this body's query, made at the first meeting.
BodySeparation::Partner* BodySeparation::partnerOf(b2Body* other) {
  const uintptr_t slot = other->GetUserData().pointer;
  PhysicsWorld::Backend::BodyRec* r = slot ? be_.bodies.atIndex(uint32_t(slot - 1)) : nullptr;
  if (!r) return nullptr;
  if (r->partnerStamp == partnerPass_) return &partners_[r->partnerAt];
  r->partnerStamp = partnerPass_;
  r->partnerAt = uint32_t(partners_.size());
  partners_.push_back(Partner{other, 0, false, false, 0, 0, b2AABB{}});
  return &partners_.back();
}

// The body's box is asked about once: each fixture of another body that meets it is noted
// under that body, and the pieces are compared body by body afterwards.
bool BodySeparation::ReportFixture(b2Fixture* other) {
  b2Body* ob = other->GetBody();
  if (ob == queryBody_) return true;
  const uintptr_t slot = ob->GetUserData().pointer;
  const PhysicsWorld::Backend::BodyRec* r = slot ? be_.bodies.atIndex(uint32_t(slot - 1)) : nullptr;
  if (r && r->joinStamp == pass_) return true;  // it has looked at this body
  ++reported_;
  Partner* it = partnerOf(ob);
  if (!it) return true;
  ++it->hits;
  hits_.push_back(Hit{uint32_t(it - partners_.data()), other});
  return true;
}

// The fixtures met, in order of the partner they belong to (a counting sort: the query reports
// them in the tree's order), and the box around each partner's.
void BodySeparation::groupHits() {
  uint32_t at = 0;
  for (Partner& p : partners_) {
    p.first = at;
    at += p.hits;
    p.hits = 0;
  }
  sortedHits_.resize(hits_.size());
  for (const Hit& h : hits_) {
    Partner& p = partners_[h.partner];
    sortedHits_[p.first + p.hits++] = h.fixture;
    for (int32 c = 0; c < h.fixture->GetShape()->GetChildCount(); ++c) {
      if (p.hits == 1 && c == 0)
        p.box = h.fixture->GetAABB(0);
      else
        p.box.Combine(h.fixture->GetAABB(c));
    }
  }
}

// Calls f(fa, ca, fb) for each piece of the body and fixture of the partner met whose boxes
// overlap and that may collide, until f returns true.
template <class F>
void BodySeparation::eachNearPair(const Partner& p, F&& f) {
  for (b2Fixture* fa = queryBody_->GetFixtureList(); fa; fa = fa->GetNext())
    for (int32 ca = 0; ca < fa->GetShape()->GetChildCount(); ++ca) {
      const b2AABB& box = fa->GetAABB(ca);
      if (!b2TestOverlap(box, p.box)) continue;
      for (uint32_t k = p.first; k < p.first + p.hits; ++k) {
        b2Fixture* fb = sortedHits_[k];
        if (near(box, fb) && mayCollide(fa, fb) && f(fa, ca, fb)) return;
      }
    }
}

// Whether the partner is met at all (a pair of pieces whose boxes overlap and that may collide)
// and whether each holds the other's centre of mass.
void BodySeparation::meet(Partner& p) {
  eachNearPair(p, [&](b2Fixture*, int32, b2Fixture*) {
    p.met = true;
    p.deep = queryBody_->GetType() == b2_dynamicBody && p.body->GetType() == b2_dynamicBody &&
             holds(p.body, queryBody_->GetWorldCenter()) && holds(queryBody_, p.body->GetWorldCenter());
    return true;
  });
}

// The pieces of the body that overlap a fixture of the partner, up to kManyPairs.
void BodySeparation::count(Partner& p) {
  eachNearPair(p, [&](b2Fixture* fa, int32 ca, b2Fixture* fb) {
    for (int32 cb = 0; cb < fb->GetShape()->GetChildCount(); ++cb)
      if (shapesOverlap(fa, ca, fb, cb)) return ++p.pairs >= kManyPairs;
    return false;
  });
}

// Counts a pair of bodies deep inside each other for both.
void BodySeparation::noteDeep(BodyId id) {
  PhysicsWorld::Backend::BodyRec* r = be_.bodies.get(id);
  if (!r) return;
  if (r->deepStamp != pass_) {
    r->deepStamp = pass_;
    r->deepPartners = 0;
  }
  ++r->deepPartners;
}

// Whether the body joined in this pass and lies deep inside kCrowd others or more.
bool BodySeparation::crowded(BodyId id) const {
  const PhysicsWorld::Backend::BodyRec* r = be_.bodies.get(id);
  return r && r->joinStamp == pass_ && r->deepStamp == pass_ && r->deepPartners >= kCrowd;
}

// Pairs of pieces of a and b that overlap and may collide, up to kManyPairs; `nearPairs` gets
// the pairs whose boxes meet.
int BodySeparation::piecePairs(b2Body* a, b2Body* b, uint32_t& nearPairs) {
  int pairs = 0;
  for (b2Fixture* fa = a->GetFixtureList(); fa; fa = fa->GetNext())
    for (int32 ca = 0; ca < fa->GetShape()->GetChildCount(); ++ca)
      for (b2Fixture* fb = b->GetFixtureList(); fb; fb = fb->GetNext()) {
        if (!near(fa->GetAABB(ca), fb) || !mayCollide(fa, fb)) continue;
        ++nearPairs;
        if (pairs >= kManyPairs) continue;
        for (int32 cb = 0; cb < fb->GetShape()->GetChildCount(); ++cb)
          if (shapesOverlap(fa, ca, fb, cb)) {
            ++pairs;
            break;
          }
      }
  return pairs;
}

// Notes the partner as tangled with the body when a piece of either lies deep in the other: its
// centre of mass in a fixture of the other. Only pieces whose boxes meet are compared.
void BodySeparation::tangle(BodyId id, const Partner& p) {
  uint32_t near = 0;
  bool deep = p.deep;
  eachNearPair(p, [&](b2Fixture* fa, int32, b2Fixture* fb) {
    ++near;
    if (!deep) {
      b2MassData ma, mb;
      fa->GetMassData(&ma);
      fb->GetMassData(&mb);
      deep = holds(p.body, b2Mul(queryBody_->GetTransform(), ma.center)) ||
             holds(queryBody_, b2Mul(p.body->GetTransform(), mb.center));
    }
    return false;
  });
  if (deep) tangles_.push_back(Tangle{id, be_.bodyOf(p.body), near});
}

// The entry of a tangled body in this pass's groups, made at the first meeting.
uint32_t BodySeparation::tangleOf(BodyId id) {
  PhysicsWorld::Backend::BodyRec* r = be_.bodies.get(id);
  if (!r) {  // gone (never while the pass runs): a group of its own
    tangleUp_.push_back(uint32_t(tangleUp_.size()));
    tangleNear_.push_back(0);
    return tangleUp_.back();
  }
  if (r->tangleStamp != pass_) {
    r->tangleStamp = pass_;
    r->tangleAt = uint32_t(tangleUp_.size());
    tangleUp_.push_back(r->tangleAt);
    tangleNear_.push_back(0);
  }
  return r->tangleAt;
}

uint32_t BodySeparation::rootOf(uint32_t t) {
  while (tangleUp_[t] != t) t = tangleUp_[t] = tangleUp_[tangleUp_[t]];
  return t;
}

// The tangles found in this pass, grouped by the bodies they share: a group with kTangleContacts
// pairs of pieces near or more is kept apart.
void BodySeparation::untangle() {
  tangleUp_.clear();
  tangleNear_.clear();
  for (const Tangle& t : tangles_) {
    const uint32_t a = rootOf(tangleOf(t.a)), b = rootOf(tangleOf(t.b));
    if (a != b) {
      tangleUp_[b] = a;
      tangleNear_[a] += tangleNear_[b];
    }
    tangleNear_[a] += t.near;
  }
  for (const Tangle& t : tangles_)
    if (tangleNear_[rootOf(tangleOf(t.a))] >= kTangleContacts) keepApart(t.a, t.b);
  tangles_.clear();
}

void BodySeparation::findNewPairs() {
  if (joined_.empty()) return;
  if (++pass_ == 0) pass_ = 1;
  const size_t sorted = pairs_.size();
  lifting_.clear();
  for (const Joining& j : joined_) {
    const BodyId id = j.id;
    b2Body* body = be_.find(id);
    if (!body || !body->IsEnabled() || !body->GetFixtureList()) continue;
    partners_.clear();
    hits_.clear();
    if (++partnerPass_ == 0) partnerPass_ = 1;
    queryBody_ = body;
    queryPieces_ = piecesOf(body);
    b2AABB box;
    if (!boxAround(body, body->GetTransform(), box)) continue;
    be_.world.QueryAABB(this, box);
    groupHits();
    // Each pair of bodies is looked at once, by the first of the two to join: a partner looked
    // at before in this pass reported nothing (ReportFixture). The pairs of pieces are counted
    // only where the crowd rule may not decide (bodies of too few pieces between them to reach
    // kManyPairs need no counting); a pair deep inside each other waits for the crowd rule.
    for (Partner& p : partners_) {
      meet(p);
      if (!p.met) continue;
      const BodyId other = be_.bodyOf(p.body);
      if (p.deep) {
        deepPairs_.push_back(Tangle{id, other, 0});
        noteDeep(id);
        noteDeep(other);
        continue;
      }
      if (queryPieces_ * piecesOf(p.body) >= kManyPairs) count(p);
      if (p.pairs >= kManyPairs)
        keepApart(id, other);
      else if (body->GetType() == b2_dynamicBody && p.body->GetType() == b2_dynamicBody)
        tangle(id, p);  // a pair of the kind no rule took: whether it is part of a tangle
    }
    if (PhysicsWorld::Backend::BodyRec* r = be_.bodies.get(id)) r->joinStamp = pass_;
  }
  queryBody_ = nullptr;
  // The crowd rule, once every body that joins has met all its partners: a pair deep inside each
  // other is kept apart when either of the two joined and lies inside kCrowd others; else its
  // pieces are counted as any pair's.
  pairs_.reserve(std::min(kMaxPairs, pairs_.size() + deepPairs_.size()));
  for (const Tangle& t : deepPairs_) {
    if (crowded(t.a) || crowded(t.b)) {
      keepApart(t.a, t.b);
      continue;
    }
    uint32_t near = 0;
    if (piecePairs(be_.find(t.a), be_.find(t.b), near) >= kManyPairs)
      keepApart(t.a, t.b);
    else
      tangles_.push_back(Tangle{t.a, t.b, near});
  }
  deepPairs_.clear();
  for (const Joining& j : joined_) {
    b2Body* body = be_.find(j.id);
    // A body held by a joint stays: the joint would be off while it is lifted.
    if (body && j.mayLift && crowded(j.id) && body->GetType() == b2_dynamicBody && piecesOf(body) >= kLiftPieces &&
        !body->GetJointList())
      lifting_.push_back(j.id);
  }
  joined_.clear();
  if (!tangles_.empty()) untangle();
  // The crowd leaves the broad phase once all of it is looked at (its pieces were met as they lay).
  for (BodyId id : lifting_) {
    PhysicsWorld::Backend::BodyRec* r = be_.bodies.get(id);
    r->body->SetEnabled(false);
    r->lifted = true;
    r->liftedAt = step_;
    lifted_.push_back(id);
  }
  if (pairs_.size() == sorted) return;
  // The new pairs were added at the end: in order once, a pair found again kept as it was.
  sortPairs();
  pairs_.erase(std::unique(pairs_.begin(), pairs_.end(), [](const Pair& x, const Pair& y) { return x.key == y.key; }),
               pairs_.end());
  reindex();
}

// The pairs in order of key, the earlier of two pairs of one key first. A crowd gives tens of
// thousands at once (400 boxes at one spot: 79,800), which a radix sort orders in a few passes
// over them, 16 bits of the key a pass (those in which all keys agree skipped); it keeps the
// order of pairs of one key, and the new ones come after those kept already.
void BodySeparation::sortPairs() {
  constexpr size_t kRadixFrom = 4096;
  if (pairs_.size() < kRadixFrom) {
    std::sort(pairs_.begin(), pairs_.end(),
              [](const Pair& x, const Pair& y) { return x.key < y.key || (x.key == y.key && x.since < y.since); });
    return;
  }
  sortScratch_.resize(pairs_.size());
  radix_.resize(size_t(1) << 16);
  for (int shift = 0; shift < 64; shift += 16) {
    std::fill(radix_.begin(), radix_.end(), 0u);
    for (const Pair& p : pairs_) ++radix_[(p.key >> shift) & 0xFFFF];
    if (radix_[(pairs_[0].key >> shift) & 0xFFFF] == pairs_.size()) continue;  // one digit for all
    uint32_t at = 0;
    for (uint32_t& c : radix_) {
      const uint32_t n = c;
      c = at;
      at += n;
    }
    for (const Pair& p : pairs_) sortScratch_[radix_[(p.key >> shift) & 0xFFFF]++] = p;
    pairs_.swap(sortScratch_);
  }
}

void BodySeparation::keepApart(BodyId a, BodyId b) {
  if (a.isNull() || b.isNull() || pairs_.size() >= kMaxPairs) return;
  if (b.index < a.index) std::swap(a, b);
  pairs_.push_back(Pair{pairKey(a.index, b.index), a, b, step_, false});  // put in order after the pass
  // Contacts the two have already (when both took part before) go at the next collision pass.
  b2Body* ba = be_.find(a);
  if (!ba->GetContactList()) return;  // bodies joining together have none yet
  const b2Body* bb = be_.find(b);
  for (b2ContactEdge* e = ba->GetContactList(); e; e = e->next)
    if (e->other == bb) {
      refilter(ba);
      break;
    }
}

// Whether the body takes part in the simulation: in the broad phase, or lifted out of it.
bool BodySeparation::taking(BodyId id, b2Body* body) const { return body->IsEnabled() || lifted(id); }

void BodySeparation::dropGone() {
  const size_t before = pairs_.size();
  pairs_.erase(std::remove_if(pairs_.begin(), pairs_.end(),
                              [&](const Pair& p) {
                                b2Body* a = be_.find(p.a);
                                b2Body* b = be_.find(p.b);
                                return !a || !b || !taking(p.a, a) || !taking(p.b, b);
                              }),
               pairs_.end());
  if (cursor_ >= pairs_.size()) cursor_ = 0;
  if (pairs_.size() != before) reindex();
}

// Each dynamic body of a pair parts at kPushPerStep along the sum of its ways out: away from each
// dynamic partner's centre of mass, against gravity out of a static or kinematic one. A body
// whose ways out cancel (bodies made at one spot) takes a way of its own. The push is a velocity
// of at most kPushPerStep given on top of the body's own, and what is left of it is taken back
// before the next push and when the body is free, so that pushes never add up.
void BodySeparation::push() {
  const b2Vec2 g = be_.world.GetGravity();
  const float gl = g.Length();
  const b2Vec2 up = gl > 0 ? b2Vec2(-g.x / gl, -g.y / gl) : b2Vec2(0, -1);
  if (++wayPass_ == 0) wayPass_ = 1;
  for (const Pair& p : pairs_) {
    b2Body* a = be_.find(p.a);
    b2Body* b = be_.find(p.b);
    addWay(a, b, up, p.a.index);
    addWay(b, a, up, p.b.index);
  }
  const float speed = perStepToEngine(Vec2{kPushPerStep, 0}).x;
  pushing_.clear();
  for (const Way& w : ways_) {
    b2Vec2 d = w.sum;
    float len = d.Length();
    if (len < 1e-3f) {
      // Ways that cancel out (a body in the middle of a tangle, partners all around) leave it
      // where it is until those around it have moved; only partners at one spot give no way.
      if (w.any) continue;
      const float angle = 2.39996323f * float(w.index);  // the golden angle: ways spread evenly
      d.Set(std::cos(angle), std::sin(angle));
      len = 1;
    }
    d *= 1.0f / len;
    const BodyId id = be_.bodyOf(w.body);
    if (!w.body->IsEnabled()) {  // lifted: moved, as nothing else moves it, unless something is in the way
      const b2Vec2 to = w.body->GetPosition() + (kPushPerStep * kMetersPerPixel) * d;
      if (blocked(w.body, to))
        blocked_.push_back(id);
      else
        w.body->SetTransform(to, w.body->GetAngle());
      continue;
    }
    const b2Vec2 v = w.body->GetLinearVelocity() - takeBack(id, w.body->GetLinearVelocity());
    const float along = b2Dot(v, d);
    const b2Vec2 added = std::clamp(speed - along, 0.0f, speed) * d;
    w.body->SetLinearVelocity(v + added);  // wakes it
    pushing_.push_back(Push{id, added});
  }
  ways_.clear();
  settle();
  // Bodies that met something in the way are set down where they are: they touch it, no more.
  for (BodyId id : blocked_) setDown(id);
  blocked_.clear();
}

// Whether a fixture of a body in the broad phase lies where a lifted body would be at `to`, the
// bodies it is kept apart from left out.
struct BodySeparation::InTheWay final : b2QueryCallback {
  InTheWay(const BodySeparation& sep, b2Body* body, const b2Transform& to) : sep(sep), body(body), to(to) {}
  bool ReportFixture(b2Fixture* other) override {
    b2Body* ob = other->GetBody();
    const uintptr_t self = body->GetUserData().pointer, tag = ob->GetUserData().pointer;
    if (ob == body || (self && tag && sep.indexed(pairKey(uint32_t(self - 1), uint32_t(tag - 1))))) return true;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
      if (!mayCollide(f, other)) continue;
      for (int32 c = 0; c < f->GetShape()->GetChildCount(); ++c)
        for (int32 oc = 0; oc < other->GetShape()->GetChildCount(); ++oc)
          if (b2TestOverlap(f->GetShape(), c, other->GetShape(), oc, to, ob->GetTransform())) {
            hit = true;
            return false;
          }
    }
    return true;
  }
  const BodySeparation& sep;
  b2Body* body;
  b2Transform to;
  bool hit = false;
};

bool BodySeparation::blocked(b2Body* body, b2Vec2 to) {
  const b2Transform xf(to, body->GetTransform().q);
  b2AABB box;
  if (!boxAround(body, xf, box)) return false;
  InTheWay query(*this, body, xf);
  be_.world.QueryAABB(&query, box);
  return query.hit;
}

void BodySeparation::setDown(BodyId id) {
  PhysicsWorld::Backend::BodyRec* r = be_.bodies.get(id);
  if (!r || !r->lifted) return;
  r->lifted = false;
  r->body->SetEnabled(true);
  join(id, false);
}

// What is left in velocity v of the push given last step: its part along that push, at most the
// push itself (contacts may have taken some or all of it since).
b2Vec2 BodySeparation::leftOfPush(const Push& p, b2Vec2 v) {
  const float l = p.added.Length();
  if (!(l > 0)) return b2Vec2(0, 0);
  const b2Vec2 d = (1.0f / l) * p.added;
  return std::clamp(b2Dot(v, d), 0.0f, l) * d;
}

// The part of the body's velocity that the last push left, taken out of the pushes to undo.
b2Vec2 BodySeparation::takeBack(BodyId id, b2Vec2 v) {
  for (Push& p : pushed_)
    if (p.body == id) {
      const b2Vec2 left = leftOfPush(p, v);
      p.added.SetZero();
      return left;
    }
  return b2Vec2(0, 0);
}

// Bodies pushed last step and no longer: they lose what is left of the push and go on as they were.
void BodySeparation::settle() {
  for (const Push& p : pushed_)
    if (b2Body* b = be_.find(p.body)) {
      const b2Vec2 v = b->GetLinearVelocity();
      const b2Vec2 left = leftOfPush(p, v);
      if (left.x != 0 || left.y != 0) b->SetLinearVelocity(v - left);
    }
  pushed_.swap(pushing_);
}

void BodySeparation::addWay(b2Body* self, b2Body* other, b2Vec2 up, uint32_t index) {
  if (self->GetType() != b2_dynamicBody) return;
  b2Vec2 way = up;
  if (other->GetType() == b2_dynamicBody) {
    way = self->GetWorldCenter() - other->GetWorldCenter();
    const float len = way.Length();
    way = len > 1e-4f ? (1.0f / len) * way : b2Vec2(0, 0);
  }
  PhysicsWorld::Backend::BodyRec* r = be_.bodies.atIndex(index);
  if (!r) return;
  if (r->wayStamp != wayPass_) {
    r->wayStamp = wayPass_;
    r->wayAt = uint32_t(ways_.size());
    ways_.push_back(Way{self, way, index, way.x != 0 || way.y != 0});
  } else {
    ways_[r->wayAt].sum += way;
    ways_[r->wayAt].any = ways_[r->wayAt].any || way.x != 0 || way.y != 0;
  }
}

// The broad phase makes contacts only for proxies that moved or were touched, so a pair freed
// while its fixtures' fat boxes overlap (they part by a hair) would not collide until one moved
// out of its box. The fixtures of such overlaps are touched (a fixture touched this step already
// stands for all its pairs); touching the whole body would have its pieces looked up again
// against all their neighbours, in a pile a frame's worth.
void BodySeparation::touch(b2Body* a, b2Body* b) {
  const b2BroadPhase& broad = be_.world.GetContactManager().m_broadPhase;
  for (b2Fixture* fa = a->GetFixtureList(); fa; fa = fa->GetNext()) {
    PhysicsWorld::Backend::FixtureRec* ra = be_.fixtures.get(be_.fixtureOf(fa));
    if (!ra || ra->touchStamp == step_) continue;
    bool meets = false;
    for (int32 ca = 0; ca < fa->GetShape()->GetChildCount() && !meets; ++ca) {
      const b2AABB& boxA = broad.GetFatAABB(proxyOf(fa, ca));
      for (b2Fixture* fb = b->GetFixtureList(); fb && !meets; fb = fb->GetNext()) {
        const PhysicsWorld::Backend::FixtureRec* rb = be_.fixtures.get(be_.fixtureOf(fb));
        if (rb && rb->touchStamp == step_) continue;
        for (int32 cb = 0; cb < fb->GetShape()->GetChildCount() && !meets; ++cb)
          meets = b2TestOverlap(boxA, broad.GetFatAABB(proxyOf(fb, cb)));
      }
    }
    if (!meets) continue;
    ra->touchStamp = step_;
    fa->Refilter();
    ++touched_;
  }
}

// A lifted body with fewer than kCrowd pairs left, or lifted for kMostLiftedSteps, goes back into
// the broad phase where it is, still or as it was moving when lifted, and joins again: whatever
// it lies in now is looked at before the step (it is not lifted again). Its pairs left are kept
// apart by the filter, as any are. Bodies of kSetDownPieces pieces at most are set down a step
// (a crowd lifted together comes to its last step together): the engine pairs each piece set
// down with all those near it.
void BodySeparation::setDown() {
  if (++liftPass_ == 0) liftPass_ = 1;
  auto note = [&](BodyId id) {
    PhysicsWorld::Backend::BodyRec* r = be_.bodies.get(id);
    if (!r || !r->lifted) return;
    if (r->liftStamp != liftPass_) {
      r->liftStamp = liftPass_;
      r->liftPairs = 0;
    }
    ++r->liftPairs;
  };
  for (const Pair& p : pairs_) {
    note(p.a);
    note(p.b);
  }
  size_t kept = 0;
  int pieces = 0;
  for (BodyId id : lifted_) {
    PhysicsWorld::Backend::BodyRec* r = be_.bodies.get(id);
    if (!r || !r->lifted) continue;
    const bool due = r->liftStamp != liftPass_ || r->liftPairs < kCrowd || step_ - r->liftedAt >= kMostLiftedSteps;
    if (!due || pieces >= kSetDownPieces) {
      lifted_[kept++] = id;
      continue;
    }
    pieces += piecesOf(r->body);
    setDown(id);
  }
  lifted_.resize(kept);
}

// Whether any fixture of a overlaps one of b. Spends tests from the budget; a test it cannot pay
// for counts as an overlap, to be looked at again. The boxes of b's pieces are worked out once.
bool BodySeparation::overlap(b2Body* a, b2Body* b, int& budget) {
  boxes_.clear();
  for (b2Fixture* fb = b->GetFixtureList(); fb; fb = fb->GetNext())
    for (int32 cb = 0; cb < fb->GetShape()->GetChildCount(); ++cb) boxes_.push_back(boxOf(fb, cb));
  for (b2Fixture* fa = a->GetFixtureList(); fa; fa = fa->GetNext())
    for (int32 ca = 0; ca < fa->GetShape()->GetChildCount(); ++ca) {
      const b2AABB boxA = boxOf(fa, ca);
      size_t k = 0;
      for (b2Fixture* fb = b->GetFixtureList(); fb; fb = fb->GetNext())
        for (int32 cb = 0; cb < fb->GetShape()->GetChildCount(); ++cb, ++k) {
          if (!b2TestOverlap(boxA, boxes_[k])) continue;
          if (--budget < 0) return true;
          if (shapesOverlap(fa, ca, fb, cb)) return true;
        }
    }
  return false;
}

// Frees the pairs that no longer overlap, a share of them each step, from where the last step
// stopped.
void BodySeparation::release() {
  const size_t n = pairs_.size();
  if (n == 0) return;
  if (cursor_ >= n) cursor_ = 0;
  int budget = kReleaseTests;
  size_t i = cursor_;
  bool any = false;
  size_t frees = kFreesPerStep;
  for (size_t looked = 0; looked < n && budget > 0 && frees > 0; ++looked, i = (i + 1) % n) {
    Pair& p = pairs_[i];
    b2Body* a = be_.find(p.a);
    if (step_ - p.since < kMostSteps && overlap(a, be_.find(p.b), budget)) continue;
    p.freed = true;
    --frees;
    any = true;
    b2Body* b = be_.find(p.b);
    if (a->IsEnabled() && b->IsEnabled()) touch(a, b);  // their fixture pairs are found again
  }
  if (!any) {
    cursor_ = i;
    return;
  }
  // The freed pairs go in one pass; the next step goes on from the first pair not looked at.
  size_t kept = 0, next = 0;
  for (size_t k = 0; k < n; ++k) {
    if (k == i) next = kept;
    if (!pairs_[k].freed) pairs_[kept++] = pairs_[k];
  }
  pairs_.resize(kept);
  cursor_ = next;
  reindex();
}

// --- the world's side -----------------------------------------------------------------------

bool PhysicsWorld::separating(BodyId a, BodyId b) const { return backend_->separation.apart(a, b); }

size_t PhysicsWorld::separatingPairs() const { return backend_->separation.count(); }

}  // namespace tess
