#include "terrain/explosion/Crater.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>

#include "core/Element.h"
#include "core/Game.h"
#include "core/geometry/Plane.h"
#include "core/geometry/Polygon.h"
#include "terrain/element/MapTerrain.h"
#include "terrain/element/TerrainSpawn.h"

namespace tess {

namespace {

/// A point strictly inside the blast circle: one on the border is not.
bool inBlast(double x, double y, double cx, double cy, double r) {
  const double dx = x - cx, dy = y - cy;
  return dx * dx + dy * dy < r * r;
}

PathPoint pointAt(const PointList& list, int i) { return {list[size_t(2 * i)], list[size_t(2 * i + 1)]}; }

/// Index of the first point of the list equal to p, or -1.
int findPoint(const PointList& list, PathPoint p) {
  for (int i = 0, n = pointList_count(list); i < n; ++i)
    if (list[size_t(2 * i)] == p.x && list[size_t(2 * i + 1)] == p.y) return i;
  return -1;
}

/// Orders the crossings around the circle from the reference angle just past the first one
/// whose far side lies outside the terrain, so that the pairs 0–1, 2–3, … bound the arcs that
/// run inside it. Crossings are known by their whole-degree angle; of two at one angle only the
/// first is kept (and stands for both).
PointList orderCrossings(const PointList& crossings, const PointList& outline, double cx, double cy, double r) {
  const int k = pointList_count(crossings);
  std::vector<int> angle(static_cast<size_t>(k));
  std::map<int, int> firstAt;
  for (int i = 0; i < k; ++i) {
    const PathPoint c = pointAt(crossings, i);
    angle[size_t(i)] = int(std::lround(point_direction(cx, cy, c.x, c.y)));
    firstAt.emplace(angle[size_t(i)], i);
  }
  double g = angle[size_t(k - 1)] + 1;
  for (int i = 0; i < k; ++i) {
    g = angle[size_t(i)] + 1;
    const PathPoint o = point_offset(r, g);
    if (point_in_polygon(cx + o.x, cy + o.y, outline) == 0) break;
  }
  std::vector<double> key(static_cast<size_t>(k));
  for (int i = 0; i < k; ++i) {
    key[size_t(i)] = angle[size_t(i)] - g;
    if (key[size_t(i)] < 0) key[size_t(i)] += 360;
  }
  std::vector<int> order(static_cast<size_t>(k));
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return key[size_t(a)] < key[size_t(b)]; });
  PointList sorted;
  sorted.reserve(crossings.size());
  for (int i : order) {
    const PathPoint c = pointAt(crossings, firstAt[angle[size_t(i)]]);
    sorted.push_back(c.x);
    sorted.push_back(c.y);
  }
  return sorted;
}

/// Walks the clipped outline from point 1 on, starting a piece at each point not yet taken;
/// reaching a crossing, the piece follows its arc to the paired crossing and goes on from there.
/// The walk ends once every point is taken, or after 2.6 passes a point. A walk that comes to a
/// point it has taken before (other than the crossing it jumps to from itself, where two
/// crossings share a degree) has lost its way: the pairs do not bound the terrain's arcs, and
/// what it traced would go round the same arcs again and again, a piece lying over itself.
/// `lost` says so.
std::vector<Path> tracePieces(const PointList& clipped, const PointList& crossings, const PointList& outline,
                              double cx, double cy, double r, bool& lost) {
  const int count = pointList_count(clipped);
  std::vector<char> visited(static_cast<size_t>(count), 0);
  std::vector<Path> pieces;
  int start = -1, n = 0, skip = 0, taken = 0, passes = 0, last = -1;
  lost = false;
  while (true) {
    if (start < 0 && n > 0 && !visited[size_t(n)]) {
      pieces.emplace_back();
      start = n;
    }
    n = n + 1 >= count ? 0 : n + 1;
    if (start >= 0) {
      Path& piece = pieces.back();
      if (visited[size_t(n)] && n != last) {
        lost = true;
        break;
      }
      visited[size_t(n)] = 1;
      last = n;
      ++taken;
      const PathPoint p = pointAt(clipped, n);
      piece.append(p.x, p.y);
      if (n == start) start = -1;
      if (skip == 0) {
        const int c = findPoint(crossings, p);
        const int f = c >= 0 ? findPoint(clipped, pointAt(crossings, c ^ 1)) : -1;
        if (f >= 0) {
          const PathPoint q = pointAt(clipped, f);
          terrain_explosion_addCrater(p.x, p.y, q.x, q.y, cx, cy, r, kCraterArcPrecision, piece, outline);
          n = f - 1;  // the next step lands on the partner
          skip = 1;
        }
      } else {
        skip = 0;
      }
    }
    if (taken >= count) break;
    if (passes > 2.6 * count) break;
    ++passes;
  }
  return pieces;
}

}  // namespace

std::optional<PathPoint> terrain_explosion_intersect(double x1, double y1, double x2, double y2, double cx,
                                                     double cy, double r, int precision) {
  if (precision <= 0) return std::nullopt;
  const bool from = inBlast(x1, y1, cx, cy, r);
  const double step = 1.0 / precision;
  for (double t = 0; t <= 1; t += step) {
    const double x = x1 + t * (x2 - x1), y = y1 + t * (y2 - y1);
    if (inBlast(x, y, cx, cy, r) != from) return PathPoint{x, y};
  }
  return std::nullopt;
}

void terrain_explosion_addCrater(double x1, double y1, double x2, double y2, double cx, double cy, double r,
                                 int precision, Path& path, const PointList& outline) {
  if (!(r > 0)) return;
  double a1 = point_direction(cx, cy, x1, y1);
  const double a2 = point_direction(cx, cy, x2, y2);
  // The arc runs inside the terrain when the circle just clockwise of p1 does.
  double a = a1 - 5;
  if (a1 < 5) a += 360;
  const PathPoint probe = point_offset(r, a);
  if (point_in_polygon(cx + probe.x, cy + probe.y, outline) == 0) return;
  if (a1 < a2) a1 += 360;
  const double step = precision * 300.0 / r;
  for (double theta = a1 - step; theta > a2 + step; theta -= step) {
    const PathPoint o = point_offset(r, theta);
    path.append(cx + o.x, cy + o.y);
  }
}

CraterResult crater_cut(const PointList& outline, double cx, double cy, double r) {
  CraterResult result;
  const int m = pointList_count(outline);
  if (m == 0) return result;

  // Clip: points outside stay, a change of side gives the rounded crossing instead of the point.
  PointList clipped, crossings;
  for (int j = 0; j < m; ++j) {
    const PathPoint p = pointAt(outline, j), before = pointAt(outline, j == 0 ? m - 1 : j - 1);
    const bool in = inBlast(p.x, p.y, cx, cy, r);
    if (inBlast(before.x, before.y, cx, cy, r) != in) {
      if (auto c = terrain_explosion_intersect(before.x, before.y, p.x, p.y, cx, cy, r, kCraterIntersectPrecision)) {
        const double x = std::round(c->x), y = std::round(c->y);
        clipped.insert(clipped.end(), {x, y});
        crossings.insert(crossings.end(), {x, y});
      }
    } else if (!in) {
      clipped.insert(clipped.end(), {p.x, p.y});
    }
  }

  if (clipped.empty()) {
    result.kind = CraterResult::Kind::Removed;
    return result;
  }
  const int k = pointList_count(crossings);
  if (k == 0 || k % 2 != 0 || pointList_count(clipped) == m) return result;

  if (polygon_is_clockwise(clipped)) pointList_reverse(clipped);
  const PointList ordered = orderCrossings(crossings, outline, cx, cy, r);
  bool lost = false;
  result.pieces = tracePieces(clipped, ordered, outline, cx, cy, r, lost);
  if (lost) {
    // An outline the tracing cannot handle is left as it is, like one the clipping cannot.
    result.pieces.clear();
    return result;
  }
  result.kind = CraterResult::Kind::Pieces;
  return result;
}

map_terrain* terrain_explosion(Engine& engine, double cx, double cy, double r, map_terrain* terrain) {
  if (!terrain || !terrain->alive() || !terrain->active()) return nullptr;
  terrain->syncPolygon();
  CraterResult cut = crater_cut(terrain->polygon, cx, cy, r);
  if (cut.kind == CraterResult::Kind::Removed) {
    terrain->explodedTerrain = 1;
    mapInst_deleteOrDeactivate(*terrain, 0);
    return nullptr;
  }
  if (cut.kind != CraterResult::Kind::Pieces) return nullptr;

  const SharedState& s = static_cast<Game&>(*engine.client()).state();
  const int isDynamic = terrain->isDynamic;
  const double density = terrain->phy_density, friction = terrain->phy_friction;
  const double restitution = terrain->phy_restitution;
  const double speedX = terrain->start_speedX, speedY = terrain->start_speedY;
  map_terrain* last = nullptr;
  bool replaced = false;
  for (const Path& piece : cut.pieces) {
    if (piece.count() <= kCraterPieceMin || piece.count() >= kCraterPieceMax) continue;
    map_terrain* made = terrain_create(engine, piece, s.terrainTexture, density, friction, restitution);
    // A piece the body functions refuse (no area) is dropped like a piece of too few points.
    if (!made) continue;
    terrain_init(*made, isDynamic, piece, density, friction, restitution, speedX, speedY);
    last = made;
    if (!replaced) {
      replaced = true;
      terrain->explodedTerrain = 1;
      mapInst_deleteOrDeactivate(*terrain, 0);
    }
  }
  return last;
}

}  // namespace tess
