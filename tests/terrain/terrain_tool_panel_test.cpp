// The two terrain panels: their widgets, labels and ranges, the refresh rule, the new/reset
// button and the outline that opening and leaving a panel begins and discards.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "shell/ModeButtons.h"
#include "terrain/tool/TerrainWidgets.h"
#include "terrain_tool_fixture.h"
#include "ui/Button.h"

namespace tess::test {
namespace {

using TerrainPanels = TerrainSandbox;

// One expected slider. The suffix is joined to the panel's class name by widget(), so the same row
// serves both panels: "sFriction" finds gui_layer_element_terrain_static_sFriction on the static
// one.
struct SliderRow {
  const char* suffix;
  const char* label;
  // The range must match exactly to double precision, while the starting value def is compared
  // within 0.001.
  double min, max, def;
};

TEST_F(TerrainPanels, EachPanelShowsItsWidgetsTopToBottomWithTheirLabelsAndRanges) {
  struct PanelCase {
    bool dynamic;
    const char* cls;
    const char* title;
    // Suffixes in the order the panel lists its widgets, which must also be their order down the
    // column.
    std::vector<const char*> order;
    std::vector<SliderRow> sliders;
  } cases[] = {
      {false, "gui_layer_element_terrain_static", "Terrain>Static",
       {"bUndo", "bCreatePath", "bFinishPath", "sFriction", "sRestitution"},
       {{"sFriction", "Friction: ", 0, 5, 0.2}, {"sRestitution", "Elastic Value: ", 0, 2, 0.2}}},
      {true, "gui_layer_element_terrain_dynamic", "Terrain>Dynamic",
       {"bUndo", "bCreatePath", "bFinishPath", "sDensity", "sFriction", "sRestitution", "sSpeedX", "sSpeedY"},
       {{"sDensity", "Weight (Density): ", 0.1, 5, 1},
        {"sFriction", "Friction: ", 0, 5, 0.2},
        {"sRestitution", "Elastic Value: ", 0, 2, 0.2},
        {"sSpeedX", "X Speed: ", -R, R, 0},
        {"sSpeedY", "Y Speed: ", -R, R, 0}}},
  };
  for (const PanelCase& c : cases) {
    SCOPED_TRACE(c.cls);
    // The old runner goes before enter() starts a new game, so each panel is opened from a fresh
    // sandbox. Widget pointers of the previous round must not be used after this.
    runner.reset();
    enter();
    openTerrainPanel(c.dynamic);
    auto p = dump()["panel"];
    ASSERT_EQ(p["class"], c.cls);
    EXPECT_EQ(p["title"], c.title);
    EXPECT_EQ(p["layer_before"], "gui_layer_category_terrain");
    EXPECT_TRUE(p["spawnObject_Id"].is_null());
    EXPECT_TRUE(p["help"].get<bool>());

    // Stops here on a different count, because the loop below indexes the widgets by position in
    // the expected order.
    ASSERT_EQ(p["widgets"].size(), c.order.size());
    float lastY = 0;
    for (size_t i = 0; i < c.order.size(); ++i) {
      const auto& w = p["widgets"][i];
      EXPECT_EQ(w["class"], std::string(c.cls) + "_" + c.order[i]);
      // Strictly greater, so two widgets sharing a row fail too; the first is measured against 0
      // and must lie below it.
      EXPECT_GT(w["y"].get<float>(), lastY) << c.order[i];
      lastY = w["y"].get<float>();
    }
    // Opening the panel has already begun an outline, so the button offers the reset and not "New
    // Terrain".
    EXPECT_EQ(widget<gui_button>("bCreatePath")->text, "Reset Terrain");
    EXPECT_EQ(widget<gui_button>("bFinishPath")->text, "Save Terrain");
    EXPECT_EQ(widget<gui_button>("bUndo")->text_enable, 0);  // image only

    for (const SliderRow& s : c.sliders) {
      SCOPED_TRACE(s.suffix);
      gui_slider* sl = widget<gui_slider>(s.suffix);
      // A missing slider ends the whole test, since the checks below dereference it.
      ASSERT_NE(sl, nullptr);
      EXPECT_EQ(sl->slider_text, s.label);
      EXPECT_DOUBLE_EQ(sl->slider_min, s.min);
      EXPECT_DOUBLE_EQ(sl->slider_max, s.max);
      EXPECT_NEAR(sl->slider_value, s.def, 1e-3);
      EXPECT_EQ(sl->roundValue, 0);
    }
  }
}

TEST_F(TerrainPanels, OpeningBeginsAnOutlineAndLeavingTheTerrainPanelsDiscardsIt) {
  // Changes panel directly and runs no frames. openTerrainPanel() would run frames after its
  // click, and by then the title toast would have replaced the one checked next.
  panelsChangeTo(world(), "gui_layer_element_terrain_static");
  // The panel's creation begins the outline at once; its title follows as a toast a frame later.
  EXPECT_EQ(toastText(), "new Terrain");
  ASSERT_NE(tool(), nullptr);
  EXPECT_TRUE(tool()->path.has_value());
  run("frames 2");
  EXPECT_EQ(toastText(), "Terrain>Static");
  // The points are 200 apart, farther than the tool's spacing, so each tap counts as a point of
  // its own.
  tapPoints({{300, 700}, {500, 700}});
  EXPECT_EQ(tool()->pointCount(), 2);

  run("click gui_general_bReturn2LastLayer\nframes 1");
  EXPECT_EQ(dump()["panel"]["class"], "gui_layer_category_terrain");
  EXPECT_FALSE(tool()->path.has_value());
  // The tap in the world that would have drawn places nothing and draws nothing now.
  tapPoints({{800, 900}});
  EXPECT_FALSE(tool()->path.has_value());
  EXPECT_TRUE(terrains().empty());
}

// Takes each panel through its three states in turn: an outline too short to save, one with four
// points, and none at all. A fresh game per panel keeps the outline of the first from reaching the
// second.
TEST_F(TerrainPanels, TheRefreshRuleFollowsTheOutline) {
  for (bool dynamic : {false, true}) {
    SCOPED_TRACE(dynamic ? "dynamic" : "static");
    runner.reset();
    enter();
    openTerrainPanel(dynamic);
    // The widgets that are on exactly while an outline exists. Save also depends on the number of
    // points, and new/reset stays on without an outline, so both are checked separately.
    const std::vector<std::string> onWithPath =
        dynamic ? std::vector<std::string>{"bUndo", "sDensity", "sFriction", "sRestitution", "sSpeedX", "sSpeedY"}
                : std::vector<std::string>{"bUndo", "sFriction", "sRestitution"};
    // Looks for a button first and falls back to a slider. The suffix must name one of the two on
    // the current panel, as the slider's result is used unchecked.
    auto activeOf = [&](const std::string& suffix) {
      if (auto* b = widget<gui_button>(suffix)) return b->isActive;
      return widget<gui_slider>(suffix)->isActive;
    };
    // Kept through the taps and the reset click, so the panel must stay open for the rest of the
    // round.
    auto* save = widget<gui_button>("bFinishPath");

    // An outline with no points yet: everything but Save is on.
    for (const auto& s : onWithPath) EXPECT_EQ(activeOf(s), 1) << s;
    EXPECT_EQ(save->isActive, 0);
    EXPECT_FLOAT_EQ(save->xscale, kTerrainButtonScale);

    // Three points are one short of the minimum, which pins the limit from below before the next
    // tap reaches it.
    tapPoints({{300, 700}, {500, 700}, {500, 900}});
    EXPECT_EQ(save->isActive, 0);
    tapPoints({{300, 900}});
    // The fourth point makes the outline saveable, and the Save button grows by a fifth.
    EXPECT_EQ(save->isActive, 1);
    EXPECT_FLOAT_EQ(save->xscale, kTerrainButtonScale * kSaveButtonActiveGrowth);

    // No outline: nothing but the new/reset button is on.
    run(std::string("click ") + (dynamic ? "gui_layer_element_terrain_dynamic" : "gui_layer_element_terrain_static") +
        "_bCreatePath\nframes 1");
    EXPECT_FALSE(tool()->path.has_value());
    for (const auto& s : onWithPath) EXPECT_EQ(activeOf(s), 0) << s;
    EXPECT_EQ(save->isActive, 0);
    EXPECT_FLOAT_EQ(save->xscale, kTerrainButtonScale);
    // With everything else off, this button is the way back to an outline.
    EXPECT_EQ(activeOf("bCreatePath"), 1);
  }
}

// Starts with an outline from the opening, so the first click resets and the second begins anew.
// Delete mode is switched on beforehand to show that the first click ends it.
TEST_F(TerrainPanels, NewResetFlipsItsLabelOnEveryClickAndSwitchesDeleteModeOff) {
  openTerrainPanel(false);
  run("click gui_general_bDelete\nframes 1");
  ASSERT_EQ(st().deleteState, 1);

  run("click gui_layer_element_terrain_static_bCreatePath\nframes 1");
  EXPECT_EQ(toastText(), "reset Terrain");
  EXPECT_FALSE(tool()->path.has_value());
  EXPECT_EQ(st().deleteState, 0);
  // The delete button's picture must go back along with the state, or it would still show the mode
  // as on.
  EXPECT_EQ(world().first<gui_general_bDelete>()->frame, 0);
  EXPECT_EQ(widget<gui_button>("bCreatePath")->text, "New Terrain");

  run("click gui_layer_element_terrain_static_bCreatePath\nframes 1");
  EXPECT_EQ(toastText(), "new Terrain");
  EXPECT_TRUE(tool()->path.has_value());
  EXPECT_EQ(widget<gui_button>("bCreatePath")->text, "Reset Terrain");

  // Saving leaves the label alone.
  tapPoints({{300, 700}, {500, 700}, {500, 900}, {300, 900}});
  // The four taps before this form a 200 by 200 square, just enough points for Save to be on and
  // take the click.
  run("click gui_layer_element_terrain_static_bFinishPath\nframes 1");
  EXPECT_EQ(terrains().size(), 1u);
  EXPECT_EQ(widget<gui_button>("bCreatePath")->text, "Reset Terrain");
}

}  // namespace
}  // namespace tess::test
