/*
 * Checks the plane geometry helpers against results worked out by hand: line crossings, outline
 * sense, point containment, centroids, side of a line, list reversal and directions. Outlines are
 * flat lists of x, y pairs in screen coordinates with y downward, so a turn that looks clockwise
 * on screen is the reference for sense. Larger sets of inputs sit in a local table that one loop
 * runs through, printing the case's name or values on failure. Several outlines are also run
 * backwards, to show whether the answer should flip or stay the same.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "core/geometry/Plane.h"
#include "core/geometry/PointList.h"
#include "core/geometry/Polygon.h"

using namespace tess;

namespace {

// Right along the top, then down, as seen on screen (y downward): screen-clockwise.
const PointList kSquare = {0, 0, 100, 0, 100, 100, 0, 100};

// Takes its list by value because pointList_reverse works in place: the shared kSquare stays as it
// is.
PointList reversed(PointList p) {
  pointList_reverse(p);
  return p;
}

// The first four coordinates are the ends of one line, the last four those of the other. The
// expected value is a position along the first line, 0 at its start and 1 at its end. With segment
// set, 0 also means no meeting, so it cannot be told from a meeting at the start: a crossing at x
// = 200 on a line from 0 to 100 gives 2 for lines but 0 for segments.
struct IntersectCase {
  const char* name;
  double x1, y1, x2, y2, x3, y3, x4, y4;
  bool segment;
  double expected;
};

}  // namespace

TEST(GeometryLinesIntersect, Cases) {
  const IntersectCase cases[] = {
      {"cross at the middle of both", 0, 0, 100, 100, 0, 100, 100, 0, true, 0.5},
      {"parallel", 0, 0, 100, 0, 0, 10, 100, 10, true, 0},
      {"collinear and overlapping", 0, 0, 100, 0, 50, 0, 150, 0, true, 0},
      {"second segment of zero length", 0, 0, 100, 0, 50, 0, 50, 0, true, 0},
      {"meet at the first segment's start", 0, 0, 100, 0, 0, -10, 0, 10, true, 0},
      {"meet at the first segment's end", 0, 0, 100, 0, 100, -10, 100, 10, true, 1},
      {"second starts on the first", 0, 0, 100, 0, 25, 0, 25, 50, true, 0.25},
      {"second ends on the first", 0, 0, 100, 0, 25, -50, 25, 0, true, 0.25},
      {"second stops just short", 0, 0, 100, 0, 25, 1, 25, 50, true, 0},
      {"lines meet beyond the first", 0, 0, 100, 0, 200, -10, 200, 10, true, 0},
      {"beyond the first, as lines", 0, 0, 100, 0, 200, -10, 200, 10, false, 2},
      {"short of the second, as lines", 0, 0, 100, 0, 25, 1, 25, 50, false, 0.25},
      {"behind the first's start, as lines", 0, 0, 100, 0, -50, -10, -50, 10, false, -0.5},
  };
  for (const IntersectCase& c : cases) {
    EXPECT_DOUBLE_EQ(lines_intersect(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, c.x4, c.y4, c.segment), c.expected)
        << c.name;
  }
}

TEST(GeometryPolygon, ClockwiseFollowsTheScreenWithYDown) {
  EXPECT_TRUE(polygon_is_clockwise(kSquare));
  EXPECT_FALSE(polygon_is_clockwise(reversed(kSquare)));
  // Down-left after going right: still clockwise on screen, and far from the origin too.
  EXPECT_TRUE(polygon_is_clockwise({0, 0, 90, 0, 0, 90}));
  // The products here are near 1e12 while twice the area is only 8100, so the sign must survive
  // heavy cancellation.
  EXPECT_TRUE(polygon_is_clockwise({1e6, 1e6, 1e6 + 90, 1e6, 1e6, 1e6 + 90}));
  // A zero sum counts as not clockwise.
  EXPECT_FALSE(polygon_is_clockwise({0, 0, 50, 50, 100, 100}));
  EXPECT_FALSE(polygon_is_clockwise({}));
}

TEST(GeometryPolygon, PointInPolygonIsEvenOddAndIgnoresTheSense) {
  // A U opening upward: the notch x in (40, 60), y < 80 is outside.
  const PointList u = {0, 0, 40, 0, 40, 80, 60, 80, 60, 0, 100, 0, 100, 100, 0, 100};
  // Five-pointed star drawn as one crossing outline: its centre is covered twice, so outside.
  PointList star;
  // Steps of 144 degrees join every second tip, and five of them make 720 degrees, two turns about
  // the centre. The minus on the sine puts the first tip at (0, -100), up on screen, so (0, -80)
  // lies inside that tip.
  for (int k = 0; k < 5; ++k) {
    const double a = (90 + 144 * k) * std::numbers::pi / 180;
    star.insert(star.end(), {100 * std::cos(a), -100 * std::sin(a)});
  }
  const PointList diamond = {50, 0, 100, 50, 50, 100, 0, 50};
  struct Case {
    const char* name;
    // A reference, not a copy: the outlines above must outlive the table.
    const PointList& poly;
    double x, y;
    int expected;
  } cases[] = {
      {"inside the square", kSquare, 50, 50, 1},
      {"right of the square", kSquare, 150, 50, 0},
      {"left of the square", kSquare, -1, 50, 0},
      // On the border the rule is lopsided: the left and top edges count in, right and bottom out.
      {"on the left edge", kSquare, 0, 50, 1},
      {"on the right edge", kSquare, 100, 50, 0},
      {"on the top edge", kSquare, 50, 0, 1},
      {"on the bottom edge", kSquare, 50, 100, 0},
      {"in an arm of the U", u, 20, 50, 1},
      {"in the notch of the U", u, 50, 40, 0},
      {"in the base of the U", u, 50, 90, 1},
      {"centre of the crossing star", star, 0, 0, 0},
      {"a tip of the star", star, 0, -80, 1},
      {"ray through two corners", diamond, 20, 50, 1},
      {"ray through two corners, outside", diamond, -20, 50, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(point_in_polygon(c.x, c.y, c.poly), c.expected) << c.name;
    // Even-odd counting has no direction, so the reversed outline must agree, even for points on
    // the border.
    EXPECT_EQ(point_in_polygon(c.x, c.y, reversed(c.poly)), c.expected) << c.name << ", reversed";
  }
  EXPECT_EQ(point_in_polygon(0, 0, {}), 0);
}

// The L's expected centre weighs its two parts by area: 20000 about (100, 50) and 10000 about (50,
// 150) give (200 + 50) / 3 in x and (100 + 150) / 3 in y, both 250 / 3.
TEST(GeometryPolygon, CenterIsTheAreaCentroid) {
  struct Case {
    const char* name;
    PointList poly;
    double cx, cy;
  } cases[] = {
      {"square", kSquare, 50, 50},
      {"right triangle", {0, 0, 90, 0, 0, 90}, 30, 30},
      // Centroid of area, not the mean of the corners (which would be 66.7, 66.7).
      {"L shape", {0, 0, 200, 0, 200, 100, 100, 100, 100, 200, 0, 200}, 250.0 / 3, 250.0 / 3},
      {"square far away", {1e5, 1e5, 1e5 + 100, 1e5, 1e5 + 100, 1e5 + 100, 1e5, 1e5 + 100}, 1e5 + 50, 1e5 + 50},
  };
  for (const Case& c : cases) {
    for (const PointList& p : {c.poly, reversed(c.poly)}) {
      const PointList center = polygon_get_center(p);
      // Must stop the test here, since an outline without area yields an empty list and the
      // indexing below would run past it.
      ASSERT_EQ(center.size(), 2u) << c.name;
      // The tolerance grows with the coordinate: about 5e-8 at 50 and 1e-4 at 100050.
      EXPECT_NEAR(center[0], c.cx, 1e-9 * (1 + std::abs(c.cx))) << c.name;
      EXPECT_NEAR(center[1], c.cy, 1e-9 * (1 + std::abs(c.cy))) << c.name;
    }
  }
  EXPECT_TRUE(polygon_get_center({0, 0, 50, 50, 100, 100}).empty()) << "collinear points have no area";
  EXPECT_TRUE(polygon_get_center({10, 10, 10, 10}).empty());
  EXPECT_TRUE(polygon_get_center({}).empty());
}

// The sign is that of the cross product of the line's direction and the offset from its start. For
// direction (100, 0) and offset (50, 10) it is 100 * 10 - 0 * 50 = 1000, hence 1.
TEST(GeometryPolygon, SideOfADirectedLine) {
  EXPECT_EQ(terrain_get_side(0, 0, 100, 0, 50, 10), 1) << "below a rightward line is its right-hand side";
  EXPECT_EQ(terrain_get_side(0, 0, 100, 0, 50, -10), -1);
  EXPECT_EQ(terrain_get_side(100, 0, 0, 0, 50, 10), -1) << "reversing the line swaps the sides";
  EXPECT_EQ(terrain_get_side(0, 0, 100, 0, 250, 0), 0) << "on the line beyond its end";
  EXPECT_EQ(terrain_get_side(0, 0, 0, 100, -5, 50), 1) << "left of a downward line is its right-hand side";
  EXPECT_EQ(terrain_get_side(0, 0, 0, 0, 5, 5), 0) << "a line of no length";
}

TEST(GeometryPointList, ReverseKeepsEachPointsXBeforeItsY) {
  struct Case {
    PointList in, out;
  } cases[] = {
      {{1, 2, 3, 4, 5, 6}, {5, 6, 3, 4, 1, 2}},
      {{1, 2, 3, 4}, {3, 4, 1, 2}},
      {{1, 2}, {1, 2}},
      {{}, {}},
      {{1, 2, 3, 4, 9}, {3, 4, 1, 2, 9}},  // a stray odd entry stays at the end
  };
  // Not const, because each input is reversed in place before it is compared.
  for (Case& c : cases) {
    pointList_reverse(c.in);
    EXPECT_EQ(c.in, c.out);
  }
}

TEST(GeometryPlane, DirectionsAreCounterclockwiseOnScreen) {
  struct Case {
    double dx, dy, angle;
  } cases[] = {{10, 0, 0}, {0, -10, 90}, {-10, 0, 180}, {0, 10, 270}, {10, 10, 315}, {-10, -10, 135}, {0, 0, 0}};
  for (const Case& c : cases) {
    EXPECT_NEAR(point_direction(5, 5, 5 + c.dx, 5 + c.dy), c.angle, 1e-12) << c.dx << ", " << c.dy;
    // offset goes back the other way: from an angle and a length to the same vector.
    if (c.dx != 0 || c.dy != 0) {
      const double l = point_distance(5, 5, 5 + c.dx, 5 + c.dy);
      // Uses the table's angle rather than the computed one, so an error in point_direction does
      // not spread into this check. A length of about 14.14 at 315 degrees must give back (10,
      // 10).
      const PathPoint o = point_offset(l, c.angle);
      EXPECT_NEAR(o.x, c.dx, 1e-9);
      EXPECT_NEAR(o.y, c.dy, 1e-9);
    }
  }
  EXPECT_DOUBLE_EQ(point_distance(1, 1, 4, 5), 5);
  // A direction a hair below 0 must not come out as 360.
  const double d = point_direction(0, 0, 1, 1e-18);
  // The raw angle is about -5.7e-17 degrees, and adding 360 to it rounds to exactly 360. The range
  // is half open, so that result would fail the second check.
  EXPECT_GE(d, 0);
  EXPECT_LT(d, 360);
}
