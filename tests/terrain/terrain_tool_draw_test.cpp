// Drawing with the terrain tool through the runner: point spacing and its zoom scaling, the point
// counter and the point limit, saving (closing edge, material, undo entry), undoing points, the
// terrain limit, and the preview.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "core/geometry/Polygon.h"
#include "terrain_tool_fixture.h"
#include "ui/Button.h"

namespace tess::test {
namespace {

using TerrainDrawing = TerrainSandbox;

TEST_F(TerrainDrawing, APointNeedsMoreThanTheSpacingOnScreenFromTheLastSample) {
  struct Case {
    double zoom;
    float travel;
    int added;
  } cases[] = {{1, 101, 1}, {1, 99, 0}, {0.5, 51, 1}, {0.5, 49, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "zoom " << c.zoom << " travel " << c.travel);
    runner.reset();
    enter();
    openTerrainPanel(false);
    st().zoom_level = c.zoom;
    run("pressw 300 800\nframes 3");
    ASSERT_EQ(tool()->pointCount(), 1);  // far from the start sample (-10, -10)
    run("movew " + num(300 + c.travel) + " 800\nframes 3\nrelease\nframes 1");
    EXPECT_EQ(tool()->pointCount(), 1 + c.added);
  }
}

TEST_F(TerrainDrawing, PointsAreSampledOnlyFromThePointerHeldDownOverTheWorld) {
  openTerrainPanel(false);
  tapPoints({{300, 800}});
  ASSERT_EQ(tool()->pointCount(), 1);
  const auto counter = dump()["floating_texts"];
  ASSERT_EQ(counter.size(), 1u);
  EXPECT_EQ(counter[0]["text"], "0/100");
  EXPECT_EQ(counter[0]["steps"], R / 2);

  // Moving without the button held, over the panel column, or during a two-finger gesture adds nothing.
  run("movew 700 800\nframes 2");
  run("drag 1300 650 1500 800 10");
  st().viewLockState = 1;
  run("pressw 700 1000\nframes 2\nrelease\nframes 1");
  st().viewLockState = 0;
  EXPECT_EQ(tool()->pointCount(), 1);

  // The sample is kept from one outline to the next: the first point of a new outline must be
  // farther than the spacing from the last sample of the previous one.
  tapPoints({{500, 800}, {500, 1000}, {300, 1000}});
  run("click gui_layer_element_terrain_static_bFinishPath\nframes 1");
  run("click gui_layer_element_terrain_static_bCreatePath\nframes 1");
  ASSERT_TRUE(tool()->path.has_value());
  tapPoints({{350, 1050}});
  EXPECT_EQ(tool()->pointCount(), 0);
  tapPoints({{420, 1050}});
  EXPECT_EQ(tool()->pointCount(), 1);
}

TEST_F(TerrainDrawing, AtThePointLimitTheCounterStopsAndMaxLengthShows) {
  openTerrainPanel(false);
  // 99 points around a circle, then the hundredth and one more by the pointer.
  for (int i = 0; i < 99; ++i) {
    const double a = 2 * M_PI * i / 99;
    tool()->path->append(600 + 300 * std::cos(a), 900 + 300 * std::sin(a));
  }
  tapPoints({{600, 900}});
  ASSERT_EQ(tool()->pointCount(), 100);
  EXPECT_EQ(floatingTexts(), std::vector<std::string>{"99/100"});
  run("frames " + std::to_string(R));
  tapPoints({{750, 900}});
  EXPECT_EQ(tool()->pointCount(), 100);
  auto f = dump()["floating_texts"];
  ASSERT_EQ(f.size(), 1u);
  EXPECT_EQ(f[0]["text"], "MAX LENGTH");
  EXPECT_EQ(f[0]["steps"], R);
  // The full outline can still be saved.
  run("click gui_layer_element_terrain_static_bFinishPath\nframes 1");
  EXPECT_EQ(terrains().size(), 1u);
}

TEST_F(TerrainDrawing, FourPointsSaveAsAStaticTerrainWithTheClosingEdgeFilled) {
  openTerrainPanel(false);
  widget<gui_slider>("sFriction")->slider_value = 2.5;
  widget<gui_slider>("sFriction")->syncKnob();
  run("frames 1");
  // Three points cannot be saved.
  tapPoints({{300, 700}, {550, 700}, {550, 950}});
  tool()->saveStaticTerrain();
  EXPECT_TRUE(terrains().empty());

  tapPoints({{300, 950}});
  run("click gui_layer_element_terrain_static_bFinishPath\nframes 1");
  EXPECT_EQ(toastText(), "created");
  ASSERT_EQ(terrains().size(), 1u);
  map_terrain& t = *terrains()[0];
  EXPECT_EQ(t.isDynamic, 0);
  EXPECT_EQ(t.var_isConsisting, 1);
  EXPECT_NEAR(t.phy_friction, 2.5, 1e-3);
  EXPECT_NEAR(t.phy_restitution, 0.2, 1e-3);
  EXPECT_DOUBLE_EQ(t.phy_density, 0);
  EXPECT_TRUE(physics().active(t.body));
  EXPECT_EQ(physics().type(t.body), BodyType::Static);
  // The closing edge of 250 pixels got one point near its middle.
  ASSERT_EQ(t.path.count(), 5);
  EXPECT_NEAR(t.path.point(4).x, 300, 1);
  EXPECT_NEAR(t.path.point(4).y, 825, 1);
  EXPECT_EQ(t.pathStart.points(), t.path.points());
  EXPECT_EQ(pointList_count(t.polygon), 5);
  EXPECT_NEAR(t.x, 425, 1);
  EXPECT_NEAR(t.y, 825, 1);

  // The tool starts over; the creation is one undo step.
  EXPECT_FALSE(tool()->path.has_value());
  EXPECT_EQ(widget<gui_button>("bFinishPath")->isActive, 0);
  EXPECT_EQ(undo().stackLen, 0);
  EXPECT_EQ(undo().undoStack, std::vector<int>{kUndoCreation});
  run("click gui_general_bUndo\nframes 1");
  EXPECT_TRUE(terrains().empty());
}

TEST_F(TerrainDrawing, DynamicTerrainTakesItsPanelsMaterialAndSpeedsAndWaitsForTheStart) {
  openTerrainPanel(true);
  const std::pair<const char*, double> values[] = {
      {"sDensity", 2}, {"sFriction", 1}, {"sRestitution", 0.5}, {"sSpeedX", 6}, {"sSpeedY", -3}};
  for (const auto& [suffix, v] : values) {
    gui_slider* s = widget<gui_slider>(suffix);
    s->slider_value = v;
    s->syncKnob();
  }
  run("frames 1");
  tapPoints({{300, 700}, {500, 700}, {500, 900}, {300, 900}});
  run("click gui_layer_element_terrain_dynamic_bFinishPath\nframes 1");
  ASSERT_EQ(terrains().size(), 1u);
  map_terrain& t = *terrains()[0];
  EXPECT_EQ(t.isDynamic, 1);
  EXPECT_NEAR(t.phy_density, 2, 1e-3);
  EXPECT_NEAR(t.phy_friction, 1, 1e-3);
  EXPECT_NEAR(t.phy_restitution, 0.5, 1e-3);
  EXPECT_NEAR(t.start_speedX, 6, 1e-3);
  EXPECT_NEAR(t.start_speedY, -3, 1e-3);
  EXPECT_FALSE(physics().active(t.body));
  EXPECT_EQ(undo().stackLen, 0);

  // Saved during a run it moves at once, is not yet kept and records no undo entry.
  startStop();
  run("click gui_layer_element_terrain_dynamic_bCreatePath\nframes 1");
  tapPoints({{700, 700}, {900, 700}, {900, 900}, {700, 900}});
  run("click gui_layer_element_terrain_dynamic_bFinishPath\nframes 1");
  ASSERT_EQ(terrains().size(), 2u);
  map_terrain& u = *terrains()[1];
  EXPECT_EQ(u.var_isConsisting, 0);
  EXPECT_TRUE(physics().active(u.body));
  EXPECT_NEAR(physics().linearVelocity(u.body).x, 6, 0.05);
  EXPECT_EQ(undo().stackLen, -1);
}

TEST_F(TerrainDrawing, UndoRemovesNineOfTheNewestPointsAndLeavesTheSaveButtonAsItWas) {
  openTerrainPanel(false);
  tapPoints({{300, 700}, {500, 700}, {700, 700}, {700, 900}, {300, 900}});
  auto* save = widget<gui_button>("bFinishPath");
  ASSERT_EQ(save->isActive, 1);
  const Vec2 lastSample{tool()->lastPointX, tool()->lastPointY};
  run("click gui_layer_element_terrain_static_bUndo\nframes 1");
  EXPECT_EQ(toastText(), "undo");
  EXPECT_EQ(tool()->pointCount(), 0);
  EXPECT_EQ(tool()->lastPointX, lastSample.x);
  EXPECT_EQ(tool()->lastPointY, lastSample.y);
  // Nothing refreshed the panel: Save still looks active, and pressing it does nothing.
  EXPECT_EQ(save->isActive, 1);
  run("click gui_layer_element_terrain_static_bFinishPath\nframes 1");
  EXPECT_TRUE(terrains().empty());

  // Twelve points lose the newest nine.
  for (int i = 0; i < 12; ++i) tool()->path->append(100 + 80 * i, 600);
  tool()->undoTerrainPoints();
  ASSERT_EQ(tool()->pointCount(), 3);
  EXPECT_EQ(tool()->path->point(2).x, 260);
}

TEST_F(TerrainDrawing, FiveTerrainsBlockASixthAndDeletingOneMakesRoom) {
  for (int i = 0; i < 5; ++i) ASSERT_NE(makeTerrain(square(100 + 220 * float(i), 1100, 150)), nullptr);
  openTerrainPanel(false);
  EXPECT_FALSE(tool()->path.has_value());
  auto f = dump()["floating_texts"];
  ASSERT_EQ(f.size(), 1u);
  EXPECT_EQ(f[0]["text"], "MAX TERRAINS");
  EXPECT_EQ(f[0]["steps"], 2 * R);
  EXPECT_EQ(widget<gui_button>("bFinishPath")->isActive, 0);
  tapPoints({{300, 700}, {500, 700}, {500, 900}, {300, 900}});
  EXPECT_FALSE(tool()->path.has_value());

  // A deleted terrain is only deactivated, and no longer counts.
  run("click gui_general_bDelete\nframes 1\ntapw 175 1175\nclick gui_general_bDelete\nframes 1");
  ASSERT_EQ(terrains().size(), 4u);
  run("click gui_layer_element_terrain_static_bCreatePath\nframes 1");
  EXPECT_EQ(toastText(), "new Terrain");
  EXPECT_TRUE(tool()->path.has_value());
}

TEST_F(TerrainDrawing, ThePreviewIsRebuiltOnTheTimerAndPacedByTheOutlineLength) {
  openTerrainPanel(false);
  tapPoints({{300, 700}, {500, 700}, {500, 900}});
  run("frames " + std::to_string(R / 2 + 1));
  // Three points are no preview yet.
  EXPECT_EQ(tool()->vertexBufferExists, 0);
  // A short outline refreshes its preview within a frame or two.
  tapPoints({{300, 900}});
  run("frames 2");
  EXPECT_EQ(tool()->updateVertexBuffer, 0);
  EXPECT_EQ(tool()->vertexBufferExists, 1);
  EXPECT_NE(tool()->vBuff_preview, kNone);
  // With n points the timer is re-armed with 1 + (R/2 - 1) n / 200 frames (rounded).
  EXPECT_LE(tool()->timer[0], 2);
  for (int i = 0; i < 196; ++i) tool()->path->append(600 + i, 600);
  run("frames 3");
  EXPECT_GE(tool()->timer[0], R / 2 - 3);
  // Leaving the outline drops the preview.
  tool()->clearTerrainPath();
  EXPECT_EQ(tool()->vertexBufferExists, 0);
}

}  // namespace
}  // namespace tess::test

namespace tess::test {
namespace {

class TerrainByHand : public TerrainSandbox {
 protected:
  /// Logical display point of a point drawn through a camera.
  std::string at(Vec2 w, int cam) {
    const Vec2 d = runner->worldToDisplay(w, cam);
    return num(d.x) + " " + num(d.y);
  }
  /// Draws an outline with the finger held down: along each edge of `corners` in steps of a
  /// little over the point spacing, so that every corner and step becomes an outline point, the
  /// steps between corners wandering a pixel left or right (a row along x stays on its line).
  void drawByHand(const std::vector<Vec2>& corners) {
    run("press " + at(corners[0], 0) + "\nframes 2");
    for (size_t k = 1; k < corners.size(); ++k) {
      const Vec2 a = corners[k - 1], b = corners[k];
      const int steps = std::max(1, int(std::hypot(b.x - a.x, b.y - a.y) / 110));
      for (int i = 1; i <= steps; ++i) {
        const float t = float(i) / float(steps), wobble = i < steps ? float(i % 3) - 1 : 0;
        run("move " + at({a.x + (b.x - a.x) * t + wobble, a.y + (b.y - a.y) * t}, 0) + "\nframes 1");
      }
    }
    run("frames 2\nrelease\nframes 1");
  }
  /// Presses a panel widget for a few frames, wandering a pixel, and lets go on it.
  void holdWidget(const std::string& suffix) {
    gui_button* b = widget<gui_button>(suffix);
    ASSERT_NE(b, nullptr) << suffix;
    const Rect r = b->bbox();
    const Vec2 c{r.x + r.w / 2, r.y + r.h / 2};
    run("press " + at(c, 1) + "\nframes 1\nmove " + at({c.x + 1, c.y}, 1) + "\nframes 2\nmove " + at(c, 1) +
        "\nframes 1\nrelease\nframes 2");
  }
  int logLinesWith(const nlohmann::json& d, const std::string& what) {
    int n = 0;
    for (const auto& l : d["log"]) n += l.get<std::string>().find(what) != std::string::npos;
    return n;
  }
};

TEST_F(TerrainByHand, DegenerateOutlinesDrawnAsDynamicTerrainNeverEndTheGame) {
  // Drawn by hand and saved with a held press, then run: a lopsided bow tie (its two loops of
  // opposite sense nearly cancel), a square with a tail drawn out and back along one line (a
  // piece of no area), and a row drawn back and forth (no area at all).
  struct Case {
    const char* name;
    std::vector<Vec2> corners;
    bool made;
  };
  const Case cases[] = {
      {"bow tie", {{300, 300}, {900, 700}, {900, 300}, {300, 700}}, true},
      {"square with a tail", {{300, 400}, {700, 400}, {1200, 400}, {700, 400}, {700, 800}, {300, 800}}, true},
      {"row back and forth", {{300, 500}, {900, 500}, {300, 500}, {900, 500}, {360, 500}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    runner.reset();
    enter();
    ASSERT_NE(makeTerrain({{300, 1000}, {2700, 1000}, {2700, 1300}, {300, 1300}}), nullptr);  // ground
    openTerrainPanel(true);
    drawByHand(c.corners);
    ASSERT_GT(tool()->pointCount(), 6);
    dump();  // the log starts here
    holdWidget("bFinishPath");
    const nlohmann::json d = dump();
    // Either way the drawn outline is gone and the tool waits for a new one.
    EXPECT_FALSE(tool()->path.has_value());
    EXPECT_EQ(widget<gui_button>("bFinishPath")->isActive, 0);
    if (!c.made) {
      // Nothing is made and nothing can be undone: no "created", one line in the log.
      EXPECT_EQ(terrains().size(), 1u);
      EXPECT_NE(toastText(), "created");
      EXPECT_EQ(logLinesWith(d, "terrain: outline refused (no area)"), 1);
      EXPECT_EQ(undo().stackLen, -1);
      continue;
    }
    ASSERT_EQ(terrains().size(), 2u);
    EXPECT_EQ(toastText(), "created");
    map_terrain& t = *terrains()[1];
    const Vec2 origin = physics().position(t.body);
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    for (const Vec2& p : c.corners) x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    EXPECT_TRUE(origin.x >= x0 && origin.x <= x1 && origin.y >= y0 && origin.y <= y1);
    EXPECT_TRUE(physics().canTurn(t.body));
    // A run: it falls, turns and lands as any dynamic terrain; the stop puts it back.
    startStop();
    run("frames 240");
    ASSERT_EQ(terrains().size(), 2u);
    const Rect lands = *physics().bounds(t.body);
    EXPECT_GT(physics().position(t.body).y, origin.y + 50);
    EXPECT_NEAR(lands.y + lands.h, 1000, 30);  // on the ground
    startStop();
    run("frames 2");
    ASSERT_EQ(terrains().size(), 2u);
    EXPECT_NEAR(physics().position(terrains()[1]->body).x, origin.x, 0.5);
    EXPECT_NEAR(physics().position(terrains()[1]->body).y, origin.y, 0.5);
  }
}

}  // namespace
}  // namespace tess::test
