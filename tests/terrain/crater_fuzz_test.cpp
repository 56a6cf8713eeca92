// Fuzz of the crater: random outlines (stars, combs whose edges are split every few pixels, thin
// strips, walks that cross themselves, either way round) blown up by random blasts (near a
// corner, on a corner, on an edge, anywhere, small and large, with the border through a corner).
// As geometry, whatever the blast, the cut ends and its answer follows from where the outline's
// points lie, and every point of a piece is finite, outside the blast and either on the outline
// (up to the rounding of a crossing) or on the blast's circle, and no piece goes round its
// outline more than once. In the game, the terrain element is left, removed, or replaced by
// sound terrain elements.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "core/geometry/Polygon.h"
#include "platform/core/Random.h"
#include "support/Fuzz.h"
#include "support/Monkey.h"
#include "terrain/explosion/Crater.h"
#include "terrain_tool_fixture.h"

namespace tess::test {
namespace {

struct Blast {
  PointList outline;
  double cx = 0, cy = 0, r = 0;
  bool dynamic = false;
  bool crossing = false;  ///< the outline may cross itself
  bool rounded = false;   ///< its points are whole pixels, as the crossings are
};

PathPoint corner(const PointList& p, int i) { return {p[size_t(2 * i)], p[size_t(2 * i + 1)]}; }

/// A random outline about (cx, cy); `crossing` allows walks that cross themselves, and says
/// whether this one is such a walk.
PointList makeOutline(Random& r, double cx, double cy, bool& crossing, bool& rounded) {
  PointList p;
  const int kind = int(r.integer(crossing ? 2 : 1));
  crossing = kind == 2;
  if (kind == 0) {
    // A star of 3 to 200 points, 20 to 1400 across.
    const int m = 3 + int(r.integer(197));
    const double size = r.range(10, 700);
    for (int i = 0; i < m; ++i) {
      const double a = 2 * kPi * (i + 0.125 + 0.75 * r.real(1.0)) / m, rad = size * r.range(0.2, 1.0);
      p.insert(p.end(), {cx + rad * std::cos(a), cy + rad * std::sin(a)});
    }
  } else if (kind == 1) {
    // A comb, or with one tooth a strip, whose edges are split every few pixels.
    const int teeth = int(r.integer(4));
    const double w = r.range(4, 80), h = r.range(10, 400), step = r.range(3, 60);
    std::vector<PathPoint> c{{0, 0}};
    double x = 0;
    for (int t = 0; t < teeth; ++t) {
      c.insert(c.end(), {{x, -h}, {x + w, -h}, {x + w, -h * 0.3}});
      x += 2 * w;
      c.push_back({x, -h * 0.3});
    }
    c.insert(c.end(), {{x, -h}, {x + w, -h}, {x + w, 0}});
    for (size_t i = 0; i < c.size(); ++i) {
      const PathPoint a = c[i], b = c[(i + 1) % c.size()];
      const int parts = std::max(1, int(std::hypot(b.x - a.x, b.y - a.y) / step));
      for (int k = 0; k < parts; ++k)
        p.insert(p.end(), {cx - x / 2 + a.x + (b.x - a.x) * k / parts, cy + h / 2 + a.y + (b.y - a.y) * k / parts});
    }
  } else {
    // A walk of 3 to 60 steps that may cross itself.
    const int m = 3 + int(r.integer(57));
    double x = cx, y = cy;
    for (int i = 0; i < m; ++i) {
      p.insert(p.end(), {x, y});
      x += r.range(-200, 200);
      y += r.range(-200, 200);
    }
  }
  // Whole pixels, as the tool takes them, or not.
  rounded = r.integer(1) == 1;
  if (rounded)
    for (double& v : p) v = std::round(v);
  if (r.integer(1)) pointList_reverse(p);
  return p;
}

/// A blast near the outline: about a corner, on one, on an edge's middle or anywhere around it,
/// from a fraction of a pixel to wider than the outline, now and then with the border through a
/// corner.
void aim(Random& r, Blast& b) {
  const PointList& p = b.outline;
  const int m = pointList_count(p);
  const PathPoint a = corner(p, int(r.integer(m - 1))), c = corner(p, int(r.integer(m - 1)));
  switch (int(r.integer(3))) {
    case 0: b.cx = a.x + r.range(-150, 150), b.cy = a.y + r.range(-150, 150); break;
    case 1: b.cx = a.x, b.cy = a.y; break;
    case 2: b.cx = (a.x + c.x) / 2, b.cy = (a.y + c.y) / 2; break;
    default: b.cx = a.x + r.range(-900, 900), b.cy = a.y + r.range(-900, 900); break;
  }
  const int size = int(r.integer(9));
  b.r = size == 0 ? r.range(0.1, 3) : size == 1 ? r.range(1000, 2000) : r.range(20, 600);
  if (size == 2) b.r = std::hypot(c.x - b.cx, c.y - b.cy);
}

Blast makeGeometryBlast(uint64_t seed) {
  Random r;
  r.seed(seed);
  Blast b;
  b.crossing = true;
  b.outline = makeOutline(r, r.range(-2000, 2000), r.range(-2000, 2000), b.crossing, b.rounded);
  aim(r, b);
  return b;
}

bool strictlyIn(PathPoint q, const Blast& b) {
  const double dx = q.x - b.cx, dy = q.y - b.cy;
  return dx * dx + dy * dy < b.r * b.r;
}

double distanceToSegment(PathPoint q, PathPoint a, PathPoint c) {
  const double ex = c.x - a.x, ey = c.y - a.y, l2 = ex * ex + ey * ey;
  const double t = l2 > 0 ? std::clamp(((q.x - a.x) * ex + (q.y - a.y) * ey) / l2, 0.0, 1.0) : 0.0;
  return std::hypot(q.x - a.x - t * ex, q.y - a.y - t * ey);
}

double distanceToOutline(PathPoint q, const PointList& p) {
  double best = 1e300;
  for (int i = 0, m = pointList_count(p); i < m; ++i)
    best = std::min(best, distanceToSegment(q, corner(p, i), corner(p, (i + 1) % m)));
  return best;
}

TEST(CraterFuzz, RandomBlastsOverRandomOutlinesEndAndLeavePointsOnTheOutlineOrTheCircle) {
  int pieces = 0, removed = 0, unchanged = 0;
  const FuzzFigures f = fuzz("crater", 91, 3000, makeGeometryBlast, [&](const Blast& b) {
    const PointList& p = b.outline;
    const int m = pointList_count(p);
    int in = 0;
    for (int i = 0; i < m; ++i) in += strictlyIn(corner(p, i), b);
    const CraterResult c = crater_cut(p, b.cx, b.cy, b.r);
    if (in == 0) {
      EXPECT_EQ(c.kind, CraterResult::Kind::Unchanged);
    } else if (in == m) {
      EXPECT_EQ(c.kind, CraterResult::Kind::Removed);
    }
    if (c.kind != CraterResult::Kind::Pieces) {
      EXPECT_TRUE(c.pieces.empty());
      unchanged += c.kind == CraterResult::Kind::Unchanged;
      removed += c.kind == CraterResult::Kind::Removed;
      return;
    }
    ++pieces;
    ASSERT_FALSE(c.pieces.empty());
    double longest = 0;
    for (int i = 0; i < m; ++i) {
      const PathPoint a = corner(p, i), e = corner(p, (i + 1) % m);
      longest = std::max(longest, std::hypot(e.x - a.x, e.y - a.y));
    }
    // A crossing is the first of ten samples along its edge beyond the border, then rounded.
    const double slack = longest / kCraterIntersectPrecision + 1;
    // The pieces go round once: an outline point comes in them as often as in the outline (the
    // crossings, whole pixels, are told apart from the points of an outline that is not).
    if (!b.rounded) {
      std::map<std::pair<double, double>, int> left;
      for (int i = 0; i < m; ++i) ++left[{p[size_t(2 * i)], p[size_t(2 * i + 1)]}];
      for (const Path& piece : c.pieces)
        for (int i = 0; i < piece.count(); ++i) {
          const PathPoint q = piece.points()[size_t(i)];
          if (i > 0 && q.x == piece.points()[size_t(i - 1)].x && q.y == piece.points()[size_t(i - 1)].y) continue;
          auto it = left.find({q.x, q.y});
          if (it == left.end()) continue;
          ASSERT_GT(it->second--, 0) << "the outline point (" << q.x << ", " << q.y << ") comes again in a piece";
        }
    }
    for (const Path& piece : c.pieces) {
      ASSERT_GT(piece.count(), 0);
      for (const PathPoint& q : piece.points()) {
        ASSERT_TRUE(std::isfinite(q.x) && std::isfinite(q.y));
        const double d = std::hypot(q.x - b.cx, q.y - b.cy);
        ASSERT_GE(d, b.r - slack - 1e-6) << "(" << q.x << ", " << q.y << ") lies in the blast";
        const bool onCircle = std::fabs(d - b.r) <= 1e-6 * std::max(1.0, b.r);
        if (!onCircle) {
          ASSERT_LE(distanceToOutline(q, p), 0.75) << "(" << q.x << ", " << q.y << ") is neither on the outline nor on the circle";
        }
      }
    }
  });
  // The inputs reached every outcome (a run of one input replays a failure alone).
  if (f.inputs < 100) return;
  EXPECT_GT(pieces, f.inputs / 10);
  EXPECT_GT(removed, f.inputs / 100);
  EXPECT_GT(unchanged, f.inputs / 10);
}

Blast makeGameBlast(uint64_t seed) {
  Random r;
  r.seed(seed);
  Blast b;
  b.outline = makeOutline(r, r.range(500, 2100), r.range(400, 1000), b.crossing, b.rounded);
  b.dynamic = r.integer(2) == 0;
  aim(r, b);
  return b;
}

class CraterGameFuzz : public TerrainSandbox {};

TEST_F(CraterGameFuzz, RandomBlastsLeaveATerrainWholeRemoveItOrReplaceItBySoundTerrain) {
  int made = 0, replaced = 0;
  const FuzzFigures f = fuzz("crater-game", 93, 400, makeGameBlast, [&](const Blast& b) {
    std::vector<Vec2> outline;
    for (int i = 0, m = pointList_count(b.outline); i < m; ++i)
      outline.push_back({float(b.outline[size_t(2 * i)]), float(b.outline[size_t(2 * i + 1)])});
    map_terrain* t = makeTerrain(outline, b.dynamic ? 1 : 0, b.dynamic ? 1.0 : 0.0);
    if (!t) return;  // an outline the terrain refuses (no area)
    ++made;
    t->syncPolygon();
    const CraterResult expected = crater_cut(t->polygon, b.cx, b.cy, b.r);
    const size_t before = terrains().size();
    terrain_explosion(engine(), b.cx, b.cy, b.r, t);
    std::vector<map_terrain*> now = terrains();
    switch (expected.kind) {
      case CraterResult::Kind::Unchanged:
        EXPECT_TRUE(t->active());
        EXPECT_EQ(t->explodedTerrain, 0);
        EXPECT_EQ(now.size(), before);
        break;
      case CraterResult::Kind::Removed:
        EXPECT_FALSE(t->active());
        EXPECT_EQ(t->explodedTerrain, 1);
        EXPECT_EQ(now.size(), before - 1);
        break;
      case CraterResult::Kind::Pieces: {
        size_t eligible = 0;
        for (const Path& p : expected.pieces) eligible += p.count() > kCraterPieceMin && p.count() < kCraterPieceMax;
        const bool gone = !t->active();
        const size_t pieces = now.size() - (gone ? before - 1 : before);
        EXPECT_LE(pieces, eligible);
        // The terrain is replaced exactly when a piece was made.
        EXPECT_EQ(gone, pieces > 0);
        EXPECT_EQ(t->explodedTerrain, gone ? 1 : 0);
        replaced += gone;
        for (map_terrain* s : now) {
          if (s == t) continue;
          EXPECT_EQ(s->isDynamic, b.dynamic ? 1 : 0);
          EXPECT_TRUE(physics().exists(s->body));
          EXPECT_GT(s->fixtureCount, 0);
          EXPECT_GE(pointList_count(s->polygon), 3);
          for (double v : s->polygon) ASSERT_TRUE(std::isfinite(v));
        }
        break;
      }
    }
    // Clear the world for the next input and let a frame apply it; the game stays sound.
    world().eachIncludingInactive<map_terrain>([&](map_terrain& e) { world().destroy(&e); });
    run("frames 1");
    if (auto fault = checkGame(*runner)) FAIL() << fault->kind << ": " << fault->detail;
  });
  if (f.inputs < 100) return;
  EXPECT_GT(made, f.inputs / 2);
  EXPECT_GT(replaced, f.inputs / 10);
}

}  // namespace
}  // namespace tess::test
