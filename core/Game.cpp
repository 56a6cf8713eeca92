#include "core/Game.h"

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/Log.h"

#include "core/Physics.h"

namespace tess {

Game::Game(Engine& engine) : engine_(engine), settings_(engine.prefDir()) {
  click_ = engine_.audio().load(engine_.assetPath("click.wav"));
}

Game::~Game() {
  // The end of the application ends the scene too, while everything in it still exists.
  if (!engine_.sceneName().empty()) sceneEnding();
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

void Game::playSound(const std::string& file, int priority) {
  auto it = sounds_.find(file);
  if (it == sounds_.end()) it = sounds_.emplace(file, engine_.audio().load(engine_.assetPath(file))).first;
  engine_.audio().play(it->second, priority);
  ++soundsPlayed_[file];
}

ShaderId Game::effectShader(const std::string& file) {
  if (auto it = shaders_.find(file); it != shaders_.end()) return it->second;
  std::ifstream in(engine_.assetPath("shaders/" + file));
  std::stringstream source;
  source << in.rdbuf();
  ShaderId id = kNone;
  if (in && !source.str().empty()) id = engine_.renderer().createShader("", source.str());
  else debugLog("no shader " + file);
  shaders_.emplace(file, id);
  return id;
}

void Game::composite(Renderer& r) {
  FrameComposite c{&r};
  notices_.raise(engine_.world(), c);
  if (!c.drawn && state_.graphics != 0) EngineClient::composite(r);
}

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
  // The settings file as the game holds it, key by key (absent keys are absent): as it was read
  // at start-up, with every write since.
  nlohmann::json file = nlohmann::json::object();
  for (int k = 0; k < int(SettingKey::Count); ++k) {
    const char* name = Settings::name(SettingKey(k));
    if (auto v = settings_.file().readString(Settings::kSection, name)) file[name] = *v;
  }
  out["settings_file"] = file;
  // The sounds the game played by name, beside the platform's count of all of them.
  nlohmann::json played = nlohmann::json::object();
  for (const auto& [name, n] : soundsPlayed_) played[name] = n;
  if (out.contains("audio") && out["audio"].is_object()) out["audio"]["played"] = played;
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

void Game::sceneEnding() {
  SceneEnding ending;
  notices_.raise(engine_.world(), ending);
}

void Game::suspending() {
  AppSuspending suspending;
  notices_.raise(engine_.world(), suspending);
}

std::string Game::overlayStats() {
  const logic_physics* p = engine_.world().first<logic_physics>();
  const LiquidHost* l = p ? p->liquid() : nullptr;
  std::string line = "particles " + std::to_string(l ? l->liquidCount() : 0);
  if (l) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "#liquid step %.2f ms on %d thread%s", double(l->liquidStepMs()),
                  l->liquidThreads(), l->liquidThreads() == 1 ? "" : "s");
    line += buf;
  }
  return line;
}

}  // namespace tess
