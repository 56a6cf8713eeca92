/*
 * Checks which outlines and shapes the physics layer accepts and what a refusal leaves behind. A
 * table runs the polygon check by itself; the other tests go through a world, where a refused
 * shape gives a null handle and an accepted one a handle that lasts until its fixture is removed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/ShapeCheck.h"

using namespace tess;

namespace {

struct PolygonCase {
  const char* name;
  std::vector<Vec2> points;
  PolygonProblem expected;
};

const float kNaN = std::numeric_limits<float>::quiet_NaN();

}  // namespace

TEST(PhysicsShapes, PolygonCheckTable) {
  // An outline with several problems has one expected answer, so the order of the checks matters.
  // The balanced bow tie crosses itself, but its two halves cancel to a signed area of 0, so it
  // counts as TooSmall; the lopsided one keeps 3000 square px and gets as far as NotConvex. The
  // pentagram turns the same way at every corner yet goes round twice, so comparing turn
  // directions alone would pass it. NotFinite also covers finite coordinates that are too large,
  // such as 1e9.
  const std::vector<PolygonCase> cases = {
      {"square, screen-clockwise", {{-60, -60}, {60, -60}, {60, 60}, {-60, 60}}, PolygonProblem::Ok},
      {"square, other winding", {{-60, 60}, {60, 60}, {60, -60}, {-60, -60}}, PolygonProblem::Ok},
      {"collinear middle point", {{0, 0}, {50, 0}, {100, 0}, {100, 100}, {0, 100}}, PolygonProblem::Ok},
      {"octagon", {{30, 0}, {70, 0}, {100, 30}, {100, 70}, {70, 100}, {30, 100}, {0, 70}, {0, 30}}, PolygonProblem::Ok},
      {"two points", {{0, 0}, {10, 0}}, PolygonProblem::VertexCount},
      {"nine points",
       {{10, 0}, {17, 3}, {20, 10}, {18, 17}, {11, 20}, {4, 18}, {0, 12}, {1, 5}, {5, 1}},
       PolygonProblem::VertexCount},
      {"not a number", {{0, 0}, {kNaN, 0}, {0, 10}}, PolygonProblem::NotFinite},
      {"infinite", {{0, 0}, {std::numeric_limits<float>::infinity(), 0}, {0, 10}}, PolygonProblem::NotFinite},
      {"far beyond the world", {{0, 0}, {1e9f, 0}, {0, 10}}, PolygonProblem::NotFinite},
      {"repeated point", {{0, 0}, {100, 0}, {100, 0.2f}, {0, 100}}, PolygonProblem::TooClose},
      {"all on one line", {{0, 0}, {50, 50}, {100, 100}}, PolygonProblem::TooSmall},
      {"sliver", {{0, 0}, {100, 0}, {50, 0.001f}}, PolygonProblem::TooSmall},
      {"concave arrow", {{0, 0}, {100, 50}, {0, 100}, {40, 50}}, PolygonProblem::NotConvex},
      {"pentagram", {{50, 0}, {79, 90}, {2, 35}, {98, 35}, {21, 90}}, PolygonProblem::NotConvex},
      {"bow tie, balanced", {{0, 0}, {100, 100}, {100, 0}, {0, 100}}, PolygonProblem::TooSmall},
      {"bow tie, lopsided", {{0, 0}, {100, 100}, {100, 0}, {0, 40}}, PolygonProblem::NotConvex},
  };
  for (const PolygonCase& c : cases) EXPECT_EQ(checkPolygon(c.points), c.expected) << c.name;
}

TEST(PhysicsShapes, BadShapesAreRefusedWithoutTouchingTheBody) {
  PhysicsWorld world;
  BodyId body = world.createBody(BodyDef{});
  FixtureDef mat;
  mat.density = 1;

  const std::vector<Vec2> line = {{0, 0}, {50, 0}, {100, 0}};
  // Nine equal points break the limit of eight vertices and also repeat each other.
  const std::vector<Vec2> nine(9, Vec2{});
  EXPECT_TRUE(world.addPolygon(body, line, mat).isNull());
  EXPECT_TRUE(world.addPolygon(body, nine, mat).isNull());
  EXPECT_TRUE(world.addPolygon(body, {}, mat).isNull());
  EXPECT_TRUE(world.addCircle(body, 0, {}, mat).isNull());
  EXPECT_TRUE(world.addCircle(body, kNaN, {}, mat).isNull());
  EXPECT_TRUE(world.addCircle(body, 10, {kNaN, 0}, mat).isNull());
  EXPECT_TRUE(world.addEdge(body, {5, 5}, {5, 5}, mat).isNull());
  // None of the refused calls may leave a fixture on the body.
  EXPECT_EQ(world.fixtureCount(body), 0);

  // Material numbers the engine cannot take fall back to neutral ones instead of aborting.
  FixtureDef wild;
  wild.density = -3;
  wild.friction = kNaN;
  wild.restitution = -1;
  const std::vector<Vec2> tri = {{0, 0}, {40, 0}, {0, 40}};
  EXPECT_FALSE(world.addPolygon(body, tri, wild).isNull());
  EXPECT_EQ(world.fixtureCount(body), 1);
  // A NaN or a negative mass taken into the simulation could spread to the position, so the body
  // is stepped before the check.
  for (int i = 0; i < 5; ++i) world.step();
  EXPECT_TRUE(std::isfinite(world.position(body).y));
}

TEST(PhysicsShapes, FixturesComeOffOneByOneOrAllAtOnce) {
  PhysicsWorld world;
  BodyId body = world.createBody(BodyDef{});
  FixtureDef mat;
  mat.density = 1;
  FixtureId circle = world.addCircle(body, 20, {30, 0}, mat);
  FixtureId edge = world.addEdge(body, {0, 0}, {100, 0}, mat);
  const std::vector<Vec2> sq = {{-10, -10}, {10, -10}, {10, 10}, {-10, 10}};
  FixtureId box = world.addPolygon(body, sq, mat);
  ASSERT_EQ(world.fixtureCount(body), 3);
  EXPECT_EQ(world.bodyOf(circle), body);

  world.removeFixture(circle);
  EXPECT_FALSE(world.exists(circle));
  EXPECT_EQ(world.fixtureCount(body), 2);
  world.removeFixture(circle);  // stale: nothing happens
  EXPECT_EQ(world.fixtureCount(body), 2);

  // Clearing the body ends the handles of the edge and the box too, but the body itself stays.
  world.removeFixtures(body);
  EXPECT_EQ(world.fixtureCount(body), 0);
  EXPECT_FALSE(world.exists(edge));
  EXPECT_FALSE(world.exists(box));
  EXPECT_TRUE(world.exists(body));
}
