// The particle system's bookkeeping: creation and its limits, group fills, deletion by region,
// parameters, bad input, and determinism.
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <cmath>
#include <vector>

#include "platform/particles/DamBreak.h"
#include "platform/particles/ParticleSystem.h"

using tess::Color;
using tess::ParticleGroupDef;
using tess::ParticleShape;
using tess::ParticleSystem;

namespace {

constexpr float kDt = 1.0f / 60.0f;
const b2Vec2 kGravity(0.0f, 10.0f);

// The game's liquid: radius 9 px at 50 px/m, density 0.5, half gravity.
ParticleSystem gameSystem(int32_t maxCount = 20000) {
  tess::ParticleSystemDef def;
  def.radius = 0.18f;
  def.density = 0.5f;
  def.gravityScale = 0.5f;
  def.maxCount = maxCount;
  return ParticleSystem(def);
}

bool allFinite(const ParticleSystem& ps) {
  for (int32_t i = 0; i < ps.count(); ++i) {
    if (!std::isfinite(ps.positionX()[i]) || !std::isfinite(ps.positionY()[i]) ||
        !std::isfinite(ps.velocityX()[i]) || !std::isfinite(ps.velocityY()[i]))
      return false;
  }
  return true;
}

float maxSpeed(const ParticleSystem& ps) {
  float m = 0.0f;
  for (int32_t i = 0; i < ps.count(); ++i)
    m = std::max(m, std::hypot(ps.velocityX()[i], ps.velocityY()[i]));
  return m;
}

}  // namespace

TEST(ParticleSystem, CreationStopsAtTheMaximumAndRefusesBadNumbers) {
  ParticleSystem ps = gameSystem(5);
  for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(ps.createParticle(0, float(i), 0, 0, 0, Color{}), i);
  EXPECT_EQ(ps.createParticle(0, 9, 0, 0, 0, Color{}), -1);
  EXPECT_EQ(ps.count(), 5);

  // Lowering the maximum keeps what exists but makes nothing new; raising it allows more.
  ps.setMaxCount(3);
  EXPECT_EQ(ps.count(), 5);
  EXPECT_EQ(ps.createParticle(0, 9, 0, 0, 0, Color{}), -1);
  ps.setMaxCount(7);
  EXPECT_GE(ps.createParticle(0, 9, 0, 0, 0, Color{}), 0);

  const float inf = INFINITY, nan = NAN;
  EXPECT_EQ(ps.createParticle(0, nan, 0, 0, 0, Color{}), -1);
  EXPECT_EQ(ps.createParticle(0, 0, inf, 0, 0, Color{}), -1);
  EXPECT_EQ(ps.createParticle(0, 0, 0, nan, 0, Color{}), -1);
  EXPECT_EQ(ps.createParticle(0, 2e6f, 0, 0, 0, Color{}), -1);  // past the world's reach
  EXPECT_EQ(ps.count(), 6);

  // A group that does not fit is cut at the maximum, never past it.
  ParticleGroupDef g;
  g.halfWidth = g.halfHeight = 2.0f;
  EXPECT_EQ(ps.createGroup(g), 1);
  EXPECT_EQ(ps.count(), 7);
  EXPECT_EQ(ps.createGroup(g), 0);
}

TEST(ParticleSystem, BoxGroupFillsItsTurnedBoxWithTheGroupsMotion) {
  ParticleSystem ps = gameSystem();
  ParticleGroupDef g;
  g.flags = 288;
  g.shape = ParticleShape::Box;
  g.halfWidth = 1.0f;
  g.halfHeight = 0.5f;
  g.center.Set(3.0f, -2.0f);
  g.angle = 0.6f;
  g.velocity.Set(1.0f, -2.0f);
  g.angularVelocity = 1.5f;
  g.color = Color::rgb(0x12AB34);
  const int32_t made = ps.createGroup(g);
  // 0.27 m spacing: 7 columns, 3 rows, the middle row staggered with one fewer.
  EXPECT_EQ(made, 20);
  ASSERT_EQ(ps.count(), made);
  const b2Rot q(g.angle);
  const uint32_t group = ps.groupOf(0);
  EXPECT_NE(group, 0u);
  for (int32_t i = 0; i < made; ++i) {
    const b2Vec2 r(ps.positionX()[i] - g.center.x, ps.positionY()[i] - g.center.y);
    const b2Vec2 local = b2MulT(q, r);
    EXPECT_LE(std::fabs(local.x), g.halfWidth + 1e-4f);
    EXPECT_LE(std::fabs(local.y), g.halfHeight + 1e-4f);
    // Velocity of a point of a turning body: v + ω × r.
    EXPECT_NEAR(ps.velocityX()[i], g.velocity.x - g.angularVelocity * r.y, 1e-4f);
    EXPECT_NEAR(ps.velocityY()[i], g.velocity.y + g.angularVelocity * r.x, 1e-4f);
    EXPECT_EQ(ps.flags()[i], 288u);
    EXPECT_EQ(ps.colors()[i], g.color);
    EXPECT_EQ(ps.groupOf(i), group);
  }
  // A second group gets its own id.
  g.center.Set(10, 10);
  ps.createGroup(g);
  EXPECT_NE(ps.groupOf(ps.count() - 1), group);
}

TEST(ParticleSystem, CircleGroupFillsItsDiscAndDegenerateShapesMakeNothing) {
  ParticleSystem ps = gameSystem();
  ParticleGroupDef g;
  g.shape = ParticleShape::Circle;
  g.radius = 1.6f;
  g.center.Set(-1.0f, 2.0f);
  const int32_t made = ps.createGroup(g);
  const float spacing = 0.27f;
  const float expected = 3.14159f * g.radius * g.radius / (spacing * spacing);
  EXPECT_NEAR(float(made), expected, 0.15f * expected);
  bool centre = false;
  for (int32_t i = 0; i < made; ++i) {
    const float dx = ps.positionX()[i] - g.center.x, dy = ps.positionY()[i] - g.center.y;
    EXPECT_LE(std::hypot(dx, dy), g.radius + 1e-4f);
    centre |= std::hypot(dx, dy) < 1e-5f;
  }
  EXPECT_TRUE(centre);

  // A tiny circle still holds its centre; no size, negative sizes and NaN hold nothing.
  g.radius = 0.05f;
  EXPECT_EQ(ps.createGroup(g), 1);
  for (float bad : {0.0f, -1.0f, NAN, INFINITY}) {
    g.radius = bad;
    EXPECT_EQ(ps.createGroup(g), 0) << bad;
  }
  ParticleGroupDef box;
  box.halfWidth = 0.0f;
  box.halfHeight = 1.0f;
  EXPECT_EQ(ps.createGroup(box), 0);
  box.halfWidth = 1.0f;
  box.angle = NAN;
  EXPECT_EQ(ps.createGroup(box), 0);
}

TEST(ParticleSystem, AGroupMadeAgainstStaticBodiesLeavesOutThePointsInsideThem) {
  // A ball of liquid from a bomb lying on the floor: half of the disc is inside the ground, and
  // a dynamic box sits in the other half (the liquid pushes a body aside, but never a wall).
  b2World world(kGravity);
  b2BodyDef gd;
  b2Body* ground = world.CreateBody(&gd);
  b2PolygonShape floor;
  floor.SetAsBox(10.0f, 2.0f, b2Vec2(0, 2.0f), 0.0f);  // the ground below y = 0
  ground->CreateFixture(&floor, 0.0f);
  b2BodyDef bd;
  bd.type = b2_dynamicBody;
  bd.position.Set(0.0f, -1.0f);
  b2Body* box = world.CreateBody(&bd);
  b2PolygonShape square;
  square.SetAsBox(0.4f, 0.4f);
  box->CreateFixture(&square, 1.0f);

  ParticleGroupDef g;
  g.shape = ParticleShape::Circle;
  g.radius = 2.0f;
  auto made = [&](const b2World* outside, int32_t& inGround, int32_t& inBox) {
    ParticleSystem ps = gameSystem();
    g.outside = outside;
    const int32_t n = ps.createGroup(g);
    inGround = inBox = 0;
    for (int32_t i = 0; i < n; ++i) {
      const b2Vec2 p(ps.positionX()[i], ps.positionY()[i]);
      inGround += ground->GetFixtureList()->TestPoint(p);
      inBox += box->GetFixtureList()->TestPoint(p);
    }
    return n;
  };
  int32_t inGround = 0, inBox = 0;
  const int32_t whole = made(nullptr, inGround, inBox);
  EXPECT_GT(inGround, whole / 3);  // without the world, the disc's lower half lies in the ground
  const int32_t kept = made(&world, inGround, inBox);
  EXPECT_EQ(inGround, 0);
  EXPECT_GT(inBox, 0);  // only static bodies keep particles out
  EXPECT_GT(kept, whole / 3);
  EXPECT_LT(kept, whole);
}

TEST(ParticleSystem, DeletionRemovesExactlyTheParticlesInsideTheRegion) {
  ParticleSystem ps = gameSystem();
  std::vector<b2Vec2> points;
  for (int y = -10; y <= 10; ++y)
    for (int x = -10; x <= 10; ++x) points.push_back({0.1f * float(x), 0.1f * float(y)});
  auto fill = [&] {
    ps.clear();
    for (const b2Vec2& p : points) ps.createParticle(0, p.x, p.y, 0, 0, Color{});
  };
  // Box: edges count as inside.
  fill();
  const float cx = 0.2f, cy = -0.1f, hw = 0.35f, hh = 0.5f;
  int32_t inside = 0;
  for (const b2Vec2& p : points) inside += std::fabs(p.x - cx) <= hw && std::fabs(p.y - cy) <= hh;
  EXPECT_EQ(ps.deleteBox(cx, cy, hw, hh), inside);
  EXPECT_EQ(ps.count(), int32_t(points.size()) - inside);
  for (int32_t i = 0; i < ps.count(); ++i)
    EXPECT_FALSE(std::fabs(ps.positionX()[i] - cx) <= hw && std::fabs(ps.positionY()[i] - cy) <= hh);

  // Circle.
  fill();
  const float r = 0.42f;
  inside = 0;
  for (const b2Vec2& p : points) inside += (p.x - cx) * (p.x - cx) + (p.y - cy) * (p.y - cy) <= r * r;
  EXPECT_EQ(ps.deleteCircle(cx, cy, r), inside);
  for (int32_t i = 0; i < ps.count(); ++i)
    EXPECT_GT(std::hypot(ps.positionX()[i] - cx, ps.positionY()[i] - cy), r - 1e-5f);

  // Regions that cannot hold anything delete nothing.
  fill();
  EXPECT_EQ(ps.deleteBox(0, 0, -1, 1), 0);
  EXPECT_EQ(ps.deleteBox(NAN, 0, 1, 1), 0);
  EXPECT_EQ(ps.deleteCircle(0, 0, NAN), 0);
  EXPECT_EQ(ps.count(), int32_t(points.size()));
  // The whole scene at once (the game's stop).
  EXPECT_EQ(ps.deleteBox(0, 0, 1e6f, 1e6f), int32_t(points.size()));
  EXPECT_EQ(ps.count(), 0);
}

TEST(ParticleSystem, SettersKeepTheirValueOnBadInput) {
  ParticleSystem ps = gameSystem();
  ps.setRadius(0.0f);
  ps.setRadius(-1.0f);
  ps.setRadius(NAN);
  EXPECT_FLOAT_EQ(ps.radius(), 0.18f);
  ps.setDensity(0.0f);
  ps.setDensity(INFINITY);
  EXPECT_FLOAT_EQ(ps.density(), 0.5f);
  ps.setDensity(1.25f);
  EXPECT_FLOAT_EQ(ps.density(), 1.25f);
  ps.setDamping(NAN);
  EXPECT_FLOAT_EQ(ps.damping(), 1.0f);
  ps.setDamping(9.0f);
  EXPECT_FLOAT_EQ(ps.damping(), 4.0f);
  ps.setDamping(-1.0f);
  EXPECT_FLOAT_EQ(ps.damping(), 0.0f);
  ps.setGravityScale(NAN);
  EXPECT_FLOAT_EQ(ps.gravityScale(), 0.5f);
  ps.setMaxCount(-5);
  EXPECT_EQ(ps.maxCount(), 0);
}

TEST(ParticleSystem, StepIgnoresBadTimeAndSurvivesEmptyAndFarFlungStates) {
  ParticleSystem ps = gameSystem();
  ps.step(kDt, nullptr, kGravity);  // nothing to do
  ps.createParticle(256, 0, 0, 1, 0, Color{});
  ps.createParticle(256, 1e6f, -1e6f, 0, 0, Color{});  // far away: a sparse grid, not a huge one
  ps.createParticle(256, 0.1f, 0, 0, 0, Color{});
  const uint64_t h = ps.stateHash();
  for (float bad : {0.0f, -kDt, NAN, INFINITY}) ps.step(bad, nullptr, kGravity);
  EXPECT_EQ(ps.stateHash(), h);
  ps.step(kDt, nullptr, b2Vec2(NAN, 1.0f));  // unusable gravity counts as none
  for (int s = 0; s < 30; ++s) ps.step(kDt, nullptr, kGravity);
  EXPECT_EQ(ps.count(), 3);
  EXPECT_TRUE(allFinite(ps));
}

TEST(ParticleSystem, StackedParticlesPartWithoutRunningAway) {
  // Blobs made on top of each other (a source's blob mode every other frame) must part
  // without a blow-up: no NaN, no speed past the limit of one diameter a step.
  ParticleSystem ps = gameSystem();
  ParticleGroupDef g;
  g.flags = 256;
  g.shape = ParticleShape::Circle;
  g.radius = 1.6f;
  for (int s = 0; s < 40; ++s) {
    if (s % 2 == 0) ps.createGroup(g);
    ps.step(kDt, nullptr, kGravity);
    ASSERT_TRUE(allFinite(ps));
    ASSERT_LE(maxSpeed(ps), 2.0f * ps.radius() / kDt + 1e-3f);
  }
}

TEST(ParticleSystem, SameInputsGiveBitIdenticalParticles) {
  auto run = [](float nudge) {
    b2World world(tess::DamBreak::gravity());
    ParticleSystem ps;
    tess::DamBreakSetup setup;
    setup.particles = 900;
    setup.flags = 416;
    setup.boxes = 3;
    tess::DamBreak::build(world, ps, setup);
    ps.createParticle(320, 40.0f + nudge, -30.0f, 0, 0, Color::rgb(0xFF0000));
    ParticleGroupDef solid;
    solid.groupFlags = tess::particle_group_flags::kSolid;
    solid.halfWidth = solid.halfHeight = 2.0f;
    solid.center.Set(60.0f, -40.0f);
    ps.createGroup(solid);
    std::vector<uint64_t> hashes;
    for (int s = 0; s < 120; ++s) {
      world.Step(tess::DamBreak::kTimeStep, 8, 3);
      ps.step(tess::DamBreak::kTimeStep, &world, tess::DamBreak::gravity());
      if (s % 40 == 39) hashes.push_back(ps.stateHash());
    }
    return hashes;
  };
  const auto a = run(0.0f), b = run(0.0f), c = run(1e-3f);
  EXPECT_EQ(a, b);
  EXPECT_NE(a.back(), c.back());
  EXPECT_NE(a.front(), a.back());
}

TEST(ParticleSystem, AnyMixOfGameOperationsStaysFiniteAndWithinLimits) {
  // A seeded jumble of what the game can do: every kind and group flag, sources inside
  // bodies, deletions, parameter changes mid-run, gravity turned every way, moving bodies.
  b2World world(kGravity);
  ParticleSystem ps = gameSystem(3000);
  b2BodyDef gd;
  b2Body* ground = world.CreateBody(&gd);
  b2PolygonShape floor;
  floor.SetAsBox(12.0f, 0.5f, b2Vec2(0, 0.5f), 0.0f);
  ground->CreateFixture(&floor, 0.0f);
  b2EdgeShape edge;
  edge.SetTwoSided(b2Vec2(-6, -3), b2Vec2(2, -1));
  ground->CreateFixture(&edge, 0.0f);
  std::vector<b2Body*> bodies;
  for (int k = 0; k < 4; ++k) {
    b2BodyDef bd;
    bd.type = k == 3 ? b2_kinematicBody : b2_dynamicBody;
    bd.position.Set(-4.0f + 2.5f * float(k), -4.0f);
    b2Body* b = world.CreateBody(&bd);
    b2CircleShape c;
    c.m_radius = 0.6f;
    b2PolygonShape p;
    p.SetAsBox(0.7f, 0.4f);
    b->CreateFixture(k % 2 ? static_cast<b2Shape*>(&c) : static_cast<b2Shape*>(&p), 0.3f + k);
    if (k == 3) b->SetLinearVelocity(b2Vec2(3.0f, 0.0f));
    bodies.push_back(b);
  }
  uint64_t seed = 12345;
  auto rnd = [&seed](float lo, float hi) {
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    return lo + (hi - lo) * float(seed >> 40) / float(1 << 24);
  };
  const uint32_t kinds[] = {256, 288, 384, 320, 416, 0, 64};
  b2Vec2 g = kGravity;
  for (int s = 0; s < 600; ++s) {
    const uint32_t kind = kinds[s / 60 % 7];
    if (s % 3 == 0)
      ps.createParticle(kind, rnd(-5, 5), rnd(-8, -4), rnd(-20, 20), rnd(-20, 20), Color{});
    if (s % 25 == 0) {
      ParticleGroupDef def;
      def.flags = kind;
      def.groupFlags = s % 50 == 0 ? tess::particle_group_flags::kSolid : 0;
      def.shape = s % 2 ? ParticleShape::Circle : ParticleShape::Box;
      def.radius = rnd(0.1f, 1.6f);
      def.halfWidth = rnd(0.1f, 1.5f);
      def.halfHeight = rnd(0.1f, 1.5f);
      def.center = bodies[size_t(s / 25) % bodies.size()]->GetPosition();  // inside a body
      def.angle = rnd(-3, 3);
      def.velocity.Set(rnd(-8, 8), rnd(-8, 8));
      def.angularVelocity = rnd(-2, 2);
      ps.createGroup(def);
    }
    if (s % 40 == 20) ps.deleteCircle(rnd(-5, 5), rnd(-5, 0), rnd(0.2f, 2.0f));
    if (s % 90 == 45) ps.deleteBox(rnd(-5, 5), rnd(-5, 0), rnd(0.5f, 3.0f), rnd(0.5f, 3.0f));
    if (s % 100 == 50) {
      ps.setDensity(rnd(0.01f, 2.0f));
      ps.setDamping(rnd(0.1f, 2.0f));
      g.Set(rnd(-10, 10), rnd(-10, 10));
      world.SetGravity(g);
    }
    if (s == 300) ps.setRadius(0.25f);
    world.Step(kDt, 8, 3);
    ps.step(kDt, &world, g);
    ASSERT_LE(ps.count(), ps.maxCount());
    ASSERT_TRUE(allFinite(ps)) << "step " << s;
    ASSERT_LE(maxSpeed(ps), 2.0f * ps.radius() / kDt + 1e-3f) << "step " << s;
    for (const b2Body* b : bodies) ASSERT_TRUE(std::isfinite(b->GetPosition().x) && std::isfinite(b->GetLinearVelocity().y));
  }
  EXPECT_GT(ps.count(), 100);
}

TEST(ParticleSystem, SlowJetsOfOverlappingNewcomersStayJets) {
  // A source emitting a particle every other step at a few m/s makes each newcomer deep inside
  // the one before. They must part gently into a stream, not burst into spray: no particle
  // much faster than gravity alone makes the oldest one, none climbing above the nozzle.
  // A glue jet (tensile) fast enough to draw out holds together as one strand (a slower one
  // drips).
  struct Case {
    uint32_t flags;
    float speed;  // m/s
    bool strand;
  };
  for (const Case c : {Case{256, 1.0f, false}, Case{256, 3.0f, false}, Case{256, 6.0f, false},
                       Case{384, 2.0f, false}, Case{384, 5.0f, true}}) {
    ParticleSystem ps = gameSystem();
    const float d = 2.0f * ps.radius();
    const float g = kGravity.y * ps.gravityScale();
    float fastest = 0.0f, highest = 0.0f;
    for (int32_t s = 0; s < 200; ++s) {
      if (s % 2 == 0) ps.createParticle(c.flags, 0.0f, 0.0f, c.speed, 0.0f, Color{});
      ps.step(kDt, nullptr, kGravity);
      const float t = float(s + 1) * kDt;
      fastest = std::max(fastest, maxSpeed(ps) - std::hypot(c.speed, g * t));
      for (int32_t i = 0; i < ps.count(); ++i) highest = std::max(highest, -ps.positionY()[i]);
      if (s == 59 && c.strand) {
        // One strand: every particle linked to the first through neighbours closer than d.
        const int32_t n = ps.count();
        std::vector<int32_t> reached{0};
        std::vector<bool> seen(size_t(n), false);
        seen[0] = true;
        for (size_t k = 0; k < reached.size(); ++k)
          for (int32_t j = 0; j < n; ++j) {
            const int32_t i = reached[k];
            if (!seen[size_t(j)] && std::hypot(ps.positionX()[i] - ps.positionX()[j],
                                               ps.positionY()[i] - ps.positionY()[j]) < d) {
              seen[size_t(j)] = true;
              reached.push_back(j);
            }
          }
        EXPECT_EQ(int32_t(reached.size()), n) << "glue jet at " << c.speed << " m/s breaks up";
      }
    }
    EXPECT_LT(fastest, 3.0f) << "flags " << c.flags << " at " << c.speed << " m/s";
    EXPECT_LT(highest, 2.0f * d) << "flags " << c.flags << " at " << c.speed << " m/s";
  }
}

TEST(ParticleSystem, ACrowdOnOnePointKeepsItsPairsBoundedAndGivesItsRoomBack) {
  // 3000 particles made within a centimetre of one point of a tank, as liquid drawn into a
  // body is pushed out onto one line: every particle is within a diameter of every other, four
  // and a half million pairs. The pairs a particle keeps are bounded, and so are the step's
  // memory and counted work; the crowd parts and settles, and once it has, the room the
  // crowded steps took is given back.
  b2World world(kGravity);
  b2BodyDef bd;
  b2Body* tank = world.CreateBody(&bd);
  b2PolygonShape wall;
  wall.SetAsBox(10.0f, 0.5f, b2Vec2(10.0f, 0.5f), 0.0f);
  tank->CreateFixture(&wall, 0.0f);
  wall.SetAsBox(0.5f, 10.0f, b2Vec2(-0.5f, -9.0f), 0.0f);
  tank->CreateFixture(&wall, 0.0f);
  wall.SetAsBox(0.5f, 10.0f, b2Vec2(20.5f, -9.0f), 0.0f);
  tank->CreateFixture(&wall, 0.0f);
  ParticleSystem ps = gameSystem();
  for (int k = 0; k < 3000; ++k)
    ps.createParticle(256, 10.0f + 0.01f * float(k % 31) / 31.0f, -1.0f - 0.01f * float(k / 31) / 97.0f, 0, 0, Color{});
  int64_t crowdedRoom = 0;
  double mostWork = 0;
  for (int s = 0; s < 900; ++s) {
    ps.step(kDt, &world, kGravity);
    ASSERT_LE(ps.stats().pairCount, int64_t(tess::ParticlePairs::kMaxPairsPerParticle) * ps.count()) << "step " << s;
    mostWork = std::max(mostWork, double(ps.stats().pairWork) / ps.count());
    if (s < 10) crowdedRoom = std::max(crowdedRoom, ps.stats().pairRoom);
  }
  ASSERT_TRUE(allFinite(ps));
  EXPECT_EQ(ps.count(), 3000);
  // The search stops at the most pairs a particle keeps: the crowded steps measured a few
  // hundred candidates a particle, not the thousands within reach.
  EXPECT_LT(mostWork, 10.0 * tess::ParticlePairs::kMaxPairsPerParticle);
  // Settled: a pool on the tank's floor with water's few pairs a particle...
  EXPECT_LT(float(ps.stats().pairCount) / float(ps.count()), 6.0f);
  // ...and room for a few times its pairs, far less than the crowd took.
  EXPECT_LT(ps.stats().pairRoom, crowdedRoom / 4);
  EXPECT_LT(ps.stats().pairRoom, 8 * int64_t(ps.stats().pairCount) + 32 * 1024);
}
