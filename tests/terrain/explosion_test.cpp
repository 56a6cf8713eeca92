// Explosions in the sandbox: the push and pull on items, the throw of dynamic terrain, craters
// blown into terrain elements one a frame and undone by the stop, the line terrain erased, the
// shake and the view it returns to, the sound and the blast circle, the developer's test bomb on
// a held Enter, and a storm of random blasts over random terrain during a run.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "core/SandboxController.h"
#include "items/PhysicsObject.h"
#include "platform/core/Random.h"
#include "terrain/edge/EdgeShape.h"
#include "terrain/explosion/DebugBomb.h"
#include "terrain/explosion/Explosion.h"
#include "terrain_tool_fixture.h"

namespace tess::test {
namespace {

class Explosions : public TerrainSandbox {
 protected:
  misc_explosion* blast(float x, float y, double r, int kill, int push) {
    return create_explosion(world(), x, y, "Instances", r, kill, push);
  }
  /// The square of side 400 at (ox, oy) with a point every 100 along its sides, drawn clockwise.
  static std::vector<Vec2> pointedSquare(float ox, float oy) {
    std::vector<Vec2> p;
    for (int i = 0; i < 4; ++i) p.push_back({ox + 100.0f * i, oy});
    for (int i = 0; i < 4; ++i) p.push_back({ox + 400, oy + 100.0f * i});
    for (int i = 0; i < 4; ++i) p.push_back({ox + 400 - 100.0f * i, oy + 400});
    for (int i = 0; i < 4; ++i) p.push_back({ox, oy + 400 - 100.0f * i});
    return p;
  }
  int liveTerrains() { return int(terrains().size()); }
};

TEST_F(Explosions, ItemsInsideTheRadiusGetAnImpulseOfTheirPenetrationAwayOrTowardTheCentre) {
  struct Case {
    float distance;
    int push;
    float impulseX;  ///< along +x: the item sits to the right of the centre
  } cases[] = {{100, 1, 20}, {100, 0, -20}, {250, 1, 5}, {300, 1, 0}, {450, 0, 0}};
  startStop();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.distance << (c.push ? " push" : " pull"));
    auto* box = world().create<map_item_box2D_box1>(300 + c.distance, 300, engine().layerId("Instances"));
    ASSERT_TRUE(physics().exists(box->body));
    physics().setActive(box->body, true);
    physics().setLinearVelocity(box->body, Vec2{0, 0});
    const float mass = physics().mass(box->body);
    ASSERT_GT(mass, 0);
    blast(300, 300, 300, 0, c.push);
    const Vec2 v = physics().linearVelocity(box->body);
    EXPECT_NEAR(v.x * mass, c.impulseX, 1e-3);
    EXPECT_NEAR(v.y * mass, 0, 1e-3);
    world().destroy(box);
    run("frames 11");  // the explosion ends
  }
}

TEST_F(Explosions, WithoutDestructionEveryDynamicTerrainIsThrownAndStaticTerrainStays) {
  map_terrain* near = makeTerrain(square(500, 700, 100), 1, 1);
  map_terrain* far = makeTerrain(square(800, 700, 100), 1, 1);
  map_terrain* ground = makeTerrain(square(100, 1100, 800));
  ASSERT_TRUE(near && far && ground);
  startStop();
  const Vec2 c = physics().position(near->body);
  blast(c.x - 500, c.y, 200, 0, 1);  // `near` 500 to the right, `far` 800, both far outside the blast
  run("frames 3");  // one terrain a frame, in creation order
  EXPECT_NEAR(physics().linearVelocity(near->body).x, 50, 0.5);
  EXPECT_NEAR(physics().linearVelocity(far->body).x, 80, 0.5);
  EXPECT_FLOAT_EQ(physics().linearVelocity(ground->body).x, 0);
  EXPECT_EQ(liveTerrains(), 3);  // and no crater
}

TEST_F(Explosions, ACraterReplacesATerrainByItsPieceUntilTheStopAndTheAnswerDecides) {
  map_terrain* t = makeTerrain(pointedSquare(300, 700));
  ASSERT_NE(t, nullptr);
  const Handle old = t->handle();
  startStop();
  misc_explosion* e = blast(500, 700, 125, 1, 1);
  ASSERT_EQ(e->terrainInst.size(), 1u);
  run("frames 1");
  map_terrain* before = world().get<map_terrain>(old);
  ASSERT_NE(before, nullptr);
  EXPECT_FALSE(before->active());
  EXPECT_EQ(before->explodedTerrain, 1);
  auto now = terrains();
  ASSERT_EQ(now.size(), 1u);
  map_terrain* piece = now[0];
  EXPECT_EQ(piece->var_isConsisting, 0);
  // The listed outline, moved to where the square stands.
  ASSERT_EQ(pointList_count(piece->polygon), 17);
  EXPECT_NEAR(piece->polygon[0], 300, 1e-3);
  EXPECT_NEAR(piece->polygon[1], 1000, 1e-3);
  EXPECT_NEAR(piece->polygon[2 * 10], 300 + 301.1, 0.05);
  EXPECT_NEAR(piece->polygon[2 * 10 + 1], 700 + 73.5, 0.05);

  // Stop: the square is back beside its piece; "no" drops the piece and clears the mark.
  startStop();
  run("frames 2");
  ASSERT_EQ(dump()["dialogs"].size(), 1u);
  EXPECT_EQ(liveTerrains(), 2);
  run("answer no\nframes 2");
  now = terrains();
  ASSERT_EQ(now.size(), 1u);
  EXPECT_EQ(now[0]->handle(), old);
  EXPECT_EQ(now[0]->explodedTerrain, 0);
}

TEST_F(Explosions, BlastsThatMissOrSwallowATerrainLeaveItOrRemoveIt) {
  map_terrain* a = makeTerrain(pointedSquare(100, 600));
  map_terrain* b = makeTerrain(pointedSquare(700, 600));
  ASSERT_TRUE(a && b);
  startStop();
  blast(300, 800, 50, 1, 1);   // wholly inside a: no outline point in it
  blast(900, 800, 1000, 1, 1);  // swallows a and b
  run("frames 1");
  // The first explosion left a alone; the second took a this frame and takes b the next.
  EXPECT_FALSE(a->active());
  EXPECT_TRUE(b->active());
  run("frames 1");
  EXPECT_FALSE(b->active());
  EXPECT_EQ(b->explodedTerrain, 1);
  EXPECT_EQ(liveTerrains(), 0);
}

TEST_F(Explosions, AnExplosionErasesTheLineTerrainThatStartsWithinItsRadius) {
  logic_edgeShape* lines = edgeShape(world());
  ASSERT_NE(lines, nullptr);
  ASSERT_TRUE(lines->addSegment(200, 500, 260, 500));   // starts 200 away
  ASSERT_TRUE(lines->addSegment(450, 500, 900, 500));   // starts 50 away, ends far
  ASSERT_TRUE(lines->addSegment(750, 500, 350, 500));   // ends under the blast, starts 350 away
  blast(400, 500, 300, 0, 1);
  ASSERT_EQ(lines->edge_insts.size(), 1u);
  EXPECT_EQ(lines->edge_insts[0].x1, 750);
}

TEST_F(Explosions, TheViewShakesWithinTheBlastsReachAndTheLaterExplosionSetsItBack) {
  Camera& c = engine().camera(0);
  const Rect start = c.view;
  misc_explosion* first = blast(600, 900, 500, 0, 1);  // shakes by up to 10
  EXPECT_EQ(first->lifetime(), 10);
  bool moved = false;
  for (int f = 0; f < 3; ++f) {
    run("frames 1");
    EXPECT_LE(std::fabs(c.view.x - start.x), 10);
    EXPECT_LE(std::fabs(c.view.y - start.y), 10);
    moved = moved || c.view.x != start.x || c.view.y != start.y;
  }
  EXPECT_TRUE(moved);
  // The second sees the shaken view and puts it back there, after the first has gone.
  misc_explosion* second = blast(600, 900, 100, 0, 1);
  const float sx = second->viewXDefault, sy = second->viewYDefault;
  run("frames 8");
  EXPECT_EQ(world().count<misc_explosion>(), 1);
  run("frames 3");
  EXPECT_EQ(world().count<misc_explosion>(), 0);
  EXPECT_EQ(c.view.x, sx);
  EXPECT_EQ(c.view.y, sy);
}

TEST_F(Explosions, GoingOffPlaysTheSoundStartsAWaveAndBindsASensorCircleForItsLifetime) {
  const int played = dump()["audio"]["played"].value("explosion.wav", 0);
  misc_explosion* e = blast(600, 900, 250, 0, 1);
  const Handle h = e->handle();
  const BodyId body = e->body;
  EXPECT_EQ(dump()["audio"]["played"]["explosion.wav"], played + 1);
  EXPECT_EQ(e->shockwave, 0);
  ASSERT_TRUE(physics().exists(body));
  EXPECT_EQ(physics().fixtureCount(body), 1);
  auto box = physics().bounds(body);
  ASSERT_TRUE(box);
  EXPECT_NEAR(box->w, 1000, 1);
  run("frames 9");
  EXPECT_NE(world().get(h), nullptr);
  run("frames 1");
  EXPECT_EQ(world().get(h), nullptr);
  EXPECT_FALSE(physics().exists(body));
}

TEST_F(Explosions, AHeldEnterDropsTheTestBombThatImplodesTwoSecondsLater) {
  run("movew 600 700\nframes 1\nkey Enter press\nframes 4\nkey Enter release\nframes 1");
  auto* bomb = world().first<map_debug_bomb>();
  ASSERT_NE(bomb, nullptr);
  EXPECT_EQ(world().count<map_debug_bomb>(), 1);
  EXPECT_NEAR(bomb->x, 600, 1);
  EXPECT_NEAR(bomb->y, 700, 1);
  EXPECT_GE(bomb->rad, 200);
  EXPECT_LE(bomb->rad, 600);
  const int rad = bomb->rad;
  EXPECT_EQ(world().count<misc_explosion>(), 0);
  run("frames " + std::to_string(2 * R - 2));
  EXPECT_EQ(world().count<misc_explosion>(), 0);
  run("frames 1");
  auto* e = world().first<misc_explosion>();
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->expRad, rad);
  EXPECT_EQ(e->killTerrain, 0);
  EXPECT_EQ(e->pushPull, 0);
  EXPECT_EQ(world().count<map_debug_bomb>(), 0);
}

/// A random star of 4 to 40 points every so often about (cx, cy), screen-clockwise.
std::vector<Vec2> randomStar(Random& rnd, float cx, float cy) {
  const int m = 4 + int(rnd.integer(36));
  std::vector<Vec2> p;
  for (int i = 0; i < m; ++i) {
    const double a = 2 * 3.141592653589793 * (i + 0.6 * rnd.real(1)) / m;
    const double r = rnd.range(60, 260);
    p.push_back({float(cx + r * std::cos(a)), float(cy + r * std::sin(a))});
  }
  return p;
}

// Random blasts over random static and dynamic terrain during a run: the game goes on, every
// terrain left is sound (a live body, an outline of three or more finite points), and the stop
// brings back exactly the terrain there was.
TEST_F(Explosions, AStormOfRandomBlastsOverRandomTerrainLeavesOnlySoundTerrain) {
  Random rnd;
  rnd.seed(77);
  for (int k = 0; k < 5; ++k)
    ASSERT_NE(makeTerrain(randomStar(rnd, 250 + 200 * k, 1000), k % 2, k % 2 ? 1 : 0), nullptr);
  const int before = liveTerrains();
  startStop();
  for (int round = 0; round < 40; ++round) {
    auto now = terrains();
    if (now.empty()) break;
    const map_terrain* t = now[size_t(rnd.integer(int64_t(now.size()) - 1))];
    const int m = pointList_count(t->polygon);
    const int i = int(rnd.integer(m - 1));
    blast(float(t->polygon[size_t(2 * i)] + rnd.range(-80, 80)), float(t->polygon[size_t(2 * i + 1)] + rnd.range(-80, 80)),
          rnd.range(40, 220), 1, int(rnd.integer(1)));
    run("frames " + std::to_string(1 + rnd.integer(4)));
    for (map_terrain* s : terrains()) {
      ASSERT_TRUE(physics().exists(s->body)) << "round " << round;
      ASSERT_GE(pointList_count(s->polygon), 3) << "round " << round;
      for (double v : s->polygon) ASSERT_TRUE(std::isfinite(v)) << "round " << round;
      ASSERT_GT(s->fixtureCount, 0) << "round " << round;
    }
  }
  run("frames 12");
  EXPECT_EQ(world().count<misc_explosion>(), 0);
  startStop();
  run("frames 2\nanswer no\nframes 2");
  EXPECT_EQ(liveTerrains(), before);
}

}  // namespace
}  // namespace tess::test
