// The coupling with Box2D: particles never cross a thin edge, even at 1000 px/s; they stay out
// of solid fixtures, even squeezed there by a moving body; a light body floats and a heavy one
// sinks; the impulses between particles and a body are equal and opposite; sensors let liquid
// through.
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <cmath>
#include <map>
#include <vector>

#include "platform/particles/ParticleSystem.h"

using tess::Color;
using tess::ParticleGroupDef;
using tess::ParticleSystem;

namespace {

constexpr float kDt = 1.0f / 60.0f;
const b2Vec2 kGravity(0.0f, 10.0f);
// 1000 px/s at the game's 50 px/m.
constexpr float kFast = 20.0f;

void gameLiquid(ParticleSystem& ps) {
  ps.setRadius(0.18f);
  ps.setDensity(0.5f);
  ps.setGravityScale(0.5f);
  ps.setMaxCount(20000);
}

void step(b2World& w, ParticleSystem& ps, b2Vec2 g = kGravity) {
  w.Step(kDt, 8, 3);
  ps.step(kDt, &w, g);
}

// Particles carry their identity in their colour (kind 0 never mixes), so that each can be
// followed from step to step.
Color idColor(uint32_t id) { return Color{uint8_t(id), uint8_t(id >> 8), uint8_t(id >> 16), 255}; }
uint32_t idOf(Color c) { return uint32_t(c.r) | uint32_t(c.g) << 8 | uint32_t(c.b) << 16; }

b2Body* staticBody(b2World& w, float angle = 0.0f) {
  b2BodyDef bd;
  bd.angle = angle;
  return w.CreateBody(&bd);
}

void box(b2Body* b, float cx, float cy, float hw, float hh, float angle = 0.0f) {
  b2PolygonShape s;
  s.SetAsBox(hw, hh, b2Vec2(cx, cy), angle);
  b->CreateFixture(&s, 0.0f);
}

bool insideBody(const b2Body* b, b2Vec2 p) {
  for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
    if (f->TestPoint(p)) return true;
  return false;
}

}  // namespace

TEST(ParticleBodies, ThinEdgesAndChainsStopParticlesAt1000PixelsPerSecond) {
  // Streams fired straight at a two-sided edge (and at a chain) turned every way: no particle
  // may pass through the segment in any step.
  int32_t crossings = 0, fired = 0;
  for (int shape = 0; shape < 2; ++shape) {
    for (int a = 0; a < 8; ++a) {
      b2World world(kGravity);
      ParticleSystem ps;
      gameLiquid(ps);
      const float angle = 0.4f * float(a);
      b2Body* g = staticBody(world, angle);
      if (shape == 0) {
        b2EdgeShape e;
        e.SetTwoSided(b2Vec2(-5, 0), b2Vec2(5, 0));
        g->CreateFixture(&e, 0.0f);
      } else {
        const b2Vec2 pts[3] = {{-5, 0}, {0, 0}, {5, 0}};
        b2ChainShape c;
        c.CreateChain(pts, 3, b2Vec2(-6, 0), b2Vec2(6, 0));
        g->CreateFixture(&c, 0.0f);
      }
      const b2Rot q(angle);
      const b2Vec2 up = b2Mul(q, b2Vec2(0, -1));
      std::map<uint32_t, b2Vec2> before;
      uint32_t next = 1;
      for (int s = 0; s < 200; ++s) {
        if (s % 3 == 0 && s < 150) {
          for (int k = -3; k <= 3; ++k) {
            const b2Vec2 p = b2Mul(q, b2Vec2(0.7f * float(k), 0)) + 1.5f * up;
            const b2Vec2 v = -kFast * up + b2Vec2(0.5f * float(k), 0);
            ps.createParticle(0, p.x, p.y, v.x, v.y, idColor(next++));
            ++fired;
          }
        }
        for (int32_t i = 0; i < ps.count(); ++i)
          before[idOf(ps.colors()[i])] = b2MulT(g->GetTransform(), b2Vec2(ps.positionX()[i], ps.positionY()[i]));
        step(world, ps);
        for (int32_t i = 0; i < ps.count(); ++i) {
          const b2Vec2 o = before[idOf(ps.colors()[i])];
          const b2Vec2 l = b2MulT(g->GetTransform(), b2Vec2(ps.positionX()[i], ps.positionY()[i]));
          if (o.y == 0.0f || l.y == 0.0f || (o.y < 0.0f) == (l.y < 0.0f)) continue;
          const float x = o.x + o.y / (o.y - l.y) * (l.x - o.x);
          crossings += std::fabs(x) <= 5.0f;
        }
      }
    }
  }
  EXPECT_GT(fired, 1000);
  EXPECT_EQ(crossings, 0);
}

TEST(ParticleBodies, ParticlesStayOutOfSolidFixtures) {
  b2World world(kGravity);
  ParticleSystem ps;
  gameLiquid(ps);
  b2Body* g = staticBody(world);
  box(g, 0.0f, 0.0f, 1.0f, 0.5f, 0.3f);
  b2CircleShape circle;
  circle.m_p.Set(3.0f, 0.0f);
  circle.m_radius = 0.8f;
  g->CreateFixture(&circle, 0.0f);
  int32_t inside = 0;
  for (int s = 0; s < 400; ++s) {
    if (s % 3 == 0 && s < 300)
      for (int k = 0; k < 10; ++k) ps.createParticle(256, -1.2f + 0.5f * float(k), -3.0f, 0, 15, Color{});
    step(world, ps);
    for (int32_t i = 0; i < ps.count(); ++i) {
      const b2Vec2 p(ps.positionX()[i], ps.positionY()[i]);
      for (const b2Fixture* f = g->GetFixtureList(); f; f = f->GetNext()) inside += f->TestPoint(p);
    }
  }
  EXPECT_GT(ps.count(), 500);
  EXPECT_EQ(inside, 0);

  // A particle made inside a fixture is pushed out along the shortest way.
  ps.clear();
  ps.createParticle(0, 0.05f, 0.3f, 0, 0, Color{});  // just inside the box's lower face
  step(world, ps, b2Vec2(0, 0));
  EXPECT_FALSE(g->GetFixtureList()->GetNext()->TestPoint(b2Vec2(ps.positionX()[0], ps.positionY()[0])));
  EXPECT_GT(ps.positionY()[0], 0.3f);
}

TEST(ParticleBodies, LightBodiesFloatAndHeavyOnesSink) {
  struct Case {
    float density;
    bool floats;
  };
  for (const Case c : {Case{0.1f, true}, Case{0.25f, true}, Case{2.0f, false}, Case{5.0f, false}}) {
    b2World world(kGravity);
    ParticleSystem ps;
    gameLiquid(ps);
    b2Body* g = staticBody(world);
    box(g, 5.0f, 0.5f, 6.0f, 0.5f);
    box(g, -0.5f, -5.0f, 0.5f, 5.0f);
    box(g, 10.5f, -5.0f, 0.5f, 5.0f);
    ParticleGroupDef pool;
    pool.flags = 256;
    pool.halfWidth = 5.0f;
    pool.halfHeight = 1.5f;
    pool.center.Set(5.0f, -1.5f);
    ps.createGroup(pool);
    for (int s = 0; s < 180; ++s) step(world, ps);
    float surface = 0.0f;
    for (int32_t i = 0; i < ps.count(); ++i) surface = std::max(surface, -ps.positionY()[i]);

    b2BodyDef bd;
    bd.type = b2_dynamicBody;
    bd.position.Set(5.0f, -surface - 1.0f);
    b2Body* body = world.CreateBody(&bd);
    b2PolygonShape s;
    s.SetAsBox(0.6f, 0.6f);
    body->CreateFixture(&s, c.density);
    for (int k = 0; k < 600; ++k) step(world, ps);
    const float h = -body->GetPosition().y;
    if (c.floats) {
      EXPECT_GT(h, surface - 0.3f) << c.density;
    } else {
      EXPECT_LT(h, 1.0f) << c.density;  // on the floor (its half-size is 0.6 m)
    }
  }
}

TEST(ParticleBodies, ParticleAndBodyImpulsesAreEqualAndOpposite) {
  // No gravity and no walls: a stream of particles hits a free box; the momentum of the
  // particles and the box together does not change.
  b2World world(b2Vec2(0, 0));
  ParticleSystem ps;
  gameLiquid(ps);
  b2BodyDef bd;
  bd.type = b2_dynamicBody;
  bd.position.Set(3.0f, 0.0f);
  b2Body* body = world.CreateBody(&bd);
  b2PolygonShape s;
  s.SetAsBox(0.5f, 0.5f);
  body->CreateFixture(&s, 1.0f);
  const float mp = ps.particleMass();
  auto momentum = [&] {
    b2Vec2 m = body->GetMass() * body->GetLinearVelocity();
    for (int32_t i = 0; i < ps.count(); ++i) m += mp * b2Vec2(ps.velocityX()[i], ps.velocityY()[i]);
    return m;
  };
  for (int k = 0; k < 6; ++k) ps.createParticle(0, 0.0f, -0.6f + 0.24f * float(k), 5.0f, 0.3f, Color{});
  const b2Vec2 m0 = momentum();
  for (int i = 0; i < 90; ++i) step(world, ps, b2Vec2(0, 0));
  const b2Vec2 m1 = momentum();
  EXPECT_GT(body->GetLinearVelocity().x, 0.05f);  // the box was pushed
  EXPECT_NEAR(m1.x, m0.x, 1e-3f * std::fabs(m0.x) + 1e-4f);
  EXPECT_NEAR(m1.y, m0.y, 1e-3f * std::fabs(m0.x) + 1e-4f);
}

TEST(ParticleBodies, SensorsAndDisabledBodiesLetLiquidThrough) {
  b2World world(kGravity);
  ParticleSystem ps;
  gameLiquid(ps);
  b2Body* sensorBody = staticBody(world);
  b2PolygonShape s;
  s.SetAsBox(3.0f, 0.5f, b2Vec2(0, 0), 0.0f);
  b2FixtureDef fd;
  fd.shape = &s;
  fd.isSensor = true;
  sensorBody->CreateFixture(&fd);
  b2Body* off = staticBody(world);
  box(off, 0.0f, 2.0f, 3.0f, 0.5f);
  off->SetEnabled(false);
  ps.createParticle(256, 0.0f, -2.0f, 0.0f, 5.0f, Color{});
  for (int k = 0; k < 90; ++k) step(world, ps);
  EXPECT_GT(ps.positionY()[0], 3.0f);
  EXPECT_EQ(ps.stats().bodyContactCount, 0);
}

TEST(ParticleBodies, ABodyThatSqueezesLiquidAgainstAStaticWallNeverPushesItIn) {
  // A box that overlaps a static wall a little (as a body pressed against it does), with liquid
  // inside it by the wall: the box pushes the particles out through its nearest face, toward the
  // wall, but the wall has the last word, so none ends inside it. From either side, and with the
  // wall made before or after the box (the order the fixtures are met in).
  for (int side : {1, -1})
    for (bool wallFirst : {true, false}) {
      SCOPED_TRACE(::testing::Message() << "side " << side << (wallFirst ? ", wall first" : ", box first"));
      b2World world(b2Vec2(0, 0));
      ParticleSystem ps;
      gameLiquid(ps);
      b2Body* wall = nullptr;
      auto makeWall = [&] {
        wall = staticBody(world);
        box(wall, 1.5f * float(side), 0.0f, 0.5f, 2.0f);  // its face at x = 1 (or -1)
      };
      if (wallFirst) makeWall();
      b2BodyDef bd;
      bd.type = b2_kinematicBody;
      bd.position.Set(0.52f * float(side), 0.0f);  // its face 0.02 m into the wall
      b2Body* press = world.CreateBody(&bd);
      b2PolygonShape s;
      s.SetAsBox(0.5f, 1.0f);
      press->CreateFixture(&s, 1.0f);
      if (!wallFirst) makeWall();
      for (int k = 0; k < 5; ++k) ps.createParticle(256, 0.96f * float(side), -0.8f + 0.4f * float(k), 0, 0, Color{});
      int inside = 0;
      for (int k = 0; k < 30; ++k) {
        step(world, ps, b2Vec2(0, 0));
        for (int32_t i = 0; i < ps.count(); ++i)
          inside += insideBody(wall, b2Vec2(ps.positionX()[i], ps.positionY()[i]));
      }
      EXPECT_EQ(ps.count(), 5);
      EXPECT_EQ(inside, 0);
    }
}

TEST(ParticleBodies, LiquidInASlitNarrowerThanAParticleStaysBetweenTheLineAndTheGround) {
  // A two-sided line 0.08 m over a box's top face (less than the gap a particle keeps from a
  // surface): particles in the slit, a pool resting on the line above them, liquid poured at the
  // slit's open ends. No particle may end inside the box or cross the line, whichever of the two
  // the particle meets first.
  for (bool lineFirst : {true, false}) {
    SCOPED_TRACE(lineFirst ? "line made first" : "box made first");
    b2World world(kGravity);
    ParticleSystem ps;
    gameLiquid(ps);
    b2Body* line = nullptr;
    auto makeLine = [&] {
      line = staticBody(world);
      for (int k = 0; k < 6; ++k) {  // in pieces, as a dragged line is
        b2EdgeShape e;
        e.SetTwoSided(b2Vec2(-3.0f + float(k), -0.08f), b2Vec2(-2.0f + float(k), -0.08f));
        line->CreateFixture(&e, 0.0f);
      }
    };
    if (lineFirst) makeLine();
    b2Body* ground = staticBody(world);
    box(ground, 0.0f, 1.0f, 2.5f, 1.0f);  // its top face at y = 0
    if (!lineFirst) makeLine();
    const int32_t inSlit = 20;
    for (int k = 0; k < inSlit; ++k) ps.createParticle(0, -2.3f + 0.24f * float(k), -0.04f, 0, 0, idColor(uint32_t(k + 1)));
    ParticleGroupDef pool;
    pool.halfWidth = 2.8f;
    pool.halfHeight = 1.0f;
    pool.center.Set(0.0f, -1.3f);
    ps.createGroup(pool);
    std::map<uint32_t, b2Vec2> before;
    int inside = 0, across = 0, stayed = 0;
    for (int s = 0; s < 240; ++s) {
      if (s < 120 && s % 4 == 0)
        for (float side : {-1.0f, 1.0f}) ps.createParticle(0, 3.4f * side, -0.04f, -4.0f * side, 0, Color{});
      for (int32_t i = 0; i < ps.count(); ++i)
        before[idOf(ps.colors()[i])] = b2Vec2(ps.positionX()[i], ps.positionY()[i]);
      step(world, ps);
      for (int32_t i = 0; i < ps.count(); ++i) {
        const b2Vec2 p(ps.positionX()[i], ps.positionY()[i]);
        inside += insideBody(ground, p);
        const uint32_t id = idOf(ps.colors()[i]);
        if (id == 0) continue;  // poured (no identity): only the box is watched for those
        const b2Vec2 o = before[id];
        across += (o.y > -0.08f) != (p.y > -0.08f) && std::fabs(p.x) < 3.0f;
        stayed += s == 239 && p.y > -0.08f;
      }
    }
    EXPECT_EQ(inside, 0);
    EXPECT_EQ(across, 0);
    EXPECT_EQ(stayed, inSlit);
  }
}
