// Craters as geometry: the clipping of an outline against the blast circle, the crossings found
// by sampling, the arcs, the pieces traced over the clipped outline, and a seeded storm of random
// blasts over random outlines that must always end with sound pieces.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/geometry/Polygon.h"
#include "platform/core/Random.h"
#include "terrain/explosion/Crater.h"

namespace tess {
namespace {

/// The square of side 400 with a point every 100 along its sides, drawn screen-clockwise from (0, 0).
PointList square400() {
  PointList p;
  for (int i = 0; i < 4; ++i) p.insert(p.end(), {100.0 * i, 0});
  for (int i = 0; i < 4; ++i) p.insert(p.end(), {400, 100.0 * i});
  for (int i = 0; i < 4; ++i) p.insert(p.end(), {400 - 100.0 * i, 400});
  for (int i = 0; i < 4; ++i) p.insert(p.end(), {0, 400 - 100.0 * i});
  return p;
}

std::string show(const Path& p) {
  std::string s;
  for (const PathPoint& q : p.points()) s += "(" + std::to_string(q.x) + ", " + std::to_string(q.y) + ") ";
  return s;
}

TEST(Crater, BiteOutOfTheTopOfTheSquareGivesTheListedOutline) {
  const CraterResult c = crater_cut(square400(), 200, 0, 125);
  ASSERT_EQ(c.kind, CraterResult::Kind::Pieces);
  ASSERT_EQ(c.pieces.size(), 1u);
  const std::vector<PathPoint> want = {{0, 300},     {0, 400},         {100, 400},      {200, 400},
                                       {300, 400},   {400, 400},       {400, 300},      {400, 200},
                                       {400, 100},   {330, 0},         {301.1, 73.5},   {238.6, 118.9},
                                       {161.4, 118.9}, {80, 0},        {0, 0},          {0, 100},
                                       {0, 200}};
  const Path& got = c.pieces[0];
  ASSERT_EQ(got.count(), int(want.size())) << show(got);
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_NEAR(got.points()[i].x, want[i].x, 0.05) << i << ": " << show(got);
    EXPECT_NEAR(got.points()[i].y, want[i].y, 0.05) << i << ": " << show(got);
  }
  // The corner (400, 0) after the exit crossing is gone; the arc points lie on the circle at
  // 324, 288 and 252 degrees.
  for (int i = 10; i <= 12; ++i) {
    const PathPoint q = got.points()[size_t(i)];
    EXPECT_NEAR(std::hypot(q.x - 200, q.y), 125, 1e-9);
  }
}

TEST(Crater, BlastsThatLeaveTheSquareAloneOrTakeItAll) {
  struct Case {
    const char* name;
    double cx, cy, r;
    CraterResult::Kind kind;
  } cases[] = {
      {"one point in the blast: as many points as before", 200, 0, 60, CraterResult::Kind::Unchanged},
      {"wholly inside the square: no point in the blast", 200, 200, 50, CraterResult::Kind::Unchanged},
      {"across an edge between two points", 250, -20, 40, CraterResult::Kind::Unchanged},
      {"far away", 5000, 5000, 100, CraterResult::Kind::Unchanged},
      {"covering every point", 200, 200, 1000, CraterResult::Kind::Removed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CraterResult r = crater_cut(square400(), c.cx, c.cy, c.r);
    EXPECT_EQ(r.kind, c.kind);
    EXPECT_TRUE(r.pieces.empty());
  }
}

TEST(Crater, ABlastThroughAStripCutsItInTwo) {
  // A strip of 800 x 200 with a point every 100 along its long sides; a blast of 150 at its
  // middle takes three points of each long side.
  PointList strip;
  for (int i = 0; i < 8; ++i) strip.insert(strip.end(), {100.0 * i, 0});
  for (int i = 0; i < 2; ++i) strip.insert(strip.end(), {800, 100.0 * i});
  for (int i = 0; i < 8; ++i) strip.insert(strip.end(), {800 - 100.0 * i, 200});
  for (int i = 0; i < 2; ++i) strip.insert(strip.end(), {0, 200 - 100.0 * i});
  const CraterResult c = crater_cut(strip, 400, 100, 150);
  ASSERT_EQ(c.kind, CraterResult::Kind::Pieces);
  ASSERT_EQ(c.pieces.size(), 2u);
  int sides = 0;
  for (const Path& p : c.pieces) {
    ASSERT_GT(p.count(), 2) << show(p);
    double lo = 1e9, hi = -1e9;
    int onArc = 0;
    for (const PathPoint& q : p.points()) {
      lo = std::min(lo, q.x);
      hi = std::max(hi, q.x);
      onArc += std::fabs(std::hypot(q.x - 400, q.y - 100) - 150) < 1e-9;
    }
    // Each piece keeps to its side of the blast and is closed by an arc along the crater.
    EXPECT_TRUE(hi < 400 || lo > 400) << show(p);
    sides |= hi < 400 ? 1 : 2;
    EXPECT_EQ(onArc, 1) << show(p);
  }
  EXPECT_EQ(sides, 3);
}

TEST(Crater, CrossingsAreTheFirstSampleBeyondTheBorder) {
  // From outside in: the sample at t = 0.8 is the first inside a circle of 125 about (200, 0).
  auto in = terrain_explosion_intersect(0, 0, 100, 0, 200, 0, 125, 10);
  ASSERT_TRUE(in);
  EXPECT_NEAR(in->x, 80, 1e-9);
  EXPECT_EQ(in->y, 0);
  // From inside out, a point exactly on the border counts as outside.
  auto out = terrain_explosion_intersect(300, 0, 400, 0, 200, 0, 125, 10);
  ASSERT_TRUE(out);
  EXPECT_NEAR(out->x, 330, 1e-9);
  auto border = terrain_explosion_intersect(200, 0, 300, 0, 200, 0, 60, 10);
  ASSERT_TRUE(border);
  EXPECT_NEAR(border->x, 260, 1e-9);
  // No sample changes side: an edge wholly outside, or one that passes through the circle
  // between two samples.
  EXPECT_FALSE(terrain_explosion_intersect(0, 500, 100, 500, 200, 0, 125, 10));
  EXPECT_FALSE(terrain_explosion_intersect(0, 0, 1000, 0, 550, 0, 20, 10));
  // The last sample reaches the far end.
  auto end = terrain_explosion_intersect(0, 0, 100, 0, 100, 0, 1, 10);
  ASSERT_TRUE(end);
  EXPECT_NEAR(end->x, 100, 1e-9);
}

TEST(Crater, ArcsRunClockwiseInsideTheTerrainOnly) {
  const PointList sq = square400();
  struct Case {
    double r;
    int points;  ///< arc points between (r, 0) and (-r, 0) about (200, 0) (the half circle)
  } cases[] = {{300, 10}, {125, 3}, {50, 0}, {1000, 38}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.r);
    Path arc;
    // Bigger circles reach beyond the square; the probe just clockwise of p1 decides.
    PointList wide = {-2000, -10, 2400, -10, 2400, 2000, -2000, 2000};
    terrain_explosion_addCrater(200 + c.r, 0, 200 - c.r, 0, 200, 0, c.r, 15, arc, wide);
    ASSERT_EQ(arc.count(), c.points);
    const double step = 15 * 300 / c.r;
    for (int i = 0; i < arc.count(); ++i) {
      const PathPoint q = arc.points()[size_t(i)];
      EXPECT_NEAR(std::hypot(q.x - 200, q.y), c.r, 1e-9);
      // Clockwise on screen from 360 degrees: below the centre (y down), one step apart.
      const double a = std::atan2(-q.y, q.x - 200) * 180 / 3.141592653589793 + 360;
      EXPECT_NEAR(a, 360 - step * (i + 1), 1e-6);
    }
  }
  // The probe clockwise of p1 lies outside the outline: the crossings join straight.
  Path none;
  terrain_explosion_addCrater(80, 0, 330, 0, 200, 0, 125, 15, none, sq);
  EXPECT_EQ(none.count(), 0);
}

/// A random star-shaped outline about (cx, cy), screen-clockwise as the tool draws them, with
/// points every so often, some on straight runs.
PointList randomOutline(Random& rnd) {
  const int m = 3 + int(rnd.integer(60));
  const double cx = rnd.range(200, 2000), cy = rnd.range(200, 1200);
  PointList p;
  for (int i = 0; i < m; ++i) {
    const double a = 2 * 3.141592653589793 * (i + 0.5 * rnd.real(1)) / m;
    const double r = rnd.integer(3) == 0 ? 300 : rnd.range(80, 700);
    p.push_back(std::round(cx + r * std::cos(a)));
    p.push_back(std::round(cy + r * std::sin(a)));
  }
  return p;
}

double longestEdge(const PointList& p) {
  double best = 0;
  for (int i = 0, m = pointList_count(p); i < m; ++i) {
    const int j = (i + 1) % m;
    best = std::max(best, std::hypot(p[size_t(2 * j)] - p[size_t(2 * i)], p[size_t(2 * j + 1)] - p[size_t(2 * i + 1)]));
  }
  return best;
}

// Random blasts over random outlines, and blasts into the pieces of earlier blasts: every cut
// ends, and every piece is made of finite points outside the blast (a crossing may lie up to a
// tenth of its edge inside, plus the rounding) or on its circle.
TEST(Crater, RandomBlastsOverRandomOutlinesAlwaysEndWithSoundPieces) {
  Random rnd;
  rnd.seed(4242);
  int pieces = 0, removed = 0, unchanged = 0;
  for (int trial = 0; trial < 1500; ++trial) {
    PointList outline = randomOutline(rnd);
    for (int round = 0; round < 4; ++round) {
      const int m = pointList_count(outline);
      const int k = int(rnd.integer(m - 1));
      const double cx = outline[size_t(2 * k)] + rnd.range(-150, 150);
      const double cy = outline[size_t(2 * k + 1)] + rnd.range(-150, 150);
      const double r = rnd.range(50, 1000) * (rnd.integer(3) == 0 ? 1 : 0.3);
      const CraterResult c = crater_cut(outline, cx, cy, r);
      const double slack = longestEdge(outline) / kCraterIntersectPrecision + 1;
      if (c.kind == CraterResult::Kind::Removed) ++removed;
      if (c.kind == CraterResult::Kind::Unchanged) ++unchanged;
      if (c.kind != CraterResult::Kind::Pieces) break;
      ++pieces;
      const Path* next = nullptr;
      for (const Path& piece : c.pieces) {
        ASSERT_GT(piece.count(), 0) << "trial " << trial;
        for (const PathPoint& q : piece.points()) {
          ASSERT_TRUE(std::isfinite(q.x) && std::isfinite(q.y)) << "trial " << trial;
          ASSERT_GE(std::hypot(q.x - cx, q.y - cy), r - slack - 1e-6) << "trial " << trial;
        }
        if (piece.count() > kCraterPieceMin && piece.count() < kCraterPieceMax && (!next || piece.count() > next->count()))
          next = &piece;
      }
      if (!next) break;
      outline = polygon_from_path(*next);
    }
  }
  // The storm reached every outcome.
  EXPECT_GT(pieces, 300);
  EXPECT_GT(removed, 20);
  EXPECT_GT(unchanged, 100);
}

}  // namespace
}  // namespace tess
