#include "app/GameSetup.h"

#include "app/scenes/DebugWalls.h"
#include "app/scenes/InitApp.h"
#include "app/scenes/MainMenu.h"
#include "app/scenes/Sandbox.h"
#include "core/CoreClasses.h"
#include "items/ItemClasses.h"
#include "liquid/LiquidButtons.h"
#include "liquid/LiquidClasses.h"
#include "logic/LogicClasses.h"
#include "platform/scene/ClassRegistry.h"
#include "shell/ShellClasses.h"
#include "terrain/TerrainClasses.h"
#include "ui/UiClasses.h"

namespace tess {

namespace {
void registerStartupClasses(ClassRegistry& r) {
  r.add<logic_initApp, GameObject>("logic_initApp");
  r.add<logic_draw_caption, GameObject>("logic_draw_caption");
  r.add<logic_draw_caption_AppName, logic_draw_caption>("logic_draw_caption_AppName");
  r.add<logic_draw_version, GameObject>("logic_draw_version");
  r.add<gui_general_bStartSandbox, gui_button>("gui_general_bStartSandbox");
  r.add<logic_handyButtons, GameObject>("logic_handyButtons");
  r.add<misc_decoration, GameObject>("misc_decoration");
  r.add<gui_general_bWaterFlag, gui_button>("gui_general_bWaterFlag");
  r.add<gui_general_bWaterMax, gui_button>("gui_general_bWaterMax");
}

/// The elements that only tests place: walls to drag, delete and push against.
void registerDebugClasses(ClassRegistry& r) {
  r.add<map_debug_wall, map>("map_debug_wall");
  r.add<map_debug_wall1, map>("map_debug_wall1");
}

void registerClasses(ClassRegistry& r) {
  r.add<GameObject, Entity>("game_object");
  // Bases first: a class registers after its parent.
  registerUiClasses(r);
  registerStartupClasses(r);
  registerCoreClasses(r);
  registerDebugClasses(r);
  registerLiquidClasses(r);
  registerTerrainClasses(r);
  registerItemClasses(r);
  registerLogicClasses(r);
  // Last: the shell also stands in a plain panel for every panel no folder has registered.
  registerShellClasses(r);
}

/// The features' reactions to what the bases raise, in a fixed order: the features from the
/// bottom up, then the shell.
void registerNotices(Notices& n) {
  registerUiNotices(n);
  registerLiquidNotices(n);
  registerTerrainNotices(n);
  registerLogicNotices(n);
  registerShellNotices(n);
}
}  // namespace

std::unique_ptr<Game> installGame(Engine& engine) {
  auto game = std::make_unique<Game>(engine);
  engine.setClient(game.get());
  registerClasses(engine.registry());
  registerNotices(game->notices());
  engine.addScene(SceneDef{kSceneMainMenu, kDisplayW, kDisplayH, buildMainMenu});
  engine.addScene(SceneDef{kSceneSandbox, kSandboxWidth, kSandboxHeight, buildSandbox});
  engine.gotoScene(kSceneMainMenu);
  return game;
}

}  // namespace tess
