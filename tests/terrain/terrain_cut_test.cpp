// Terrain cut by strokes in cut mode: the worked square and U, strokes that leave terrain whole,
// one undo entry per stroke and what undo brings back, dynamic pieces, cuts during a run and the
// stop question, the texture of the pieces, the terrain limit, and cut mode neither dragging nor
// placing.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <random>

#include "core/Element.h"
#include "core/SandboxController.h"
#include "support/RecordingRenderer.h"
#include "core/geometry/Polygon.h"
#include "terrain_cut_fixture.h"
#include "ui/Messages.h"

namespace tess::test {
namespace {

using TerrainCut = CutSandbox;

/// The square of the worked example, moved into the world view: (300, 600) to (700, 1000).
constexpr float kX = 300, kY = 600;

// An outline to compare point by point. Indices not listed in inner are corners or cut ends, which
// carry no random offset and must match to 1e-3.
struct Expected {
  std::vector<Vec2> points;
  std::vector<int> inner;  ///< points put along the cut, within 1 of where they are listed
};

// Order and starting point count, not just the shape: an equal outline that begins at another
// corner fails. The ASSERT on the count leaves only this helper, so the calling test goes on, but
// the loop never indexes past the expected points.
void expectOutline(const Path& path, const Expected& e, const std::string& what) {
  ASSERT_EQ(path.count(), int(e.points.size())) << what;
  for (int i = 0; i < path.count(); ++i) {
    const bool inner = std::find(e.inner.begin(), e.inner.end(), i) != e.inner.end();
    const double tol = inner ? 1.0 : 1e-3;
    EXPECT_NEAR(path.point(i).x, e.points[size_t(i)].x, tol) << what << " point " << i;
    EXPECT_NEAR(path.point(i).y, e.points[size_t(i)].y, tol) << what << " point " << i;
  }
}

TEST_F(TerrainCut, TheSquareCutDownOrUpGivesTwoPiecesAndUndoBringsTheSquareBack) {
  map_terrain* square = makeTerrain(TerrainSandbox::square(kX, kY, 400));
  ASSERT_NE(square, nullptr);
  const Handle sq = square->handle();
  // A copy, so that the outline after the undo can be compared with what was drawn.
  const Path drawn = square->path;
  const ImageId tex = square->tex;
  cutModeOn();

  // The cut edge runs at x = 500 from y = 600 to y = 1000. Its length of 400 is split into 4
  // parts, which puts new points near y = 700, 800 and 900 at indices 2 to 4; indices 1 and 5 are
  // where the stroke crosses the outline.
  const Expected left{{{kX, kY}, {kX + 200, kY}, {kX + 200, kY + 100}, {kX + 200, kY + 200}, {kX + 200, kY + 300},
                       {kX + 200, kY + 400}, {kX, kY + 400}},
                      {2, 3, 4}};
  // The same cut edge walked the other way, from y = 1000 up to 600, so both pieces keep the
  // square's winding.
  const Expected right{{{kX + 400, kY}, {kX + 400, kY + 400}, {kX + 200, kY + 400}, {kX + 200, kY + 300},
                        {kX + 200, kY + 200}, {kX + 200, kY + 100}, {kX + 200, kY}},
                       {3, 4, 5}};
  struct Dir {
    const char* name;
    Vec2 from, to;
  };
  // Both directions must give the same pieces in the same order. The second pass cuts the square
  // that the first pass's undo restored, and it again finds one undo entry and three terrains in
  // all, so the undone pieces of the first pass are gone by then.
  for (const Dir& d : {Dir{"downward", {kX + 200, kY - 50}, {kX + 200, kY + 450}},
                       Dir{"upward", {kX + 200, kY + 450}, {kX + 200, kY - 50}}}) {
    stroke(d.from, d.to);
    const std::vector<map_terrain*> now = terrains();
    ASSERT_EQ(now.size(), 2u) << d.name;
    expectOutline(now[0]->path, left, d.name);
    expectOutline(now[1]->path, right, d.name);
    for (map_terrain* piece : now) {
      EXPECT_EQ(piece->var_isConsisting, 1) << d.name;
      EXPECT_EQ(piece->isDynamic, 0) << d.name;
      EXPECT_GT(piece->fixtureCount, 0) << d.name;
      EXPECT_TRUE(physics().active(piece->body)) << d.name;
      EXPECT_EQ(piece->tex, tex) << d.name;
    }
    // The square waits, deactivated and marked, for an undo or the next start.
    ASSERT_NE(world().get<map_terrain>(sq), nullptr);
    // The pointer is still good here because the cut only deactivates the square; the handle
    // lookup above confirms that it exists.
    EXPECT_FALSE(square->active());
    EXPECT_EQ(square->cuttedTerrain, 1);
    EXPECT_FALSE(physics().active(square->body));
    EXPECT_EQ(undo().undoStack, std::vector<int>{kUndoCut}) << d.name;
    EXPECT_TRUE(cutTool().ids_new.empty());
    EXPECT_TRUE(cutTool().ids_old.empty());

    // The undo button: the pieces go, the square is back as it was.
    run("click gui_general_bUndo\nframes 1");
    EXPECT_EQ(toastText(), "undo: cut");
    const std::vector<map_terrain*> back = terrains();
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0], square);
    EXPECT_EQ(square->cuttedTerrain, 0);
    EXPECT_TRUE(physics().active(square->body));
    EXPECT_EQ(square->path.points(), drawn.points());
    // The pieces wait, switched off, for a redo.
    EXPECT_EQ(allTerrains().size(), 3u);
    // stackLen is -1 when no entry is left to undo, as it also is before the first cut.
    EXPECT_EQ(undo().stackLen, -1);
  }
}

TEST_F(TerrainCut, TheUCutAcrossBothArmsGivesBothTipsAndTheBase) {
  // The U of the worked example, moved by (300, 500).
  std::vector<Vec2> u = {{0, 0}, {100, 0}, {100, 300}, {200, 300}, {200, 0}, {300, 0}, {300, 400}, {0, 400}};
  // After the move the arms span x 300 to 400 and 500 to 600, from y 500 down to the base at 800.
  // A stroke at y = 600 from x 250 to 650 therefore crosses both arms and leaves tips of 100 by
  // 100.
  for (Vec2& p : u) p = {p.x + 300, p.y + 500};
  ASSERT_NE(makeTerrain(u), nullptr);
  cutModeOn();
  stroke({250, 600}, {650, 600});
  const std::vector<map_terrain*> pieces = terrains();
  ASSERT_EQ(pieces.size(), 3u);
  double area = 0;
  int tips = 0;
  for (map_terrain* p : pieces) {
    // The centre comes back as an x, y pair, so c[1] is its y; y grows downward, and a tip's
    // centre is at about 550.
    const PointList c = polygon_get_center(p->polygon);
    ASSERT_EQ(c.size(), 2u);
    // The tips lie above the stroke, the base below it.
    if (c[1] < 600) ++tips;
    PointList poly = p->polygon;
    if (polygon_is_clockwise(poly)) pointList_reverse(poly);
    // Shoelace sum over the closed outline, which gives twice the signed area; j wraps to 0 so
    // that the last edge is included.
    double a = 0;
    for (int i = 0, n = pointList_count(poly); i < n; ++i) {
      const int j = (i + 1) % n;
      a += poly[2 * i] * poly[2 * j + 1] - poly[2 * j] * poly[2 * i + 1];
    }
    area += std::fabs(a) / 2;
  }
  EXPECT_EQ(tips, 2);
  // The 300 by 400 box less the 100 by 300 gap is 90000: two tips of 10000 and a base of 70000.
  EXPECT_NEAR(area, 300 * 400 - 100 * 300, 10);  // the fill points along the cut move by up to 1
}

TEST_F(TerrainCut, StrokesThatDoNotRunThroughATerrainLeaveItWhole) {
  map_terrain* t = makeTerrain(TerrainSandbox::square(kX, kY, 400));
  ASSERT_NE(t, nullptr);
  const Path drawn = t->path;
  cutModeOn();
  struct Case {
    const char* name;
    Vec2 from, to;
  };
  // The square spans x 300 to 700 and y 600 to 1000, so the first stroke passes at x = 800 and the
  // second stops at y = 800, having crossed the outline only once.
  const Case cases[] = {
      {"misses it", {kX + 500, kY - 50}, {kX + 500, kY + 450}},
      {"ends inside it", {kX + 200, kY - 50}, {kX + 200, kY + 200}},
      {"starts and ends inside it", {kX + 100, kY + 100}, {kX + 300, kY + 300}},
      {"a tap inside", {kX + 200, kY + 200}, {kX + 200, kY + 200}},
  };
  for (const Case& c : cases) {
    // A tap has no direction to wander from, so it gets no wobble. The same terrain serves every
    // case, so each stroke must leave it whole for the next.
    stroke(c.from, c.to, c.from.x == c.to.x && c.from.y == c.to.y ? 0 : 25);
    ASSERT_EQ(terrains().size(), 1u) << c.name;
    EXPECT_EQ(terrains()[0], t) << c.name;
    EXPECT_EQ(t->cuttedTerrain, 0) << c.name;
    EXPECT_EQ(t->path.points(), drawn.points()) << c.name;
    EXPECT_EQ(undo().stackLen, -1) << c.name;
  }
}

TEST_F(TerrainCut, AnUndoneCutIsRedoneAndTheStartKeepsThePieces) {
  map_terrain* square = makeTerrain(TerrainSandbox::square(kX, kY, 400));
  ASSERT_NE(square, nullptr);
  const Handle sq = square->handle();
  cutModeOn();
  stroke({kX + 200, kY - 50}, {kX + 200, kY + 450});
  const std::vector<map_terrain*> pieces = terrains();
  ASSERT_EQ(pieces.size(), 2u);
  run("click gui_general_bUndo\nframes 1");
  ASSERT_EQ(terrains(), std::vector<map_terrain*>{square});

  run("click gui_general_bRedo\nframes 1");
  EXPECT_EQ(toastText(), "redo: cut");
  // Compares pointers: redo switches the same two elements back on and does not cut again, so the
  // random fill points stay as they were.
  EXPECT_EQ(terrains(), pieces);
  EXPECT_FALSE(square->active());
  EXPECT_EQ(square->cuttedTerrain, 1);
  for (map_terrain* p : pieces) EXPECT_TRUE(physics().active(p->body));
  EXPECT_EQ(undo().undoStack, std::vector<int>{kUndoCut});
  // The start settles the cut: the square is gone for good, the pieces stay through the stop.
  startStop();
  // Looked up by handle, since the square is destroyed at the start and its pointer must not be
  // used any more.
  EXPECT_EQ(world().get(sq), nullptr);
  // The second call ends the run.
  startStop();
  EXPECT_EQ(terrains(), pieces);
}

TEST_F(TerrainCut, OneStrokeAcrossTwoTerrainsIsOneUndoEntry) {
  map_terrain* a = makeTerrain(TerrainSandbox::square(150, 700, 250));
  map_terrain* b = makeTerrain(TerrainSandbox::square(600, 650, 300));
  ASSERT_TRUE(a && b);
  cutModeOn();
  // The line drops from y = 800 to 850, passing the first square at about 803 to 817 and the
  // second at about 828 to 844, well inside both.
  stroke({100, 800}, {1000, 850});
  EXPECT_EQ(terrains().size(), 4u);
  EXPECT_FALSE(a->active());
  EXPECT_FALSE(b->active());
  // One entry holds the pieces and the removed terrains of the whole stroke, so a single undo has
  // all it needs to swap them back.
  ASSERT_EQ(undo().stack_maps.size(), 1u);
  EXPECT_EQ(undo().stack_maps[0].pieces.size(), 4u);
  EXPECT_EQ(undo().stack_maps[0].removed, (std::vector<Handle>{a->handle(), b->handle()}));

  run("click gui_general_bUndo\nframes 1");
  const std::vector<map_terrain*> back = terrains();
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0], a);
  EXPECT_EQ(back[1], b);
  EXPECT_EQ(allTerrains().size(), 6u);  // the four pieces wait, switched off, for a redo
  EXPECT_EQ(a->cuttedTerrain + b->cuttedTerrain, 0);
}

TEST_F(TerrainCut, DynamicPiecesCutWhileStoppedWaitWithTheStartVelocity) {
  map_terrain* d = makeTerrain(TerrainSandbox::square(kX, kY, 300), 1, 2.5, 3, -4);
  ASSERT_NE(d, nullptr);
  cutModeOn();
  stroke({kX - 50, kY + 150}, {kX + 350, kY + 160});
  const std::vector<map_terrain*> pieces = terrains();
  ASSERT_EQ(pieces.size(), 2u);
  for (map_terrain* p : pieces) {
    EXPECT_EQ(p->isDynamic, 1);
    EXPECT_DOUBLE_EQ(p->phy_density, 2.5);
    EXPECT_DOUBLE_EQ(p->phy_friction, 0.2);
    EXPECT_DOUBLE_EQ(p->phy_restitution, 0.2);
    EXPECT_DOUBLE_EQ(p->start_speedX, 3);
    EXPECT_DOUBLE_EQ(p->start_speedY, -4);
    // Unlike static pieces, whose bodies are active straight after the cut, dynamic ones stay
    // inactive until the run starts.
    EXPECT_FALSE(physics().active(p->body));
  }
  // The run starts them with that velocity.
  run("click gui_general_bCut\nframes 1");
  startStop();
  for (map_terrain* p : pieces) {
    EXPECT_TRUE(physics().active(p->body));
    // Only x is compared, because gravity starts to change the y velocity as soon as the run does.
    EXPECT_NEAR(physics().linearVelocity(p->body).x, 3, 1e-3);
  }
}

TEST_F(TerrainCut, ACutDuringARunIsKeptOrDroppedByTheStopQuestion) {
  for (const bool yes : {true, false}) {
    SCOPED_TRACE(yes ? "yes" : "no");
    // The first pass leaves its pieces and undo entries behind, so the second answer is tried in a
    // fresh game.
    if (!yes) {
      runner.reset();
      enter();
    }
    // A dynamic terrain that falls freely once the run starts.
    map_terrain* d = makeTerrain(TerrainSandbox::square(400, 500, 200), 1, 1);
    ASSERT_NE(d, nullptr);
    const Handle dh = d->handle();
    startStop();
    run("frames 20");
    cutModeOn();
    // The terrain has been falling for 20 frames, so it is synced before its position is read to
    // aim the stroke.
    d->syncPolygon();
    const float cx = d->x;
    // The stroke takes ten frames, during which the terrain keeps falling; reaching 350 below the
    // centre of a 200 high square leaves room for that.
    stroke({cx, d->y - 250}, {cx, d->y + 350}, 10);
    const std::vector<map_terrain*> pieces = terrains();
    ASSERT_EQ(pieces.size(), 2u);
    std::vector<float> y0;
    for (map_terrain* p : pieces) {
      // 0 marks an element made during the run; answering yes to the stop question turns it into
      // 1.
      EXPECT_EQ(p->var_isConsisting, 0);
      EXPECT_TRUE(physics().active(p->body));
      y0.push_back(physics().position(p->body).y);
    }
    EXPECT_FALSE(d->active());
    EXPECT_EQ(d->cuttedTerrain, 1);
    EXPECT_EQ(undo().stackLen, -1);  // nothing is recorded during a run
    // The pieces fall at once and show the marker of what the run made.
    auto rec = std::make_unique<RecordingRenderer>(engine().images(), engine().fonts());
    RecordingRenderer* r = rec.get();
    // The engine takes ownership of the recorder, and r stays usable as long as that renderer is
    // in place.
    engine().setRenderer(std::move(rec));
    run("frames 10");
    for (size_t k = 0; k < pieces.size(); ++k) {
      // y grows downward, so a falling piece gains y.
      EXPECT_GT(physics().position(pieces[k]->body).y, y0[k] + 1);
      int discs = 0;
      for (const DrawnItem& c : r->of("circle"))
        if (c.color == colors::red && c.x2 == 10 && c.size == 0 && std::fabs(c.x1 - pieces[k]->x) < 5) ++discs;
      EXPECT_GT(discs, 0);
    }

    run("click gui_general_bCut\nframes 1");
    startStop();
    ASSERT_EQ(dump()["dialogs"].size(), 1u);
    EXPECT_EQ(dump()["dialogs"][0]["text"], kTakePlacedObjects);
    run(std::string("answer ") + (yes ? "yes" : "no") + "\nframes 2");
    // Inactive terrains are counted too, so the sizes below prove that the losing side was
    // destroyed and not merely switched off.
    const std::vector<map_terrain*> after = allTerrains();
    if (yes) {
      // The pieces stay, each undoable as a creation; the whole terrain goes.
      EXPECT_EQ(world().get<map_terrain>(dh), nullptr);
      ASSERT_EQ(after.size(), 2u);
      for (map_terrain* p : after) EXPECT_EQ(p->var_isConsisting, 1);
      // Two creation entries rather than one cut: the whole terrain no longer exists, so there is
      // no cut left to take back.
      EXPECT_EQ(undo().undoStack, (std::vector<int>{kUndoCreation, kUndoCreation}));
    } else {
      // Answering no brings back the very element that was cut, under its old handle, active and
      // unmarked.
      ASSERT_EQ(after.size(), 1u);
      EXPECT_EQ(after[0]->handle(), dh);
      EXPECT_TRUE(after[0]->active());
      EXPECT_EQ(after[0]->cuttedTerrain, 0);
    }
  }
}

TEST_F(TerrainCut, PiecesTakeTheTextureSelectedNow) {
  map_terrain* t = makeTerrain(TerrainSandbox::square(kX, kY, 300));
  ASSERT_NE(t, nullptr);
  const ImageId old = engine().images().find("tex_72");
  const ImageId now = engine().images().find("tex_76");
  // Guards the test itself: if both names gave the same image, the check on the pieces would prove
  // nothing.
  ASSERT_NE(old, now);
  EXPECT_EQ(t->tex, old);
  // Set after the terrain was made, so the terrain keeps the old texture and only pieces cut from
  // now on can have the new one.
  st().terrainTexture = 76;
  cutModeOn();
  stroke({kX + 150, kY - 50}, {kX + 150, kY + 350});
  ASSERT_EQ(terrains().size(), 2u);
  for (map_terrain* p : terrains()) EXPECT_EQ(p->tex, now);
}

TEST_F(TerrainCut, AtTheTerrainLimitAStrokeStopsCuttingAndSaysSo) {
  // Four terrains in a row; the stroke crosses the first two.
  for (int i = 0; i < 4; ++i) ASSERT_NE(makeTerrain(TerrainSandbox::square(100 + 250.0f * i, 700, 150)), nullptr);
  cutModeOn();
  // The squares are 150 wide and start at x = 100, 350, 600 and 850, so a stroke ending at 540
  // crosses two. Each cut swaps one terrain for at least two: 4 - 1 + 2 = 5 reaches the limit
  // after the first.
  stroke({50, 760}, {540, 770});
  // The first cut makes five terrains, so the second is not cut.
  EXPECT_EQ(terrains().size(), 5u);
  EXPECT_EQ(floatingTexts(), std::vector<std::string>{"MAX TERRAINS"});
  ASSERT_EQ(undo().stack_maps.size(), 1u);
  EXPECT_EQ(undo().stack_maps[0].removed.size(), 1u);

  // At the limit nothing is cut at all.
  run("frames " + std::to_string(2 * R + 2));
  // x = 925 runs through the fourth square, so only the limit can stop this cut. The wait before
  // it lets the first message go, which ties the single text found below to this stroke.
  stroke({925, 650}, {925, 900});
  EXPECT_EQ(terrains().size(), 5u);
  EXPECT_EQ(floatingTexts(), std::vector<std::string>{"MAX TERRAINS"});
  EXPECT_EQ(undo().stack_maps.size(), 1u);
}

TEST_F(TerrainCut, CutModeNeitherDragsNorPlaces) {
  map_terrain* t = makeTerrain(TerrainSandbox::square(kX, kY, 300));
  ASSERT_NE(t, nullptr);
  const Vec2 at0 = physics().position(t->body);
  // A panel that places an element on a release in the world.
  panelsChangeTo(world(), "gui_layer_element_spawner_source");
  run("frames 2");
  // Makes sure the panel really is set to place something; otherwise the count of zero below would
  // hold for the wrong reason.
  ASSERT_EQ(dump()["panel"]["spawnObject_Id"], "map_spawner_source");
  cutModeOn();
  // Pressed inside the terrain and dragged out: a stroke that ends outside cuts nothing.
  stroke({kX + 150, kY + 150}, {kX + 600, kY + 200});
  EXPECT_EQ(physics().position(t->body).x, at0.x);
  EXPECT_EQ(physics().position(t->body).y, at0.y);
  EXPECT_EQ(t->priv_event_storeOnGrab, 0);
  EXPECT_EQ(count(dump(), "map_spawner_source"), 0);
  EXPECT_EQ(terrains().size(), 1u);
}

TEST_F(TerrainCut, ASecondFingerTurnsTheStrokeIntoAViewGesture) {
  ASSERT_NE(makeTerrain(TerrainSandbox::square(kX, kY, 300)), nullptr);
  cutModeOn();
  // Driven command by command, because stroke() could not let a second finger in halfway.
  run("pressw " + at({kX + 150, kY - 50}) + "\nframes 2\nmovew " + at({kX + 150, kY + 100}) + "\nframes 1");
  EXPECT_EQ(cutTool().cutState, 1);
  run("touch2 press 900 300\nframes 2\ntouch2 move 950 320\nframes 2\ntouch2 release\nframes 1");
  // The stroke is dropped while the first finger is still down, and lifting the second does not
  // resume it. The full path from y = 550 to 950 would have cut the square, which ends at 900.
  EXPECT_EQ(cutTool().cutState, 0);
  run("movew " + at({kX + 150, kY + 350}) + "\nframes 1\nrelease\nframes 1");
  EXPECT_EQ(terrains().size(), 1u);
}

TEST_F(TerrainCut, TheHeldStrokeShowsAThinLineOverTheTerrain) {
  ASSERT_NE(makeTerrain(TerrainSandbox::square(kX, kY, 300)), nullptr);
  auto rec = std::make_unique<RecordingRenderer>(engine().images(), engine().fonts());
  RecordingRenderer* r = rec.get();
  engine().setRenderer(std::move(rec));
  cutModeOn();
  run("pressw " + at({kX + 150, kY - 50}) + "\nframes 1\nmovew " + at({kX + 170, kY + 200}) + "\nframes 1");
  // Discards what earlier frames drew, so exactly one frame is counted.
  r->items.clear();
  run("frames 1");
  int lines = 0;
  // Picks the stroke line by its start at the press point and its end at the finger's present
  // position.
  for (const DrawnItem& l : r->of("line"))
    if (l.size == 1 && l.camera == 0 && std::fabs(l.x1 - (kX + 150)) < 1e-2 && std::fabs(l.y2 - (kY + 200)) < 1e-2) {
      ++lines;
      EXPECT_EQ(l.color, kCutLineColour);
    }
  EXPECT_EQ(lines, 1);
  run("release\nframes 1");
  r->items.clear();
  run("frames 1");
  for (const DrawnItem& l : r->of("line"))
    if (l.camera == 0) {
      EXPECT_NE(l.size, 1) << "a stroke line after the release";
    }
}

TEST_F(TerrainCut, RandomStrokesOverRandomTerrainsGiveWorkingPiecesAndUndoRestoresThem) {
  // A fixed seed makes the sequence of generator values repeatable.
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> radius(60, 260), coord(100, 1100), ycoord(500, 1300);
  int cuts = 0;
  for (int round = 0; round < 40; ++round) {
    // A star-shaped outline, drawn as the tool would take it.
    std::vector<Vec2> outline;
    const int n = 5 + round % 12;
    for (int i = 0; i < n; ++i) {
      // The shift is at most 0.3 of a step either way, so neighbouring angles stay at least 0.4 of
      // a step apart and in order, and the outline cannot cross itself.
      const float a = 2 * kPi * (i + 0.3f * std::sin(float(round + i))) / n, r = radius(rng);
      outline.push_back({600 + r * std::cos(a), 900 + r * std::sin(a)});
    }
    map_terrain* t = makeTerrain(outline, round % 2, round % 2 ? 1 : 0);
    ASSERT_NE(t, nullptr);
    const Handle th = t->handle();
    const Path drawn = t->path;
    // Calls the controller directly instead of drawing the stroke. It returns how many terrains
    // were cut, which is 0 or 1 with a single terrain in the world.
    const int made = cutTool().cutAlong(coord(rng), ycoord(rng), coord(rng), ycoord(rng));
    run("frames 1");
    if (made == 1) {
      ++cuts;
      ASSERT_GE(terrains().size(), 2u) << round;
      for (map_terrain* p : terrains()) {
        EXPECT_GE(p->path.count(), 3) << round;
        EXPECT_GT(p->fixtureCount, 0) << round;
        EXPECT_GT(p->vertexCount, 0) << round;
      }
      run("click gui_general_bUndo\nframes 1");
    }
    // Reached by both outcomes: a missed stroke must have changed nothing, and an undone cut must
    // have put everything back.
    ASSERT_EQ(terrains().size(), 1u) << round;
    EXPECT_EQ(terrains()[0]->handle(), th) << round;
    EXPECT_EQ(terrains()[0]->path.points(), drawn.points()) << round;
    world().destroy(th);
    run("frames 1");
  }
  // Without this the test would also pass if every stroke missed.
  EXPECT_GT(cuts, 10);
  EXPECT_TRUE(dump()["dialogs"].empty());
}

}  // namespace
}  // namespace tess::test
