/*
 * Tests terrain_fillLongDistances, which breaks up the path edge starting at a given index by
 * inserting points between its two ends. The expected values fix its rule: the part count is the
 * edge length divided by the spacing, rounded down, and each new point sits at an equal division,
 * moved by a small random offset. Each test builds a Path, makes one call on it and compares the
 * point count or positions, with a Random passed in as the source of the offsets.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/Random.h"
#include "terrain/body/TerrainFill.h"
#include "core/geometry/Path.h"

using namespace tess;

namespace {

// Distance of the inserted point q from p1, measured along the edge p1 -> p2.
double along(PathPoint p1, PathPoint p2, PathPoint q) {
  // Projects q - p1 onto the edge's unit direction; p1 and p2 must differ, as their distance is
  // the divisor.
  const double dx = p2.x - p1.x, dy = p2.y - p1.y, len = std::hypot(dx, dy);
  return ((q.x - p1.x) * dx + (q.y - p1.y) * dy) / len;
}

}  // namespace

TEST(TerrainFillTest, LongEdgesAreSplitIntoEqualPartsNearTheLine) {
  struct Case {
    double length;
    std::vector<double> at;  // expected distances of the new points from the edge's start
  };
  // At spacing 100, a length of 450 gives 4 parts of 112.5 and so 3 new points, while 199.9 still
  // counts as one part and gets none.
  const Case cases[] = {
      {100, {}}, {150, {}}, {199.9, {}}, {200, {100}}, {250, {125}}, {450, {112.5, 225, 337.5}},
  };
  // The edge runs diagonally from point 1, so both offsets and the ordering matter.
  const double ux = 0.6, uy = 0.8;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    Random random;
    random.seed(3);
    Path path;
    path.append(-500, -500);
    path.append(10, 20);
    path.append(10 + ux * c.length, 20 + uy * c.length);
    path.append(-500, 900);
    // Taken before the call, because inserted points push the edge's end to a higher index.
    const PathPoint p1 = path.point(1), p2 = path.point(2);
    terrain_fillLongDistances(path, 1, 100, random);

    ASSERT_EQ(path.count(), 4 + int(c.at.size()));
    EXPECT_EQ(path.point(0), (PathPoint{-500, -500}));
    EXPECT_EQ(path.point(1), p1);
    EXPECT_EQ(path.point(path.count() - 2), p2);
    EXPECT_EQ(path.point(path.count() - 1), (PathPoint{-500, 900}));
    for (size_t i = 0; i < c.at.size(); ++i) {
      const PathPoint q = path.point(2 + int(i));
      // Off the straight point by at most 1 px in x and in y.
      const double sx = p1.x + ux * c.at[i], sy = p1.y + uy * c.at[i];
      EXPECT_LE(std::fabs(q.x - sx), 1.0);
      EXPECT_LE(std::fabs(q.y - sy), 1.0);
      // An offset of 1 in both x and y shifts the distance by at most 0.6 + 0.8 = 1.4 along this
      // edge, hence 1.5.
      EXPECT_NEAR(along(p1, p2, q), c.at[i], 1.5);
    }
  }
}

TEST(TerrainFillTest, OffsetsAreIndependentAndKeepPointsOffTheLine) {
  Random random;
  random.seed(11);
  Path path;
  path.append(0, 0);
  path.append(5000, 0);  // a horizontal edge of 50 parts
  terrain_fillLongDistances(path, 0, 100, random);
  ASSERT_EQ(path.count(), 2 + 49);
  int offLine = 0, xDiffersFromY = 0;
  double minY = 0, maxY = 0;
  for (int i = 1; i <= 49; ++i) {
    const PathPoint q = path.point(i);
    const double ox = q.x - 100.0 * i, oy = q.y;
    EXPECT_LE(std::fabs(ox), 1.0);
    EXPECT_LE(std::fabs(oy), 1.0);
    offLine += oy != 0;
    // One random number shared by x and y would make the two offsets equal; 1e-6 allows for
    // rounding.
    xDiffersFromY += std::fabs(ox - oy) > 1e-6;
    minY = std::min(minY, oy);
    maxY = std::max(maxY, oy);
  }
  EXPECT_EQ(offLine, 49);
  EXPECT_EQ(xDiffersFromY, 49);
  EXPECT_LT(minY, -0.3);  // both directions occur
  EXPECT_GT(maxY, 0.3);
}

TEST(TerrainFillTest, LastIndexFillsTheClosingEdgeBackToTheFirstPoint) {
  Random random;
  Path path;
  path.append(40, 30);
  path.append(140, 30);
  path.append(140, 130);
  path.append(40, 280);  // closing edge back to (40, 30) is 250 long
  // Index 3 is the last point, so its edge wraps round to point 0: 250 / 100 gives 2 parts, with
  // the middle at y = 280 - 125 = 155, stored after point 3.
  terrain_fillLongDistances(path, 3, 100, random);
  ASSERT_EQ(path.count(), 5);
  const PathPoint q = path.point(4);
  EXPECT_NEAR(q.x, 40, 1.0);
  EXPECT_NEAR(q.y, 155, 1.0);
  EXPECT_EQ(path.point(0), (PathPoint{40, 30}));
}

TEST(TerrainFillTest, BadArgumentsInsertNothing) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* name;
    int index;
    double maxDist;
    std::vector<PathPoint> points;
  };
  const Case cases[] = {
      {"index past the end", 2, 100, {{0, 0}, {1000, 0}}},
      {"negative index", -1, 100, {{0, 0}, {1000, 0}}},
      {"empty path", 0, 100, {}},
      {"one point", 0, 100, {{5, 5}}},
      {"zero spacing", 0, 0, {{0, 0}, {1000, 0}}},
      {"negative spacing", 0, -100, {{0, 0}, {1000, 0}}},
      {"spacing not a number", 0, nan, {{0, 0}, {1000, 0}}},
      {"infinite spacing", 0, inf, {{0, 0}, {1000, 0}}},
      {"point not a number", 0, 100, {{0, 0}, {nan, 0}}},
      {"infinite point", 0, 100, {{0, 0}, {inf, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Random random;
    Path path;
    for (PathPoint p : c.points) path.append(p.x, p.y);
    terrain_fillLongDistances(path, c.index, c.maxDist, random);
    EXPECT_EQ(path.count(), int(c.points.size()));
  }

  // A spacing far too small for the edge stops at the cap instead of filling memory.
  Random random;
  Path path;
  path.append(0, 0);
  path.append(1e6, 0);
  terrain_fillLongDistances(path, 0, 1e-6, random);
  // The edge would need 1e12 parts; with the cap it gets kTerrainFillMaxParts, which have one
  // fewer inner points, plus the two ends.
  EXPECT_EQ(path.count(), 2 + kTerrainFillMaxParts - 1);
}
