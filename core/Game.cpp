#include "core/Game.h"

#include <nlohmann/json.hpp>

#include "core/InitApp.h"
#include "core/MainMenu.h"
#include "core/Sandbox.h"
#include "liquid/LiquidButtons.h"
#include "core/CoreClasses.h"
#include "items/ItemClasses.h"
#include "liquid/LiquidClasses.h"
#include "liquid/LiquidOps.h"
#include "logic/LogicClasses.h"
#include "terrain/TerrainClasses.h"
#include "shell/ShellClasses.h"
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

void registerClasses(ClassRegistry& r) {
  r.add<GameObject, Entity>("game_object");
  // Bases first: a class registers after its parent.
  registerUiClasses(r);
  registerStartupClasses(r);
  registerCoreClasses(r);
  registerLiquidClasses(r);
  registerTerrainClasses(r);
  registerItemClasses(r);
  registerLogicClasses(r);
  // Last: the shell also stands in a plain panel for every panel no folder has registered.
  registerShellClasses(r);
}
}  // namespace

Game::Game(Engine& engine) : engine_(engine), settings_(engine.prefDir()) {
  click_ = engine_.audio().load(engine_.assetPath("click.wav"));
}

Game::~Game() {
  // The game's entities reach the game from their destroy hooks: they go before it does.
  engine_.world().clearAll();
  engine_.setClient(nullptr);
}

int Game::cameraUnderPointer() const {
  if (!engine_.usesCameras()) return kNoCamera;
  const PointerState& p = engine_.input().pointer();
  // Camera 1 (the panel column) is drawn over camera 0, so it takes the pointer first.
  for (int cam = 1; cam >= 0; --cam) {
    const Camera& c = engine_.camera(cam);
    if (c.enabled && c.port.contains(p.x, p.y)) return cam;
  }
  return kNoCamera;
}

Vec2 Game::pointerWorld() const {
  int cam = cameraUnderPointer();
  if (cam == kNoCamera && engine_.usesCameras()) cam = 0;
  return engine_.pointerWorld(cam);
}

void Game::playClick(int priority) { engine_.audio().play(click_, priority); }

void Game::stepPhysics() {
  if (stepper_) stepper_->stepPhysics();
}

void Game::stepLiquid() {
  if (stepper_) stepper_->stepLiquid();
}

void Game::addDumpSection(const std::string& key, std::function<void(nlohmann::json&)> f) {
  for (auto& s : dumpSections_)
    if (s.first == key) {
      s.second = std::move(f);
      return;
    }
  dumpSections_.emplace_back(key, std::move(f));
}

void Game::dumpState(nlohmann::json& out) {
  nlohmann::json st;
  state_.toJson(st);
  out["state"] = st;
  // The settings file as stored, key by key (absent keys are absent).
  nlohmann::json file = nlohmann::json::object();
  for (int k = 0; k < int(SettingKey::Count); ++k) {
    const char* name = Settings::name(SettingKey(k));
    if (auto v = settings_.file().readString(Settings::kSection, name)) file[name] = *v;
  }
  out["settings_file"] = file;
  // Sections the later systems fill; present from the start so readers can rely on them.
  out["panel"] = nullptr;
  out["liquid"] = {{"count", 0}};
  out["toast"] = nullptr;
  out["floating_texts"] = nlohmann::json::array();
  out["hint"] = nullptr;
  out["undo"] = nullptr;
  for (auto& [key, f] : dumpSections_) {
    nlohmann::json j;
    f(j);
    out[key] = j;
  }
}

std::string Game::overlayStats() { return "particles " + std::to_string(liquid_count(engine_.world())); }

std::unique_ptr<Game> installGame(Engine& engine) {
  auto game = std::make_unique<Game>(engine);
  engine.setClient(game.get());
  registerClasses(engine.registry());
  engine.addScene(SceneDef{kSceneMainMenu, kDisplayW, kDisplayH, buildMainMenu});
  engine.addScene(SceneDef{kSceneSandbox, kSandboxWidth, kSandboxHeight, buildSandbox});
  engine.gotoScene(kSceneMainMenu);
  return game;
}

}  // namespace tess
