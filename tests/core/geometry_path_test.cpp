#include <gtest/gtest.h>

#include <cmath>

#include "core/geometry/Path.h"
#include "core/geometry/Polygon.h"

using namespace tess;

namespace {

Path makePath(std::initializer_list<PathPoint> points) {
  Path p;
  for (const PathPoint& q : points) p.append(q.x, q.y);
  return p;
}

void expectNear(const Path& p, std::initializer_list<PathPoint> expected) {
  ASSERT_EQ(p.count(), int(expected.size()));
  int i = 0;
  for (const PathPoint& q : expected) {
    EXPECT_NEAR(p.point(i).x, q.x, 1e-9) << "point " << i;
    EXPECT_NEAR(p.point(i).y, q.y, 1e-9) << "point " << i;
    ++i;
  }
}

}  // namespace

TEST(GeometryPath, InsertAndRemoveByIndex) {
  Path p;
  EXPECT_EQ(p.count(), 0);
  p.append(1, 1);
  p.append(3, 3);
  p.insert(1, 2, 2);    // between
  p.insert(0, 0, 0);    // at the front
  p.insert(4, 4, 4);    // at the end
  p.insert(99, 5, 5);   // past the end: appended
  p.insert(-3, -1, -1); // before the front: first
  EXPECT_EQ(p.points(), (std::vector<PathPoint>{{-1, -1}, {0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}}));

  p.remove(-1);
  p.remove(p.count());
  EXPECT_EQ(p.count(), 7) << "an index outside the path removes nothing";
  p.remove(0);
  p.remove(p.count() - 1);
  p.remove(2);
  EXPECT_EQ(p.points(), (std::vector<PathPoint>{{0, 0}, {1, 1}, {3, 3}, {4, 4}}));

  EXPECT_EQ(p.point(3), (PathPoint{4, 4}));
  EXPECT_EQ(p.point(4), (PathPoint{0, 0})) << "reading outside the path gives the origin";
  EXPECT_EQ(p.point(-1), (PathPoint{0, 0}));

  // Removing the last point over and over empties the path and then does nothing.
  for (int k = 0; k < 9; ++k) p.remove(p.count() - 1);
  EXPECT_EQ(p.count(), 0);
}

TEST(GeometryPath, DuplicateAndAssignMakeIndependentCopies) {
  Path a = makePath({{0, 0}, {10, 0}, {10, 10}});
  Path dup = a.duplicate();
  Path other = makePath({{7, 7}});
  other.assign(a);
  a.translate(5, 0);
  a.append(1, 1);
  expectNear(dup, {{0, 0}, {10, 0}, {10, 10}});
  expectNear(other, {{0, 0}, {10, 0}, {10, 10}});
  other.assign(other);
  EXPECT_EQ(other.count(), 3) << "assigning a path to itself keeps its points";
}

TEST(GeometryPath, TranslateAndRotateCounterclockwiseOnScreen) {
  Path p = makePath({{100, 0}, {0, 50}});
  p.translate(10, -20);
  expectNear(p, {{110, -20}, {10, 30}});

  // A quarter turn counterclockwise on screen (y down) takes "right" to "up".
  Path q = makePath({{100, 0}, {0, 100}});
  q.rotate(90, 0, 0);
  expectNear(q, {{0, -100}, {100, 0}});
  q.rotate(-90, 0, 0);
  expectNear(q, {{100, 0}, {0, 100}});

  // About a pivot of its own, which stays put.
  Path r = makePath({{20, 10}, {10, 10}});
  r.rotate(180, 10, 10);
  expectNear(r, {{0, 10}, {10, 10}});
  r.rotate(45, 10, 10);
  expectNear(r, {{10 - 10 / std::sqrt(2.0), 10 + 10 / std::sqrt(2.0)}, {10, 10}});

  // A whole turn, or none, leaves every point exactly where it was.
  Path s = makePath({{0.1, 0.7}, {123.456, -9.87}});
  const Path before = s;
  s.rotate(0, 3, 4);
  s.rotate(360, 3, 4);
  s.rotate(-720, 3, 4);
  EXPECT_EQ(s.points(), before.points());
}

TEST(GeometryPath, RotatingAboutTheCentroidKeepsCentroidAndSense) {
  Path p = makePath({{0, 0}, {200, 0}, {200, 100}, {100, 100}, {100, 200}, {0, 200}});
  const PointList c0 = polygon_get_center(polygon_from_path(p));
  ASSERT_EQ(c0.size(), 2u);
  for (double a : {17.0, 90.0, 200.0, -33.3}) {
    p.rotate(a, c0[0], c0[1]);
    const PointList poly = polygon_from_path(p);
    const PointList c = polygon_get_center(poly);
    EXPECT_NEAR(c[0], c0[0], 1e-9);
    EXPECT_NEAR(c[1], c0[1], 1e-9);
    EXPECT_TRUE(polygon_is_clockwise(poly)) << "turned by " << a;
  }
}

TEST(GeometryPath, PolygonFromPathKeepsPathOrder) {
  const Path p = makePath({{1, 2}, {3, 4}, {5, 6}});
  EXPECT_EQ(polygon_from_path(p), (PointList{1, 2, 3, 4, 5, 6}));
  EXPECT_TRUE(polygon_from_path(Path{}).empty());

  // The filling form replaces what the list held before.
  PointList out = {9, 9, 9, 9, 9, 9, 9, 9};
  polygon_from_path(p, out);
  EXPECT_EQ(out, (PointList{1, 2, 3, 4, 5, 6}));
}
