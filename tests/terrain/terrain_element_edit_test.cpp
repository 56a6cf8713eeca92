// The terrain element in the editor: focus by its outline, its own drag (no undo entry) with the
// outline and the start outline following, delete and undo, its drawing, and what it releases.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "core/geometry/Polygon.h"
#include "support/RecordingRenderer.h"
#include "terrain_tool_fixture.h"

namespace tess::test {
namespace {

using TerrainEditing = TerrainSandbox;

/// Every point of `moved` is the point of `from` shifted by (dx, dy).
void expectShifted(const Path& moved, const Path& from, double dx, double dy) {
  ASSERT_EQ(moved.count(), from.count());
  for (int i = 0; i < from.count(); ++i) {
    EXPECT_NEAR(moved.point(i).x, from.point(i).x + dx, 1e-3) << i;
    EXPECT_NEAR(moved.point(i).y, from.point(i).y + dy, 1e-3) << i;
  }
}

TEST_F(TerrainEditing, ATapInsideFocusesItWithoutOpeningAPanelOrDrawingARing) {
  map_terrain* t = makeTerrain(square(400, 800, 200));
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->par_isFocusable, kHitPolygon);
  Engine& e = engine();
  auto rec = std::make_unique<RecordingRenderer>(e.images(), e.fonts());
  RecordingRenderer* r = rec.get();
  e.setRenderer(std::move(rec));

  run("tapw 500 900\nframes 1");
  EXPECT_EQ(t->priv_event_storeOnFocus, 1);
  EXPECT_EQ(dump()["panel"]["class"], "gui_layer_main");
  r->items.clear();
  run("frames 1");
  EXPECT_TRUE(r->of("circle").empty());
  EXPECT_TRUE(r->of("arrow").empty());
  // A tap outside ends the focus again.
  run("tapw 900 600\nframes 1");
  EXPECT_EQ(t->priv_event_storeOnFocus, 0);
}

TEST_F(TerrainEditing, ADraggedStaticTerrainKeepsItsNewPlaceThroughAStartAndStop) {
  map_terrain* t = makeTerrain(square(400, 800, 200));
  ASSERT_NE(t, nullptr);
  const Path drawn = t->path;
  const Vec2 at = physics().position(t->body);
  run("dragw 450 850 480 890 6\nframes 1");
  const Vec2 moved = physics().position(t->body);
  EXPECT_NEAR(moved.x - at.x, 30, 1e-3);
  EXPECT_NEAR(moved.y - at.y, 40, 1e-3);
  expectShifted(t->path, drawn, 30, 40);
  expectShifted(t->pathStart, drawn, 30, 40);
  EXPECT_EQ(t->polygon, polygon_from_path(t->path));
  EXPECT_EQ(t->var_start_x, moved.x);
  EXPECT_EQ(t->var_start_y, moved.y);
  // A terrain move is no undo step.
  EXPECT_EQ(undo().stackLen, -1);

  startStop();
  run("frames 30");
  startStop();
  run("answer no\nframes 2");
  EXPECT_NEAR(physics().position(t->body).x, moved.x, 1e-3);
  EXPECT_NEAR(physics().position(t->body).y, moved.y, 1e-3);
  expectShifted(t->path, drawn, 30, 40);
  EXPECT_TRUE(physics().active(t->body));
  // The moved outline is what a tap hits now.
  EXPECT_EQ(point_in_polygon(610, 1020, t->polygon), 1);
  EXPECT_EQ(point_in_polygon(420, 820, t->polygon), 0);
}

TEST_F(TerrainEditing, ADeleteIsOneUndoStepAndTheUndoneTerrainIsSolidAgain) {
  map_terrain* t = makeTerrain(square(400, 800, 200));
  ASSERT_NE(t, nullptr);
  run("click gui_general_bDelete\nframes 1\ntapw 500 900\nclick gui_general_bDelete\nframes 1");
  EXPECT_FALSE(t->active());
  EXPECT_FALSE(physics().active(t->body));
  EXPECT_EQ(undo().undoStack, std::vector<int>{kUndoDelete});
  run("click gui_general_bUndo\nframes 1");
  ASSERT_TRUE(t->active());
  EXPECT_TRUE(physics().active(t->body));

  // A dynamic terrain brought back while stopped waits for the start.
  map_terrain* d = makeTerrain(square(800, 600, 150), 1, 1);
  ASSERT_NE(d, nullptr);
  run("click gui_general_bDelete\nframes 1\ntapw 875 675\nclick gui_general_bDelete\nframes 1");
  ASSERT_FALSE(d->active());
  run("click gui_general_bUndo\nframes 1");
  ASSERT_TRUE(d->active());
  EXPECT_FALSE(physics().active(d->body));
}

TEST_F(TerrainEditing, ItDrawsItsMeshOnceACameraTheMarkerWhenNotKeptAndItsOutlineInDebug) {
  map_terrain* t = makeTerrain(square(400, 800, 200));
  ASSERT_NE(t, nullptr);
  Renderer& r = engine().renderer();
  for (int cam : {0, 1}) {
    SCOPED_TRACE(cam);
    r.beginFrame(1600, 900);
    r.setCamera(engine().camera(cam).view, engine().camera(cam).port);
    const int before = r.stats().drawCalls;
    t->onDraw(cam);
    EXPECT_EQ(r.stats().drawCalls - before, 1);
    r.endFrame();
  }

  Engine& e = engine();
  auto rec = std::make_unique<RecordingRenderer>(e.images(), e.fonts());
  RecordingRenderer* rr = rec.get();
  e.setRenderer(std::move(rec));
  t->var_isConsisting = 0;
  st().debug = 1;
  rr->items.clear();
  t->onDraw(0);
  const auto circles = rr->of("circle");
  ASSERT_EQ(circles.size(), 1u);
  EXPECT_EQ(circles[0].color, colors::red);
  EXPECT_FLOAT_EQ(circles[0].x2, 10);
  EXPECT_EQ(circles[0].size, 0);  // filled
  const auto texts = rr->of("text");
  ASSERT_EQ(int(texts.size()), 1 + t->path.count());
  EXPECT_EQ(texts[0].text, std::to_string(2 * t->path.count()));
  EXPECT_EQ(texts.back().text, std::to_string(t->path.count() - 1));
  EXPECT_EQ(int(rr->of("line").size()), t->path.count());
  EXPECT_EQ(rr->color(), colors::black);
}

TEST_F(TerrainEditing, DestructionReleasesItsBodyAndMesh) {
  map_terrain* t = makeTerrain(square(400, 800, 200));
  ASSERT_NE(t, nullptr);
  const BodyId body = t->body;
  const BufferId mesh = t->vBuff;
  const size_t bodies = physics().bodyCount();
  world().destroy(t->handle());
  run("frames 1");
  EXPECT_FALSE(physics().exists(body));
  EXPECT_EQ(physics().bodyCount(), bodies - 1);
  // A freed buffer draws nothing.
  Renderer& r = engine().renderer();
  r.beginFrame(1600, 900);
  r.setCamera(engine().camera(0).view, engine().camera(0).port);
  const int before = r.stats().drawCalls;
  r.drawStaticBuffer(mesh, kNone, true, 0, 0, 0);
  EXPECT_EQ(r.stats().drawCalls, before);
  r.endFrame();
}

TEST_F(TerrainEditing, AnOutlineWithoutAreaMakesNothing) {
  const size_t bodies = physics().bodyCount();
  EXPECT_EQ(makeTerrain({{100, 800}, {200, 800}, {300, 800}, {400, 800}}), nullptr);
  EXPECT_TRUE(terrains().empty());
  EXPECT_EQ(physics().bodyCount(), bodies);
  // Through the tool: the outline is used up, nothing is made and nothing is recorded. (A spacing
  // wider than the closing edge keeps the save from adding points off the line.)
  openTerrainPanel(false);
  tapPoints({{100, 800}, {250, 800}, {400, 800}, {550, 800}});
  ASSERT_EQ(tool()->pointCount(), 4);
  st().TERRAIN_POINT_DIST = 1000;
  run("click gui_layer_element_terrain_static_bFinishPath\nframes 1");
  EXPECT_TRUE(terrains().empty()) << dump()["entities"].dump();
  EXPECT_FALSE(tool()->path.has_value());
  EXPECT_EQ(undo().stackLen, -1);
}

}  // namespace
}  // namespace tess::test
