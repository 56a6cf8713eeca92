#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "platform/core/Random.h"
#include "core/geometry/PointList.h"
#include "core/geometry/Polygon.h"
#include "core/geometry/Triangulate.h"

using namespace tess;

namespace {

double signedArea(const PointList& p) {
  const int m = pointList_count(p);
  double a = 0;
  for (int i = 0; i < m; ++i) {
    const int j = (i + 1) % m;
    a += p[2 * i] * p[2 * j + 1] - p[2 * j] * p[2 * i + 1];
  }
  return a / 2;
}

// Twice the signed area of triangle t; negative when it turns counterclockwise on screen.
double triangleCross(const PointList& tris, int t) {
  const double* v = &tris[size_t(6 * t)];
  return (v[2] - v[0]) * (v[5] - v[1]) - (v[3] - v[1]) * (v[4] - v[0]);
}

// Outlines are written screen-clockwise, as they are drawn, and turned around for the triangulator.
PointList ccw(PointList p) {
  if (polygon_is_clockwise(p)) pointList_reverse(p);
  return p;
}

PointList regular(int n, double r, double cx, double cy) {
  PointList p;
  for (int k = 0; k < n; ++k) {
    const double a = 2 * std::numbers::pi * k / n;
    p.insert(p.end(), {cx + r * std::cos(a), cy - r * std::sin(a)});
  }
  return p;
}

// A star-shaped outline with a random radius at each of n evenly spaced angles.
PointList jagged(int n, uint64_t seed) {
  Random r;
  r.seed(seed);
  PointList p;
  for (int k = 0; k < n; ++k) {
    const double a = 2 * std::numbers::pi * k / n;
    const double radius = r.range(150, 1000);
    p.insert(p.end(), {radius * std::cos(a), -radius * std::sin(a)});
  }
  return p;
}

// Splits each edge longer than step into equal pieces, as the terrain code fills long edges.
PointList filled(const PointList& p, double step) {
  PointList out;
  const int m = pointList_count(p);
  for (int i = 0; i < m; ++i) {
    const int j = (i + 1) % m;
    const double dx = p[2 * j] - p[2 * i], dy = p[2 * j + 1] - p[2 * i + 1];
    const int parts = std::max(1, int(std::hypot(dx, dy) / step));
    for (int k = 0; k < parts; ++k) out.insert(out.end(), {p[2 * i] + dx * k / parts, p[2 * i + 1] + dy * k / parts});
  }
  return out;
}

// A proper triangulation: m - 2 strictly counterclockwise triangles that lie inside the outline
// and add up to its area.
void expectCovers(const PointList& poly, const PointList& tris, const std::string& name) {
  const int m = pointList_count(poly);
  ASSERT_EQ(tris.size() % 6, 0u) << name;
  const int count = int(tris.size() / 6);
  EXPECT_EQ(count, m - 2) << name;
  double area = 0;
  for (int t = 0; t < count; ++t) {
    const double c = triangleCross(tris, t);
    EXPECT_LT(c, 0) << name << ": triangle " << t << " is flat or clockwise";
    area -= c / 2;
    // A sliver of rounding-error size may run along a diagonal through a corner, its centroid
    // on the border; it adds nothing, so only the position of real triangles is checked.
    if (-c / 2 < 1e-6) continue;
    const double* v = &tris[size_t(6 * t)];
    const double gx = (v[0] + v[2] + v[4]) / 3, gy = (v[1] + v[3] + v[5]) / 3;
    EXPECT_EQ(point_in_polygon(gx, gy, poly), 1) << name << ": triangle " << t << " lies outside";
  }
  const double expected = std::abs(signedArea(poly));
  EXPECT_NEAR(area, expected, 1e-9 * expected) << name;
}

double totalArea(const PointList& tris) {
  double area = 0;
  for (int t = 0; t < int(tris.size() / 6); ++t) area += std::abs(triangleCross(tris, t)) / 2;
  return area;
}

}  // namespace

TEST(GeometryTriangulate, ThreePointsGiveThatTriangle) {
  Random r;
  const PointList tri = {0, 100, 100, 100, 50, 0};
  EXPECT_EQ(polygon_to_triangles(tri, r), tri);
}

TEST(GeometryTriangulate, ConvexQuadSplitsAlongTheRandomlyPickedDiagonal) {
  // Screen-counterclockwise square. The first pick k of 0..3 clips the corner k+1, so the
  // split runs from k to k+2 and the last triangle is the rest.
  const PointList quad = {0, 100, 100, 100, 100, 0, 0, 0};
  bool diagonal[2] = {false, false};
  for (uint64_t seed = 0; seed < 32; ++seed) {
    Random r, expectedPicks;
    r.seed(seed);
    expectedPicks.seed(seed);
    const int k = int(expectedPicks.integer(3));
    const PointList tris = polygon_to_triangles(quad, r);
    ASSERT_EQ(tris.size(), 12u);
    const PointList first(tris.begin(), tris.begin() + 6);
    PointList want;
    for (int c = 0; c < 3; ++c) want.insert(want.end(), {quad[2 * ((k + c) % 4)], quad[2 * ((k + c) % 4) + 1]});
    EXPECT_EQ(first, want) << "seed " << seed;
    expectCovers(quad, tris, "square, seed " + std::to_string(seed));
    diagonal[k % 2] = true;
    EXPECT_EQ(r.next(), expectedPicks.next()) << "one random pick per clipped ear, seed " << seed;
  }
  EXPECT_TRUE(diagonal[0] && diagonal[1]) << "both diagonals must occur";
}

TEST(GeometryTriangulate, PicksCornersInRandomOrderUntilOneIsAnEar) {
  // Arrowhead, screen-counterclockwise: 0 is the notch, 2 the tip. Only the corners at 1 and 3
  // (ears from 0 and from 2) can be clipped: the ear from 1 holds the notch, and 3 is reflex.
  const PointList arrow = {30, 50, 0, 100, 100, 50, 0, 0};
  int clippedFrom[4] = {0, 0, 0, 0};
  for (uint64_t seed = 0; seed < 48; ++seed) {
    Random r, picks;
    r.seed(seed);
    picks.seed(seed);
    // Each pick takes the k-th of the candidates still left, in their order.
    std::vector<int> candidates = {0, 1, 2, 3};
    int a = -1;
    while (a != 0 && a != 2) {
      const auto k = size_t(picks.integer(int64_t(candidates.size()) - 1));
      a = candidates[k];
      candidates.erase(candidates.begin() + std::ptrdiff_t(k));
    }
    ++clippedFrom[a];
    const PointList tris = polygon_to_triangles(arrow, r);
    ASSERT_EQ(tris.size(), 12u);
    PointList want;
    for (int c = 0; c < 3; ++c) want.insert(want.end(), {arrow[2 * ((a + c) % 4)], arrow[2 * ((a + c) % 4) + 1]});
    EXPECT_EQ(PointList(tris.begin(), tris.begin() + 6), want) << "seed " << seed;
    expectCovers(arrow, tris, "arrowhead, seed " + std::to_string(seed));
    EXPECT_EQ(r.next(), picks.next()) << "seed " << seed;
  }
  EXPECT_GT(clippedFrom[0], 0);
  EXPECT_GT(clippedFrom[2], 0);
}

TEST(GeometryTriangulate, ConcaveOutlinesAreCoveredExactly) {
  struct Case {
    std::string name;
    PointList outline;
  };
  const std::vector<Case> cases = {
      {"L", {0, 0, 200, 0, 200, 100, 100, 100, 100, 200, 0, 200}},
      {"U", {0, 0, 40, 0, 40, 80, 60, 80, 60, 0, 100, 0, 100, 100, 0, 100}},
      {"comb", {0, 0, 20, 0, 20, 150, 40, 150, 40, 0, 60, 0, 60, 150, 80, 150, 80, 0, 100, 0, 100, 200, 0, 200}},
      {"arrowhead", {0, 0, 100, 50, 0, 100, 30, 50}},
      {"spiral",
       {0, 0, 300, 0, 300, 300, 60, 300, 60, 120, 200, 120, 200, 220, 140, 220, 140, 180, 160, 180, 160, 160, 100,
        160, 100, 260, 240, 260, 240, 80, 40, 80, 40, 300, 0, 300}},
      // Points on one line along the long edges, as drawn outlines get on their closing edge
      // (the 3-4-5 edge splits into whole pixels, so its points lie exactly on the line).
      {"filled triangle", filled({0, 0, 800, 0, 0, 600}, 100)},
      {"filled L", filled({0, 0, 200, 0, 200, 100, 100, 100, 100, 200, 0, 200}, 30)},
      {"fan base", {0, 0, 500, 250, 400, 250, 300, 250, 200, 250, 100, 250, 0, 250}},
      {"regular 40-gon", regular(40, 300, 500, 500)},
      {"jagged 150", jagged(150, 3)},
      {"jagged 400", jagged(400, 11)},
  };
  for (const Case& c : cases) {
    const PointList poly = ccw(c.outline);
    for (uint64_t seed = 1; seed <= 6; ++seed) {
      Random r;
      r.seed(seed);
      expectCovers(poly, polygon_to_triangles(poly, r), c.name + ", seed " + std::to_string(seed));
    }
  }
}

TEST(GeometryTriangulate, SameSeedSameTriangles) {
  const PointList poly = ccw(jagged(80, 5));
  Random a, b, c;
  a.seed(9);
  b.seed(9);
  c.seed(10);
  const PointList ta = polygon_to_triangles(poly, a);
  EXPECT_EQ(ta, polygon_to_triangles(poly, b));
  EXPECT_NE(ta, polygon_to_triangles(poly, c));
}

// Outlines that are not simple have no true triangulation. Every one must end with at most
// m - 2 triangles; where the outline still encloses a definite area, the triangles cover it.
TEST(GeometryTriangulate, DegenerateOutlinesTerminate) {
  const double nan = std::nan("");
  struct Case {
    std::string name;
    PointList outline;
    double area;  // < 0: no area to check
  };
  const std::vector<Case> cases = {
      {"three on a line", {0, 0, 50, 0, 100, 0}, 0},
      {"six on a line", {0, 0, 20, 0, 40, 0, 60, 0, 80, 0, 100, 0}, 0},
      {"all at one point", {5, 5, 5, 5, 5, 5, 5, 5, 5, 5}, 0},
      {"triangle with a repeated corner", {0, 100, 0, 100, 100, 100, 50, 0}, 5000},
      {"square with its first point repeated last", {0, 100, 100, 100, 100, 0, 0, 0, 0, 100}, 10000},
      {"square with a spike back along an edge", {0, 100, 100, 100, 150, 100, 100, 100, 100, 0, 0, 0}, 10000},
      {"square with points doubled", {0, 100, 0, 100, 100, 100, 100, 100, 100, 0, 100, 0, 0, 0, 0, 0}, 10000},
      {"figure eight", {0, 0, 100, 100, 100, 0, 0, 100}, -1},
      {"pinched bow tie", {0, 0, 50, 50, 100, 0, 100, 100, 50, 50, 0, 100}, -1},
      {"clockwise square", {0, 0, 100, 0, 100, 100, 0, 100}, -1},
      {"crossing star", {0, -100, 59, 81, -95, -31, 95, -31, -59, 81}, -1},
      {"not a number", {0, 0, nan, 0, 100, 100, 0, 100}, -1},
  };
  for (const Case& c : cases) {
    for (uint64_t seed = 1; seed <= 4; ++seed) {
      Random r;
      r.seed(seed);
      const PointList tris = polygon_to_triangles(c.outline, r);
      const std::string name = c.name + ", seed " + std::to_string(seed);
      ASSERT_EQ(tris.size() % 6, 0u) << name;
      EXPECT_LE(int(tris.size() / 6), pointList_count(c.outline) - 2) << name;
      EXPECT_GE(tris.size(), 6u) << name;
      if (c.area >= 0) {
        EXPECT_NEAR(totalArea(tris), c.area, 1e-9) << name;
      }
    }
  }
}

TEST(GeometryTriangulate, FewerThanThreePointsGiveNothing) {
  Random r;
  EXPECT_TRUE(polygon_to_triangles({}, r).empty());
  EXPECT_TRUE(polygon_to_triangles({1, 2, 3, 4}, r).empty());
  EXPECT_TRUE(polygon_to_triangles({1, 2, 3, 4, 5}, r).empty()) << "a stray odd entry is not a point";
}
