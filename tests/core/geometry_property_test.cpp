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
