// The panel column: the menu tree and the registry rows it opens, going back (with the question
// at the root), the title toast and help image rules, panel changes showing a narrowed column,
// unknown panel classes, and the cached column image.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <optional>

#include "ui/Button.h"
#include "ui/GuiSurface.h"
#include "ui/Panel.h"
#include "ui/PanelRegistry.h"
#include "support/SandboxUiFixture.h"

namespace tess::test {
namespace {

using Panels = SandboxUiFixture;

TEST_F(Panels, EveryMenuButtonOpensItsPanelWhichGoesBackToItsTarget) {
  struct Row {
    const char* from;  // menu panel the button sits on
    const char* button;
    const char* opens;
    const char* title;
    const char* back;
    const char* places;  // "" for none
  } rows[] = {
      {"gui_layer_main", "gui_layer_main_bSpawner", "gui_layer_category_spawner", "Main>Spawner", "gui_layer_main", ""},
      {"gui_layer_main", "gui_layer_main_bDeSpawner", "gui_layer_category_deSpawner", "Main>Despawner", "gui_layer_main", ""},
      {"gui_layer_main", "gui_layer_main_bTerrain", "gui_layer_category_terrain", "Main>Terrain", "gui_layer_main", ""},
      {"gui_layer_main", "gui_layer_main_bItem", "gui_layer_category_item", "Main>Items", "gui_layer_main", ""},
      {"gui_layer_main", "gui_layer_main_bLogic", "gui_layer_category_logic", "Main>Logic", "gui_layer_main", ""},
      {"gui_layer_main", "gui_layer_main_bWorldsettings", "gui_layer_element_worldsettings", "Main>Physics Settings", "gui_layer_main", ""},
      {"gui_layer_category_spawner", "gui_layer_category_spawner_bSource", "gui_layer_element_spawner_source", "Spawner>Source", "gui_layer_category_spawner", "map_spawner_source"},
      {"gui_layer_category_spawner", "gui_layer_category_spawner_bRain", "gui_layer_element_static_rain", "Spawner>Rain", "gui_layer_category_spawner", ""},
      {"gui_layer_category_spawner", "gui_layer_category_spawner_bGeo", "gui_layer_element_spawner_geo", "Spawner>Geometry", "gui_layer_category_spawner", "map_spawner_geo"},
      {"gui_layer_category_deSpawner", "gui_layer_category_deSpawner_bBox", "gui_layer_element_deSpawner_box", "Despawner>Box", "gui_layer_category_deSpawner", "map_deSpawner_box"},
      {"gui_layer_category_deSpawner", "gui_layer_category_deSpawner_bCircle", "gui_layer_element_deSpawner_circle", "Despawner>Circle", "gui_layer_category_deSpawner", "map_deSpawner_circle"},
      {"gui_layer_category_terrain", "gui_layer_category_terrain_bDynamic", "gui_layer_element_terrain_dynamic", "Terrain>Dynamic", "gui_layer_category_terrain", ""},
      {"gui_layer_category_terrain", "gui_layer_category_terrain_bStatic", "gui_layer_element_terrain_static", "Terrain>Static", "gui_layer_category_terrain", ""},
      {"gui_layer_category_terrain", "gui_layer_category_terrain_bEdge", "gui_layer_element_terrain_edge", "Terrain>Line", "gui_layer_category_terrain", ""},
      {"gui_layer_category_item", "gui_layer_category_item_bUtils", "gui_layer_category_item_utils", ">Item>Utils", "gui_layer_category_item", ""},
      {"gui_layer_category_item", "gui_layer_category_item_bBox2D", "gui_layer_element_item_box2D", "Item>Physics Objects", "gui_layer_category_item", "map_item_box2D_boat"},
      {"gui_layer_category_item_utils", "gui_layer_category_item_utils_bBomb", "gui_layer_element_item_utils_bomb", "Item>Utils>Bomb", "gui_layer_category_item_utils", "map_item_utils_bomb"},
      {"gui_layer_category_item_utils", "gui_layer_category_item_utils_bEngine", "gui_layer_element_item_utils_engine", "Item>Utils>Engine", "gui_layer_category_item_utils", "map_item_utils_engine"},
      {"gui_layer_category_item_utils", "gui_layer_category_item_utils_bCreator", "gui_layer_element_item_utils_creator", "Item>Utils>Creator", "gui_layer_category_item_utils", "map_item_utils_creator"},
      {"gui_layer_category_logic", "gui_layer_category_logic_bMov", "gui_layer_element_logic_mov", "Logic>Mover", "gui_layer_category_logic", ""},
      {"gui_layer_category_logic", "gui_layer_category_logic_bRot", "gui_layer_element_logic_rot", "Logic>Rotator", "gui_layer_category_logic", ""},
      {"gui_layer_category_logic", "gui_layer_category_logic_bDes", "gui_layer_element_logic_des", "Logic>Destroyer", "gui_layer_category_logic", ""},
      // The connectors category goes back to the main panel, not to the logic category.
      {"gui_layer_category_logic", "gui_layer_category_logic_bCon", "gui_layer_category_logic_con", ">Logic>Connectors", "gui_layer_main", ""},
      {"gui_layer_category_logic_con", "gui_layer_category_logic_con_bDist", "gui_layer_element_logic_conDist", ">Connector>Distance", "gui_layer_category_logic_con", ""},
      {"gui_layer_category_logic_con", "gui_layer_category_logic_con_bMot", "gui_layer_element_logic_conMot", ">Connector>Motor", "gui_layer_category_logic_con", ""},
      {"gui_layer_category_logic_con", "gui_layer_category_logic_con_bRope", "gui_layer_element_logic_conRope", ">Connector>Rope", "gui_layer_category_logic_con", ""},
      {"gui_layer_category_logic_con", "gui_layer_category_logic_con_bFixed", "gui_layer_element_logic_conFixed", ">Connector>Line", "gui_layer_category_logic_con", ""},
  };
  enterSandbox();
  for (const Row& r : rows) {
    SCOPED_TRACE(r.button);
    openPanel(r.from);
    ASSERT_EQ(panelClass(), r.from);
    run(std::string("click ") + r.button + "\nframes 1");
    auto p = panel();
    EXPECT_EQ(p["class"], r.opens);
    EXPECT_EQ(p["title"], r.title);
    EXPECT_EQ(toastText(), r.title);
    if (*r.places) EXPECT_EQ(p["spawnObject_Id"], r.places);
    else EXPECT_TRUE(p["spawnObject_Id"].is_null());
    EXPECT_EQ(count(dump(), "gui_layer"), 0);  // no base-class panel is ever made
    run("click gui_general_bReturn2LastLayer\nframes 1");
    EXPECT_EQ(panelClass(), r.back);
  }
}

TEST_F(Panels, MainPanelButtonsAreLabelledAndEvenlySpaced) {
  enterSandbox();
  auto widgets = panel()["widgets"];
  const char* labels[] = {"Spawner", "De-Spawner", "Terrain", "Items", "Logic", "Physics Settings", "Scenes"};
  ASSERT_EQ(widgets.size(), 7u);
  for (size_t i = 0; i < 7; ++i) {
    EXPECT_EQ(widgets[i]["text"], labels[i]);
    EXPECT_FLOAT_EQ(widgets[i]["x"].get<float>(), 2975.0f - 187.5f);  // the column's centre line
  }
  // The menu tree's six keep their places; "Scenes" follows in the strip above the title.
  for (size_t i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(widgets[i]["y"].get<float>(), 250.0f + 100.0f * float(i));
  EXPECT_GT(widgets[6]["y"].get<float>(), 750.0f);
  EXPECT_LT(widgets[6]["y"].get<float>(), 870.0f);
}

TEST_F(Panels, BackAtTheRootAsksOnceAndOnlyAYesLeavesTheSandbox) {
  enterSandbox();
  run("click gui_general_bReturn2LastLayer\nframes 1");
  auto d = dump();
  ASSERT_EQ(d["dialogs"].size(), 1u);
  EXPECT_EQ(d["dialogs"][0]["text"], "Back to Main Menu?");
  // A second back while it is open answers it as its No button and asks nothing new.
  run("key Backspace\nframes 2");
  d = dump();
  EXPECT_TRUE(d["dialogs"].empty());
  EXPECT_EQ(d["scene"], "tessaly_room_sandbox");
  EXPECT_EQ(panelClass(), "gui_layer_main");
  EXPECT_EQ(field("gui_layer_main", "qst"), -1);

  // The back key asks the same question; a yes goes to the main menu.
  run("key Backspace\nframes 1");
  ASSERT_EQ(dump()["dialogs"].size(), 1u);
  run("answer yes\nframes 2");
  d = dump();
  EXPECT_EQ(d["scene"], "tessaly_room_mainMenu");
  EXPECT_TRUE(d["panel"].is_null());
}

TEST_F(Panels, AnotherQuestionAnsweredFirstClearsThePendingLeaveQuestion) {
  enterSandbox();
  run("click gui_general_bRestart");
  panelsGoBack(runner->engine().world());  // what the back key does in a frame without a dialog
  run("frames 1");
  ASSERT_EQ(dump()["dialogs"].size(), 2u);
  run("answer no\nframes 1");  // "Restart ?" is the oldest
  EXPECT_EQ(field("gui_layer_main", "qst"), -1);
  run("answer yes\nframes 2");  // the leave question, no longer awaited
  EXPECT_EQ(dump()["scene"], "tessaly_room_sandbox");
}

TEST_F(Panels, TitleToastComesOneFrameLaterAndNotWhenTheSameClassReopens) {
  enterSandbox();
  run("frames 40");  // the start-up toast is gone
  EXPECT_EQ(toastText(), "");
  auto before = panel()["widgets"];

  // Home while the main panel is shown: a fresh main panel, no toast, new widgets.
  run("click gui_general_bHome\nframes 2");
  EXPECT_EQ(toastText(), "");
  EXPECT_EQ(panelClass(), "gui_layer_main");
  auto d = dump();
  EXPECT_EQ(count(d, "gui_layer_main_bSpawner"), 1);
  EXPECT_NE((*entity(d, "gui_layer_main_bSpawner"))["id"], before[0]["id"]);
  EXPECT_EQ(field("gui_layer_main", "showToast"), 0);

  // The click's release creates the panel; its toast follows in the next frame.
  run("click gui_layer_main_bSpawner");
  EXPECT_EQ(toastText(), "");
  run("frames 1");
  EXPECT_EQ(toastText(), "Main>Spawner");
  run("click gui_general_bHome\nframes 1");
  EXPECT_EQ(toastText(), "Main");
}

TEST_F(Panels, RefreshRunsOneFrameAfterCreation) {
  enterSandbox();
  panelsChangeTo(world(), "test_panel_wall");
  EXPECT_EQ(field("test_panel_wall", "refreshes"), 0);
  runner->frames(1);
  EXPECT_EQ(field("test_panel_wall", "refreshes"), 1);
  runner->frames(3);
  EXPECT_EQ(field("test_panel_wall", "refreshes"), 1);
}

TEST_F(Panels, HelpImageGoesAtTheFirstPressInTheWorldAndComesBackThroughTheMenu) {
  enterSandbox();
  openPanel("gui_layer_category_spawner");
  run("click gui_layer_category_spawner_bSource\nframes 1");
  EXPECT_TRUE(panel()["help_shown"].get<bool>());
  // Presses in the panel column keep it.
  run("tap 1500 600");
  EXPECT_TRUE(panel()["help_shown"].get<bool>());
  run("tap 600 500");
  EXPECT_FALSE(panel()["help_shown"].get<bool>());

  // The same class re-created does not show it; reached through the menu again it does.
  run("frames 40");
  openPanel("gui_layer_element_spawner_source");
  EXPECT_FALSE(panel()["help_shown"].get<bool>());
  EXPECT_EQ(toastText(), "");
  run("click gui_general_bReturn2LastLayer\nframes 1\nclick gui_layer_category_spawner_bSource\nframes 1");
  EXPECT_TRUE(panel()["help_shown"].get<bool>());
  // Panels without help have none.
  openPanel("gui_layer_element_item_utils_bomb");
  EXPECT_FALSE(panel()["help"].get<bool>());
}

TEST_F(Panels, TheTapThatDismissesTheHelpAlsoPlaces) {
  enterSandbox();
  openPanel("test_panel_wall");
  EXPECT_TRUE(panel()["help_shown"].get<bool>());
  EXPECT_EQ(count(dump(), "map_debug_wall"), 0);
  run("tapw 500 900\nframes 1");
  EXPECT_FALSE(panel()["help_shown"].get<bool>());
  EXPECT_EQ(count(dump(), "map_debug_wall"), 1);
}

TEST_F(Panels, ChangingThePanelShowsANarrowedColumnAgain) {
  enterSandbox();
  openPanel("gui_layer_category_terrain");
  run("click gui_general_bHideView");
  EXPECT_EQ(dump()["state"]["viewHideState"], 1);
  run("key Backspace\nframes 1");
  auto d = dump();
  EXPECT_EQ(panelClass(), "gui_layer_main");
  EXPECT_EQ(d["state"]["viewHideState"], 0);
  EXPECT_EQ((*entity(d, "gui_general_bHideView"))["frame"], 0);
  EXPECT_EQ(d["cameras"][1]["view"]["w"], 375);
  EXPECT_EQ(d["cameras"][1]["port"]["x"], 1200);
  EXPECT_EQ(d["cameras"][0]["port"]["w"], 1200);
  EXPECT_FLOAT_EQ(field("gui_layer_main", "camW").get<float>(), 187.5f);
}

TEST_F(Panels, UnknownPanelClassesChangeNothing) {
  enterSandbox();
  dump();  // forget the start-up log
  auto before = panel();
  panelsChangeTo(world(), "gui_layer_element_nothing_here");
  runner->frames(1);
  auto d = dump();
  EXPECT_EQ(d["panel"]["class"], "gui_layer_main");
  EXPECT_EQ(d["panel"]["widgets"], before["widgets"]);
  int lines = 0;
  for (const auto& l : d["log"]) lines += l.get<std::string>().find("gui_layer_element_nothing_here") != std::string::npos;
  EXPECT_EQ(lines, 1);
  // Non-panel classes are refused as well.
  EXPECT_EQ(tess::openPanel(runner->engine(), "map_debug_wall", 0, 0, 0), nullptr);
  EXPECT_EQ(count(dump(), "map_debug_wall"), 0);
}

TEST_F(Panels, CachedColumnImageRendersOnlyWhenSomethingChanged) {
  enterSandbox();
  auto renders = [&] { return field("logic_guiSurface", "renders").get<int>(); };
  run("frames 3");
  int idle = renders();
  run("frames 5");
  EXPECT_EQ(renders(), idle);  // nothing changed: the cached image is reused

  run("key Space");
  EXPECT_GT(renders(), idle);
  int afterSpace = renders();

  run("click gui_layer_main_bSpawner\nframes 1");
  EXPECT_GT(renders(), afterSpace);  // the new panel's widgets are in the image
  int afterChange = renders();

  // A lost target is rendered again when camera 1 next draws it.
  run("droptargets\nframes 1");
  EXPECT_EQ(renders(), afterChange + 1);
  run("frames 2");
  EXPECT_EQ(renders(), afterChange + 1);

  // A widget going inactive changes its look: the image follows.
  world().each<gui_button>([](gui_button& b) {
    if (b.className() == "gui_layer_category_spawner_bRain") b.isActive = 0;
  });
  run("frames 1");
  EXPECT_EQ(renders(), afterChange + 2);
  EXPECT_EQ(field("gui_layer_category_spawner_bRain", "isActive"), 0);

  // A check box turned by a held press changes its frame: the image follows, so that the box
  // drawn on top never sits over its old frame (which shows at its soft edges). The engine's
  // "fixed angle" box changes nothing else of its panel.
  openPanel("gui_layer_element_item_utils_engine");
  run("frames 2");
  const std::string boxClass = "gui_layer_element_item_utils_engine_fixedAngle";
  const int beforeTick = renders();
  const nlohmann::json box = field(boxClass, "checkBoxState");
  Entity* tick = world().firstOf(runner->engine().registry().find(boxClass));
  ASSERT_NE(tick, nullptr);
  const std::optional<Vec2> at = runner->displayPointOf(Vec2{tick->x, tick->y});
  ASSERT_TRUE(at);
  run("press " + num(at->x) + " " + num(at->y) + "\nframes 4\nrelease\nframes 2");
  EXPECT_NE(field(boxClass, "checkBoxState"), box);
  EXPECT_GT(renders(), beforeTick);
}

}  // namespace
}  // namespace tess::test
