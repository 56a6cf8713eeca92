// Fuzz of the terrain cut in the game: random outlines (stars, combs with long runs of points,
// either way round, static or dynamic) made into terrain elements and cut by random strokes.
// Whatever the stroke, the game stays sound: a terrain left whole is untouched; a cut one is
// marked and out of the world, and its pieces are terrain elements with finite outlines and live
// bodies that together cover no more than it did, up to the pixel along the cut where their new
// points lie (pieces too small or too long are dropped).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/geometry/Polygon.h"
#include "platform/core/Random.h"
#include "support/Fuzz.h"
#include "support/Monkey.h"
#include "terrain/cut/TerrainCut.h"
#include "terrain_tool_fixture.h"

namespace tess::test {
namespace {

struct CutInput {
  std::vector<Vec2> outline;
  bool dynamic = false;
  Vec2 from, to;
};

double area(const PointList& p) {
  double a = 0;
  const int n = pointList_count(p);
  for (int i = 0; i < n; ++i) {
    const int j = (i + 1) % n;
    a += p[size_t(2 * i)] * p[size_t(2 * j + 1)] - p[size_t(2 * j)] * p[size_t(2 * i + 1)];
  }
  return std::fabs(a) / 2;
}

CutInput makeCut(uint64_t seed) {
  Random r;
  r.seed(seed);
  CutInput in;
  const float cx = float(r.range(300, 900)), cy = float(r.range(700, 1100));
  const int kind = int(r.integer(2));
  if (kind < 2) {
    // A star of 4 to 120 points, 20 to 400 across.
    const int m = 4 + int(r.integer(116));
    const double size = r.range(20, 200);
    for (int i = 0; i < m; ++i) {
      const double a = 2 * kPi * (i + 0.125 + 0.75 * r.real(1.0)) / m, rad = size * r.range(0.3, 1.0);
      in.outline.push_back({float(cx + rad * std::cos(a)), float(cy + rad * std::sin(a))});
    }
  } else {
    // A comb whose edges are split every few pixels.
    const int teeth = 1 + int(r.integer(4));
    const float w = float(r.range(20, 60)), h = float(r.range(40, 200)), step = float(r.range(5, 40));
    std::vector<Vec2> corners{{0, 0}};
    float x = 0;
    for (int t = 0; t < teeth; ++t) {
      corners.insert(corners.end(), {{x, -h}, {x + w, -h}, {x + w, -h * 0.3f}});
      x += 2 * w;
      corners.push_back({x, -h * 0.3f});
    }
    corners.insert(corners.end(), {{x, -h}, {x + w, -h}, {x + w, 0}});
    for (size_t i = 0; i < corners.size(); ++i) {
      const Vec2 a = corners[i], b = corners[(i + 1) % corners.size()];
      const int parts = std::max(1, int(std::hypot(b.x - a.x, b.y - a.y) / step));
      for (int k = 0; k < parts; ++k)
        in.outline.push_back({cx - x / 2 + a.x + (b.x - a.x) * float(k) / float(parts),
                              cy + h / 2 + a.y + (b.y - a.y) * float(k) / float(parts)});
    }
  }
  if (r.integer(1)) std::reverse(in.outline.begin(), in.outline.end());
  in.dynamic = r.integer(3) == 0;
  in.from = {float(r.range(cx - 500, cx + 500)), float(r.range(cy - 500, cy + 500))};
  in.to = {float(r.range(cx - 500, cx + 500)), float(r.range(cy - 500, cy + 500))};
  return in;
}

class TerrainCutFuzz : public TerrainSandbox {};

TEST_F(TerrainCutFuzz, RandomStrokesOverRandomTerrainLeaveItWholeOrInSoundPieces) {
  int cuts = 0;
  const FuzzFigures f = fuzz("terrain-cut", 77, 1000, makeCut, [&](const CutInput& in) {
    map_terrain* t = makeTerrain(in.outline, in.dynamic ? 1 : 0, in.dynamic ? 1.0 : 0.0);
    ASSERT_NE(t, nullptr);
    const Handle old = t->handle();
    const double before = area(t->polygon);
    std::vector<Handle> made, cut;
    const int result = terrain_cut(engine(), in.from.x, in.from.y, in.to.x, in.to.y, *t, made, cut);
    if (result == 0) {
      EXPECT_TRUE(made.empty() && cut.empty());
      EXPECT_TRUE(t->active());
      EXPECT_EQ(t->cuttedTerrain, 0);
    } else {
      ++cuts;
      EXPECT_EQ(cut, std::vector<Handle>{old});
      EXPECT_EQ(t->cuttedTerrain, 1);
      EXPECT_FALSE(made.empty());
      double sum = 0;
      for (Handle h : made) {
        map_terrain* piece = world().get<map_terrain>(h);
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->isDynamic, in.dynamic ? 1 : 0);
        for (double v : piece->polygon) ASSERT_TRUE(std::isfinite(v));
        EXPECT_TRUE(physics().exists(piece->body));
        EXPECT_GT(piece->fixtureCount, 0);
        sum += area(piece->polygon);
      }
      // Pieces are closed along the cut by points that lie within a pixel of it, so they may
      // overlap by up to a pixel's width along the stroke.
      EXPECT_LE(sum, before + 2 * std::hypot(in.to.x - in.from.x, in.to.y - in.from.y));
    }
    // Clear the world for the next input and let a frame apply it; the game stays sound.
    world().eachIncludingInactive<map_terrain>([&](map_terrain& e) { world().destroy(&e); });
    run("frames 1");
    if (auto fault = checkGame(*runner)) FAIL() << fault->kind << ": " << fault->detail;
  });
  if (f.inputs >= 100) EXPECT_GT(cuts, f.inputs / 5);  // (a run of one input replays a failure alone)
}

}  // namespace
}  // namespace tess::test
