// The terrain element through a run: dynamic bodies switch on with their start velocity and
// return at the stop, the outline follows a falling and turning body, a drag during the run
// pulls and throws, and the cut and explosion marks decide which version survives the stop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>

#include "core/geometry/Polygon.h"
#include "platform/core/Random.h"
#include "terrain_tool_fixture.h"

namespace tess::test {
namespace {

using TerrainRunning = TerrainSandbox;

/// Gravity's pull on a falling body in one step, px/step.
constexpr float kGravityStep = 10.0f * 50.0f / (60.0f * 60.0f);

TEST_F(TerrainRunning, ADynamicTerrainStartsWithItsSpeedAndComesBackInactiveAtTheStop) {
  map_terrain* d = makeTerrain(square(500, 600, 150), 1, 1, 3, -2);
  map_terrain* s = makeTerrain(square(100, 1100, 200));
  ASSERT_TRUE(d && s);
  const Vec2 start = physics().position(d->body);
  EXPECT_FALSE(physics().active(d->body));
  EXPECT_TRUE(physics().active(s->body));

  startStop();  // the click, then the frame in which the terrain sees onGame_begin
  ASSERT_TRUE(physics().active(d->body));
  const Vec2 v = physics().linearVelocity(d->body);
  EXPECT_NEAR(v.x, 3, 1e-3);
  EXPECT_NEAR(v.y, -2 + kGravityStep, 1e-2);
  run("frames 60");
  EXPECT_GT(physics().position(d->body).y, start.y + 20);

  startStop();
  run("frames 2");
  EXPECT_FALSE(physics().active(d->body));
  EXPECT_TRUE(physics().active(s->body));
  EXPECT_NEAR(physics().position(d->body).x, start.x, 1e-3);
  EXPECT_NEAR(physics().position(d->body).y, start.y, 1e-3);
  EXPECT_FLOAT_EQ(physics().linearVelocity(d->body).x, 0);
  EXPECT_EQ(d->path.points(), d->pathStart.points());
  EXPECT_DOUBLE_EQ(d->poly_lastX, start.x);
  EXPECT_DOUBLE_EQ(d->poly_lastY, start.y);
  EXPECT_EQ(d->poly_i, 3);  // reset in the frame after the stop, counted in it and in the two since
}

TEST_F(TerrainRunning, TheOutlineOfAFallingTurningTerrainIsNeverOlderThanTheSyncInterval) {
  // A square dropped on a gentle slope turns to lie on it; the slope is too flat to slide on.
  ASSERT_NE(makeTerrain({{100, 1120}, {1100, 1280}, {100, 1280}}), nullptr);
  map_terrain* d = makeTerrain(square(400, 600, 120), 1, 1);
  ASSERT_NE(d, nullptr);
  const Vec2 start = physics().position(d->body);
  const int interval = int(std::floor(R * 0.5)) + 2;
  startStop();
  // Body positions at the end of this frame and of the `interval` frames before it; the start
  // pose stands for the frames before the run.
  std::deque<Vec2> recent{start};
  for (int f = 0; f < 240; ++f) {
    run("frames 1");
    recent.push_back(physics().position(d->body));
    if (int(recent.size()) > interval + 1) recent.pop_front();
    // The outline's centroid is where the body stood at its last sync.
    const PointList c = polygon_get_center(d->polygon);
    ASSERT_EQ(c.size(), 2u);
    bool fresh = false;
    for (const Vec2& p : recent) fresh = fresh || (std::fabs(c[0] - p.x) < 0.05 && std::fabs(c[1] - p.y) < 0.05);
    ASSERT_TRUE(fresh) << "frame " << f;
  }
  EXPECT_GT(physics().position(d->body).y, start.y + 100);
  const float turned = physics().angle(d->body);
  EXPECT_GT(std::fabs(turned), 5);

  // At rest, after a sync, every outline point sits on the body where it was drawn.
  run("frames " + std::to_string(200 + interval));
  const float ex = float(d->poly_lastX), ey = float(d->poly_lastY);
  for (int i = 0; i < d->pathStart.count(); ++i) {
    const PathPoint p0 = d->pathStart.point(i);
    // The body's frame at the last sync: rotate the drawn point about the start position.
    const double a = -d->poly_lastRot * M_PI / 180.0;  // clockwise on screen, the body's sense
    const double lx = p0.x - start.x, ly = p0.y - start.y;
    const double wx = ex + lx * std::cos(a) - ly * std::sin(a);
    const double wy = ey + lx * std::sin(a) + ly * std::cos(a);
    EXPECT_NEAR(d->polygon[size_t(2 * i)], wx, 0.05) << i;
    EXPECT_NEAR(d->polygon[size_t(2 * i + 1)], wy, 0.05) << i;
    // And the outline is turned as the body is (the body may still creep along the slope).
    const Vec2 onBody = physics().worldPoint(d->body, Vec2{float(lx), float(ly)});
    const Vec2 origin = physics().position(d->body);
    EXPECT_NEAR(d->polygon[size_t(2 * i)] - ex, onBody.x - origin.x, 0.5) << i;
    EXPECT_NEAR(d->polygon[size_t(2 * i + 1)] - ey, onBody.y - origin.y, 0.5) << i;
  }
  // A tap on its mesh hits it.
  const Vec2 now = physics().position(d->body);
  ASSERT_LT(std::hypot(now.x - ex, now.y - ey), 40);
  EXPECT_EQ(point_in_polygon(now.x, now.y, d->polygon), 1);
}

TEST_F(TerrainRunning, ADragDuringARunPullsADynamicTerrainAndTheReleaseThrowsIt) {
  // The pointer moves (30, -60) in N frames; the throw is 0.2 times the travel since the last
  // 10-frame sample, which the release frame takes itself on the 1st, 11th, 21st ... frame.
  struct Case {
    int frames;
    double fraction;  // of the travel still to go after the last sample
  } cases[] = {{1, 0}, {5, 0.8}, {11, 0}, {12, 1.0 / 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frames);
    runner.reset();
    enter();
    ASSERT_NE(makeTerrain(square(300, 1150, 600)), nullptr);
    map_terrain* d = makeTerrain(square(500, 700, 200), 1, 1);
    ASSERT_NE(d, nullptr);
    startStop();
    run("frames 1");
    const Vec2 p = physics().position(d->body);
    run("dragw " + num(p.x) + " " + num(p.y) + " " + num(p.x + 30) + " " + num(p.y - 60) + " " +
        std::to_string(c.frames));
    EXPECT_FALSE(physics().fixedRotation(d->body));
    const Vec2 v = physics().linearVelocity(d->body);
    EXPECT_NEAR(v.x, 0.2 * 30 * c.fraction, 0.02);
    EXPECT_NEAR(v.y, 0.2 * -60 * c.fraction + kGravityStep, 0.05);
  }
}

TEST_F(TerrainRunning, ADragDuringARunLeavesAStaticTerrainWhereItIs) {
  map_terrain* s = makeTerrain(square(400, 900, 200));
  ASSERT_NE(s, nullptr);
  const Path drawn = s->path;
  const Vec2 at = physics().position(s->body);
  startStop();
  run("dragw 500 1000 700 800 10\nframes 1");
  EXPECT_EQ(physics().position(s->body).x, at.x);
  EXPECT_EQ(physics().position(s->body).y, at.y);
  EXPECT_EQ(s->path.points(), drawn.points());
  EXPECT_EQ(s->pathStart.points(), drawn.points());
}

TEST_F(TerrainRunning, TheMarksDecideWhichVersionOfABrokenTerrainSurvivesTheStop) {
  struct Case {
    bool yes;
    bool cut;
  } cases[] = {{true, true}, {true, false}, {false, true}, {false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.yes ? "yes " : "no ") << (c.cut ? "cut" : "explosion"));
    runner.reset();
    enter();
    map_terrain* whole = makeTerrain(square(400, 900, 300));
    ASSERT_NE(whole, nullptr);
    startStop();
    // During the run a cut or an explosion replaces it by a piece.
    (c.cut ? whole->cuttedTerrain : whole->explodedTerrain) = 1;
    mapInst_deleteOrDeactivate(*whole, 0);
    map_terrain* piece = makeTerrain(square(400, 900, 150));
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->var_isConsisting, 0);
    const Handle wh = whole->handle(), ph = piece->handle();
    run("frames 1");
    ASSERT_EQ(terrains().size(), 1u);

    startStop();
    EXPECT_TRUE(whole->active());
    run(std::string("answer ") + (c.yes ? "yes" : "no") + "\nframes 1");
    auto left = terrains();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0]->handle(), c.yes ? ph : wh);
    EXPECT_EQ(left[0]->var_isConsisting, 1);
    EXPECT_EQ(left[0]->cuttedTerrain + left[0]->explodedTerrain, 0);
    EXPECT_TRUE(physics().active(left[0]->body));
    // A kept piece can be undone as a creation.
    EXPECT_EQ(undo().stackLen, c.yes ? 0 : -1);
  }
}

TEST_F(TerrainRunning, AScribbledDynamicTerrainInsideAStaticOneRisesOutOfItAndLandsOnIt) {
  // A dynamic outline of 73 points scribbled at random (crossing itself again and again) inside
  // a static terrain of 96 points: thousands of fixture pairs inside one another, which once made
  // frames of seconds. At the start it rises out without touching the static terrain, then lands
  // on it and collides as usual.
  Random random;
  random.seed(23);
  std::vector<Vec2> ring, scribble;
  for (int i = 0; i < 96; ++i) {
    const double a = 2 * M_PI * i / 96, r = 380 + random.real(40);
    ring.push_back({float(800 + r * std::cos(a)), float(700 + r * std::sin(a))});
  }
  for (int i = 0; i < 73; ++i) scribble.push_back({float(600 + random.real(400)), float(500 + random.real(400))});
  map_terrain* ground = makeTerrain(ring);
  map_terrain* dyn = makeTerrain(scribble, 1, 1);
  ASSERT_TRUE(ground && dyn);
  run("click gui_general_bStartStop");
  int most = 0;
  float y = physics().position(dyn->body).y;
  bool rose = true;
  for (int f = 0; f < 360; ++f) {
    run("frames 1");
    most = std::max(most, physics().contactCount());
    if (physics().separating(ground->body, dyn->body)) rose &= physics().position(dyn->body).y < y + 0.01f;
    y = physics().position(dyn->body).y;
  }
  EXPECT_TRUE(rose);
  EXPECT_LT(most, 1000);
  EXPECT_FALSE(physics().separating(ground->body, dyn->body));
  // At rest on the static terrain's top: its lowest point no deeper than a few pixels into it.
  const Rect top = *physics().bounds(ground->body), piece = *physics().bounds(dyn->body);
  EXPECT_NEAR(piece.y + piece.h, top.y, 40);
  EXPECT_LT(std::hypot(physics().linearVelocity(dyn->body).x, physics().linearVelocity(dyn->body).y), 0.5f);
}

}  // namespace
}  // namespace tess::test
