#include "core/geometry/Triangulate.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/geometry/Polygon.h"

// Randomised ear clipping. Each pass looks at the n corners of the outline that is left in a
// random order and clips the first one that is an ear, so that two triangulations of the same
// outline may differ. A pass that finds no ear (the outline is not simple: repeated points, a
// stretch of no area, a crossing, or the wrong sense) still shrinks the outline by
// one corner, chosen by fixed rules, so the outline always holds exactly n points.
//
// The picks and the ear test decide the triangles; how an ear is tested only decides the time.
// The plain test scans every corner and every edge of the outline left for every candidate, n²
// work a triangulation. The quick test asks a grid for the corners under the ear's box and the
// edges along its diagonal, and an index of lines for the edges that lie on the diagonal's line
// (where the crossing test divides rounding by rounding): those are all a corner or an edge can
// fail the ear by, so it gives the plain test's answer with a handful of checks, and the same
// draws give the same triangles. A pick's index among the corners left is found in a counting
// tree rather than by moving the corners up after each clip.
//
// Sections: the outline left · the search grid · the line index · the ear tests · the passes.

namespace tess {

namespace {

// --- the outline left -----------------------------------------------------------------------

// A Fenwick tree of counts laid out for a branch-free search: nodes past the end hold a count
// too large to step over.
class CountTree {
 public:
  static constexpr int kFar = 1 << 30;

  // Every one of the positions 0 … n−1 counted once.
  void fill(int n) {
    top_ = 1;
    while (top_ * 2 <= n) top_ *= 2;
    node_.assign(size_t(top_) * 2, kFar);
    for (int i = 1; i <= n; ++i) node_[size_t(i)] = i & -i;
    n_ = n;
  }

  // The position of the k-th (0-based) counted position.
  int find(int k) const {
    int pos = 0, rem = k + 1;
    for (int step = top_; step > 0; step >>= 1) {
      const int v = node_[size_t(pos + step)];
      const int take = -int(v < rem);  // all ones to step right, without a branch
      pos += step & take;
      rem -= v & take;
    }
    return pos;
  }

  // Stops counting position p.
  void remove(int p) {
    for (int i = p + 1; i <= n_; i += i & -i) --node_[size_t(i)];
  }


 private:
  std::vector<int> node_;
  int top_ = 1, n_ = 0;
};

// The corners still in the outline, a ring in their original order. A corner's index in the
// outline left (what a pick names) is its rank among the remaining corners.
class Outline {
 public:
  explicit Outline(const PointList& polygon)
      : n_(pointList_count(polygon)), xy_(polygon.begin(), polygon.begin() + 2 * std::ptrdiff_t(n_)) {
    const int m = n_;
    next.resize(size_t(m));
    prev.resize(size_t(m));
    for (int i = 0; i < m; ++i) {
      next[size_t(i)] = (i + 1) % m;
      prev[size_t(i)] = (i + m - 1) % m;
    }
    present_.fill(m);
  }

  int size() const { return n_; }
  /// Corners the outline started with.
  int total() const { return int(xy_.size() / 2); }
  /// Corner i's coordinates (kept side by side: a test reads both).
  double X(int i) const { return xy_[2 * size_t(i)]; }
  double Y(int i) const { return xy_[2 * size_t(i) + 1]; }

  // The corner at index k (0-based) of the outline left.
  int at(int k) const { return present_.find(k); }

  void erase(int v) {
    next[size_t(prev[size_t(v)])] = next[size_t(v)];
    prev[size_t(next[size_t(v)])] = prev[size_t(v)];
    present_.remove(v);
    --n_;
  }

  // Twice the signed area of the corner a, b, c; negative for a screen-counterclockwise turn.
  double cross(int a, int b, int c) const {
    return (X(b) - X(a)) * (Y(c) - Y(a)) - (Y(b) - Y(a)) * (X(c) - X(a));
  }

  std::vector<int> next, prev;

 private:
  int n_;
  std::vector<double> xy_;
  CountTree present_;
};

// The candidates of one pass: the indices 0 … n−1 not yet picked, in order. A pass mostly
// finds its ear within a few picks, so the picked ones are kept in a short sorted list; a
// pass that goes on longer counts them in a tree instead.
class Candidates {
 public:
  void begin(int n) {
    n_ = left_ = n;
    picked_.clear();
    useTree_ = false;
  }

  int left() const { return left_; }

  // Takes the k-th (0-based) remaining candidate out and returns it.
  int take(int k) {
    --left_;
    if (!useTree_ && picked_.size() >= kShortList) {
      tree_.fill(n_);
      for (int p : picked_) tree_.remove(p);
      useTree_ = true;
    }
    if (useTree_) {
      const int pos = tree_.find(k);
      tree_.remove(pos);
      return pos;
    }
    int pos = k;
    size_t at = 0;
    for (; at < picked_.size() && picked_[at] <= pos; ++at) ++pos;
    picked_.insert(picked_.begin() + std::ptrdiff_t(at), pos);
    return pos;
  }

 private:
  static constexpr size_t kShortList = 24;
  CountTree tree_;
  std::vector<int> picked_;
  int n_ = 0, left_ = 0;
  bool useTree_ = false;
};

// --- the search grid ------------------------------------------------------------------------

// The remaining corners and edges bucketed by position, so that an ear test looks only at what
// lies near the ear. A corner sits in the cell that holds it, in a list threaded through the
// corners; an edge is listed, with its end points, in every cell that comes within `pad` of it:
// the edges of the outline as it was when the grid was built packed cell by cell, the edges
// clipping has made since in a list per cell. Corners never move; a clipped corner leaves its
// cell, while the edges it ended are left listed and skipped when met (an edge i → j is current
// while j still follows i). Built again, coarser, each time the outline has halved, so the cells
// stay about as many as the corners.
class SearchGrid {
 public:
  struct Edge {
    double x0, y0, x1, y1;
    int i, j;
    int id;    // one per edge listed, whatever the cells it is listed in
    int next;  // the next later edge of the cell (later edges only)
  };

  void build(const Outline& o, int first, double pad) {
    const int n = o.size();
    built_ = n;
    pad_ = pad;
    double x0 = o.X(first), x1 = x0, y0 = o.Y(first), y1 = y0;
    int v = first;
    for (int k = 0; k < n; ++k, v = o.next[size_t(v)]) {
      x0 = std::min(x0, o.X(v));
      x1 = std::max(x1, o.X(v));
      y0 = std::min(y0, o.Y(v));
      y1 = std::max(y1, o.Y(v));
    }
    const double w = std::max(x1 - x0, 1e-9), h = std::max(y1 - y0, 1e-9);
    cell_ = std::sqrt(w * h / std::max(1.0, n / 2.0));
    cell_ = std::max({cell_, w / 2048, h / 2048});  // a thin outline gets no huge grid
    perCell_ = 1 / cell_;
    ox_ = x0;
    oy_ = y0;
    gx_ = std::clamp(int(w / cell_) + 1, 1, 2048);
    gy_ = std::clamp(int(h / cell_) + 1, 1, 2048);
    const size_t cells = size_t(gx_) * size_t(gy_);
    cornerHead_.assign(cells, -1);
    laterHead_.assign(cells, -1);
    later_.clear();
    const size_t m = size_t(o.total());
    if (link_.size() != m) {
      link_.assign(m, -1);
      back_.assign(m, -1);
      cellOf_.assign(m, -1);
    }
    // The corners, and the edges counted per cell, then packed.
    packedStart_.assign(cells + 1, 0);
    v = first;
    for (int k = 0; k < n; ++k, v = o.next[size_t(v)]) {
      const int c = row(o.Y(v)) * gx_ + column(o.X(v));
      cellOf_[size_t(v)] = c;
      back_[size_t(v)] = -1;
      link_[size_t(v)] = cornerHead_[size_t(c)];
      if (cornerHead_[size_t(c)] >= 0) back_[size_t(cornerHead_[size_t(c)])] = v;
      cornerHead_[size_t(c)] = v;
      const int j = o.next[size_t(v)];
      cellsNear(o.X(v), o.Y(v), o.X(j), o.Y(j), [&](size_t cell) {
        ++packedStart_[cell + 1];
        return false;
      });
    }
    for (size_t c = 0; c < cells; ++c) packedStart_[c + 1] += packedStart_[c];
    packed_.resize(size_t(packedStart_[cells]));
    edges_ = n;
    seen_.assign(size_t(n) * 2 + 16, 0);
    query_ = 0;
    fill_.assign(packedStart_.begin(), packedStart_.end() - 1);
    v = first;
    for (int k = 0; k < n; ++k, v = o.next[size_t(v)]) {
      const int j = o.next[size_t(v)];
      const Edge e{o.X(v), o.Y(v), o.X(j), o.Y(j), v, j, k, -1};
      cellsNear(e.x0, e.y0, e.x1, e.y1, [&](size_t cell) {
        packed_[size_t(fill_[cell]++)] = e;
        return false;
      });
    }
  }

  int builtFor() const { return built_; }

  void removeCorner(int v) {
    const int c = cellOf_[size_t(v)];
    if (back_[size_t(v)] >= 0) link_[size_t(back_[size_t(v)])] = link_[size_t(v)];
    else cornerHead_[size_t(c)] = link_[size_t(v)];
    if (link_[size_t(v)] >= 0) back_[size_t(link_[size_t(v)])] = back_[size_t(v)];
  }

  void addEdge(const Outline& o, int i, int j) {
    const Edge e{o.X(i), o.Y(i), o.X(j), o.Y(j), i, j, edges_++, -1};
    if (size_t(edges_) > seen_.size()) seen_.resize(size_t(edges_) * 2, 0);
    cellsNear(e.x0, e.y0, e.x1, e.y1, [&](size_t c) {
      later_.push_back(e);
      later_.back().next = laterHead_[c];
      laterHead_[c] = int(later_.size() - 1);
      return false;
    });
  }

  // Calls f(corner) for every corner in a cell that meets the box; true as soon as f is.
  template <class F>
  bool anyCorner(double x0, double y0, double x1, double y1, F&& f) const {
    const int cx0 = column(x0), cx1 = column(x1), cy0 = row(y0), cy1 = row(y1);
    for (int cy = cy0; cy <= cy1; ++cy)
      for (int cx = cx0; cx <= cx1; ++cx)
        for (int v = cornerHead_[size_t(cy) * size_t(gx_) + size_t(cx)]; v >= 0; v = link_[size_t(v)])
          if (f(v)) return true;
    return false;
  }

  // Calls f(edge) once for each edge listed in the cells the segment passes, current or not
  // (the caller tells); true as soon as f is. An edge listed in several of those cells, as a
  // long one running beside the segment is, is looked at the first time only.
  template <class F>
  bool anyEdge(double ax, double ay, double cx, double cy, F&& f) {
    if (++query_ == 0) {
      std::fill(seen_.begin(), seen_.end(), 0);
      query_ = 1;
    }
    const auto visit = [&](const Edge& e) {
      uint32_t& mark = seen_[size_t(e.id)];
      if (mark == query_) return false;
      mark = query_;
      return f(e);
    };
    return cellsNear(ax, ay, cx, cy, [&](size_t c) {
      for (int k = packedStart_[c], end = packedStart_[c + 1]; k < end; ++k)
        if (visit(packed_[size_t(k)])) return true;
      for (int k = laterHead_[c]; k >= 0; k = later_[size_t(k)].next)
        if (visit(later_[size_t(k)])) return true;
      return false;
    });
  }

 private:
  // The cell of a coordinate, clamped into the grid. Below 0 or past the end it is the first or
  // last cell, so truncation serves for flooring.
  static int clampCell(double t, int count) {
    if (!(t > 0)) return 0;
    if (!(t < double(count))) return count - 1;
    return int(t);
  }
  int column(double x) const { return clampCell((x - ox_) * perCell_, gx_); }
  int row(double y) const { return clampCell((y - oy_) * perCell_, gy_); }

  // Calls f(cell) for every cell holding a point within pad of the segment (row by row: the
  // stretch of the segment whose y comes within pad of the row, widened by pad); true as soon
  // as f is.
  template <class F>
  bool cellsNear(double x0, double y0, double x1, double y1, F&& f) const {
    const double dy = y1 - y0;
    const int r0 = row(std::min(y0, y1) - pad_), r1 = row(std::max(y0, y1) + pad_);
    // A segment all but level is taken whole in every row: more cells, never fewer.
    const double perY = (r0 != r1 && std::fabs(dy) > cell_ * 1e-9) ? 1 / dy : 0;
    for (int r = r0; r <= r1; ++r) {
      double t0 = 0, t1 = 1;
      if (perY != 0) {
        const double lo = oy_ + r * cell_ - pad_, hi = oy_ + (r + 1) * cell_ + pad_;
        t0 = (lo - y0) * perY;
        t1 = (hi - y0) * perY;
        if (t0 > t1) std::swap(t0, t1);
        t0 = std::clamp(t0, 0.0, 1.0);
        t1 = std::clamp(t1, 0.0, 1.0);
      }
      const double xa = x0 + (x1 - x0) * t0, xb = x0 + (x1 - x0) * t1;
      const int c0 = column(std::min(xa, xb) - pad_), c1 = column(std::max(xa, xb) + pad_);
      for (int c = c0; c <= c1; ++c)
        if (f(size_t(r) * size_t(gx_) + size_t(c))) return true;
    }
    return false;
  }

  double ox_ = 0, oy_ = 0, cell_ = 1, perCell_ = 1, pad_ = 0;
  int gx_ = 1, gy_ = 1, built_ = 0;
  std::vector<int> cornerHead_, link_, back_, cellOf_;
  std::vector<int> packedStart_, fill_, laterHead_;
  std::vector<Edge> packed_, later_;
  std::vector<uint32_t> seen_;  // per edge id: the query that last looked at it
  uint32_t query_ = 0;
  int edges_ = 0;               // ids handed out since the grid was built
};

// --- the line index -------------------------------------------------------------------------

// Edges by the line they lie on. Where an edge and the ear's diagonal lie on one line, to within
// the rounding of the coordinates, the crossing test divides rounding by rounding and may
// report a crossing however far apart the two are; such an edge is found here wherever it is.
// A line is its direction, a unit vector u turned into the upper half-turn, and its signed
// distance ρ from the outline's centre. Edges are listed by a bucket of the direction's diamond
// angle (which never changes faster than the angle), with their ρ; a diagonal looks in its own bucket and the two
// beside it (the same line may come out at either end of the half-turn, with ρ negated) for
// edges whose ρ is close to its own. The bounds let through every edge whose ends both lie
// within `near` of the diagonal's line. Edges too short to have a direction are kept aside and
// always looked at. Stale edges are skipped as in the grid.
class LineIndex {
 public:
  void build(const Outline& o, double near, double span) {
    const int m = o.total();
    double x0 = o.X(0), x1 = x0, y0 = o.Y(0), y1 = y0;
    for (int i = 0; i < m; ++i) {
      x0 = std::min(x0, o.X(i));
      x1 = std::max(x1, o.X(i));
      y0 = std::min(y0, o.Y(i));
      y1 = std::max(y1, o.Y(i));
    }
    cx_ = (x0 + x1) / 2;
    cy_ = (y0 + y1) / 2;
    const double reach = std::hypot(x1 - x0, y1 - y0) / 2 + near;
    shortest_ = span * 1e-5;
    // Two lines that both ends of a segment of at least `shortest` lie within `near` of differ
    // by at most 2·near/shortest in angle (so in −u.x), and then by that times the reach, plus
    // near, in distance; the bounds are twice that.
    width_ = 4 * near / shortest_;
    rhoBound_ = 2 * (near + 2 * near / shortest_ * reach);
    heads_.assign(size_t(std::max(2.0, std::floor(2 / width_))) + 1, -1);
    entries_.clear();
    entries_.reserve(size_t(m) * 2);
    tiny_.clear();
    for (int i = 0; i < m; ++i) add(o, i, o.next[size_t(i)]);
  }

  void add(const Outline& o, int i, int j) {
    Line l;
    if (!lineOf(o.X(i), o.Y(i), o.X(j), o.Y(j), l)) {
      tiny_.push_back(Entry{i, j, 0, -1});
      return;
    }
    entries_.push_back(Entry{i, j, l.rho, heads_[size_t(l.bucket)]});
    heads_[size_t(l.bucket)] = int(entries_.size() - 1);
  }

  // Whether a segment of this extent is long enough to have a line here.
  bool hasLine(double dx, double dy) const { return dx * dx + dy * dy >= shortest_ * shortest_; }

  // Calls f(i, j) for the edges i → j listed on lines near that of the segment, and for the
  // short edges (current or not: the caller tells); true as soon as f is.
  template <class F>
  bool anyEdge(double ax, double ay, double cx, double cy, F&& f) const {
    for (const Entry& e : tiny_)
      if (f(e.i, e.j)) return true;
    Line l;
    if (!lineOf(ax, ay, cx, cy, l)) return false;
    const int last = int(heads_.size()) - 1;
    const auto scan = [&](int b, double rho) {
      for (int k = heads_[size_t(b)]; k >= 0; k = entries_[size_t(k)].next) {
        const Entry& e = entries_[size_t(k)];
        if (std::fabs(e.rho - rho) <= rhoBound_ && f(e.i, e.j)) return true;
      }
      return false;
    };
    for (int b = std::max(l.bucket - 1, 0); b <= std::min(l.bucket + 1, last); ++b)
      if (scan(b, l.rho)) return true;
    // Near either end of the half-turn the same line may come out at the other end, with the
    // opposite distance.
    if (l.bucket <= 1 && (scan(last, -l.rho) || scan(last - 1, -l.rho))) return true;
    if (l.bucket >= last - 1 && (scan(0, -l.rho) || scan(1, -l.rho))) return true;
    return false;
  }

 private:
  struct Entry {
    int i, j;
    double rho;
    int next;
  };
  struct Line {
    int bucket;
    double rho;
  };

  bool lineOf(double x0, double y0, double x1, double y1, Line& l) const {
    double dx = x1 - x0, dy = y1 - y0;
    const double len2 = dx * dx + dy * dy;
    if (!(len2 >= shortest_ * shortest_)) return false;
    const double inv = 1 / std::sqrt(len2);
    dx *= inv;
    dy *= inv;
    if (dy < 0 || (dy == 0 && dx < 0)) {
      dx = -dx;
      dy = -dy;
    }
    // The diamond angle: 0 to 2 over the half-turn, changing between half as fast and as fast as
    // the angle, so lines of every direction spread evenly over the buckets.
    const double turn = dx >= 0 ? dy / (dx + dy) : 2 - dy / (dy - dx);
    l.bucket = std::clamp(int(turn / width_), 0, int(heads_.size()) - 1);
    l.rho = -(x0 - cx_) * dy + (y0 - cy_) * dx;
    return true;
  }

  double cx_ = 0, cy_ = 0, shortest_ = 0, width_ = 1, rhoBound_ = 0;
  std::vector<int> heads_;
  std::vector<Entry> entries_, tiny_;
};

// --- the ear tests --------------------------------------------------------------------------

// Whether corner i lies in the closed triangle a, b, c, which turns screen-counterclockwise
// (negative cross). A point on the border counts as inside: an ear whose diagonal runs through
// another outline point is no ear.
bool insideEar(const Outline& o, int a, int b, int c, int i) {
  const double px = o.X(i), py = o.Y(i);
  const auto side = [&](int p, int q) {
    return (o.X(q) - o.X(p)) * (py - o.Y(p)) -
           (o.Y(q) - o.Y(p)) * (px - o.X(p));
  };
  return side(a, b) <= 0 && side(b, c) <= 0 && side(c, a) <= 0;
}

struct Ear {
  int a, b, c;
  double minX, maxX, minY, maxY;  // the triangle's box
};

Ear makeEar(const Outline& o, int a) {
  const int b = o.next[size_t(a)], c = o.next[size_t(b)];
  return Ear{a,
             b,
             c,
             std::min({o.X(a), o.X(b), o.X(c)}),
             std::max({o.X(a), o.X(b), o.X(c)}),
             std::min({o.Y(a), o.Y(b), o.Y(c)}),
             std::max({o.Y(a), o.Y(b), o.Y(c)})};
}

// Corner i lies in the ear; tested only inside the ear's box.
bool cornerInEar(const Outline& o, const Ear& e, int i) {
  const double xi = o.X(i), yi = o.Y(i);
  if (xi < e.minX || xi > e.maxX || yi < e.minY || yi > e.maxY) return false;
  return i != e.a && i != e.b && i != e.c && insideEar(o, e.a, e.b, e.c, i);
}

// The edge from corner i to the next crosses the ear's diagonal a–c (edges at the ear's
// corners are not looked at).
bool edgeCrossesEar(const Outline& o, const Ear& e, int i) {
  const int j = o.next[size_t(i)];
  if (i == e.a || i == e.b || i == e.c || j == e.a || j == e.b || j == e.c) return false;
  return lines_intersect(o.X(e.a), o.Y(e.a), o.X(e.c), o.Y(e.c), o.X(i),
                         o.Y(i), o.X(j), o.Y(j), true) != 0;
}

// The plain test: every corner and every edge of the outline left.
bool isEarPlain(const Outline& o, const Ear& e, int first) {
  if (!(o.cross(e.a, e.b, e.c) < 0)) return false;
  int i = first;
  for (int k = 0, n = o.size(); k < n; ++k, i = o.next[size_t(i)])
    if (cornerInEar(o, e, i) || edgeCrossesEar(o, e, i)) return false;
  return true;
}

// The quick test: the corners in the cells under the ear's box, then the edges in the cells
// along its diagonal. Any corner in the box is in those cells, and any edge the diagonal meets
// is listed in a cell the diagonal passes, so this is the plain test's answer.
bool isEarQuick(const Outline& o, SearchGrid& grid, const LineIndex& lines, const Ear& e, double pad) {
  if (!(o.cross(e.a, e.b, e.c) < 0)) return false;
  if (grid.anyCorner(e.minX, e.minY, e.maxX, e.maxY, [&](int i) { return cornerInEar(o, e, i); })) return false;
  const double ax = o.X(e.a), ay = o.Y(e.a), cx = o.X(e.c), cy = o.Y(e.c);
  const double dx = cx - ax, dy = cy - ay, len2 = dx * dx + dy * dy;
  // A diagonal too short to have a direction: the line index cannot answer for it.
  if (!lines.hasLine(dx, dy)) return isEarPlain(o, e, o.at(0));
  // Near the diagonal: an edge with both ends clearly on one side of its line, or both clearly
  // before a or past c along it, cannot meet it (most edges in the cells are of that kind).
  const double tol = pad * std::sqrt(len2);
  const auto current = [&](int i, int j) { return o.next[size_t(i)] == j && o.prev[size_t(j)] == i; };
  if (grid.anyEdge(ax, ay, cx, cy, [&](const SearchGrid::Edge& g) {
        const double s0 = dx * (g.y0 - ay) - dy * (g.x0 - ax), s1 = dx * (g.y1 - ay) - dy * (g.x1 - ax);
        if ((s0 > tol && s1 > tol) || (s0 < -tol && s1 < -tol)) return false;
        const double t0 = dx * (g.x0 - ax) + dy * (g.y0 - ay), t1 = dx * (g.x1 - ax) + dy * (g.y1 - ay);
        if ((t0 < -tol && t1 < -tol) || (t0 > len2 + tol && t1 > len2 + tol)) return false;
        return current(g.i, g.j) && edgeCrossesEar(o, e, g.i);
      }))
    return false;
  // Along the diagonal's whole line: the edges that lie on it.
  return !lines.anyEdge(ax, ay, cx, cy, [&](int i, int j) { return current(i, j) && edgeCrossesEar(o, e, i); });
}

// --- the passes -----------------------------------------------------------------------------

void appendTriangle(PointList& out, const Outline& o, int a, int b, int c) {
  out.insert(out.end(), {o.X(a), o.Y(a), o.X(b), o.Y(b), o.X(c),
                         o.Y(c)});
}

// No corner passed as an ear. Drop a corner on a straight line or a repeated point first (it
// adds no area); else clip the first corner that turns the right way; else the first corner.
// Returns the corner that went.
int clipStuckCorner(Outline& o, int first, PointList& out) {
  int flat = -1, convex = -1;
  int a = first;
  for (int k = 0, n = o.size(); k < n && flat < 0; ++k, a = o.next[size_t(a)]) {
    const double c = o.cross(a, o.next[size_t(a)], o.next[size_t(o.next[size_t(a)])]);
    if (c == 0) flat = a;
    else if (c < 0 && convex < 0) convex = a;
  }
  if (flat < 0) {
    a = convex >= 0 ? convex : first;
    appendTriangle(out, o, a, o.next[size_t(a)], o.next[size_t(o.next[size_t(a)])]);
  } else {
    a = flat;
  }
  const int gone = o.next[size_t(a)];
  o.erase(gone);
  return gone;
}

PointList triangulate(const PointList& polygon, Random& random, bool quick) {
  PointList triangles;
  const int m = pointList_count(polygon);
  if (m < 3) return triangles;
  triangles.reserve(size_t(m - 2) * 6);

  Outline o(polygon);
  Candidates candidates;
  SearchGrid grid;
  LineIndex lines;
  // The grid lists an edge also in the cells it only passes within `pad` of, and the line index
  // finds the edges within `pad` of a diagonal's line: far above the rounding of the crossing
  // test, far below anything drawn.
  double span = 1;
  for (double v : polygon) span = std::max(span, std::fabs(v));
  const double pad = span * 1e-9;
  // A corner at infinity or not a number has no cell: such an outline is tested the plain way.
  for (double v : polygon) quick = quick && std::isfinite(v);
  if (quick) {
    grid.build(o, 0, pad);
    lines.build(o, pad, span);
  }

  for (int n = m; n >= 4; --n) {
    const int first = o.at(0);
    if (quick && n >= 16 && n * 2 <= grid.builtFor()) grid.build(o, first, pad);
    candidates.begin(n);
    int gone = -1;
    while (candidates.left() > 0) {
      // A uniform pick among the remaining candidates, which keep their order.
      const int k = int(random.integer(int64_t(candidates.left()) - 1));
      const Ear e = makeEar(o, o.at(candidates.take(k)));
      if (quick ? isEarQuick(o, grid, lines, e, pad) : isEarPlain(o, e, first)) {
        appendTriangle(triangles, o, e.a, e.b, e.c);
        o.erase(e.b);
        gone = e.b;
        break;
      }
    }
    if (gone < 0) gone = clipStuckCorner(o, first, triangles);
    if (quick) {
      grid.removeCorner(gone);
      grid.addEdge(o, o.prev[size_t(gone)], o.next[size_t(gone)]);
      lines.add(o, o.prev[size_t(gone)], o.next[size_t(gone)]);
    }
  }
  // The last three points close the triangulation untested; on a degenerate outline they may lie on a line.
  const int a = o.at(0);
  appendTriangle(triangles, o, a, o.next[size_t(a)], o.next[size_t(o.next[size_t(a)])]);
  return triangles;
}

}  // namespace

PointList polygon_to_triangles(const PointList& polygon, Random& random) { return triangulate(polygon, random, true); }

PointList polygon_to_triangles_plain(const PointList& polygon, Random& random) {
  return triangulate(polygon, random, false);
}

}  // namespace tess
