#include "core/geometry/Triangulate.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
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
// work a triangulation. The quick test asks a grid for the corners near the ear (cells along the
// triangle, not its whole box, which for a long thin ear at a slant is mostly empty of it) and an
// index of lines for the edges that lie on the diagonal's line (where the crossing test divides
// rounding by rounding). The edges along the diagonal it asks the grid for only where it must:
// once the outline's edges are known to keep apart (a check at the start: no corner near an edge
// it does not end, no two edges crossing), an ear whose two edges keep apart and that has no
// corner near it has no edge near its diagonal either, and its diagonal keeps apart in turn (see
// the ear tests). So it gives the plain test's answer with a handful of checks, and the same draws
// give the same triangles. A pick's index among the corners left is found in a counting tree
// rather than by moving the corners up after each clip.
//
// Sections: the outline left · the search grid · the line index · the ear tests · the passes.

namespace tess {

namespace {

// --- the outline left -----------------------------------------------------------------------

// The positions 0 … n−1 still counted: a bit each, eight to a byte, and a Fenwick tree of the
// bytes' counts laid out for a branch-free search (nodes past the end hold a count too large to
// step over). A tree of bytes rather than of positions is an eighth the size, small enough to
// stay near at hand while the ear tests run.
class CountTree {
 public:
  static constexpr int kFar = 1 << 30;

  // Every one of the positions 0 … n−1 counted once.
  void fill(int n) {
    bytes_ = (n + 7) / 8;
    bits_.assign(size_t(bytes_), 0xff);
    if (n % 8 != 0) bits_.back() = uint8_t((1u << (n % 8)) - 1);
    top_ = 1;
    while (top_ * 2 <= bytes_) top_ *= 2;
    node_.assign(size_t(top_) * 2, kFar);
    for (int i = 1; i <= bytes_; ++i) node_[size_t(i)] = 0;
    for (int i = 1; i <= bytes_; ++i) {
      node_[size_t(i)] += std::popcount(bits_[size_t(i - 1)]);
      if (const int up = i + (i & -i); up <= bytes_) node_[size_t(up)] += node_[size_t(i)];
    }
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
    return pos * 8 + kNthBit[bits_[size_t(pos)]][rem - 1];
  }

  // Stops counting position p.
  void remove(int p) {
    bits_[size_t(p / 8)] &= uint8_t(~(1u << (p % 8)));
    for (int i = p / 8 + 1; i <= bytes_; i += i & -i) --node_[size_t(i)];
  }

 private:
  // kNthBit[b][r]: the place of the r-th (0-based) set bit of byte b.
  static constexpr std::array<std::array<uint8_t, 8>, 256> kNthBit = [] {
    std::array<std::array<uint8_t, 8>, 256> t{};
    for (int b = 0; b < 256; ++b)
      for (int bit = 0, r = 0; bit < 8; ++bit)
        if (b >> bit & 1) t[size_t(b)][size_t(r++)] = uint8_t(bit);
    return t;
  }();

  std::vector<uint8_t> bits_;
  std::vector<int> node_;
  int top_ = 1, bytes_ = 0;
};

// The corners still in the outline, a ring in their original order. A corner's index in the
// outline left (what a pick names) is its rank among the remaining corners.
class Outline {
 public:
  // Starts over with every corner of the polygon.
  void reset(const PointList& polygon) {
    n_ = pointList_count(polygon);
    xy_.assign(polygon.begin(), polygon.begin() + 2 * std::ptrdiff_t(n_));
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
  int n_ = 0;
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
// lies near the ear. The corners are packed cell by cell with their coordinates; a clipped corner
// stays in its slot with its x made not-a-number, which every box test turns away. An edge is
// listed, by an id into the table of edges, in every cell that comes within `pad` of it. Most ear
// tests need no edges (see the ear tests), so the edges are listed only when a test first asks
// for them after a build, and the edges clipping has made since are held back until the next
// such test. Listed edges that clipping has ended stay listed and are skipped when met (an edge
// i → j is current while j still follows i). Built again, coarser, each time the outline has
// halved, so the cells stay about as many as the corners.
class SearchGrid {
 public:
  struct Edge {
    double x0, y0, x1, y1;
    int i, j;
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
    if (slot_.size() != size_t(o.total())) slot_.assign(size_t(o.total()), -1);
    // The corners counted per cell, then packed.
    cellOf_.resize(size_t(n));
    cornerStart_.assign(cells + 1, 0);
    v = first;
    for (int k = 0; k < n; ++k, v = o.next[size_t(v)]) {
      const int c = row(o.Y(v)) * gx_ + column(o.X(v));
      cellOf_[size_t(k)] = c;
      ++cornerStart_[size_t(c) + 1];
    }
    for (size_t c = 0; c < cells; ++c) cornerStart_[c + 1] += cornerStart_[c];
    cornerX_.resize(size_t(n));
    cornerY_.resize(size_t(n));
    cornerId_.resize(size_t(n));
    fill_.assign(cornerStart_.begin(), cornerStart_.end() - 1);
    v = first;
    for (int k = 0; k < n; ++k, v = o.next[size_t(v)]) {
      const int s = fill_[size_t(cellOf_[size_t(k)])]++;
      cornerX_[size_t(s)] = o.X(v);
      cornerY_[size_t(s)] = o.Y(v);
      cornerId_[size_t(s)] = v;
      slot_[size_t(v)] = s;
    }
    listed_ = false;
    held_.clear();
  }

  int builtFor() const { return built_; }
  double cellSize() const { return cell_; }

  void removeCorner(int v) { cornerX_[size_t(slot_[size_t(v)])] = std::numeric_limits<double>::quiet_NaN(); }

  void addEdge(int i, int j) { held_.push_back({i, j}); }

  // Lists the edges for an ear test that asks for them: all current ones after a build, else
  // those held back.
  void listEdges(const Outline& o, int first) {
    if (listed_) {
      for (const auto& [i, j] : held_) listOne(o, i, j);
      held_.clear();
      return;
    }
    listed_ = true;
    held_.clear();
    const size_t cells = size_t(gx_) * size_t(gy_);
    const int n = o.size();
    edge_.clear();
    edge_.reserve(size_t(n) * 2);
    int v = first;
    for (int k = 0; k < n; ++k, v = o.next[size_t(v)]) {
      const int j = o.next[size_t(v)];
      edge_.push_back(Edge{o.X(v), o.Y(v), o.X(j), o.Y(j), v, j});
    }
    // Counted per cell, then packed.
    packedStart_.assign(cells + 1, 0);
    for (const Edge& e : edge_)
      cellsNear(e.x0, e.y0, e.x1, e.y1, [&](size_t cell) {
        ++packedStart_[cell + 1];
        return false;
      });
    for (size_t c = 0; c < cells; ++c) packedStart_[c + 1] += packedStart_[c];
    packed_.resize(size_t(packedStart_[cells]));
    fill_.assign(packedStart_.begin(), packedStart_.end() - 1);
    for (int id = 0; id < n; ++id) {
      const Edge& e = edge_[size_t(id)];
      cellsNear(e.x0, e.y0, e.x1, e.y1, [&](size_t cell) {
        packed_[size_t(fill_[cell]++)] = id;
        return false;
      });
    }
    laterHead_.assign(cells, -1);
    later_.clear();
    seen_.assign(size_t(n) * 2 + 16, 0);
    query_ = 0;
  }

  // Calls f(a, b) once for each two listed edges that share a cell, the first listed first.
  template <class F>
  void forEachPairSharingACell(F&& f) {
    for (int a = 0, n = int(edge_.size()); a < n; ++a) {
      if (++query_ == 0) {
        std::fill(seen_.begin(), seen_.end(), 0);
        query_ = 1;
      }
      const Edge& e = edge_[size_t(a)];
      cellsNear(e.x0, e.y0, e.x1, e.y1, [&](size_t c) {
        for (int k = packedStart_[c], end = packedStart_[c + 1]; k < end; ++k) {
          const int b = packed_[size_t(k)];
          uint32_t& mark = seen_[size_t(b)];
          if (b > a && mark != query_) {
            mark = query_;
            f(a, b);
          }
        }
        return false;
      });
    }
  }

  // Whether near(x, y) holds for a remaining corner but i and j in a cell within pad of the
  // segment. near is asked of every corner in those cells, without a branch, and must be false
  // for a clipped one (its x is not a number).
  template <class N>
  bool anyCornerNear(double x0, double y0, double x1, double y1, int i, int j, N&& near) const {
    const int skip0 = slot_[size_t(i)], skip1 = slot_[size_t(j)];
    return rowsNear(x0, y0, x1, y1, [&](int r, int c0, int c1) {
      const size_t base = size_t(r) * size_t(gx_);
      bool any = false;
      for (int k = cornerStart_[base + size_t(c0)], end = cornerStart_[base + size_t(c1) + 1]; k < end; ++k)
        any |= near(cornerX_[size_t(k)], cornerY_[size_t(k)]) & (k != skip0) & (k != skip1);
      return any;
    });
  }

  // Calls f(corner, x, y) for every remaining corner but the triangle's own three (ids) in the
  // box that lies within `reach` of the triangle p0 p1 p2 in x, row by row: within reach of the
  // stretch of the triangle that comes within reach of the row. Every corner within reach of the
  // triangle is among them. True as soon as f is.
  template <class F>
  bool anyCorner(const int (&ids)[3], const double (&px)[3], const double (&py)[3], double x0, double y0, double x1,
                 double y1, double reach, F&& f) const {
    const int c0box = column(x0 - reach), c1box = column(x1 + reach);
    const int own0 = slot_[size_t(ids[0])], own1 = slot_[size_t(ids[1])], own2 = slot_[size_t(ids[2])];
    int gathered[kGather];
    // The corners from top to bottom: the long side runs from the first to the last, the other two
    // meet at the middle one. A row's stretch of the triangle (a convex piece) reaches furthest at
    // the sides' crossings of the row's two bounds and at the middle corner if the row holds it.
    int top = 0, bottom = 0;
    for (int s = 1; s < 3; ++s) {
      if (py[s] < py[top]) top = s;
      if (py[s] >= py[bottom]) bottom = s;
    }
    if (top == bottom) bottom = (top + 1) % 3;
    const int mid = 3 - top - bottom;
    const RowSide along = rowSide(px[top], py[top], px[bottom], py[bottom]);
    const RowSide upper = rowSide(px[top], py[top], px[mid], py[mid]);
    const RowSide lower = rowSide(px[mid], py[mid], px[bottom], py[bottom]);
    const double yTop = py[top], yMid = py[mid], yBottom = py[bottom], xMid = px[mid];
    for (int r = row(y0 - reach), r1 = row(y1 + reach); r <= r1; ++r) {
      const double lo = std::max(oy_ + r * cell_ - reach, yTop), hi = std::min(oy_ + (r + 1) * cell_ + reach, yBottom);
      if (lo > hi) continue;
      double xl = along.at(lo), xh = xl;
      const auto take = [&](double x) {
        xl = std::min(xl, x);
        xh = std::max(xh, x);
      };
      take(along.at(hi));
      take(lo <= yMid ? upper.at(lo) : lower.at(lo));
      take(hi >= yMid ? lower.at(hi) : upper.at(hi));
      if (lo <= yMid && yMid <= hi) take(xMid);
      if (along.level || upper.level || lower.level) {
        // A side all but level is taken whole.
        for (const RowSide* side : {&along, &upper, &lower})
          if (side->level) {
            take(side->x);
            take(side->x + side->dx);
          }
      }
      const int c0 = std::max(c0box, column(xl - reach)), c1 = std::min(c1box, column(xh + reach));
      const double left = std::max(x0, xl - reach), right = std::min(x1, xh + reach);
      // The row's cells are one run of slots. The slots in the box and the row's stretch are
      // gathered first, without a branch (a clipped corner's x fails every test), then looked at.
      const size_t base = size_t(r) * size_t(gx_);
      for (int k = cornerStart_[base + size_t(c0)], end = cornerStart_[base + size_t(c1) + 1]; k < end;) {
        int found = 0;
        for (const int stop = std::min(end, k + kGather); k < stop; ++k) {
          const double x = cornerX_[size_t(k)], y = cornerY_[size_t(k)];
          gathered[found] = k;
          found += int((x >= left) & (x <= right) & (y >= y0) & (y <= y1) & (k != own0) & (k != own1) & (k != own2));
        }
        for (int h = 0; h < found; ++h) {
          const size_t g = size_t(gathered[h]);
          if (f(cornerId_[g], cornerX_[g], cornerY_[g])) return true;
        }
      }
    }
    return false;
  }

  // Calls f(edge) once for each listed edge in the cells the segment passes for which near(edge)
  // holds, current or not (the caller tells); true as soon as f is. An edge listed in several of
  // those cells, as a long one running beside the segment is, is looked at the first time only.
  template <class N, class F>
  bool anyEdge(double ax, double ay, double cx, double cy, N&& near, F&& f) {
    if (++query_ == 0) {
      std::fill(seen_.begin(), seen_.end(), 0);
      query_ = 1;
    }
    const auto visit = [&](int id) {
      uint32_t& mark = seen_[size_t(id)];
      const bool fresh = mark != query_;
      mark = query_;
      const Edge& g = edge_[size_t(id)];
      return fresh && near(g) && f(g);
    };
    return cellsNear(ax, ay, cx, cy, [&](size_t c) {
      for (int k = packedStart_[c], end = packedStart_[c + 1]; k < end; ++k)
        if (visit(packed_[size_t(k)])) return true;
      for (int k = laterHead_[c]; k >= 0; k = later_[size_t(k)].next)
        if (visit(later_[size_t(k)].id)) return true;
      return false;
    });
  }

 private:
  void listOne(const Outline& o, int i, int j) {
    const int id = int(edge_.size());
    edge_.push_back(Edge{o.X(i), o.Y(i), o.X(j), o.Y(j), i, j});
    if (edge_.size() > seen_.size()) seen_.resize(edge_.size() * 2, 0);
    const Edge& e = edge_.back();
    cellsNear(e.x0, e.y0, e.x1, e.y1, [&](size_t c) {
      later_.push_back(Later{id, laterHead_[c]});
      laterHead_[c] = int(later_.size() - 1);
      return false;
    });
  }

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
    return rowsNear(x0, y0, x1, y1, [&](int r, int c0, int c1) {
      for (int c = c0; c <= c1; ++c)
        if (f(size_t(r) * size_t(gx_) + size_t(c))) return true;
      return false;
    });
  }

  // Calls f(row, first column, last column) for the cells of each row that cellsNear passes;
  // true as soon as f is.
  template <class F>
  bool rowsNear(double x0, double y0, double x1, double y1, F&& f) const {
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
      if (f(r, column(std::min(xa, xb) - pad_), column(std::max(xa, xb) + pad_))) return true;
    }
    return false;
  }

  static constexpr int kGather = 32;

  // A side of a triangle from its upper end down, as a row reads it: where it is at a height
  // between its ends. One all but level (whose 1/dy would be huge) is marked so.
  struct RowSide {
    double x, y, dx, perY;
    bool level;
    double at(double h) const { return x + dx * std::clamp((h - y) * perY, 0.0, 1.0); }
  };
  RowSide rowSide(double xa, double ya, double xb, double yb) const {
    const double dy = yb - ya;
    const bool level = !(dy > cell_ * 1e-9);
    return RowSide{xa, ya, xb - xa, level ? 0 : 1 / dy, level};
  }

  struct Later {
    int id, next;  // an edge listed since the edges were, and the next such edge of the cell
  };

  double ox_ = 0, oy_ = 0, cell_ = 1, perCell_ = 1, pad_ = 0;
  int gx_ = 1, gy_ = 1, built_ = 0;
  // The corners: packed cell by cell, and each corner's slot.
  std::vector<int> cornerStart_, cornerId_, slot_, cellOf_, fill_;
  std::vector<double> cornerX_, cornerY_;
  // The edges: by id, packed cell by cell when listed, then in a list per cell.
  bool listed_ = false;
  std::vector<std::pair<int, int>> held_;
  std::vector<Edge> edge_;
  std::vector<int> packedStart_, packed_, laterHead_;
  std::vector<Later> later_;
  std::vector<uint32_t> seen_;  // per edge id: the query that last looked at it
  uint32_t query_ = 0;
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
    std::fill(std::begin(asked_), std::end(asked_), std::numeric_limits<double>::quiet_NaN());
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
    size_t slots = 16;
    while (slots < size_t(m) * 4) slots *= 2;
    table_.assign(slots, Slot{0, -1});
    entries_.clear();
    entries_.reserve(size_t(m) * 2);
    tiny_.clear();
    for (int i = 0; i < m; ++i) add(o, i, o.next[size_t(i)]);
  }

  void add(const Outline& o, int i, int j) {
    Line l;
    const bool asked = o.X(i) == asked_[0] && o.Y(i) == asked_[1] && o.X(j) == asked_[2] && o.Y(j) == asked_[3];
    if (asked) {
      l = askedLine_;  // the diagonal of the ear just clipped: its line was found when it was asked about
    } else if (!lineOf(o.X(i), o.Y(i), o.X(j), o.Y(j), l)) {
      tiny_.push_back(Entry{i, j, 0, -1});
      return;
    }
    int& head = headOf(dirCell(l.turn), rhoCell(l.rho));
    entries_.push_back(Entry{i, j, l.rho, head});
    head = int(entries_.size() - 1);
  }

  // Whether a segment of this extent is long enough to have a line here.
  bool hasLine(double dx, double dy) const { return dx * dx + dy * dy >= shortest_ * shortest_; }

  // Calls f(i, j) for the current edges i → j listed on lines near that of the segment, and for
  // the short ones; true as soon as f is. Edges found no longer current (clipping never makes
  // them current again) are taken off the lists on the way: a straight run of points leaves
  // many diagonals on one line, most of them clipped again soon.
  template <class C, class F>
  bool anyEdge(double ax, double ay, double cx, double cy, C&& current, F&& f) {
    for (size_t k = 0; k < tiny_.size();) {
      const Entry& e = tiny_[k];
      if (!current(e.i, e.j)) {
        tiny_[k] = tiny_.back();
        tiny_.pop_back();
        continue;
      }
      if (f(e.i, e.j)) return true;
      ++k;
    }
    Line l;
    if (!lineOf(ax, ay, cx, cy, l)) return false;
    asked_[0] = ax;
    asked_[1] = ay;
    asked_[2] = cx;
    asked_[3] = cy;
    askedLine_ = l;
    // Directions within width of the segment's, and lines within rhoBound of its distance. Near
    // either end of the half-turn the same line may come out at the other end, with the opposite
    // distance.
    const auto scan = [&](double t0, double t1, double rho) {
      for (int64_t d = dirCell(t0), d1 = dirCell(t1); d <= d1; ++d)
        for (int64_t c = rhoCell(rho - rhoBound_), c1 = rhoCell(rho + rhoBound_); c <= c1; ++c) {
          int* link = findHead(d, c);
          if (!link) continue;
          while (*link >= 0) {
            Entry& e = entries_[size_t(*link)];
            if (!current(e.i, e.j)) {
              *link = e.next;
              continue;
            }
            if (std::fabs(e.rho - rho) <= rhoBound_ && f(e.i, e.j)) return true;
            link = &e.next;
          }
        }
      return false;
    };
    if (scan(l.turn - width_, l.turn + width_, l.rho)) return true;
    if (l.turn - width_ < 0 && scan(2 + l.turn - width_, 2, -l.rho)) return true;
    if (l.turn + width_ > 2 && scan(0, l.turn + width_ - 2, -l.rho)) return true;
    return false;
  }

 private:
  struct Entry {
    int i, j;
    double rho;
    int next;
  };
  struct Line {
    double turn, rho;  // the direction's diamond angle, the distance from the centre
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
    l.turn = turn;
    l.rho = -(x0 - cx_) * dy + (y0 - cy_) * dx;
    return true;
  }

  // The lists are kept by a cell of twice width in direction and twice rhoBound in distance, in
  // a table open to probing: one direction (a comb's teeth) may hold thousands of edges.
  int64_t dirCell(double turn) const { return int64_t(std::floor(std::clamp(turn, 0.0, 2.0) / (2 * width_))); }
  int64_t rhoCell(double rho) const { return int64_t(std::floor(rho / (2 * rhoBound_))); }
  static uint64_t keyOf(int64_t dir, int64_t cell) {
    return (uint64_t(cell + (int64_t(1) << 40)) << 20 | uint64_t(dir)) + 1;
  }
  size_t slotOf(uint64_t key) const { return size_t((key * 0x9E3779B97F4A7C15ULL) >> 20) & (table_.size() - 1); }
  int& headOf(int64_t dir, int64_t cell) {
    const uint64_t key = keyOf(dir, cell);
    size_t at = slotOf(key);
    while (table_[at].key != key && table_[at].key != 0) at = (at + 1) & (table_.size() - 1);
    table_[at].key = key;
    return table_[at].head;
  }
  int* findHead(int64_t dir, int64_t cell) {
    const uint64_t key = keyOf(dir, cell);
    for (size_t at = slotOf(key);; at = (at + 1) & (table_.size() - 1)) {
      if (table_[at].key == key) return &table_[at].head;
      if (table_[at].key == 0) return nullptr;
    }
  }

  struct Slot {
    uint64_t key;  // 0 for an empty slot
    int head;
  };
  double cx_ = 0, cy_ = 0, shortest_ = 0, width_ = 1, rhoBound_ = 0;
  // The segment last asked about, with its line (no segment after a build).
  double asked_[4] = {};
  Line askedLine_{};
  std::vector<Slot> table_;
  std::vector<Entry> entries_, tiny_;
};

// --- the ear tests --------------------------------------------------------------------------

// The side of (px, py) from the line p → q: negative on the left as seen on screen, where a
// screen-counterclockwise triangle's inside is; |p q| times the distance from the line.
double sideOf(const Outline& o, int p, int q, double px, double py) {
  return (o.X(q) - o.X(p)) * (py - o.Y(p)) - (o.Y(q) - o.Y(p)) * (px - o.X(p));
}

// Whether corner i lies in the closed triangle a, b, c, which turns screen-counterclockwise
// (negative cross). A point on the border counts as inside: an ear whose diagonal runs through
// another outline point is no ear.
bool insideEar(const Outline& o, int a, int b, int c, int i) {
  const double px = o.X(i), py = o.Y(i);
  return sideOf(o, a, b, px, py) <= 0 && sideOf(o, b, c, px, py) <= 0 && sideOf(o, c, a, px, py) <= 0;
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

// An edge as the test of two edges being apart reads it: its box and direction, and the widened
// bound m = 1.001·d·|e| on its sides.
struct EdgeShape {
  double x0, y0, dx, dy, len2, m;
  double minX, maxX, minY, maxY;
};

EdgeShape shapeOf(double x0, double y0, double x1, double y1, double d) {
  const double dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
  return EdgeShape{x0, y0, dx, dy, len2, 1.001 * d * std::sqrt(len2),
                   std::min(x0, x1), std::max(x0, x1), std::min(y0, y1), std::max(y0, y1)};
}

// Whether corner (x, y) may lie within d of edge e: not surely more than d from its line, nor
// surely more than d before or past its ends. Worked out whole, without a branch; false for a
// corner whose x is not a number.
bool pointNearEdge(const EdgeShape& e, double x, double y) {
  const double s = e.dx * (y - e.y0) - e.dy * (x - e.x0), t = e.dx * (x - e.x0) + e.dy * (y - e.y0);
  return (std::fabs(s) <= e.m) & (t >= -e.m) & (t <= e.len2 + e.m);
}

// Edge f lies more than d to one side of edge e's line, or more than d past one of e's ends along
// it; the bound m leaves far more than the rounding of the sides.
bool beyondEdge(const EdgeShape& e, const EdgeShape& f) {
  const double fx1 = f.x0 + f.dx, fy1 = f.y0 + f.dy;
  const double s0 = e.dx * (f.y0 - e.y0) - e.dy * (f.x0 - e.x0), s1 = e.dx * (fy1 - e.y0) - e.dy * (fx1 - e.x0);
  if (std::min(s0, s1) > e.m || std::max(s0, s1) < -e.m) return true;
  const double t0 = e.dx * (f.x0 - e.x0) + e.dy * (f.y0 - e.y0), t1 = e.dx * (fx1 - e.x0) + e.dy * (fy1 - e.y0);
  return std::min(t0, t1) > e.len2 + e.m || std::max(t0, t1) < -e.m;
}

// Whether edges e and f are surely more than d apart: false when unsure.
bool surelyApart(const EdgeShape& e, const EdgeShape& f, double d) {
  const double dd = 1.001 * d;
  if (f.minX > e.maxX + dd || e.minX > f.maxX + dd || f.minY > e.maxY + dd || e.minY > f.maxY + dd) return true;
  return beyondEdge(e, f) || beyondEdge(f, e);
}

// The sweep's lists, kept from one triangulation to the next.
struct SweepRoom {
  // An edge from its left end (the lesser in x, then y) to its right end, and how far from its
  // line a side is clear.
  struct Span {
    double x, y, dx, dy, sure;
    int left, right;
  };
  struct Place {
    double x, y;
    int corner;
  };
  std::vector<Span> edge;
  std::vector<Place> places;
  std::vector<int> order, sweep, bucketStart;
};

// The corners in sweep order (by x, then y, then index) into room.order. They are first dealt
// into as many buckets as corners by x (a bucket's bound grows with x, so the buckets keep the
// order), and each bucket, mostly of a corner or two, is then sorted. Coordinates are finite.
void sortForSweep(const Outline& o, SweepRoom& room) {
  using Place = SweepRoom::Place;
  const int m = o.total();
  double x0 = o.X(0), x1 = x0;
  for (int k = 1; k < m; ++k) {
    x0 = std::min(x0, o.X(k));
    x1 = std::max(x1, o.X(k));
  }
  // All in one bucket where the width or its inverse is out of range.
  const double width = x1 - x0, perBucket = std::isfinite(m / width) && std::isfinite(width) ? m / width : 0;
  const auto bucketOf = [&](double x) { return perBucket > 0 ? std::min(m - 1, int((x - x0) * perBucket)) : 0; };
  std::vector<int>& start = room.bucketStart;
  start.assign(size_t(m) + 1, 0);
  for (int k = 0; k < m; ++k) ++start[size_t(bucketOf(o.X(k))) + 1];
  for (int b = 0; b < m; ++b) start[size_t(b) + 1] += start[size_t(b)];
  std::vector<Place>& places = room.places;
  places.resize(size_t(m));
  for (int k = 0; k < m; ++k) places[size_t(start[size_t(bucketOf(o.X(k)))]++)] = Place{o.X(k), o.Y(k), k};
  // Each bucket's start has moved to the next one's.
  const auto less = [](const Place& p, const Place& q) {
    return p.x < q.x || (p.x == q.x && (p.y < q.y || (p.y == q.y && p.corner < q.corner)));
  };
  for (int b = 0, from = 0; b < m; from = start[size_t(b)], ++b)
    if (start[size_t(b)] - from > 1) std::sort(places.begin() + from, places.begin() + start[size_t(b)], less);
  std::vector<int>& order = room.order;
  order.resize(size_t(m));
  for (int k = 0; k < m; ++k) order[size_t(k)] = places[size_t(k)].corner;
}

// Whether every two edges of the outline (edge k runs from corner k) that share no corner are
// surely d or more apart; false when unsure. Two segments that do not cross are nearest at an end
// of one, so it is enough that no corner lies within d of an edge it does not end, and that no
// two edges cross. The first is asked of the grid along each edge. The second is a sweep from
// left to right over the corners, keeping the edges the sweep line meets in their order along
// it: two edges that cross are next to each other in that order somewhere left of their leftmost
// crossing, so only edges that become neighbours are tested. With no corner near an edge it does
// not end, each new edge's place in the order is decided by a clear side, or is given up as unsure.
bool edgesApart(const Outline& o, const SearchGrid& grid, const std::vector<EdgeShape>& shape, double d, double span,
                SweepRoom& room) {
  const int m = o.total();
  for (int k = 0; k < m; ++k) {
    const int j = (k + 1) % m;
    const EdgeShape& e = shape[size_t(k)];
    if (grid.anyCornerNear(o.X(k), o.Y(k), o.X(j), o.Y(j), k, j, [&](double x, double y) { return pointNearEdge(e, x, y); }))
      return false;
  }
  std::vector<SweepRoom::Span>& edge = room.edge;
  edge.resize(size_t(m));
  const auto before = [&](int p, int q) { return o.X(p) < o.X(q) || (o.X(p) == o.X(q) && o.Y(p) < o.Y(q)); };
  for (int k = 0; k < m; ++k) {
    const int j = (k + 1) % m, l = before(k, j) ? k : j, r = l == k ? j : k;
    const double dx = o.X(r) - o.X(l), dy = o.Y(r) - o.Y(l);
    edge[size_t(k)] = SweepRoom::Span{o.X(l), o.Y(l), dx, dy, 1e-12 * span * std::sqrt(dx * dx + dy * dy), l, r};
  }
  // The corners in sweep order.
  sortForSweep(o, room);
  const std::vector<int>& order = room.order;
  bool unsure = false;
  // Which side of edge g the point (x, y) lies: +1 above (greater y), -1 below, 0 when too near
  // its line to tell.
  const auto sideOfEdge = [&](int g, double x, double y) {
    const SweepRoom::Span& e = edge[size_t(g)];
    const double s = e.dx * (y - e.y) - e.dy * (x - e.x);
    return s > e.sure ? 1 : s < -e.sure ? -1 : 0;
  };
  // Edge g lies below edge k where k joins: below k's left end, or, where both join at one
  // corner, below its right end.
  const auto belowJoining = [&](int g, int k) {
    const SweepRoom::Span& e = edge[size_t(k)];
    int side = sideOfEdge(g, e.x, e.y);
    if (side == 0 && edge[size_t(g)].left == e.left) side = sideOfEdge(g, e.x + e.dx, e.y + e.dy);
    if (side == 0) unsure = true;
    return side > 0;
  };
  const auto apart = [&](int a, int b) {
    const int gap = std::abs(a - b);
    return gap == 1 || gap == m - 1 || surelyApart(shape[size_t(a)], shape[size_t(b)], d);
  };
  // The edges the sweep line meets, from below. An edge that leaves is found by its id: no
  // crossing lies left of the sweep line (it would have been found), so the order is right and
  // needs no checking there. Where one edge ends at p and the next begins, the new edge takes the
  // old one's place when it lies between the same neighbours. Two edges that end at p are next to
  // each other (an edge between them would pass through p), and two that begin at p go in
  // together, at the place either would take among the others.
  std::vector<int>& sweep = room.sweep;
  sweep.clear();
  for (size_t n = 0; n < order.size(); ++n) {
    const int p = order[n];
    if (n > 0 && !before(order[n - 1], p)) return false;  // two corners at one point
    const int in = (p + m - 1) % m, out = p;  // the edges that end and begin at corner p
    const bool inLeaves = edge[size_t(in)].right == p, outLeaves = edge[size_t(out)].right == p;
    if (inLeaves != outLeaves) {
      const int gone = inLeaves ? in : out, k = inLeaves ? out : in;
      const auto it = std::find(sweep.begin(), sweep.end(), gone);
      if (it == sweep.end()) return false;
      const bool fits = (it == sweep.begin() || belowJoining(*(it - 1), k)) &&
                        (it + 1 == sweep.end() || !belowJoining(*(it + 1), k));
      if (unsure) return false;
      if (fits) {
        *it = k;
      } else {
        if (it != sweep.begin() && it + 1 != sweep.end() && !apart(*(it - 1), *(it + 1))) return false;
        sweep.erase(it);
        const auto at = sweep.insert(std::lower_bound(sweep.begin(), sweep.end(), k, belowJoining), k);
        if (unsure) return false;
        if (at != sweep.begin() && !apart(*(at - 1), k)) return false;
        if (at + 1 != sweep.end() && !apart(*(at + 1), k)) return false;
        continue;
      }
      if (it != sweep.begin() && !apart(*(it - 1), k)) return false;
      if (it + 1 != sweep.end() && !apart(*(it + 1), k)) return false;
    } else if (inLeaves) {
      const auto it = std::find_if(sweep.begin(), sweep.end(), [&](int g) { return g == in || g == out; });
      if (it == sweep.end() || it + 1 == sweep.end() || *(it + 1) != (*it == in ? out : in)) return false;
      if (it != sweep.begin() && it + 2 != sweep.end() && !apart(*(it - 1), *(it + 2))) return false;
      sweep.erase(it, it + 2);
    } else {
      const auto at = std::lower_bound(sweep.begin(), sweep.end(), in, belowJoining);
      const bool inBelow = belowJoining(in, out);
      if (unsure) return false;
      const int pair[2] = {inBelow ? in : out, inBelow ? out : in};
      const auto it = sweep.insert(at, pair, pair + 2);
      if (it != sweep.begin() && !apart(*(it - 1), pair[0])) return false;
      if (it + 2 != sweep.end() && !apart(*(it + 2), pair[1])) return false;
    }
  }
  return !unsure;
}

// What the quick test knows of the edges: apart[i] says that the edge from corner i to the next
// is apart, that is, surely `pad` or more from every edge that shares no corner with it.
//
// An ear a, b, c whose two edges are apart, with no corner but its own within pad of it, has no
// edge within pad of its diagonal. An edge p → q that meets no corner of the ear lies pad or more
// from a → b and b → c, and its ends lie pad or more from the triangle; it cannot pass through
// the triangle (it would cross a → b or b → c to leave it) and the nearest points of two segments
// that do not meet include an end of one, so it keeps pad from a → c. The crossing test can then
// only report a crossing for an edge all but parallel to the diagonal, and those the line index
// finds. The diagonal is apart in turn: the edges that share no corner with it are such edges.
// The outline's own edges are told apart at the start, by the sweep (edgesApart) or by the pairs
// that share a cell of the grid (two edges within pad of each other share the cell of the
// midpoint of their nearest points). A diagonal that cannot be shown apart may pass near edges
// that were, so after one no edge is taken for apart.
bool isEarQuick(const Outline& o, SearchGrid& grid, LineIndex& lines, const std::vector<char>& apart,
                const Ear& e, double pad, bool& diagonalApart) {
  diagonalApart = false;
  const double cross = o.cross(e.a, e.b, e.c);
  if (!(cross < 0)) return false;
  const double ax = o.X(e.a), ay = o.Y(e.a), bx = o.X(e.b), by = o.Y(e.b), cx = o.X(e.c), cy = o.Y(e.c);
  const double lab = std::sqrt((bx - ax) * (bx - ax) + (by - ay) * (by - ay));
  const double lbc = std::sqrt((cx - bx) * (cx - bx) + (cy - by) * (cy - by));
  const double lca = std::sqrt((ax - cx) * (ax - cx) + (ay - cy) * (ay - cy));
  bool sure = apart[size_t(e.a)] && apart[size_t(e.b)];
  // Far from rounding, the triangle turns the way its cross says, so its inside is where all three
  // sides are negative, and a corner within pad of it has all three below m·length (sides are
  // rounded far less than that). Else it is flat: all of it lies within 1e-12·|ab| of the line
  // c → a, and a corner within pad of it lies within 1.01·pad of that line. Either way such a
  // corner lies in the box widened by 2·pad, and the corners that do are looked at in the cells
  // within 64·pad of the triangle, which hold them however thin it is: where the widened sides
  // meet beyond a sharp corner they leave the widened box within 3·pad of it.
  const bool flat = !(-cross > 1e-12 * lab * lca);
  const double m = 1.001 * pad, wide = 2 * pad;
  const double px[3] = {ax, bx, cx}, py[3] = {ay, by, cy};
  // The sides as sideOf takes them, each factor worked out once an ear.
  const double abx = bx - ax, aby = by - ay, bcx = cx - bx, bcy = cy - by, cax = ax - cx, cay = ay - cy;
  const double clearAB = m * lab, clearBC = m * lbc, clearCA = m * lca, clearFlat = 1.01 * pad * lca;
  const int ids[3] = {e.a, e.b, e.c};
  const auto blocks = [&](int, double x, double y) {
    const double s0 = abx * (y - ay) - aby * (x - ax), s1 = bcx * (y - by) - bcy * (x - bx), s2 = cax * (y - cy) - cay * (x - cx);
    // Worked out whole, without a branch: most corners looked at are near neither way.
    const bool inside = (x >= e.minX) & (x <= e.maxX) & (y >= e.minY) & (y <= e.maxY) & (s0 <= 0) & (s1 <= 0) & (s2 <= 0);
    const bool clear = flat ? std::fabs(s2) > clearFlat : (s0 > clearAB) | (s1 > clearBC) | (s2 > clearCA);
    sure = sure & clear;  // of no account once a corner is inside
    return inside;
  };
  if (grid.anyCorner(ids, px, py, e.minX - wide, e.minY - wide, e.maxX + wide, e.maxY + wide, 64 * pad, blocks))
    return false;
  const double dx = cx - ax, dy = cy - ay, len2 = dx * dx + dy * dy;
  // A diagonal too short to have a direction: the line index cannot answer for it.
  if (!lines.hasLine(dx, dy)) return isEarPlain(o, e, o.at(0));
  const auto current = [&](int i, int j) { return o.next[size_t(i)] == j && o.prev[size_t(j)] == i; };
  if (!sure) {
    // Near the diagonal: an edge with both ends clearly on one side of its line, or both clearly
    // before a or past c along it, cannot meet it (most edges in the cells are of that kind).
    const double tol = pad * std::sqrt(len2);
    const auto near = [&](const SearchGrid::Edge& g) {
      const double s0 = dx * (g.y0 - ay) - dy * (g.x0 - ax), s1 = dx * (g.y1 - ay) - dy * (g.x1 - ax);
      if ((s0 > tol && s1 > tol) || (s0 < -tol && s1 < -tol)) return false;
      const double t0 = dx * (g.x0 - ax) + dy * (g.y0 - ay), t1 = dx * (g.x1 - ax) + dy * (g.y1 - ay);
      return !((t0 < -tol && t1 < -tol) || (t0 > len2 + tol && t1 > len2 + tol));
    };
    grid.listEdges(o, o.at(0));
    if (grid.anyEdge(ax, ay, cx, cy, near, [&](const SearchGrid::Edge& g) {
          return current(g.i, g.j) && edgeCrossesEar(o, e, g.i);
        }))
      return false;
  }
  // Along the diagonal's whole line: the edges that lie on it.
  if (lines.anyEdge(ax, ay, cx, cy, current, [&](int i, int) { return edgeCrossesEar(o, e, i); }))
    return false;
  diagonalApart = sure;
  return true;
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

// Everything a triangulation works in, kept for the next one on the same thread: a blast
// triangulates many pieces, and the lists then need no new memory.
struct Workspace {
  Outline o;
  Candidates candidates;
  SearchGrid grid;
  LineIndex lines;
  std::vector<char> apart;
  std::vector<EdgeShape> shape;
  SweepRoom sweep;
};

PointList triangulate(const PointList& polygon, Random& random, bool quick) {
  PointList triangles;
  const int m = pointList_count(polygon);
  if (m < 3) return triangles;
  triangles.reserve(size_t(m - 2) * 6);

  thread_local Workspace room;
  Outline& o = room.o;
  o.reset(polygon);
  Candidates& candidates = room.candidates;
  SearchGrid& grid = room.grid;
  LineIndex& lines = room.lines;
  std::vector<char>& apart = room.apart;
  bool trusting = true;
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
    apart.assign(size_t(m), 1);
    std::vector<EdgeShape>& shape = room.shape;
    shape.resize(size_t(m));
    for (int i = 0; i < m; ++i) {
      const int j = (i + 1) % m;
      shape[size_t(i)] = shapeOf(o.X(i), o.Y(i), o.X(j), o.Y(j), pad);
    }
    // Edges much shorter than a cell share cells with few others: each pair that shares a cell
    // is looked at. Long ones (a ring of needles) share cells with many, and the sweep is
    // cheaper, falling back on the pairs where it cannot tell.
    double length = 0;
    for (const EdgeShape& e : shape) length += std::sqrt(e.len2);
    if (length < m * grid.cellSize() || !edgesApart(o, grid, shape, pad, span, room.sweep)) {
      grid.listEdges(o, 0);
      grid.forEachPairSharingACell([&](int i, int j) {
        // Edge k runs from corner k; two edges in a row share a corner.
        const int d = std::abs(i - j);
        if (d != 1 && d != m - 1 && (apart[size_t(i)] || apart[size_t(j)]) &&
            !surelyApart(shape[size_t(i)], shape[size_t(j)], pad))
          apart[size_t(i)] = apart[size_t(j)] = 0;
      });
    }
  }

  for (int n = m; n >= 4; --n) {
    // The plain scan starts at the first corner left; the quick test needs it only now and then.
    int first = quick ? -1 : o.at(0);
    if (quick && n >= 16 && n * 2 <= grid.builtFor()) grid.build(o, first = o.at(0), pad);
    candidates.begin(n);
    int gone = -1;
    bool diagonalApart = false;
    while (candidates.left() > 0) {
      // A uniform pick among the remaining candidates, which keep their order.
      const int k = int(random.integer(int64_t(candidates.left()) - 1));
      const Ear e = makeEar(o, o.at(candidates.take(k)));
      if (quick ? isEarQuick(o, grid, lines, apart, e, pad, diagonalApart) : isEarPlain(o, e, first)) {
        appendTriangle(triangles, o, e.a, e.b, e.c);
        o.erase(e.b);
        gone = e.b;
        break;
      }
    }
    if (gone < 0) gone = clipStuckCorner(o, first >= 0 ? first : o.at(0), triangles);
    if (quick) {
      const int i = o.prev[size_t(gone)], j = o.next[size_t(gone)];
      apart[size_t(i)] = diagonalApart;
      grid.removeCorner(gone);
      grid.addEdge(i, j);
      lines.add(o, i, j);
      // A new edge not known to be apart may pass near edges that were: from here on no edge is
      // taken for apart (an outline with such an ear, as a straight run of points makes, is
      // tested as before).
      if (!diagonalApart && trusting) {
        apart.assign(apart.size(), 0);
        trusting = false;
      }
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
