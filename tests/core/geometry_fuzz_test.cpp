// Fuzz of the ear clipping over outlines of every sort the game can meet: stars, combs whose long
// edges are split into runs of nearly collinear points, spirals, the same run the wrong way round,
// points scattered on a coarse grid and random walks that cross themselves, at sizes from a
// fraction of a pixel to a hundred thousand. Whatever the outline, the triangles are finite,
// made of the outline's own points and no more than m - 2; for a simple counter-clockwise
// outline they also turn its way and cover exactly its area.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "core/geometry/PointList.h"
#include "core/geometry/Polygon.h"
#include "core/geometry/Triangulate.h"
#include "platform/core/Random.h"
#include "platform/core/Types.h"
#include "support/Fuzz.h"

namespace tess::test {
namespace {

/// Twice the signed area (shoelace) of a flat point list.
double area2(const PointList& p) {
  double s = 0;
  const size_t n = p.size() / 2;
  for (size_t i = 0; i < n; ++i) {
    const size_t j = (i + 1) % n;
    s += p[2 * i] * p[2 * j + 1] - p[2 * j] * p[2 * i + 1];
  }
  return s;
}

struct Outline {
  PointList points;
  bool simple = false;  ///< simple by construction
  bool ccw = false;     ///< screen-counterclockwise, as the ear clipping expects
  const char* kind = "";
};

void put(PointList& p, double x, double y) {
  p.push_back(x);
  p.push_back(y);
}

/// A star about a centre: sorted angles, random radii. Always simple.
PointList star(Random& r, int m, double scale) {
  PointList p;
  const double gap = 2 * kPi / m;
  for (int i = 0; i < m; ++i) {
    const double a = gap * (i + 0.125 + 0.75 * r.real(1.0)), rad = scale * r.range(0.05, 1.0);
    put(p, scale * 2 + rad * std::cos(a), scale * 2 - rad * std::sin(a));
  }
  return p;
}

/// A comb of teeth whose edges are split every few pixels and then turned: runs of points on a
/// line to within rounding, as the terrain code fills long edges.
PointList comb(Random& r, double scale) {
  const int teeth = 1 + int(r.integer(6));
  const double w = scale * r.range(0.1, 0.3), h = scale * r.range(0.2, 1.0);
  PointList corners{0, 0};
  double x = 0;
  for (int t = 0; t < teeth; ++t) {
    corners.insert(corners.end(), {x, -h, x + w, -h, x + w, -h * 0.3});
    x += 2 * w;
    corners.push_back(x);
    corners.push_back(-h * 0.3);
  }
  corners.insert(corners.end(), {x, -h, x + w, -h, x + w, 0});
  const double step = scale * r.range(0.02, 0.3), a = r.real(2 * kPi), c = std::cos(a), s = std::sin(a);
  PointList p;
  const int m = pointList_count(corners);
  for (int i = 0; i < m; ++i) {
    const int j = (i + 1) % m;
    const double dx = corners[size_t(2 * j)] - corners[size_t(2 * i)], dy = corners[size_t(2 * j + 1)] - corners[size_t(2 * i + 1)];
    const int parts = std::max(1, int(std::hypot(dx, dy) / step));
    for (int k = 0; k < parts && pointList_count(p) < 2900; ++k) {
      const double px = corners[size_t(2 * i)] + dx * k / parts, py = corners[size_t(2 * i + 1)] + dy * k / parts;
      put(p, scale + c * px - s * py, scale + s * px + c * py);
    }
  }
  return p;
}

/// A thick spiral: out along one side, back along the other. Simple (each arm is thinner than the
/// radius grows in a turn, and points come at least every 15 degrees, so that no chord cuts into
/// the next arm) and deeply concave.
PointList spiral(Random& r, double scale) {
  const double turns = r.range(0.5, 3.0), thickness = scale * r.range(0.2, 0.8) / std::max(turns, 1.0);
  const int n = 8 + int(turns * 26) + int(r.integer(60));
  PointList outer, inner;
  for (int i = 0; i < n; ++i) {
    const double t = double(i) / (n - 1), a = t * turns * 2 * kPi, rad = scale * (1 + t);
    put(outer, scale * 3 + rad * std::cos(a), scale * 3 + rad * std::sin(a));
    put(inner, scale * 3 + (rad - thickness) * std::cos(a), scale * 3 + (rad - thickness) * std::sin(a));
  }
  PointList p = outer;
  for (int i = n - 1; i >= 0; --i) put(p, inner[size_t(2 * i)], inner[size_t(2 * i + 1)]);
  return p;
}

/// Points on a coarse grid: repeats, points along lines, outlines that cross themselves.
PointList gridScatter(Random& r, int m, double scale) {
  PointList p;
  for (int i = 0; i < m; ++i) put(p, scale * double(r.integer(12)) / 12, scale * double(r.integer(12)) / 12);
  return p;
}

/// A random walk: crosses itself, doubles back, repeats points.
PointList walk(Random& r, int m, double scale) {
  PointList p;
  double x = scale, y = scale;
  for (int i = 0; i < m; ++i) {
    if (r.integer(8) != 0) {
      x += scale * r.range(-0.3, 0.3);
      y += scale * r.range(-0.3, 0.3);
    }
    put(p, x, y);
  }
  return p;
}

Outline makeOutline(uint64_t seed) {
  Random r;
  r.seed(seed);
  static const double kScales[] = {0.5, 20, 600, 3000, 1e5};
  const double scale = kScales[r.integer(4)];  // integer(n) is inclusive
  Outline o;
  switch (r.integer(5)) {
    case 0: o = {star(r, 3 + int(r.integer(r.integer(1) ? 20 : 300)), scale), true, true, "star"}; break;
    case 1: o = {comb(r, scale), true, false, "comb"}; break;
    case 2: o = {spiral(r, scale), true, false, "spiral"}; break;
    case 3: o = {gridScatter(r, 3 + int(r.integer(40)), scale), false, false, "grid"}; break;
    default: o = {walk(r, 3 + int(r.integer(60)), scale), false, false, "walk"}; break;
  }
  // Simple outlines turned counter-clockwise, or left (or made) clockwise now and then.
  if (o.simple) {
    if (polygon_is_clockwise(o.points)) pointList_reverse(o.points);
    o.ccw = true;
    if (r.integer(5) == 0) {
      pointList_reverse(o.points);
      o.ccw = false;
    }
  }
  return o;
}

TEST(GeometryFuzz, EveryOutlineTriangulatesIntoFiniteTrianglesOfItsOwnPoints) {
  int simpleChecked = 0;
  fuzz("triangulation", 2026, 3000, makeOutline, [&](const Outline& o) {
    const PointList& p = o.points;
    const int m = pointList_count(p);
    Random clip;
    clip.seed(7);
    const PointList tris = polygon_to_triangles(p, clip);
    ASSERT_EQ(tris.size() % 6, 0u) << o.kind;
    const size_t count = tris.size() / 6;
    ASSERT_LE(count, size_t(std::max(0, m - 2))) << o.kind << " of " << m;
    std::set<std::pair<double, double>> own;
    for (int i = 0; i < m; ++i) own.insert({p[size_t(2 * i)], p[size_t(2 * i + 1)]});
    for (size_t k = 0; k < tris.size(); k += 2) {
      ASSERT_TRUE(std::isfinite(tris[k]) && std::isfinite(tris[k + 1])) << o.kind;
      ASSERT_TRUE(own.count({tris[k], tris[k + 1]})) << o.kind << ": a corner that is no point of the outline";
    }
    if (!o.simple || !o.ccw) return;
    ++simpleChecked;
    const double whole = area2(p);
    double sum = 0;
    for (size_t t = 0; t < count; ++t) {
      const PointList tri(tris.begin() + long(6 * t), tris.begin() + long(6 * t + 6));
      const double a = area2(tri);
      // Each turns the outline's way; nearly collinear runs give ears of almost no area.
      ASSERT_GE(a * (whole > 0 ? 1 : -1), -1e-9 * std::fabs(whole)) << o.kind << " triangle " << t << " of " << count;
      sum += a;
    }
    ASSERT_NEAR(sum, whole, 1e-9 * std::fabs(whole)) << o.kind << " of " << m << " points";
  });
  EXPECT_GT(simpleChecked, 0);
}

}  // namespace
}  // namespace tess::test
