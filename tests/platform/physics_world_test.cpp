#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/physics/PhysicsBackend.h"
#include "platform/physics/PhysicsWorld.h"

using namespace tess;

namespace {

const std::vector<Vec2> kBox60 = {{-60, -60}, {60, -60}, {60, 60}, {-60, 60}};

FixtureDef material(float density, int16_t group = 1, uint64_t tag = 0) {
  FixtureDef m;
  m.density = density;
  m.friction = 0.8f;
  m.group = group;
  m.tag = tag;
  return m;
}

// Pixels go through metres and back, so positions match to rounding only.
void expectNear(Vec2 got, Vec2 want) {
  EXPECT_NEAR(got.x, want.x, 1e-3);
  EXPECT_NEAR(got.y, want.y, 1e-3);
}

BodyId dynamicBox(PhysicsWorld& w, Vec2 at, uint64_t owner = 0) {
  BodyDef d;
  d.position = at;
  d.owner = owner;
  BodyId b = w.createBody(d);
  w.addPolygon(b, kBox60, material(1, 1, owner * 10));
  return b;
}

}  // namespace

TEST(PhysicsWorld, AnglesCountClockwiseOnScreen) {
  PhysicsWorld world;
  BodyDef d;
  d.type = BodyType::Static;
  d.position = {100, 200};
  d.angle = -90;  // an image turned 90 degrees counter-clockwise
  BodyId b = world.createBody(d);
  EXPECT_FLOAT_EQ(world.angle(b), -90);
  // Its local "right" now points up on screen (y downward).
  Vec2 p = world.worldPoint(b, {100, 0});
  EXPECT_NEAR(p.x, 100, 1e-3);
  EXPECT_NEAR(p.y, 100, 1e-3);
  world.setAngle(b, 90);
  p = world.worldPoint(b, {100, 0});
  EXPECT_NEAR(p.y, 300, 1e-3);
  EXPECT_FLOAT_EQ(world.position(b).x, 100);
}

TEST(PhysicsWorld, VelocitiesArePixelsAndDegreesPerStep) {
  PhysicsWorld world({0, 0});
  BodyId b = dynamicBox(world, {300, 300});
  world.setLinearVelocity(b, {12, -5});
  world.setAngularVelocity(b, 3);
  EXPECT_NEAR(world.linearVelocity(b).x, 12, 1e-4);
  EXPECT_NEAR(world.angularVelocity(b), 3, 1e-4);
  world.step();
  EXPECT_NEAR(world.position(b).x, 312, 1e-3);
  EXPECT_NEAR(world.position(b).y, 295, 1e-3);
  EXPECT_NEAR(world.angle(b), 3, 1e-3);

  // A definition's velocities use the same units.
  BodyDef d;
  d.position = {0, 0};
  d.velocity = {0, 7};
  BodyId c = world.createBody(d);
  world.step();
  EXPECT_NEAR(world.position(c).y, 7, 1e-3);
}

TEST(PhysicsWorld, ImpulsesForcesAndGravityUseTheDocumentedScales) {
  PhysicsWorld world({0, 0});
  BodyId b = dynamicBox(world, {0, 0});
  const float m = world.mass(b);
  // 120 px square = 2.4 m square at density 1.
  EXPECT_NEAR(m, 2.4f * 2.4f, 1e-3);

  // kg·px/step: an impulse of 6·m gives 6 px/step.
  world.applyLinearImpulseToCenter(b, {6 * m, 0});
  EXPECT_NEAR(world.linearVelocity(b).x, 6, 1e-4);
  // Off-centre it also turns the body: a push to the right below the centre turns it
  // counter-clockwise on screen, a negative body turn.
  world.applyLinearImpulse(b, {m, 0}, {0, 60});
  EXPECT_LT(world.angularVelocity(b), 0);
  world.setLinearVelocity(b, {0, 0});
  world.setAngularVelocity(b, 0);

  // Newtons: 60·m N for one step of 1/60 s gives 1 m/s = 50/60 px/step.
  world.applyForceToCenter(b, {0, 60 * m});
  world.step();
  EXPECT_NEAR(world.linearVelocity(b).y, 50.0f / 60.0f, 1e-4);

  // Gravity in m/s², passed as it is.
  world.setGravity({0, 10});
  EXPECT_EQ(world.gravity(), (Vec2{0, 10}));
  world.setLinearVelocity(b, {0, 0});
  world.step();
  EXPECT_NEAR(world.linearVelocity(b).y, 10.0f / 60.0f * 50.0f / 60.0f, 1e-4);
  world.setGravity({std::numeric_limits<float>::quiet_NaN(), 0});
  EXPECT_EQ(world.gravity(), (Vec2{0, 10}));
}

TEST(PhysicsWorld, StaleAndNullHandlesResolveToNothing) {
  PhysicsWorld world;
  BodyId a = dynamicBox(world, {0, 0}, 5);
  BodyId b = dynamicBox(world, {300, 0}, 6);
  FixtureId f = world.addCircle(a, 10, {}, material(1));
  RopeJointDef rope;
  rope.bodyA = a;
  rope.bodyB = b;
  rope.anchorA = {0, 0};
  rope.anchorB = {300, 0};
  JointId j = world.addRopeJoint(rope);
  ASSERT_TRUE(world.exists(j));

  world.destroyBody(a);
  EXPECT_FALSE(world.exists(a));
  EXPECT_FALSE(world.exists(f));
  EXPECT_FALSE(world.exists(j));  // the engine took the joint with the body
  EXPECT_EQ(world.jointCount(), 0u);
  EXPECT_EQ(world.bodyCount(), 1u);

  // A new body takes the freed slot; the old handle still names nothing.
  BodyId c = dynamicBox(world, {600, 0}, 7);
  EXPECT_EQ(c.index, a.index);
  EXPECT_FALSE(world.exists(a));
  EXPECT_EQ(world.owner(a), 0u);
  world.setPosition(a, {1, 1});
  world.setLinearVelocity(a, {1, 1});
  world.applyLinearImpulse(a, {1, 1}, {0, 0});
  world.setActive(a, false);
  world.destroyBody(a);
  world.destroyJoint(j);
  world.removeFixtures(a);
  EXPECT_TRUE(world.addCircle(a, 10, {}, material(1)).isNull());
  EXPECT_FALSE(world.bounds(a).has_value());
  expectNear(world.position(c), {600, 0});
  EXPECT_TRUE(world.active(c));
  EXPECT_EQ(world.owner(c), 7u);

  BodyId none;
  EXPECT_TRUE(none.isNull());
  EXPECT_FALSE(world.exists(none));
  EXPECT_EQ(world.position(none), Vec2{});
  const PhysicsWorld::Backend& engine = world.backend();
  EXPECT_EQ(engine.bodyOf(engine.find(c)), c);
  EXPECT_EQ(engine.find(a), nullptr);
}

TEST(PhysicsWorld, UnusableBodyDefinitionsAreRefused) {
  PhysicsWorld world;
  BodyDef d;
  d.position = {std::numeric_limits<float>::infinity(), 0};
  EXPECT_TRUE(world.createBody(d).isNull());
  d.position = {0, 0};
  d.angularVelocity = std::numeric_limits<float>::quiet_NaN();
  EXPECT_TRUE(world.createBody(d).isNull());
  EXPECT_EQ(world.bodyCount(), 0u);

  BodyId b = dynamicBox(world, {10, 20});
  world.setTransform(b, {std::numeric_limits<float>::quiet_NaN(), 0}, 0);
  world.setLinearVelocity(b, {1e30f, 0});
  expectNear(world.position(b), {10, 20});
  EXPECT_EQ(world.linearVelocity(b), Vec2{});
}

TEST(PhysicsWorld, BoxComesToRestOnAStaticTriangleFan) {
  PhysicsWorld world;
  // Terrain: a 600 x 100 slab split into a fan of triangles about its centre, group 1.
  BodyDef g;
  g.type = BodyType::Static;
  g.position = {400, 650};
  g.owner = 1;
  BodyId ground = world.createBody(g);
  const std::vector<Vec2> outline = {{-300, -50}, {0, -50}, {300, -50}, {300, 50}, {0, 50}, {-300, 50}};
  for (size_t i = 0; i < outline.size(); ++i) {
    const std::vector<Vec2> tri = {{0, 0}, outline[i], outline[(i + 1) % outline.size()]};
    ASSERT_FALSE(world.addPolygon(ground, tri, material(0)).isNull()) << i;
  }
  // An item of the same positive group must land on it, not fall through.
  BodyId box = dynamicBox(world, {420, 300}, 2);
  for (int i = 0; i < 4 * R; ++i) world.step();
  EXPECT_NEAR(world.position(box).y, 600 - 60, 2.0);
  EXPECT_NEAR(world.position(box).x, 420, 1.0);
  EXPECT_NEAR(world.angle(box), 0, 0.5);
  EXPECT_NEAR(world.linearVelocity(box).y, 0, 0.05);
}

TEST(PhysicsWorld, ContactsAreDeliveredAfterTheStepWithOwnersAndTags) {
  PhysicsWorld world;
  BodyDef g;
  g.type = BodyType::Static;
  g.position = {0, 500};
  g.owner = 11;
  BodyId ground = world.createBody(g);
  world.addEdge(ground, {-1000, 0}, {1000, 0}, material(0, 1, 99));
  BodyId box = dynamicBox(world, {0, 400}, 22);  // 40 px above the edge

  int touchSteps = 0;
  for (int i = 0; i < R; ++i) {
    world.step();
    for (const Contact& c : world.contacts()) {
      ++touchSteps;
      const bool boxFirst = c.ownerA == 22;
      EXPECT_EQ(boxFirst ? c.ownerB : c.ownerA, 11u);
      EXPECT_EQ(boxFirst ? c.bodyA : c.bodyB, box);
      EXPECT_EQ(boxFirst ? c.bodyB : c.bodyA, ground);
      EXPECT_EQ(boxFirst ? c.tagA : c.tagB, 220u);
      EXPECT_EQ(boxFirst ? c.tagB : c.tagA, 99u);
      // Removing a body after the step, while reading its contacts, is safe.
      world.destroyBody(box);
    }
  }
  EXPECT_EQ(touchSteps, 1);  // one begin-contact, and the list is cleared each step
  EXPECT_FALSE(world.exists(box));

  // Inactive bodies make no contacts.
  BodyId sleeper = dynamicBox(world, {0, 300}, 33);
  world.setActive(sleeper, false);
  for (int i = 0; i < R; ++i) {
    world.step();
    EXPECT_TRUE(world.contacts().empty());
  }
  expectNear(world.position(sleeper), {0, 300});
}

TEST(PhysicsWorld, AabbOutsideTheScene) {
  PhysicsWorld world;
  const Rect scene{0, 0, 1000, 800};
  struct Case {
    Vec2 at;
    float angle;
    bool outside;
  };
  const Case cases[] = {
      {{500, 400}, 0, false},    // inside
      {{-30, 400}, 0, false},    // half out on the left
      {{-61, 400}, 0, true},     // wholly left
      {{-60, 400}, 0, false},    // touching the left edge counts as inside
      {{1061, 400}, 0, true},    // wholly right
      {{500, -61}, 0, true},     // wholly above
      {{500, 861}, 0, true},     // wholly below
      {{-70, 400}, 45, false},   // turned 45 degrees its box reaches 85 px: back in
      {{-90, 400}, 45, true},
  };
  for (const Case& c : cases) {
    BodyDef d;
    d.type = BodyType::Static;
    d.position = c.at;
    d.angle = c.angle;
    d.active = false;  // bounds hold for inactive bodies too
    BodyId b = world.createBody(d);
    world.addPolygon(b, kBox60, material(0));
    EXPECT_EQ(world.aabbOutside(b, scene), c.outside) << c.at.x << "," << c.at.y << " @" << c.angle;
  }
  BodyDef bare;
  bare.position = {-5, 10};
  EXPECT_TRUE(world.aabbOutside(world.createBody(bare), scene));
  EXPECT_FALSE(world.aabbOutside(BodyId{}, scene));
}

TEST(PhysicsWorld, QueriesReportEachBodyOnce) {
  PhysicsWorld world({0, 0});
  BodyId a = dynamicBox(world, {0, 0}, 1);
  world.addCircle(a, 30, {}, material(1));  // a second fixture under the same point
  dynamicBox(world, {200, 0}, 2);
  dynamicBox(world, {1000, 0}, 3);
  BodyId hidden = dynamicBox(world, {10, 10}, 4);
  world.setActive(hidden, false);

  std::vector<QueryHit> hits;
  world.queryPoint({5, 5}, hits);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].body, a);
  EXPECT_EQ(hits[0].owner, 1u);

  world.queryPoint({100, 0}, hits);  // between a (to 60) and b (from 140)
  EXPECT_TRUE(hits.empty());

  world.queryBox({50, -10, 100, 20}, hits);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_NE(hits[0].owner, hits[1].owner);
  for (const QueryHit& h : hits) EXPECT_TRUE(h.owner == 1 || h.owner == 2);

  world.queryBox({150, 10, -100, -20}, hits);  // a negative size spans the same box
  EXPECT_EQ(hits.size(), 2u);
}

TEST(PhysicsWorld, ADynamicBodysMassNeverTripsTheEngine) {
  // The engine sums inertia about the body origin in float and checks that the part about the
  // centre of mass stays positive; a small piece far from the origin cancels it. Every way the
  // mass is summed again (a fixture added or removed, the type or the fixed rotation changed)
  // must come through, and a body keeps its angle when it has no inertia the engine can hold.
  PhysicsWorld w;
  BodyDef d;
  const BodyId b = w.createBody(d);
  const std::array<Vec2, 3> far = {Vec2{1500, 0}, Vec2{1501, 0}, Vec2{1500, 1}};
  const std::array<Vec2, 3> mirror = {Vec2{-1500, 0}, Vec2{-1500, 1}, Vec2{-1501, 0}};
  const FixtureId piece = w.addPolygon(b, far, material(1));
  ASSERT_FALSE(piece.isNull());
  EXPECT_FALSE(w.canTurn(b));
  EXPECT_NEAR(w.backend().find(b)->GetWorldCenter().x * 50, 1500.33f, 0.01f);
  EXPECT_GT(w.mass(b), 0);
  const FixtureId other = w.addPolygon(b, mirror, material(1));
  EXPECT_TRUE(w.canTurn(b));  // balanced about the origin: it turns
  w.setFixedRotation(b, true);
  EXPECT_FALSE(w.canTurn(b));
  w.setFixedRotation(b, false);
  EXPECT_TRUE(w.canTurn(b));
  w.removeFixture(other);
  EXPECT_FALSE(w.canTurn(b));
  EXPECT_EQ(w.fixtureCount(b), 1);
  w.setType(b, BodyType::Static);
  EXPECT_EQ(w.mass(b), 0);
  w.setType(b, BodyType::Dynamic);
  EXPECT_NEAR(w.mass(b), 0.5f / 2500, 1e-6);  // half a square pixel at density 1
  w.applyLinearImpulse(b, {0, 1}, {1500, 50});  // off its centre of mass
  w.step();
  EXPECT_EQ(w.angularVelocity(b), 0);  // no inertia: nothing turns it

  // Many triangles at once, the first ones small and far from the rest: one mass at the end.
  const BodyId bar = w.createBody(d);
  std::vector<std::array<Vec2, 3>> tris = {far, {Vec2{1502, 0}, Vec2{1503, 0}, Vec2{1502, 1}},
                                           {Vec2{-1500, -10}, Vec2{1500, -10}, Vec2{1500, 10}},
                                           {Vec2{-1500, -10}, Vec2{1500, 10}, Vec2{-1500, 10}},
                                           {Vec2{0, 0}, Vec2{0.1f, 0}, Vec2{0, 0.1f}}};  // too small: skipped
  EXPECT_EQ(w.addTriangles(bar, tris, material(1)), 4);
  EXPECT_TRUE(w.canTurn(bar));
  EXPECT_NEAR(w.mass(bar), (1.0f + 60000.0f) / 2500, 1e-3);
  w.removeFixtures(bar);
  EXPECT_EQ(w.fixtureCount(bar), 0);
  EXPECT_FALSE(w.canTurn(bar));
}

namespace {

// A body of a 5 x 5 grid of squares (25 fixtures) `cell` px wide, centred on `at`.
BodyId gridBody(PhysicsWorld& w, Vec2 at, BodyType type, bool active, float cell = 10) {
  BodyDef d;
  d.position = at;
  d.type = type;
  d.active = active;
  const BodyId b = w.createBody(d);
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 5; ++j) {
      const float x = cell * (float(i) - 2.5f), y = cell * (float(j) - 2.5f);
      const Vec2 sq[] = {{x, y}, {x + cell, y}, {x + cell, y + cell}, {x, y + cell}};
      w.addPolygon(b, sq, material(type == BodyType::Dynamic ? 1.0f : 0.0f));
    }
  return b;
}

// How far the fixtures of two bodies reach into each other at most, px (0 when apart or touching).
float deepestOverlap(PhysicsWorld& w, BodyId a, BodyId b) {
  b2Body* ba = w.backend().find(a);
  b2Body* bb = w.backend().find(b);
  float deepest = 0;
  for (b2Fixture* fa = ba->GetFixtureList(); fa; fa = fa->GetNext())
    for (b2Fixture* fb = bb->GetFixtureList(); fb; fb = fb->GetNext()) {
      b2Manifold m;
      b2CollidePolygons(&m, static_cast<b2PolygonShape*>(fa->GetShape()), ba->GetTransform(),
                        static_cast<b2PolygonShape*>(fb->GetShape()), bb->GetTransform());
      b2WorldManifold wm;
      wm.Initialize(&m, ba->GetTransform(), fa->GetShape()->m_radius, bb->GetTransform(), fb->GetShape()->m_radius);
      for (int k = 0; k < m.pointCount; ++k) deepest = std::max(deepest, -wm.separations[k] * 50);
    }
  return deepest;
}

}  // namespace

TEST(PhysicsWorld, BodiesThatJoinInsideEachOtherPartWithoutCollidingThenCollideAgain) {
  PhysicsWorld w({0, 0});
  // Six bodies of 25 pieces made at one spot and started together: 15 pairs, each with 625
  // fixture pairs inside one another.
  std::vector<BodyId> bodies;
  for (int i = 0; i < 6; ++i) bodies.push_back(gridBody(w, {500, 500}, BodyType::Dynamic, false));
  for (BodyId b : bodies) w.setActive(b, true);
  w.step();
  EXPECT_EQ(w.separatingPairs(), 15u);
  EXPECT_EQ(w.contactCount(), 0);
  std::vector<Vec2> last;
  for (BodyId b : bodies) last.push_back(w.position(b));
  int steps = 1;
  for (; steps < 300 && w.separatingPairs() > 0; ++steps) {
    w.step();
    for (size_t i = 0; i < bodies.size(); ++i) {
      const Vec2 p = w.position(bodies[i]);
      EXPECT_LT(std::hypot(p.x - last[i].x, p.y - last[i].y), 3.5f);  // a capped push, no blast
      last[i] = p;
    }
  }
  EXPECT_EQ(w.separatingPairs(), 0u);
  EXPECT_GT(steps, 5);
  for (size_t i = 0; i < bodies.size(); ++i)
    for (size_t j = 0; j < i; ++j) EXPECT_LT(deepestOverlap(w, bodies[i], bodies[j]), 1) << i << " " << j;

  // Free again, they collide: one sent into another stops against it.
  w.setLinearVelocity(bodies[0], {0, 0});
  const Vec2 a = w.position(bodies[0]), b = w.position(bodies[1]);
  w.setLinearVelocity(bodies[1], {(a.x - b.x) / 30, (a.y - b.y) / 30});
  for (int s = 0; s < 60; ++s) w.step();
  EXPECT_LT(deepestOverlap(w, bodies[0], bodies[1]), 1);
  EXPECT_GT(std::hypot(w.position(bodies[1]).x - w.position(bodies[0]).x, w.position(bodies[1]).y - w.position(bodies[0]).y), 40);
}

TEST(PhysicsWorld, ACrowdOfOnePieceBodiesAtOneSpotPartButTouchingBodiesCollideAsBefore) {
  PhysicsWorld w({0, 0});
  auto square = [&](Vec2 at, float half) {
    BodyDef d;
    d.position = at;
    d.type = BodyType::Dynamic;
    d.active = false;
    const BodyId b = w.createBody(d);
    const Vec2 sq[] = {{-half, -half}, {half, -half}, {half, half}, {-half, half}};
    w.addPolygon(b, sq, material(1));
    return b;
  };
  // 40 squares at one spot: 780 pairs, each with the other's centre inside it.
  std::vector<BodyId> crowd;
  for (int i = 0; i < 40; ++i) crowd.push_back(square({500, 500}, 10));
  // Ordinary neighbours: a 6 x 6 grid of touching squares and a plank lying over a row of 20.
  std::vector<BodyId> ordinary;
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j) ordinary.push_back(square({1500 + 20.0f * float(i), 500 + 20.0f * float(j)}, 10));
  for (int i = 0; i < 20; ++i) ordinary.push_back(square({2500 + 20.0f * float(i), 520}, 10));
  {
    BodyDef d;
    d.position = {2690, 500};
    d.type = BodyType::Dynamic;
    d.active = false;
    ordinary.push_back(w.createBody(d));
    const Vec2 plank[] = {{-200, -10}, {200, -10}, {200, 10}, {-200, 10}};
    w.addPolygon(ordinary.back(), plank, material(1));
  }
  // Seven at one spot are not yet a crowd: Box2D parts them as ever.
  std::vector<BodyId> few;
  for (int i = 0; i < 7; ++i) few.push_back(square({500, 1500}, 10));
  for (auto* list : {&crowd, &ordinary, &few})
    for (BodyId b : *list) w.setActive(b, true);
  w.step();
  EXPECT_EQ(w.separatingPairs(), 780u);
  for (size_t i = 1; i < crowd.size(); ++i) EXPECT_TRUE(w.separating(crowd[0], crowd[i]));
  for (size_t i = 1; i < ordinary.size(); ++i) EXPECT_FALSE(w.separating(ordinary[0], ordinary[i]));
  EXPECT_FALSE(w.separating(few[0], few[1]));
  int steps = 1;
  for (; steps < 600 && w.separatingPairs() > 0; ++steps) w.step();
  EXPECT_EQ(w.separatingPairs(), 0u);
  for (int s = 0; s < 30; ++s) w.step();  // the last pairs freed come to touch as any others
  for (size_t i = 0; i < crowd.size(); ++i)
    for (size_t j = 0; j < i; ++j) EXPECT_LT(deepestOverlap(w, crowd[i], crowd[j]), 1) << i << " " << j;
}

TEST(PhysicsWorld, ACrowdOfThousandsOfPairsKeepsEachPairAndAddsThoseOfALaterCrowd) {
  // 100 squares at one spot (4,950 pairs, more than a small sort takes), then 10 more made among
  // them a step later: each pair is kept apart once, and found again by each of its bodies.
  PhysicsWorld w({0, 0});
  auto square = [&] {
    BodyDef d;
    d.position = {500, 500};
    d.type = BodyType::Dynamic;
    const BodyId b = w.createBody(d);
    const Vec2 sq[] = {{-10, -10}, {10, -10}, {10, 10}, {-10, 10}};
    w.addPolygon(b, sq, material(1));
    return b;
  };
  std::vector<BodyId> crowd;
  for (int i = 0; i < 100; ++i) crowd.push_back(square());
  w.step();
  ASSERT_EQ(w.separatingPairs(), 4950u);
  for (int i = 0; i < 10; ++i) crowd.push_back(square());
  w.step();
  EXPECT_EQ(w.separatingPairs(), 4950u + 10 * 100 + 45);
  for (size_t i = 0; i < crowd.size(); ++i)
    for (size_t j = 0; j < i; ++j) ASSERT_TRUE(w.separating(crowd[i], crowd[j]) && w.separating(crowd[j], crowd[i])) << i << " " << j;
}

TEST(PhysicsWorld, RowsOfBodiesEachPartlyInsideItsNeighboursPartAsOneTangle) {
  PhysicsWorld w({0, 0});
  // 6 rows of 10 bodies of 25 pieces, 42 px apart in a row and between rows: each reaches 8 px
  // into its neighbours (13 pairs of pieces each, no centre held, so neither the pair rule nor
  // the crowd rule takes them), but the rows overlap as one tangle.
  std::vector<BodyId> rows;
  for (int j = 0; j < 6; ++j)
    for (int i = 0; i < 10; ++i) rows.push_back(gridBody(w, {300 + 42.0f * float(i), 300 + 42.0f * float(j)}, BodyType::Dynamic, false));
  // Not a tangle: two such bodies apart from the rows, a row of 10 touching (50 px apart) and a
  // block of 3 x 3 resting on each other, 0.4 px into each other.
  const BodyId pairA = gridBody(w, {1500, 300}, BodyType::Dynamic, false);
  const BodyId pairB = gridBody(w, {1542, 300}, BodyType::Dynamic, false);
  std::vector<BodyId> ordinary;
  for (int i = 0; i < 10; ++i) ordinary.push_back(gridBody(w, {300 + 50.0f * float(i), 1500}, BodyType::Dynamic, false));
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) ordinary.push_back(gridBody(w, {1500 + 49.6f * float(i), 1500 + 49.6f * float(j)}, BodyType::Dynamic, false));
  for (BodyId b : rows) w.setActive(b, true);
  for (BodyId b : ordinary) w.setActive(b, true);
  w.setActive(pairA, true);
  w.setActive(pairB, true);
  w.step();
  // Every neighbour in a row, or between rows, is kept apart: the engine holds only the ordinary
  // neighbours' contacts (about 1,300), where it made 28,000 when the rows were left to it.
  for (int j = 0; j < 6; ++j)
    for (int i = 0; i < 10; ++i) {
      if (i + 1 < 10) EXPECT_TRUE(w.separating(rows[size_t(j * 10 + i)], rows[size_t(j * 10 + i + 1)])) << i << " " << j;
      if (j + 1 < 6) EXPECT_TRUE(w.separating(rows[size_t(j * 10 + i)], rows[size_t(j * 10 + i + 10)])) << i << " " << j;
    }
  EXPECT_LT(w.contactCount(), 2000);
  EXPECT_FALSE(w.separating(pairA, pairB));
  for (size_t i = 0; i < ordinary.size(); ++i)
    for (size_t k = 0; k < i; ++k) EXPECT_FALSE(w.separating(ordinary[i], ordinary[k])) << i << " " << k;
  int steps = 1;
  for (; steps < 600 && w.separatingPairs() > 0; ++steps) {
    w.step();
    // Freed pairs a share at a time: the fixtures' boxes of near neighbours, never all at once.
    EXPECT_LT(w.contactCount(), 10000) << "at step " << steps;
  }
  EXPECT_EQ(w.separatingPairs(), 0u);
  for (int s = 0; s < 30; ++s) w.step();
  for (size_t i = 0; i < rows.size(); ++i)
    for (size_t k = 0; k < i; ++k) EXPECT_LT(deepestOverlap(w, rows[i], rows[k]), 1) << i << " " << k;
}

TEST(PhysicsWorld, ABodyMadeInsideAStaticOneRisesOutOfItAndOnlyDeepOverlapsCount) {
  PhysicsWorld w;  // gravity down
  const BodyId ground = gridBody(w, {500, 500}, BodyType::Static, true, 40);  // 400 to 600
  const BodyId inside = gridBody(w, {500, 505}, BodyType::Dynamic, true);
  // Resting 2 px into the ground's top: a few pairs, an ordinary contact.
  const BodyId onTop = gridBody(w, {560, 377}, BodyType::Dynamic, true);
  w.step();
  EXPECT_TRUE(w.separating(ground, inside));
  EXPECT_FALSE(w.separating(ground, onTop));
  float y = w.position(inside).y;
  for (int s = 0; s < 200 && w.separating(ground, inside); ++s) {
    w.step();
    EXPECT_LT(w.position(inside).y, y + 0.01f);  // up, against gravity
    y = w.position(inside).y;
  }
  EXPECT_FALSE(w.separating(ground, inside));
  for (int s = 0; s < 120; ++s) w.step();
  // It came out at the top and landed on the ground, beside the other.
  EXPECT_NEAR(w.position(inside).y, 375, 1);
  EXPECT_NEAR(w.position(onTop).y, 375, 1);
}

TEST(PhysicsWorld, ACrowdIsLookedAtBodyByBodyAndItsFreedPairsInThePileAreFoundAgainCheaply) {
  // 16 bodies of 25 pieces made at one spot above a floor: they part, fall and pile up, and the
  // pairs freed in the pile come back to collide. Each joining body's box is asked about once
  // and each pair of bodies looked at once, by the first of the two (a query for each piece met
  // 43,000 fixtures in all, a query for each body 6,400, where this takes up 3,000), and
  // a freed pair has only the fixtures whose boxes meet the partner's looked up again (touching
  // the whole body had the engine ask about 398,000 pairs of pieces in this scene).
  PhysicsWorld w;  // gravity down
  gridBody(w, {500, 800}, BodyType::Static, true, 80);  // 300 to 700 wide, top at 600
  std::vector<BodyId> crowd;
  for (int i = 0; i < 16; ++i) crowd.push_back(gridBody(w, {500, 400}, BodyType::Dynamic, false));
  for (BodyId b : crowd) w.setActive(b, true);
  const BodySeparation::Work start = w.backend().separation.work();
  w.step();
  EXPECT_EQ(w.separatingPairs(), 120u);
  EXPECT_LE(w.backend().separation.work().met - start.met, crowd.size() * (crowd.size() - 1) / 2 * 25 + crowd.size() * 25);
  int steps = 1;
  for (; steps < 900 && w.separatingPairs() > 0; ++steps) w.step();
  EXPECT_EQ(w.separatingPairs(), 0u);
  EXPECT_LT(w.backend().separation.work().asked - start.asked, 330000u);
  for (int s = 0; s < 60; ++s) w.step();
  // Every pair freed collides again: the pile rests on itself, not inside itself.
  for (size_t i = 0; i < crowd.size(); ++i)
    for (size_t j = 0; j < i; ++j) EXPECT_LT(deepestOverlap(w, crowd[i], crowd[j]), 1) << i << " " << j;
}

TEST(PhysicsWorld, ACrowdOfBodiesOfManyPiecesUnfoldsOutOfTheBroadPhaseWithoutPassingThroughAWall) {
  // 12 bodies of 25 pieces at one spot, a static block just right of them: the crowd is lifted
  // out of the broad phase (the engine is asked about none of its pairs of pieces) and unfolds at
  // a capped speed; the bodies that reach the block stop at it; all come down and collide again.
  PhysicsWorld w;  // gravity down
  const BodyId block = gridBody(w, {700, 500}, BodyType::Static, true, 40);  // 600 to 800
  std::vector<BodyId> crowd;
  for (int i = 0; i < 12; ++i) crowd.push_back(gridBody(w, {540, 500}, BodyType::Dynamic, false));
  for (BodyId b : crowd) w.setActive(b, true);
  const uint64_t asked = w.backend().separation.work().asked;
  w.step();
  EXPECT_EQ(w.separatingPairs(), 66u);
  for (BodyId b : crowd) {
    EXPECT_TRUE(w.active(b));
    EXPECT_TRUE(w.backend().separation.lifted(b));
  }
  std::vector<Vec2> last;
  for (BodyId b : crowd) last.push_back(w.position(b));
  int steps = 1, liftedSteps = 0;
  for (; steps < 900 && w.separatingPairs() > 0; ++steps) {
    w.step();
    bool anyLifted = false;
    for (size_t i = 0; i < crowd.size(); ++i) {
      const bool lifted = w.backend().separation.lifted(crowd[i]);
      anyLifted |= lifted;
      const Vec2 p = w.position(crowd[i]);
      if (lifted) EXPECT_LE(std::hypot(p.x - last[i].x, p.y - last[i].y), 3.01f) << steps;  // no fall, no blast
      last[i] = p;
      EXPECT_LT(deepestOverlap(w, crowd[i], block), 1) << i << " at step " << steps;
    }
    if (anyLifted) ++liftedSteps;
    if (anyLifted && steps < 10) EXPECT_EQ(w.backend().separation.work().asked, asked) << steps;
  }
  EXPECT_EQ(w.separatingPairs(), 0u);
  EXPECT_GT(liftedSteps, 5);
  for (BodyId b : crowd) EXPECT_FALSE(w.backend().separation.lifted(b));
  for (int s = 0; s < 60; ++s) w.step();
  for (size_t i = 0; i < crowd.size(); ++i) {
    EXPECT_LT(deepestOverlap(w, crowd[i], block), 1) << i;
    for (size_t j = 0; j < i; ++j) EXPECT_LT(deepestOverlap(w, crowd[i], crowd[j]), 1) << i << " " << j;
  }
}

TEST(PhysicsWorld, ALiftedBodyMadeInactiveStaysOutAndComesBackAsAnyOther) {
  PhysicsWorld w({0, 0});
  std::vector<BodyId> crowd;
  for (int i = 0; i < 10; ++i) crowd.push_back(gridBody(w, {500, 500}, BodyType::Dynamic, false));
  for (BodyId b : crowd) w.setActive(b, true);
  w.step();
  ASSERT_TRUE(w.backend().separation.lifted(crowd[0]));
  w.setActive(crowd[0], false);
  EXPECT_FALSE(w.active(crowd[0]));
  EXPECT_FALSE(w.backend().separation.lifted(crowd[0]));
  const Vec2 at = w.position(crowd[0]);
  w.step();
  EXPECT_EQ(w.separatingPairs(), 36u);  // its pairs went with it
  EXPECT_EQ(w.position(crowd[0]).x, at.x);
  // Made active again (moved clear of the crowd), it takes part as any body does.
  w.setTransform(crowd[0], {900, 500}, 0);
  w.setActive(crowd[0], true);
  w.step();
  EXPECT_TRUE(w.active(crowd[0]));
  EXPECT_FALSE(w.backend().separation.lifted(crowd[0]));
  // A lifted body made static comes back into the broad phase first.
  ASSERT_TRUE(w.backend().separation.lifted(crowd[1]));
  w.setType(crowd[1], BodyType::Static);
  EXPECT_FALSE(w.backend().separation.lifted(crowd[1]));
  EXPECT_TRUE(w.backend().find(crowd[1])->IsEnabled());
}
