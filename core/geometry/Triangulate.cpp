#include "core/geometry/Triangulate.h"

#include <algorithm>
#include <numeric>
#include <vector>

#include "core/geometry/Polygon.h"

// Randomised ear clipping. Each pass looks at the n corners of the outline that is left in a
// random order and clips the first one that is an ear, so that two triangulations of the same
// outline may differ. A pass that finds no ear (the outline is not simple: repeated points, a
// stretch of no area, a crossing, or the wrong sense) still shrinks the outline by
// one corner, chosen by fixed rules, so the vertex lists always hold exactly n points.

namespace tess {

namespace {

struct Vertices {
  std::vector<double> x, y;

  // Twice the signed area of the corner a, b, c; negative for a screen-counterclockwise turn.
  double cross(int a, int b, int c) const {
    return (x[b] - x[a]) * (y[c] - y[a]) - (y[b] - y[a]) * (x[c] - x[a]);
  }

  void erase(int i) {
    x.erase(x.begin() + i);
    y.erase(y.begin() + i);
  }
};

void appendTriangle(PointList& out, const Vertices& v, int a, int b, int c) {
  out.insert(out.end(), {v.x[a], v.y[a], v.x[b], v.y[b], v.x[c], v.y[c]});
}

// Whether vertex i lies in the closed triangle a, b, c, which turns screen-counterclockwise
// (negative cross). A point on the border counts as inside: an ear whose diagonal runs through
// another outline point is no ear.
bool insideEar(const Vertices& v, int a, int b, int c, int i) {
  const double px = v.x[i], py = v.y[i];
  const auto side = [&](int p, int q) {
    return (v.x[q] - v.x[p]) * (py - v.y[p]) - (v.y[q] - v.y[p]) * (px - v.x[p]);
  };
  return side(a, b) <= 0 && side(b, c) <= 0 && side(c, a) <= 0;
}

bool isEar(const Vertices& v, int n, int a, int b, int c) {
  if (!(v.cross(a, b, c) < 0)) return false;
  const double xa = v.x[a], ya = v.y[a], xc = v.x[c], yc = v.y[c];
  // Bounding box of the triangle: a vertex outside it cannot be inside the triangle.
  const double minX = std::min({xa, v.x[b], xc}), maxX = std::max({xa, v.x[b], xc});
  const double minY = std::min({ya, v.y[b], yc}), maxY = std::max({ya, v.y[b], yc});
  for (int i = 0; i < n; ++i) {
    if (i == a || i == b || i == c) continue;
    const double xi = v.x[i], yi = v.y[i];
    if (xi >= minX && xi <= maxX && yi >= minY && yi <= maxY && insideEar(v, a, b, c, i)) return false;
    const int j = (i + 1 == n) ? 0 : i + 1;
    if (j == a || j == b || j == c) continue;
    if (lines_intersect(xa, ya, xc, yc, xi, yi, v.x[j], v.y[j], true) != 0) return false;
  }
  return true;
}

// No corner passed as an ear. Drop a corner on a straight line or a repeated point first (it
// adds no area); else clip the first corner that turns the right way; else the corner at 0.
void clipStuckCorner(Vertices& v, int n, PointList& out) {
  int flat = -1, convex = -1;
  for (int a = 0; a < n && flat < 0; ++a) {
    const double c = v.cross(a, (a + 1) % n, (a + 2) % n);
    if (c == 0) flat = a;
    else if (c < 0 && convex < 0) convex = a;
  }
  if (flat >= 0) {
    v.erase((flat + 1) % n);
    return;
  }
  const int a = convex >= 0 ? convex : 0;
  appendTriangle(out, v, a, (a + 1) % n, (a + 2) % n);
  v.erase((a + 1) % n);
}

}  // namespace

PointList polygon_to_triangles(const PointList& polygon, Random& random) {
  PointList triangles;
  const int m = pointList_count(polygon);
  if (m < 3) return triangles;

  Vertices v;
  v.x.reserve(size_t(m));
  v.y.reserve(size_t(m));
  for (int i = 0; i < m; ++i) {
    v.x.push_back(polygon[2 * i]);
    v.y.push_back(polygon[2 * i + 1]);
  }
  triangles.reserve(size_t(m - 2) * 6);

  std::vector<int> candidates;
  candidates.reserve(size_t(m));
  for (int n = m; n >= 4; --n) {
    candidates.resize(size_t(n));
    std::iota(candidates.begin(), candidates.end(), 0);
    bool clipped = false;
    while (!candidates.empty()) {
      // A uniform pick among the remaining candidates, which keep their order.
      const auto k = size_t(random.integer(int64_t(candidates.size()) - 1));
      const int a = candidates[k];
      candidates.erase(candidates.begin() + std::ptrdiff_t(k));
      const int b = (a + 1) % n, c = (a + 2) % n;
      if (isEar(v, n, a, b, c)) {
        appendTriangle(triangles, v, a, b, c);
        v.erase(b);
        clipped = true;
        break;
      }
    }
    if (!clipped) clipStuckCorner(v, n, triangles);
  }
  // The last three points close the triangulation untested; on a degenerate outline they may lie on a line.
  appendTriangle(triangles, v, 0, 1, 2);
  return triangles;
}

}  // namespace tess
