// A property check of the ear clipping over a few thousand random simple outlines: at most
// m - 2 triangles, each turning the same way as the outline (screen-counterclockwise), and
// together covering exactly the outline's area. The triangles themselves are pinned by a hash
// of every coordinate's bits, taken from the plain ear scan before its search was sped up: a
// faster search must pick exactly the same ears.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/core/Random.h"
#include "platform/core/Types.h"
#include "core/geometry/Polygon.h"
#include "core/geometry/Triangulate.h"

namespace tess {
namespace {

/// Twice the signed area (shoelace) of a flat point list.
double signedArea2(const PointList& p) {
  double s = 0;
  size_t n = p.size() / 2;
  for (size_t i = 0; i < n; ++i) {
    size_t j = (i + 1) % n;
    s += p[2 * i] * p[2 * j + 1] - p[2 * j] * p[2 * i + 1];
  }
  return s;
}

/// A random star-shaped outline: sorted angles, random radii. Star-shaped about its centre, so
/// it is always simple. Points run counter-clockwise on screen (y grows downward).
PointList randomStar(Random& rnd, int m) {
  std::vector<double> angles(static_cast<size_t>(m));
  // Sorted angles at least a quarter of the even spacing apart keep neighbours distinct.
  const double gap = 2 * kPi / m;
  for (int i = 0; i < m; ++i) angles[size_t(i)] = gap * (i + 0.125 + 0.75 * rnd.real(1.0));
  PointList p;
  double cx = rnd.range(200, 2000), cy = rnd.range(200, 1000);
  for (double a : angles) {
    double r = rnd.range(40, 600);
    p.push_back(cx + r * std::cos(a));
    p.push_back(cy - r * std::sin(a));
  }
  return p;
}

/// FNV-1a over the bits of every real of a list, then its length, continuing from h.
uint64_t hashBits(const PointList& list, uint64_t h) {
  const auto mix = [&h](uint64_t v) {
    for (int k = 0; k < 8; ++k) {
      h ^= (v >> (8 * k)) & 0xff;
      h *= 1099511628211ULL;
    }
  };
  for (double d : list) {
    uint64_t b;
    std::memcpy(&b, &d, sizeof b);
    mix(b);
  }
  h ^= list.size();
  h *= 1099511628211ULL;
  return h;
}

/// The hash of the 3000 triangulations below as the plain ear scan gave them.
constexpr uint64_t kTrianglesHash = 0x19753e3e763ac6caULL;

TEST(GeometryProperty, RandomSimpleOutlinesTriangulateIntoTheirArea) {
  Random shapes, clip;
  shapes.seed(2026);
  clip.seed(7);
  int checked = 0;
  uint64_t hash = 1469598103934665603ULL;
  for (int trial = 0; trial < 3000; ++trial) {
    int m = 3 + int(shapes.integer(197));
    PointList poly = randomStar(shapes, m);
    double a2 = signedArea2(poly);
    ASSERT_FALSE(polygon_is_clockwise(poly)) << "trial " << trial;
    PointList tris = polygon_to_triangles(poly, clip);
    hash = hashBits(tris, hash);
    ASSERT_EQ(tris.size() % 6, 0u);
    size_t count = tris.size() / 6;
    ASSERT_LE(count, size_t(m - 2)) << "trial " << trial;
    double sum = 0;
    for (size_t t = 0; t < count; ++t) {
      PointList tri(tris.begin() + long(6 * t), tris.begin() + long(6 * t + 6));
      double ta = signedArea2(tri);
      // Each triangle turns the outline's way: screen-counterclockwise.
      EXPECT_TRUE((ta > 0) == (a2 > 0)) << "trial " << trial << " triangle " << t << " of " << count << " m " << m << " area " << ta;
      sum += ta;
    }
    EXPECT_NEAR(sum, a2, std::fabs(a2) * 1e-9 + 1e-6) << "trial " << trial << " points " << m;
    ++checked;
  }
  EXPECT_EQ(checked, 3000);
  EXPECT_EQ(hash, kTrianglesHash) << std::hex << "triangles changed: hash " << hash;
}

}  // namespace
}  // namespace tess

namespace tess {
namespace {

/// Random points on a coarse grid: outlines that cross themselves, repeat points and run
/// along lines, where the ear search meets every degenerate case.
PointList gridScatter(Random& rnd, int m) {
  PointList p;
  for (int i = 0; i < m; ++i) {
    p.push_back(double(rnd.integer(12)) * 25);
    p.push_back(double(rnd.integer(12)) * 25);
  }
  return p;
}

/// A square with k points on each side (flat corners), turned by a random angle.
PointList turnedSquare(Random& rnd) {
  const int k = 1 + int(rnd.integer(6));
  const double a = rnd.real(2 * 3.141592653589793), c = std::cos(a), s = std::sin(a);
  PointList p;
  const auto put = [&](double x, double y) {
    p.push_back(500 + c * x - s * y);
    p.push_back(500 + s * x + c * y);
  };
  for (int i = 0; i < k; ++i) put(0, 100.0 * i);
  for (int i = 0; i < k; ++i) put(100.0 * i, 100.0 * k);
  for (int i = 0; i < k; ++i) put(100.0 * k, 100.0 * (k - i));
  for (int i = 0; i < k; ++i) put(100.0 * (k - i), 0);
  return p;
}

/// A comb with 1 to 6 teeth, its edges split every 10 to 100 pixels (long straight runs of
/// points, as the terrain code fills long edges), turned by a random angle: the points of a
/// run then lie on their line only to within rounding.
PointList turnedComb(Random& rnd) {
  const int teeth = 1 + int(rnd.integer(5));
  const double w = 40 + rnd.real(60), h = 50 + rnd.real(200);
  PointList corners{0, 0};
  double x = 0;
  for (int t = 0; t < teeth; ++t) {
    corners.insert(corners.end(), {x, -h, x + w, -h, x + w, -h * 0.3});
    x += 2 * w;
    corners.insert(corners.end(), {x, -h * 0.3});
  }
  corners.insert(corners.end(), {x, -h, x + w, -h, x + w, 0});
  const double step = 10 + rnd.real(90);
  const double a = rnd.real(2 * 3.141592653589793), c = std::cos(a), s = std::sin(a);
  PointList p;
  const int m = pointList_count(corners);
  for (int i = 0; i < m; ++i) {
    const int j = (i + 1) % m;
    const double dx = corners[size_t(2 * j)] - corners[size_t(2 * i)], dy = corners[size_t(2 * j + 1)] - corners[size_t(2 * i + 1)];
    const int parts = std::max(1, int(std::hypot(dx, dy) / step));
    for (int k = 0; k < parts; ++k) {
      const double px = corners[size_t(2 * i)] + dx * k / parts, py = corners[size_t(2 * i + 1)] + dy * k / parts;
      p.push_back(300 + c * px - s * py);
      p.push_back(300 + s * px + c * py);
    }
  }
  return p;
}

/// An outline with one corner moved to all but touch an edge it does not end: a hair (from a
/// thousandth to a billionth of a pixel) to one side of a point of that edge, or onto the edge.
/// Such an outline may cross itself; the quick search must not take its edges for apart.
PointList pinched(Random& rnd, PointList p) {
  const int m = pointList_count(p);
  if (m < 5) return p;
  const int k = int(rnd.integer(m - 1)), l = (k + 1) % m;
  int j = (l + 1 + int(rnd.integer(m - 4))) % m;  // not k, l, nor the corner before k
  if (j == (k + m - 1) % m) j = (l + 1) % m;
  const double hairs[] = {0, 1e-9, 1e-6, 1e-3};
  const double t = 0.1 + rnd.real(0.8), hair = hairs[rnd.integer(3)] * (rnd.real(2) - 1);
  const double x0 = p[size_t(2 * k)], y0 = p[size_t(2 * k + 1)], x1 = p[size_t(2 * l)], y1 = p[size_t(2 * l + 1)];
  const double len = std::max(std::hypot(x1 - x0, y1 - y0), 1e-9);
  p[size_t(2 * j)] = x0 + (x1 - x0) * t - (y1 - y0) / len * hair;
  p[size_t(2 * j + 1)] = y0 + (y1 - y0) * t + (x1 - x0) / len * hair;
  return p;
}

// The quick ear search must answer exactly as the plain scan on any outline, simple or not:
// the same draws then give bit-identical triangles.
TEST(GeometryProperty, QuickEarSearchGivesThePlainScansTriangles) {
  Random shapes;
  shapes.seed(99);
  for (int trial = 0; trial < 2500; ++trial) {
    PointList poly;
    switch (trial % 6) {
      case 5:
        // A comb or a star pinched: its edges do not all keep apart, and ears meet corners
        // that all but touch them.
        poly = pinched(shapes, shapes.integer(1) ? turnedComb(shapes) : randomStar(shapes, 5 + int(shapes.integer(200))));
        break;
      case 0: poly = gridScatter(shapes, 3 + int(shapes.integer(40))); break;
      case 1: poly = turnedSquare(shapes); break;
      case 4: poly = turnedComb(shapes); break;
      case 2: poly = randomStar(shapes, 3 + int(shapes.integer(300))); break;
      default: {
        // A star run the wrong way round: no corner is an ear for long.
        poly = randomStar(shapes, 3 + int(shapes.integer(60)));
        pointList_reverse(poly);
      }
    }
    const uint64_t seed = shapes.next();
    Random a, b;
    a.seed(seed);
    b.seed(seed);
    ASSERT_EQ(polygon_to_triangles(poly, a), polygon_to_triangles_plain(poly, b)) << "trial " << trial;
  }
  // Outlines that cross themselves far from any corner, which only the sweep of the start check
  // tells: points strewn at random (edges crossing everywhere), and stars with two neighbouring
  // corners swapped (a single crossing). Were their edges taken for apart, ears whose diagonal
  // meets an edge would pass.
  for (int trial = 0; trial < 400; ++trial) {
    PointList poly;
    if (trial % 2 == 0) {
      for (int i = 0, m = 5 + int(shapes.integer(60)); i < m; ++i) {
        poly.push_back(shapes.real(1000));
        poly.push_back(shapes.real(1000));
      }
    } else {
      poly = randomStar(shapes, 20 + int(shapes.integer(400)));
      const int m = pointList_count(poly), k = int(shapes.integer(m - 1)), l = (k + 1) % m;
      std::swap(poly[size_t(2 * k)], poly[size_t(2 * l)]);
      std::swap(poly[size_t(2 * k + 1)], poly[size_t(2 * l + 1)]);
    }
    const uint64_t seed = shapes.next();
    Random a, b;
    a.seed(seed);
    b.seed(seed);
    ASSERT_EQ(polygon_to_triangles(poly, a), polygon_to_triangles_plain(poly, b)) << "crossing " << trial;
  }
  // A few outlines of the largest size the game triangulates.
  for (int big = 0; big < 3; ++big) {
    PointList poly = randomStar(shapes, 2999);
    Random a, b;
    a.seed(uint64_t(big));
    b.seed(uint64_t(big));
    ASSERT_EQ(polygon_to_triangles(poly, a), polygon_to_triangles_plain(poly, b)) << "big " << big;
  }
}

}  // namespace
}  // namespace tess
