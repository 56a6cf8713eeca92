// Splitting an outline along a stroke: the pieces of the worked cases, strokes that miss, touch,
// start inside or pass through corners, the walk bound on long outlines, and a fuzz of random
// strokes over random outlines whose every piece must be a simple outline and whose pieces
// together must cover the outline exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "core/geometry/PointList.h"
#include "core/geometry/Polygon.h"
#include "core/geometry/PolygonSplit.h"
#include "support/Fuzz.h"

using namespace tess;
using tess::test::FuzzFigures;
using tess::test::fuzz;

namespace {

double area(const PointList& p) {
  double a = 0;
  const int n = pointList_count(p);
  for (int i = 0; i < n; ++i) {
    const int j = (i + 1) % n;
    a += p[2 * i] * p[2 * j + 1] - p[2 * j] * p[2 * i + 1];
  }
  return a / 2;
}

double area(const Path& p) { return area(polygon_from_path(p)); }

// Whether two closed segments share a point (touching counts). Sides are judged with a little
// slack, so that pieces closed along one line count as collinear there.
bool segmentsMeet(PathPoint a, PathPoint b, PathPoint c, PathPoint d) {
  const auto side = [](PathPoint o, PathPoint p, PathPoint q) {
    const double v = (p.x - o.x) * (q.y - o.y) - (p.y - o.y) * (q.x - o.x);
    const double scale = std::hypot(p.x - o.x, p.y - o.y) * std::hypot(q.x - o.x, q.y - o.y);
    return std::fabs(v) <= 1e-12 * scale ? 0 : (v > 0 ? 1 : -1);
  };
  const int d1 = side(c, d, a), d2 = side(c, d, b), d3 = side(a, b, c), d4 = side(a, b, d);
  if (d1 * d2 < 0 && d3 * d4 < 0) return true;
  const auto on = [](PathPoint p, PathPoint q, PathPoint r, int s) {
    return s == 0 && std::min(p.x, q.x) <= r.x && r.x <= std::max(p.x, q.x) && std::min(p.y, q.y) <= r.y &&
           r.y <= std::max(p.y, q.y);
  };
  return on(c, d, a, d1) || on(c, d, b, d2) || on(a, b, c, d3) || on(a, b, d, d4);
}

// A simple outline: at least three points, no point twice in a row, no two edges that are not
// neighbours meeting, and some area.
::testing::AssertionResult isSimpleOutline(const Path& path) {
  const auto& p = path.points();
  const size_t n = p.size();
  if (n < 3) return ::testing::AssertionFailure() << n << " points";
  for (size_t i = 0; i < n; ++i)
    if (p[i] == p[(i + 1) % n]) return ::testing::AssertionFailure() << "point " << i << " twice";
  for (size_t i = 0; i < n; ++i)
    for (size_t j = i + 1; j < n; ++j) {
      if (j == i + 1 || (i == 0 && j == n - 1)) continue;
      if (segmentsMeet(p[i], p[(i + 1) % n], p[j], p[(j + 1) % n]))
        return ::testing::AssertionFailure() << "edges " << i << " and " << j << " meet";
    }
  if (!(std::fabs(area(path)) > 0)) return ::testing::AssertionFailure() << "no area";
  return ::testing::AssertionSuccess();
}

PointList pathPoints(const Path& p) { return polygon_from_path(p); }

const PointList kSquare = {0, 0, 400, 0, 400, 400, 0, 400};
const PointList kU = {0, 0, 100, 0, 100, 300, 200, 300, 200, 0, 300, 0, 300, 400, 0, 400};

struct Stroke {
  double x1, y1, x2, y2;
};

}  // namespace

TEST(GeometrySplit, TheSquareCutDownOrUpGivesTheSameTwoPiecesClosedAlongTheCut) {
  for (const Stroke s : {Stroke{200, -50, 200, 450}, Stroke{200, 450, 200, -50}}) {
    PolygonSplit out;
    ASSERT_TRUE(polygon_split(kSquare, s.x1, s.y1, s.x2, s.y2, out)) << s.y1;
    ASSERT_EQ(out.pieces.size(), 2u);
    EXPECT_EQ(pathPoints(out.pieces[0]), (PointList{0, 0, 200, 0, 200, 400, 0, 400}));
    EXPECT_EQ(pathPoints(out.pieces[1]), (PointList{400, 0, 400, 400, 200, 400, 200, 0}));
    // The edges along the cut: (200, 0) to (200, 400) in the first, back up in the second.
    EXPECT_EQ(out.cutEdges[0], std::vector<int>{1});
    EXPECT_EQ(out.cutEdges[1], std::vector<int>{2});
    EXPECT_EQ(out.crossings, 2);
    EXPECT_EQ(out.pairs, 1);
  }
}

TEST(GeometrySplit, Cases) {
  struct Case {
    const char* name;
    PointList outline;
    Stroke stroke;
    SplitResult result;
    size_t pieces;
  };
  const PointList kPentagon = {300, 700, 700, 700, 700, 1100, 500, 1150, 300, 1100};
  const PointList kStep = {0, 0, 200, 0, 200, 100, 400, 100, 400, 300, 0, 300};
  const Case cases[] = {
      {"the U across both arms: both arm tips and the base", kU, {-50, 100, 350, 100}, SplitResult::Cut, 3},
      {"a miss", kSquare, {500, -50, 500, 450}, SplitResult::TooFewCrossings, 0},
      {"ends inside a convex outline", kSquare, {200, -50, 200, 200}, SplitResult::TooFewCrossings, 0},
      {"starts and ends inside", kSquare, {100, 100, 300, 300}, SplitResult::TooFewCrossings, 0},
      // Paired by order along the stroke these two crossings would join the arms across the gap.
      {"inside one arm of the U to inside the other", kU, {50, 100, 250, 100}, SplitResult::Unpaired, 0},
      {"inside the left arm across the right arm", kU, {50, 100, 350, 100}, SplitResult::Cut, 2},
      {"across the left arm to inside the right arm", kU, {-50, 100, 250, 100}, SplitResult::Cut, 2},
      {"through a corner of the outline", kPentagon, {500, 600, 500, 1250}, SplitResult::Cut, 2},
      {"corner to corner along the diagonal", kSquare, {-50, -50, 450, 450}, SplitResult::Cut, 2},
      {"along the U's inner floor: arms and base", kU, {-50, 300, 350, 300}, SplitResult::Cut, 3},
      {"along the U's inner floor, right to left", kU, {350, 300, -50, 300}, SplitResult::Cut, 3},
      // Corners and sides that only touch the stroke from outside leave slivers of no area.
      {"touching one corner from outside", kSquare, {-100, 100, 100, -100}, SplitResult::Unpaired, 0},
      {"touching one corner, the other way", kSquare, {100, -100, -100, 100}, SplitResult::Unpaired, 0},
      {"along one side", kSquare, {-50, 0, 450, 0}, SplitResult::Unpaired, 0},
      {"along one side, the other way", kSquare, {450, 0, -50, 0}, SplitResult::Unpaired, 0},
      {"along the tips of both arms", kU, {-50, 0, 350, 0}, SplitResult::Unpaired, 0},
      // The outline crosses the stroke along a side of the step: the cut ends where that side begins.
      {"along a step", kStep, {-50, 100, 450, 100}, SplitResult::Cut, 2},
      {"along a step, the other way", kStep, {450, 100, -50, 100}, SplitResult::Cut, 2},
  };
  for (const Case& c : cases) {
    PolygonSplit out;
    const bool cut = polygon_split(c.outline, c.stroke.x1, c.stroke.y1, c.stroke.x2, c.stroke.y2, out);
    EXPECT_EQ(cut, c.result == SplitResult::Cut) << c.name;
    EXPECT_EQ(out.result, c.result) << c.name;
    ASSERT_EQ(out.pieces.size(), c.pieces) << c.name;
    double sum = 0;
    for (const Path& p : out.pieces) {
      EXPECT_TRUE(isSimpleOutline(p)) << c.name;
      // Pieces keep the outline's sense.
      EXPECT_GT(area(p) * area(c.outline), 0) << c.name;
      sum += area(p);
    }
    if (cut) {
      EXPECT_NEAR(sum, area(c.outline), 1e-6) << c.name;
    }
  }
}

TEST(GeometrySplit, TheUArmsCutFromInsideKeepTheBaseWhole) {
  // From inside the left arm: only the right arm's tip comes off.
  PolygonSplit out;
  ASSERT_TRUE(polygon_split(kU, 50, 100, 350, 100, out));
  ASSERT_EQ(out.pieces.size(), 2u);
  const double tip = std::min(std::fabs(area(out.pieces[0])), std::fabs(area(out.pieces[1])));
  EXPECT_NEAR(tip, 100 * 100, 1e-6);
}

TEST(GeometrySplit, ALongOutlineIsWalkedToTheEndOfEveryPiece) {
  // A circle of 4000 points: a piece's walk passes over more points than the least bound.
  PointList circle;
  constexpr int kN = 4000;
  for (int i = 0; i < kN; ++i) {
    const double a = 2 * std::numbers::pi * (i + 0.5) / kN;
    circle.push_back(1000 + 800 * std::cos(a));
    circle.push_back(1000 + 800 * std::sin(a));
  }
  // The cut sits near point 0, so the second piece is found after a scan over the first.
  PolygonSplit out;
  ASSERT_TRUE(polygon_split(circle, 1700, -100, 1700, 2100, out));
  EXPECT_EQ(out.unclosed, 0);
  ASSERT_EQ(out.pieces.size(), 2u);
  EXPECT_EQ(out.pieces[0].count() + out.pieces[1].count(), kN + 4);
  EXPECT_NEAR(area(out.pieces[0]) + area(out.pieces[1]), area(circle), 1e-3);
}

namespace {

// A star-shaped outline around (cx, cy): always simple, often concave.
PointList randomStar(std::mt19937& rng, int n, double cx, double cy, bool grid) {
  std::uniform_real_distribution<double> radius(40, 400), jitter(-0.4, 0.4);
  PointList out;
  for (int i = 0; i < n; ++i) {
    const double a = 2 * std::numbers::pi * (i + jitter(rng)) / n;
    const double r = radius(rng);
    double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
    // On a coarse grid, strokes between grid points run through corners and along sides.
    if (grid) x = std::round(x / 50) * 50, y = std::round(y / 50) * 50;
    out.push_back(x);
    out.push_back(y);
  }
  return out;
}

// Within a hair of the outline.
bool onOutline(const PointList& p, double x, double y) {
  const int n = pointList_count(p);
  for (int i = 0; i < n; ++i) {
    const int j = (i + 1) % n;
    const double ax = p[2 * i], ay = p[2 * i + 1], dx = p[2 * j] - ax, dy = p[2 * j + 1] - ay;
    const double t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    if (std::hypot(ax + t * dx - x, ay + t * dy - y) < 1e-6) return true;
  }
  return false;
}

// Whether some stretch of the stroke lies inside the outline, sampled finely.
bool strokeEnters(const PointList& p, const Stroke& s) {
  for (int k = 1; k < 2000; ++k) {
    const double t = k / 2000.0;
    const double x = s.x1 + t * (s.x2 - s.x1), y = s.y1 + t * (s.y2 - s.y1);
    if (point_in_polygon(x, y, p) == 1 && !onOutline(p, x, y)) return true;
  }
  return false;
}

}  // namespace

namespace {

struct SplitInput {
  PointList outline;
  Stroke stroke;
  bool simple;
};

// A star (on a coarse grid every third time, run either way round) and a stroke over it.
SplitInput makeSplitInput(uint64_t seed) {
  std::mt19937 rng(uint32_t(seed ^ (seed >> 32)));
  std::uniform_real_distribution<double> coord(-200, 1200);
  std::uniform_int_distribution<int> points(3, 40), third(0, 2), half(0, 1);
  const bool grid = third(rng) == 0;
  SplitInput in;
  in.outline = randomStar(rng, points(rng), 500, 500, grid);
  if (half(rng)) pointList_reverse(in.outline);
  Path path;
  for (int i = 0; i < pointList_count(in.outline); ++i) path.append(in.outline[2 * i], in.outline[2 * i + 1]);
  in.simple = isSimpleOutline(path);  // a grid may fold a star onto itself
  in.stroke = {coord(rng), coord(rng), coord(rng), coord(rng)};
  if (grid) in.stroke = {std::round(in.stroke.x1 / 50) * 50, std::round(in.stroke.y1 / 50) * 50,
                         std::round(in.stroke.x2 / 50) * 50, std::round(in.stroke.y2 / 50) * 50};
  return in;
}

// Whether some edge of the outline lies along the stroke (on its line, overlapping it): there the
// pieces would fold onto the stroke, and the split leaves the outline whole (SplitResult::Folded).
bool runsAlong(const PointList& p, const Stroke& s) {
  const double dx = s.x2 - s.x1, dy = s.y2 - s.y1, len2 = dx * dx + dy * dy;
  const auto onLine = [&](double x, double y) { return std::fabs((x - s.x1) * dy - (y - s.y1) * dx) <= 1e-9 * len2; };
  const auto along = [&](double x, double y) { return ((x - s.x1) * dx + (y - s.y1) * dy) / len2; };
  const int n = pointList_count(p);
  for (int i = 0; i < n; ++i) {
    const int j = (i + 1) % n;
    if (!onLine(p[2 * i], p[2 * i + 1]) || !onLine(p[2 * j], p[2 * j + 1])) continue;
    const double a = along(p[2 * i], p[2 * i + 1]), b = along(p[2 * j], p[2 * j + 1]);
    if (std::max(a, b) > 0 && std::min(a, b) < 1) return true;
  }
  return false;
}

std::string describe(const SplitInput& in) {
  std::string t = "stroke " + std::to_string(in.stroke.x1) + "," + std::to_string(in.stroke.y1) + " -> " +
                  std::to_string(in.stroke.x2) + "," + std::to_string(in.stroke.y2) + " outline ";
  for (double v : in.outline) t += std::to_string(int(v)) + ",";
  return t;
}

}  // namespace

TEST(GeometrySplit, FuzzOfRandomStrokesOverRandomOutlines) {
  int cuts = 0, simpleChecked = 0;
  const FuzzFigures f = fuzz("split", 1234, 6000, makeSplitInput, [&](const SplitInput& in) {
    if (!in.simple) return;
    ++simpleChecked;
    const PointList& outline = in.outline;
    const Stroke& s = in.stroke;
    PolygonSplit out;
    const bool cut = polygon_split(outline, s.x1, s.y1, s.x2, s.y2, out);
    ASSERT_EQ(out.unclosed, 0);
    const bool outside = point_in_polygon(s.x1, s.y1, outline) == 0 && point_in_polygon(s.x2, s.y2, outline) == 0 &&
                         !onOutline(outline, s.x1, s.y1) && !onOutline(outline, s.x2, s.y2);
    // A stroke from outside to outside that runs through the outline cuts it, unless the outline
    // runs along the stroke somewhere.
    if (outside && strokeEnters(outline, s) && !runsAlong(outline, s))
      EXPECT_TRUE(cut) << "result " << int(out.result) << " " << describe(in);
    if (!cut) {
      EXPECT_TRUE(out.pieces.empty());
      return;
    }
    ++cuts;
    ASSERT_GE(out.pieces.size(), 2u);
    double sum = 0;
    for (const Path& p : out.pieces) {
      ASSERT_TRUE(isSimpleOutline(p)) << describe(in) << " piece " << ::testing::PrintToString(pathPoints(p));
      for (const PathPoint& q : p.points()) ASSERT_TRUE(std::isfinite(q.x) && std::isfinite(q.y)) << describe(in);
      EXPECT_GT(area(p) * area(outline), 0) << describe(in);
      sum += area(p);
    }
    EXPECT_NEAR(sum, area(outline), 1e-6 * std::fabs(area(outline)));
  });
  // The fuzz did what it is for: most outlines were simple, and many strokes cut (a run of one
  // input replays a failure alone).
  if (f.inputs < 100) return;
  EXPECT_GT(simpleChecked, f.inputs * 2 / 3);
  EXPECT_GT(cuts, f.inputs / 6);
}

TEST(GeometrySplit, OutlinesThatCrossThemselvesNeverHangAndGivePiecesOfThreePointsOrMore) {
  struct Crossing {
    PointList outline;
    Stroke stroke;
  };
  fuzz(
      "split-crossing", 99, 2000,
      [](uint64_t seed) {
        std::mt19937 rng(uint32_t(seed ^ (seed >> 32)));
        std::uniform_real_distribution<double> coord(0, 1000);
        std::uniform_int_distribution<int> points(3, 22), quarter(0, 3);
        Crossing c;
        const int n = points(rng);
        const bool grid = quarter(rng) == 0;
        for (int i = 0; i < 2 * n; ++i) c.outline.push_back(grid ? std::round(coord(rng) / 100) * 100 : coord(rng));
        c.stroke = {coord(rng) - 100, coord(rng) - 100, coord(rng) + 100, coord(rng) + 100};
        return c;
      },
      [](const Crossing& c) {
        PolygonSplit out;
        polygon_split(c.outline, c.stroke.x1, c.stroke.y1, c.stroke.x2, c.stroke.y2, out);
        EXPECT_EQ(out.unclosed, 0);
        for (const Path& p : out.pieces) EXPECT_GE(p.count(), 3);
      });
}
