#include "core/geometry/PolygonSplit.h"

#include <algorithm>
#include <cmath>

#include "core/geometry/Plane.h"
#include "core/geometry/Polygon.h"

// The split in steps: give every outline point a side of the stroke's line, put the crossings
// into the outline, order them along the stroke, pair entries with exits, walk the pieces, and
// tidy them. Outline points exactly on the line need a side too (see choosePointSides); where
// that choice is open, both are tried and the one whose pieces do not fold onto the line wins.

namespace tess {

namespace {

// Pieces smaller than this (px²) are what a stroke that only touches a corner leaves: no piece.
constexpr double kSliverArea = 1e-6;
// Consecutive piece points closer than this (px) are one point.
constexpr double kSamePoint = 1e-9;
// A piece point this close to the stroke's line (px) lies on it.
constexpr double kOnLine = 1e-6;

// How the outline passes a crossing, read from the point just before it: from the stroke's left
// to its right (a source) or from its right to its left (a destination).
enum class Kind { Source, Destination };

struct Point {
  double x, y;
  int side;    // -1 left of the stroke's line, +1 right; crossings 0
  bool onLine; // exactly on the line (its side was chosen)
};

struct Crossing {
  int index;     // position in the outline with the crossings put in
  double dist;   // distance from the stroke's start
  double spread; // at a corner on the line: how far along the line the crossing moves with the line
  Kind kind;
};

struct Stroke {
  double x1, y1, x2, y2;
  int side(double x, double y) const { return terrain_get_side(x1, y1, x2, y2, x, y); }
};

// The sides of the outline points. A point exactly on the line is given a side as if the line
// were moved a hair off it. For a run of such points whose neighbours lie on one side, the line
// is moved toward the neighbours: a corner or side that only touches the line from outside then
// meets it in no point or leaves a piece of no area, and one that touches it from inside splits
// the pieces there. For a run between neighbours on both sides (the outline crosses the line
// along it) `crossingSide` decides. Returns false when every point is on the line.
bool choosePointSides(const PointList& polygon, const Stroke& s, int crossingSide, std::vector<Point>& p,
                      bool& hasCrossingRuns) {
  const int m = pointList_count(polygon);
  p.clear();
  for (int i = 0; i < m; ++i) {
    const double x = polygon[size_t(2 * i)], y = polygon[size_t(2 * i + 1)];
    const int side = s.side(x, y);
    p.push_back({x, y, side, side == 0});
  }
  hasCrossingRuns = false;
  int anchor = -1;
  for (int i = 0; i < m && anchor < 0; ++i)
    if (p[size_t(i)].side != 0) anchor = i;
  if (anchor < 0) return false;
  // Walk once round from a point off the line, run by run.
  for (int k = 1; k <= m;) {
    const int i = (anchor + k) % m;
    if (p[size_t(i)].side != 0) {
      ++k;
      continue;
    }
    const int before = p[size_t((i + m - 1) % m)].side;
    int len = 0;
    while (p[size_t((i + len) % m)].side == 0) ++len;
    const int after = p[size_t((i + len) % m)].side;
    int side = -before;
    if (before != after) {
      side = crossingSide;
      hasCrossingRuns = true;
    }
    for (int r = 0; r < len; ++r) p[size_t((i + r) % m)].side = side;
    k += len;
  }
  return true;
}

// Puts every crossing of the stroke with an outline edge into the outline, right after the
// edge's start, and records where. The walk steps over each new point, so a crossing is never
// tested as an edge end; a crossing on the closing edge goes after the last point. Where an edge
// meets the line at a corner on it, the crossing is that corner; as the line moved a hair toward
// the edge's other end, the crossing moves along the line by that hair times `spread`, which
// orders the two crossings at a corner that touches the line.
void insertCrossings(std::vector<Point>& p, const Stroke& s, std::vector<Crossing>& out) {
  out.clear();
  const double len = std::hypot(s.x2 - s.x1, s.y2 - s.y1);
  const double dx = (s.x2 - s.x1) / len, dy = (s.y2 - s.y1) / len;
  for (size_t i = 0; i < p.size();) {
    const Point a = p[i];
    const Point b = p[i + 1 < p.size() ? i + 1 : 0];
    const double u = lines_intersect(s.x1, s.y1, s.x2, s.y2, a.x, a.y, b.x, b.y, true);
    if (u != 0 && a.side != b.side) {
      Point c{s.x1 + u * (s.x2 - s.x1), s.y1 + u * (s.y2 - s.y1), 0, false};
      double spread = 0;
      if (a.onLine || b.onLine) {
        const Point& corner = a.onLine ? a : b;
        const Point& far = a.onLine ? b : a;
        c.x = corner.x;
        c.y = corner.y;
        const double ox = far.x - corner.x, oy = far.y - corner.y;
        spread = (ox * dx + oy * dy) / std::fabs(ox * dy - oy * dx);
      }
      p.insert(p.begin() + std::ptrdiff_t(i + 1), c);
      out.push_back({int(i + 1), point_distance(s.x1, s.y1, c.x, c.y), spread,
                     a.side < 0 ? Kind::Source : Kind::Destination});
      i += 2;
    } else {
      i += 1;
    }
  }
}

// Orders the crossings along the stroke; the two crossings at a corner that touches the line lie
// in the order the line moved a hair off the corner meets them.
void sortAlongStroke(std::vector<Crossing>& c) {
  std::stable_sort(c.begin(), c.end(), [](const Crossing& a, const Crossing& b) {
    return a.dist < b.dist || (a.dist == b.dist && a.spread < b.spread);
  });
}

// Pairs the crossings, in order along the stroke, into the stretches of the stroke that run
// through the outline: an entry with the exit that follows it. Along a stroke through a simple
// outline sources and destinations alternate, and which of them enter follows from the outline's
// sense. A stroke that starts inside begins with an exit and one that ends inside finishes with
// an entry; those stretches cut nothing. (Read from the crossings themselves, this holds also for
// a stroke that starts or ends exactly on the outline.) Kinds twice in a row come from an outline
// that crosses itself on the stroke, and pairing them would join crossings across a gap: no pairs
// then.
void pairCrossings(const std::vector<Crossing>& sorted, Kind entry, std::vector<int>& partner) {
  for (size_t k = 1; k < sorted.size(); ++k)
    if (sorted[k].kind == sorted[k - 1].kind) return;
  size_t first = 0, end = sorted.size();
  if (first < end && sorted[first].kind != entry) ++first;
  if (first < end && sorted[end - 1].kind == entry) --end;
  for (size_t k = first; k + 1 < end; k += 2) {
    partner[size_t(sorted[k].index)] = sorted[k + 1].index;
    partner[size_t(sorted[k + 1].index)] = sorted[k].index;
  }
}

// Traces the pieces: walks the outline from the first point no piece has taken, and at a paired
// crossing reached along the outline jumps to its partner, so the piece closes along the stroke.
// Crossings left unpaired are outline points of no use to a piece and are left out. A simple
// outline gives one piece more than there are pairs; one that crosses itself may give fewer,
// and the tracing ends when every point is taken. A walk that has not closed after the pass bound
// is given up.
void tracePieces(const std::vector<Point>& p, const std::vector<int>& partner, int pairs, PolygonSplit& out) {
  const int n = int(p.size());
  // Every walk closes within a scan over the points taken and one lap of its own.
  const int passBound = std::max(kSplitMinPassBound, 2 * n);
  std::vector<char> visited(size_t(n), 0);
  int skip = 0;  // 1 right after a jump: the point jumped to does not jump back
  for (int j = 0; j <= pairs; ++j) {
    Path piece;
    std::vector<int> edges;
    int i = 0, start = -1, passes = 0;
    bool closed = true;
    do {
      if (start < 0 && !visited[size_t(i)]) start = i;
      int next = i + 1 == n ? 0 : i + 1;
      if (start < 0 && next == 0) return;  // every point is in a piece already
      if (start >= 0) {
        visited[size_t(i)] = 1;
        const bool paired = partner[size_t(i)] >= 0;
        if (paired || p[size_t(i)].side != 0) piece.append(p[size_t(i)].x, p[size_t(i)].y);
        if (skip == 0) {
          if (paired) {
            next = partner[size_t(i)];
            skip = 1;
          }
        } else {
          skip = 0;
          // The edge just closed along the stroke.
          if (piece.count() >= 2) edges.push_back(piece.count() - 2);
        }
      }
      i = next;
      if (passes++ > passBound) {
        closed = false;
        break;
      }
    } while (i != start);
    if (!closed) {
      ++out.unclosed;
      continue;
    }
    out.pieces.push_back(std::move(piece));
    out.cutEdges.push_back(std::move(edges));
  }
}

double signedArea(const Path& path) {
  const auto& pts = path.points();
  double a = 0;
  for (size_t i = 0; i < pts.size(); ++i) {
    const PathPoint& p = pts[i];
    const PathPoint& q = pts[i + 1 == pts.size() ? 0 : i + 1];
    a += p.x * q.y - q.x * p.y;
  }
  return a / 2;
}

// Merges consecutive points that coincide (a corner on the line and the crossing there) and
// renumbers the cut edges; an edge of no length is no cut edge any more.
void mergeSamePoints(Path& piece, std::vector<int>& edges) {
  const auto& pts = piece.points();
  const int n = int(pts.size());
  std::vector<int> newIndex(size_t(n), -1);
  Path merged;
  for (int i = 0; i < n; ++i) {
    const PathPoint& q = pts[size_t(i)];
    if (merged.count() > 0) {
      const PathPoint last = merged.point(merged.count() - 1);
      if (point_distance(last.x, last.y, q.x, q.y) <= kSamePoint) continue;
    }
    newIndex[size_t(i)] = merged.count();
    merged.append(q.x, q.y);
  }
  while (merged.count() > 1) {
    const PathPoint a = merged.point(merged.count() - 1), b = merged.point(0);
    if (point_distance(a.x, a.y, b.x, b.y) > kSamePoint) break;
    for (int& k : newIndex)
      if (k == merged.count() - 1) k = -1;
    merged.remove(merged.count() - 1);
  }
  std::vector<int> kept;
  for (int e : edges) {
    const int a = newIndex[size_t(e)], b = newIndex[size_t(e + 1 < n ? e + 1 : 0)];
    if (a >= 0 && b >= 0) kept.push_back(a);
  }
  piece = std::move(merged);
  edges = std::move(kept);
}

// Whether a piece folds onto the stroke's line: two of its edges that lie on the line overlap
// (the outline ran along the line and the piece was closed back over it).
bool foldsOntoLine(const Path& piece, const Stroke& s) {
  const double dx = s.x2 - s.x1, dy = s.y2 - s.y1, len = std::hypot(dx, dy);
  if (!(len > 0)) return false;
  const auto& pts = piece.points();
  const auto onLine = [&](const PathPoint& q) { return std::fabs(dx * (q.y - s.y1) - dy * (q.x - s.x1)) / len < kOnLine; };
  const auto along = [&](const PathPoint& q) { return (dx * (q.x - s.x1) + dy * (q.y - s.y1)) / len; };
  std::vector<std::pair<double, double>> spans;
  for (size_t i = 0; i < pts.size(); ++i) {
    const PathPoint& a = pts[i];
    const PathPoint& b = pts[i + 1 == pts.size() ? 0 : i + 1];
    if (onLine(a) && onLine(b)) spans.emplace_back(std::min(along(a), along(b)), std::max(along(a), along(b)));
  }
  std::sort(spans.begin(), spans.end());
  for (size_t k = 1; k < spans.size(); ++k)
    if (spans[k].first < spans[k - 1].second - kSamePoint) return true;
  return false;
}

// One split with the sides already chosen.
void splitWithSides(const PointList& polygon, const Stroke& s, std::vector<Point>& p, PolygonSplit& out) {
  out.crossings = out.pairs = out.unclosed = 0;
  out.pieces.clear();
  out.cutEdges.clear();
  out.result = SplitResult::TooFewCrossings;

  std::vector<Crossing> crossings;
  insertCrossings(p, s, crossings);
  out.crossings = int(crossings.size());
  if (crossings.size() < 2) return;
  sortAlongStroke(crossings);

  std::vector<int> partner(p.size(), -1);
  // Screen-clockwise, the inside is on an edge's right: an outline that passes the stroke from its
  // right to its left there lets the stroke in.
  pairCrossings(crossings, polygon_is_clockwise(polygon) ? Kind::Destination : Kind::Source, partner);
  for (int q : partner) out.pairs += q >= 0 ? 1 : 0;
  out.pairs /= 2;
  out.result = SplitResult::Unpaired;
  if (out.pairs == 0) return;

  tracePieces(p, partner, out.pairs, out);
  // A stroke along a corner or a side leaves pieces of no area: they are no pieces.
  for (size_t k = out.pieces.size(); k-- > 0;) {
    mergeSamePoints(out.pieces[k], out.cutEdges[k]);
    if (out.pieces[k].count() < 3 || std::fabs(signedArea(out.pieces[k])) < kSliverArea) {
      out.pieces.erase(out.pieces.begin() + std::ptrdiff_t(k));
      out.cutEdges.erase(out.cutEdges.begin() + std::ptrdiff_t(k));
    }
  }
  if (out.pieces.size() < 2) {
    out.pieces.clear();
    out.cutEdges.clear();
    return;
  }
  for (const Path& piece : out.pieces)
    if (foldsOntoLine(piece, s)) {
      out.result = SplitResult::Folded;
      return;
    }
  out.result = SplitResult::Cut;
}

}  // namespace

bool polygon_split(const PointList& polygon, double x1, double y1, double x2, double y2, PolygonSplit& out) {
  out = PolygonSplit{};
  if (pointList_count(polygon) < 3) return false;
  const Stroke s{x1, y1, x2, y2};
  std::vector<Point> p;
  bool crossingRuns = false;
  for (int crossingSide : {1, -1}) {
    if (!choosePointSides(polygon, s, crossingSide, p, crossingRuns)) return false;
    splitWithSides(polygon, s, p, out);
    if (out.result != SplitResult::Folded || !crossingRuns) break;
  }
  if (out.result != SplitResult::Cut) {
    out.pieces.clear();
    out.cutEdges.clear();
    return false;
  }
  return true;
}

}  // namespace tess
