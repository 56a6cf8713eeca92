// The liquid in the game's units against a rigid-body world: conversions at the boundary, the
// particle limit, deletion by region, solid groups, walls that hold at 1000 px/s, buoyancy,
// stability under crowding, determinism, and the one-batch drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "liquid/LiquidSupport.h"
#include "platform/liquid/LiquidWorld.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Fonts.h"
#include "platform/render/ImageStore.h"

namespace tess::test {
namespace {

/// Largest speed the liquid keeps: one diameter (18 px) a step.
constexpr float kSpeedLimit = 18.0f * R;

class Liquid : public ::testing::Test {
 protected:
  PhysicsWorld physics{Vec2{0, 0}};
  LiquidWorld liquid{LiquidDef{}};

  void steps(int n) {
    for (int i = 0; i < n; ++i) {
      physics.step();
      liquid.step(physics);
    }
  }
  /// A static box of half-extents (hw, hh) centred on (x, y).
  BodyId wall(float x, float y, float hw, float hh) {
    BodyDef d;
    d.type = BodyType::Static;
    d.position = {x, y};
    BodyId b = physics.createBody(d);
    const Vec2 box[4] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
    physics.addPolygon(b, box, FixtureDef{});
    return b;
  }
  /// A dynamic square of half side h and a density.
  BodyId crate(float x, float y, float h, float density) {
    BodyDef d;
    d.position = {x, y};
    BodyId b = physics.createBody(d);
    const Vec2 box[4] = {{-h, -h}, {h, -h}, {h, h}, {-h, h}};
    FixtureDef fd;
    fd.density = density;
    physics.addPolygon(b, box, fd);
    return b;
  }
  /// An open basin: a floor at y = 1000 and walls at x = 0 and x = 600, 600 high.
  void basin() {
    wall(300, 1020, 340, 20);
    wall(-20, 700, 20, 340);
    wall(620, 700, 20, 340);
  }
  template <class F>
  int countWhere(F f) const {
    int n = 0;
    for (int i = 0; i < liquid.count(); ++i) n += f(liquid.position(i), liquid.velocity(i)) ? 1 : 0;
    return n;
  }
};

TEST_F(Liquid, NumbersCrossTheBoundaryInTheGamesUnits) {
  LiquidDef def;
  EXPECT_FLOAT_EQ(liquid.radius(), def.radius);
  EXPECT_FLOAT_EQ(liquid.density(), 0.5f);
  EXPECT_FLOAT_EQ(liquid.gravityScale(), 0.5f);
  EXPECT_FLOAT_EQ(liquid.damping(), 1);
  EXPECT_EQ(liquid.maxCount(), 6000);

  // Alone in empty space a particle moves by its velocity: px/s, a sixtieth each frame; 1000 px/s
  // (a source's fastest) is kept, not cut by the speed limit.
  ASSERT_TRUE(liquid.createParticle(256, 100, 100, 600, -300, colors::red));
  ASSERT_TRUE(liquid.createParticle(256, 500, 100, 1000, 0, colors::red));
  steps(1);
  ASSERT_EQ(liquid.count(), 2);
  const int slow = liquid.position(0).x < 300 ? 0 : 1, fast = 1 - slow;
  EXPECT_NEAR(liquid.position(slow).x, 110, 0.01);
  EXPECT_NEAR(liquid.position(slow).y, 95, 0.01);
  EXPECT_NEAR(liquid.velocity(slow).x, 600, 0.01);
  EXPECT_NEAR(liquid.velocity(fast).x, 1000, 0.01);
  EXPECT_EQ(liquid.color(slow), colors::red);
  EXPECT_EQ(liquid.flags(slow), 256u);

  // Gravity is the world's, times the liquid's share of it: 10 m/s² · 0.5 · 50 px/m = 250 px/s².
  physics.setGravity({0, 10});
  steps(R);
  EXPECT_NEAR(liquid.velocity(slow).y, -300 + 250, 1);
}

TEST_F(Liquid, GroupsTurnAndSpinClockwiseOnScreen) {
  // A flat box turned by 90 degrees stands upright; its spin of 90 degrees a second turns it
  // clockwise: the particle right of the centre moves down, the one left of it moves up.
  LiquidGroupDef g;
  g.flags = 256;
  g.x = 400;
  g.y = 300;
  g.angle = 90;
  g.vx = 50;
  g.angularVelocity = 90;
  g.shape = LiquidShape::box(100, 10);
  const int made = liquid.createGroup(g);
  ASSERT_GT(made, 10);
  float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
  for (int i = 0; i < made; ++i) {
    Vec2 p = liquid.position(i);
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    // v = v0 + ω × r with ω clockwise on screen (y down): (vx − ω·ry, ω·rx).
    const float w = kPi / 2, rx = p.x - 400, ry = p.y - 300;
    EXPECT_NEAR(liquid.velocity(i).x, 50 - w * ry, 0.05);
    EXPECT_NEAR(liquid.velocity(i).y, w * rx, 0.05);
  }
  EXPECT_LT(maxX - minX, 30);
  EXPECT_GT(maxY - minY, 170);

  // A circle fills its disc; a shape of no size or with a number that is not finite makes nothing.
  liquid.clear();
  const int disc = liquid.createGroup({256, 0, 700, 300, 0, 0, 0, 0, colors::white, 1, LiquidShape::disc(80)});
  EXPECT_GT(disc, 80);
  EXPECT_EQ(countWhere([](Vec2 p, Vec2) { return std::hypot(p.x - 700, p.y - 300) > 80.01f; }), 0);
  EXPECT_EQ(liquid.createGroup({256, 0, 0, 0, 0, 0, 0, 0, colors::white, 1, LiquidShape::box(0, 50)}), 0);
  EXPECT_EQ(liquid.createGroup({256, 0, NAN, 0, 0, 0, 0, 0, colors::white, 1, LiquidShape::disc(50)}), 0);
  EXPECT_FALSE(liquid.createParticle(256, 0, INFINITY, 0, 0, colors::white));
  EXPECT_EQ(liquid.count(), disc);
}

TEST_F(Liquid, TheLimitRefusesCreationsAndNeverRetiresParticles) {
  liquid.setMaxCount(100);
  for (int i = 0; i < 100; ++i) ASSERT_TRUE(liquid.createParticle(256, 20.0f * i, 0, 0, 0, colors::white));
  EXPECT_FALSE(liquid.createParticle(256, 5, 5, 0, 0, colors::white));
  EXPECT_EQ(liquid.createGroup({256, 0, 500, 500, 0, 0, 0, 0, colors::white, 1, LiquidShape::disc(80)}), 0);
  EXPECT_EQ(liquid.count(), 100);
  EXPECT_FLOAT_EQ(liquid.position(0).x, 0);  // the oldest is still there

  // A group that does not fit is cut off at the limit.
  liquid.clear();
  EXPECT_EQ(liquid.createGroup({256, 0, 500, 500, 0, 0, 0, 0, colors::white, 1, LiquidShape::disc(120)}), 100);
  // Lowering the limit keeps what exists and refuses more.
  liquid.setMaxCount(40);
  EXPECT_EQ(liquid.count(), 100);
  EXPECT_FALSE(liquid.createParticle(256, 5, 5, 0, 0, colors::white));
  steps(3);
  EXPECT_LE(liquid.count(), 100);
}

TEST_F(Liquid, DeletionByRegionIsExact) {
  // A lattice over both shapes, off the region edges by half a pixel so no point sits on one.
  auto fill = [&] {
    liquid.clear();
    for (int j = 0; j < 40; ++j)
      for (int i = 0; i < 40; ++i) liquid.createParticle(256, 100.5f + 10 * i, 100.5f + 10 * j, 0, 0, colors::white);
  };
  liquid.setMaxCount(1600);
  struct Region {
    bool circle;
    float cx, cy, a, b;
  } regions[] = {{false, 300, 250, 120, 40}, {false, 0, 0, 150, 150}, {true, 330, 330, 95, 0}, {true, 600, 600, 3, 0}};
  for (const Region& r : regions) {
    SCOPED_TRACE(testing::Message() << (r.circle ? "circle " : "box ") << r.cx << " " << r.cy << " " << r.a);
    fill();
    auto inside = [&](Vec2 p) {
      return r.circle ? std::hypot(p.x - r.cx, p.y - r.cy) <= r.a
                      : std::fabs(p.x - r.cx) <= r.a && std::fabs(p.y - r.cy) <= r.b;
    };
    const int want = countWhere([&](Vec2 p, Vec2) { return inside(p); });
    const int got = r.circle ? liquid.deleteCircle(r.cx, r.cy, r.a) : liquid.deleteBox(r.cx, r.cy, r.a, r.b);
    EXPECT_EQ(got, want);
    EXPECT_EQ(liquid.count(), 1600 - want);
    EXPECT_EQ(countWhere([&](Vec2 p, Vec2) { return inside(p); }), 0);
  }
}

TEST_F(Liquid, SolidGroupsStayApartWhereOrdinaryOnesMix) {
  // A block dropped into a pool, as rain drops its blocks: an ordinary block runs into the pool,
  // a solid one keeps a clean border with it. A particle whose three nearest neighbours all
  // belong to the other body of liquid, with that body also above it, has passed into it (a
  // splashed drop sitting on top of the other body has not). Drops from a few heights, since
  // where an ordinary block folds in varies with the splash.
  physics.setGravity({0, 10});
  basin();
  auto drop = [&](uint32_t groupFlags, float height) {
    liquid.clear();
    liquid.createGroup({0, 0, 300, 900, 0, 0, 0, 0, colors::red, 1, LiquidShape::box(290, 95)});
    steps(60);
    liquid.createGroup({0, groupFlags, 300, height, 0, 0, 300, 0, colors::cyan, 1, LiquidShape::box(80, 60)});
    steps(240);
    int enclosed = 0;
    for (int i = 0; i < liquid.count(); ++i) {
      float best[3] = {1e9f, 1e9f, 1e9f};
      bool other[3] = {false, false, false};
      bool covered = false;
      const Vec2 a = liquid.position(i);
      for (int j = 0; j < liquid.count(); ++j) {
        if (j == i) continue;
        const Vec2 b = liquid.position(j);
        const bool foreign = liquid.color(j) != liquid.color(i);
        if (foreign && b.y < a.y - 9.0f && std::fabs(b.x - a.x) < 18.0f) covered = true;
        const float d = std::hypot(a.x - b.x, a.y - b.y);
        for (int k = 0; k < 3; ++k)
          if (d < best[k]) {
            for (int m = 2; m > k; --m) best[m] = best[m - 1], other[m] = other[m - 1];
            best[k] = d;
            other[k] = foreign;
            break;
          }
      }
      enclosed += other[0] && other[1] && other[2] && covered;
    }
    return enclosed;
  };
  int ordinary = 0;
  for (const float height : {500.0f, 600.0f, 700.0f}) {
    ordinary += drop(0, height);
    EXPECT_EQ(drop(1, height), 0) << "a solid block dropped from " << height
                                  << " lets nothing in and leaks nothing out";
  }
  EXPECT_GT(ordinary, 9) << "ordinary blocks mix";
}

TEST_F(Liquid, ParticlesStayOutOfAStaticBoxAndAThinEdgeAtTopSpeed) {
  physics.setGravity({0, 10});
  wall(700, 400, 100, 100);
  // A thin edge, a line with no inside, across the path of the second stream.
  BodyDef d;
  d.type = BodyType::Static;
  BodyId edge = physics.createBody(d);
  physics.addEdge(edge, {700, 700}, {700, 1000}, FixtureDef{});
  for (int k = 0; k < 60; ++k) {
    const float y = 320 + float(k % 15) * 11, x = 400 + float(k / 15) * 20;
    liquid.createParticle(256, x, y, 1000, 0, colors::white);
    liquid.createParticle(256, x, y + 400, 1000, 0, colors::white);
  }
  for (int s = 0; s < 60; ++s) {
    steps(1);
    ASSERT_EQ(countWhere([](Vec2 p, Vec2) { return std::fabs(p.x - 700) < 99 && std::fabs(p.y - 400) < 99; }), 0)
        << "inside the box after step " << s;
    ASSERT_EQ(countWhere([](Vec2 p, Vec2) { return p.y > 700 && p.y < 1000 && p.x > 700; }), 0)
        << "through the edge after step " << s;
  }
}

TEST_F(Liquid, ThinTerrainSliversHoldJetsAtTopSpeedFromEitherSide) {
  // Drawn terrain is cut into triangles, and a narrow stroke gives slivers a few pixels thick:
  // thinner than a fast particle moves in a frame (1000 px/s is 16.7 px a frame). Jets fired at
  // them from both sides, square on and slanting, must never cross one. Each particle carries
  // its number in its colour (kind 0 keeps colours), so its path can be followed frame by frame.
  physics.setGravity({0, 0});
  BodyDef d;
  d.type = BodyType::Static;
  d.position = {700, 500};
  physics.addPolygon(physics.createBody(d), std::vector<Vec2>{{-2, -300}, {2, -300}, {2, 300}, {-2, 300}},
                     FixtureDef{});
  d.position = {1100, 500};
  physics.addPolygon(physics.createBody(d), std::vector<Vec2>{{-60, -300}, {-57, -300}, {60, 300}}, FixtureDef{});
  // The slivers' middle lines.
  const Vec2 lines[2][2] = {{{700, 200}, {700, 800}}, {{1041.5f, 200}, {1160, 800}}};
  auto side = [](Vec2 p, Vec2 a, Vec2 b) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); };
  auto crosses = [&](Vec2 p, Vec2 q, const Vec2* l) {
    return side(p, l[0], l[1]) * side(q, l[0], l[1]) < 0 && side(l[0], p, q) * side(l[1], p, q) < 0;
  };
  auto idColor = [](int id) { return Color{uint8_t(id), uint8_t(id >> 8), 0, 255}; };
  std::vector<Vec2> last;
  int fired = 0, crossings = 0, near = 0;
  for (int s = 0; s < 90; ++s) {
    if (s % 3 == 0 && s < 60) {
      for (int k = 0; k < 12; ++k) {
        const float y = 270 + 40 * float(k), vy = 300 * float(k % 3 - 1);
        for (const auto& [x, vx] : {std::pair{650.0f, 1000.0f}, {750.0f, -1000.0f}, {1000.0f, 1000.0f}, {1180.0f, -1000.0f}}) {
          ASSERT_TRUE(liquid.createParticle(0, x, y, vx, vy, idColor(fired)));
          ++fired;
        }
      }
    }
    last.resize(size_t(fired));
    for (int i = 0; i < liquid.count(); ++i) {
      const Color c = liquid.color(i);
      last[size_t(c.r | c.g << 8)] = liquid.position(i);
    }
    steps(1);
    for (int i = 0; i < liquid.count(); ++i) {
      const Color c = liquid.color(i);
      const Vec2 from = last[size_t(c.r | c.g << 8)], to = liquid.position(i);
      for (const auto& l : lines) crossings += crosses(from, to, l) ? 1 : 0;
      near += std::fabs(to.x - 700) < 12 ? 1 : 0;
    }
  }
  EXPECT_EQ(fired, 4 * 12 * 20);
  EXPECT_GT(near, 1000) << "the jets reach the plank";
  EXPECT_EQ(crossings, 0);
}

TEST_F(Liquid, ALightBoxFloatsAndAHeavyOneSinks) {
  physics.setGravity({0, 10});
  basin();
  liquid.createGroup({256, 0, 300, 850, 0, 0, 0, 0, colors::white, 1, LiquidShape::box(290, 145)});
  steps(120);
  const BodyId light = crate(150, 600, 30, 0.3f);
  const BodyId heavy = crate(450, 600, 30, 3.0f);
  steps(360);
  // The pool's surface: the highest tenth of the liquid.
  std::vector<float> ys;
  for (int i = 0; i < liquid.count(); ++i) ys.push_back(liquid.position(i).y);
  std::sort(ys.begin(), ys.end());
  const float surface = ys[ys.size() / 20];
  EXPECT_LT(surface, 800);
  EXPECT_NEAR(physics.position(light).y, surface, 40) << "the light box rides on the surface";
  EXPECT_GT(physics.position(heavy).y, 1000 - 30 - 8) << "the heavy box lies on the floor";
  EXPECT_LT(physics.position(heavy).y, 1000 - 30 + 2);
}

TEST_F(Liquid, CrowdedLiquidStaysFiniteAndWithinTheSpeedLimit) {
  // Everything the game can do at once: blocks dropped into each other and onto a wall, a burst
  // of particles at one point, fast jets, a dynamic box in the middle of it.
  physics.setGravity({0, 10});
  basin();
  crate(300, 900, 40, 1);
  for (int k = 0; k < 4; ++k)
    liquid.createGroup({256u | (k % 2 ? 128u : 32u), uint32_t(k % 2), 300, 800, 45.0f * k, 0, 400, 100,
                        colors::white, 1, LiquidShape::box(120, 120)});
  for (int k = 0; k < 300; ++k) liquid.createParticle(64, 300, 950, float(k % 7) * 150 - 450, -1000, colors::white);
  for (int s = 0; s < 240; ++s) {
    steps(1);
    for (int i = 0; i < liquid.count(); ++i) {
      const Vec2 p = liquid.position(i), v = liquid.velocity(i);
      ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(v.x) && std::isfinite(v.y));
      ASSERT_LE(std::hypot(v.x, v.y), kSpeedLimit * 1.001f);
    }
  }
}

TEST_F(Liquid, TheSameSceneGivesTheSameParticlesEveryRun) {
  auto run = [] {
    PhysicsWorld p({0, 10});
    LiquidWorld l;
    BodyDef d;
    d.type = BodyType::Static;
    d.position = {300, 1020};
    const Vec2 floor[4] = {{-340, -20}, {340, -20}, {340, 20}, {-340, 20}};
    p.addPolygon(p.createBody(d), floor, FixtureDef{});
    BodyDef b;
    b.position = {300, 600};
    const Vec2 box[4] = {{-30, -30}, {30, -30}, {30, 30}, {-30, 30}};
    FixtureDef fd;
    fd.density = 1;
    p.addPolygon(p.createBody(b), box, fd);
    l.createGroup({256, 0, 200, 850, 0, 0, 0, 0, colors::red, 1, LiquidShape::box(150, 140)});
    l.createGroup({256, 1, 450, 700, 30, -100, 0, 45, colors::cyan, 1, LiquidShape::disc(70)});
    for (int s = 0; s < 150; ++s) {
      p.step();
      l.step(p);
    }
    return l.stateHash();
  };
  const uint64_t first = run();
  EXPECT_EQ(run(), first);
  EXPECT_EQ(run(), first);
}

TEST_F(Liquid, DrawingIsOneBatchOfTheMatchingParticlesTintedWithTheirColours) {
  ImageStore images;
  Fonts fonts;
  BatchRecorder r(images, fonts);
  Image img = ImageStore::makePlaceholder("drop", 32, 32);
  const ImageId drop = images.add(img);
  liquid.createParticle(256, 10, 20, 0, 0, colors::red);
  liquid.createParticle(288, 30, 40, 0, 0, colors::cyan);
  liquid.createParticle(416, 2000, 40, 0, 0, colors::white);

  struct Case {
    uint32_t mask;
    bool cull;
    int drawn;
  } cases[] = {{256, false, 3}, {288, false, 2}, {416, false, 1}, {64, false, 0}, {0, false, 3}, {256, true, 2}};
  const Rect view{0, 0, 1200, 900};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mask " << c.mask << (c.cull ? " culled" : ""));
    r.beginFrame(1600, 900);
    r.setCamera(view, Rect{0, 0, 1200, 900});
    EXPECT_EQ(liquid.draw(r, c.mask, drop, 0, 0.75f, c.cull ? &view : nullptr), c.drawn);
    ASSERT_EQ(r.batches.size(), c.drawn ? 1u : 0u);
    if (!c.drawn) continue;
    const auto& b = r.batches[0];
    EXPECT_EQ(b.image, drop);
    EXPECT_FLOAT_EQ(b.scale, 0.75f);
    ASSERT_EQ(b.tints.size(), size_t(c.drawn));
    if (c.mask == 288) {
      EXPECT_EQ(b.tints[0], colors::cyan);
      EXPECT_NEAR(b.xy[0], 30, 1e-3);
      EXPECT_NEAR(b.xy[1], 40, 1e-3);
    }
  }
  r.endFrame();
}

}  // namespace
}  // namespace tess::test
