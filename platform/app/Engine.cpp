/*
 * Runs the program's frame and owns what it needs: scenes, layers, cameras, world, renderer, audio
 * and dialogs. Each frame passes input to the dialogs first, then runs the world's phases and the
 * client's physics and liquid steps, draws, and only at the end applies a requested scene change.
 * A modal dialog halts the logic and physics but not the drawing. A renderer must be in place
 * before the first frame, through setRenderer or loadAssets.
 */
#include "platform/app/Engine.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/settings/IniFile.h"
#include "platform/render/NullRenderer.h"

namespace tess {

namespace {
using Clock = std::chrono::steady_clock;
double ms(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}
}  // namespace

// The default way to show the app target: drawn once at full scale and opacity, or not at all if
// there is none. A client may override it.
void EngineClient::composite(Renderer& r) {
  if (r.appTarget() != kNone) r.drawTarget(r.appTarget(), 0, 0, 1, 1, 0, colors::white, 1);
}

Engine::Engine(EngineConfig cfg) : cfg_(std::move(cfg)) {
  prefDir_ = prefPath(cfg_.configDir);
  services_.setAnalyticsFile(prefDir_ + "analytics.log");
  services_.setDryRun(cfg_.dryRunServices);
  // The root class and its tag are set up before the World is made, since the World is handed this
  // registry.
  registry_.addRoot("entity", [] { return std::make_unique<Entity>(); });
  ClassTag<Entity>::id = registry_.find("entity");
  world_ = std::make_unique<World>(*this, registry_);
  audio_.init(cfg_.audioDevice);
  setCpuCount(SDL_GetCPUCount());
}

Engine::~Engine() {
  // Entities go first, while the world, renderer and audio they may use still exist; the renderer
  // and audio follow.
  world_->clearAll();
  world_.reset();
  renderer_.reset();
  audio_.shutdown();
}

void Engine::setRenderer(std::unique_ptr<Renderer> r) { renderer_ = std::move(r); }

void Engine::loadAssets() {
  images_.loadAll(cfg_.assetDir);
  // The null renderer steps in only if none was set before, so a program that draws calls
  // setRenderer first.
  if (!renderer_) renderer_ = makeNullRenderer(images_, fonts_);
}

std::string Engine::assetPath(const std::string& file) const { return cfg_.assetDir + "/" + file; }

// --- scenes -------------------------------------------------------------------------------

void Engine::addScene(SceneDef def) {
  for (auto& s : scenes_)
    if (s.name == def.name) {
      // A scene of the same name is replaced in place, so names stay unique and lookups by name
      // have one answer.
      s = std::move(def);
      return;
    }
  scenes_.push_back(std::move(def));
}

bool Engine::hasScene(const std::string& name) const {
  return std::any_of(scenes_.begin(), scenes_.end(), [&](const SceneDef& s) { return s.name == name; });
}

void Engine::gotoScene(const std::string& name) {
  if (!hasScene(name)) {
    debugLog("no scene named " + name);
    return;
  }
  // Only the latest request is kept: two calls in one frame lead to the second scene alone.
  pendingScene_ = name;
  pendingChange_ = true;
  // The very first scene is built at once, so that frame 0 has something to run. Any later change
  // waits for the end of the frame, when no entity is in the middle of a phase.
  if (frame_ == 0 && sceneName_.empty()) applySceneChange();
}

void Engine::restartScene() { gotoScene(sceneName_); }

void Engine::applySceneChange() {
  if (!pendingChange_) return;
  pendingChange_ = false;
  const SceneDef* def = nullptr;
  for (auto& s : scenes_)
    if (s.name == pendingScene_) def = &s;
  if (!def) return;
  // The client hears of the end while the old scene's entities and layers are still there; the
  // first scene has no predecessor to end.
  if (client_ && !sceneName_.empty()) client_->sceneEnding();
  // A press held across the change belongs to the scene that is gone.
  input_.voidPress();
  world_->clearForSceneChange();
  // Layer ids start again from 0 with each scene, so an id kept from the previous scene must not
  // be reused.
  layers_.clear();
  addLayer("default", 0);
  cameras_ = {};
  sceneName_ = def->name;
  sceneW_ = def->width;
  sceneH_ = def->height;
  if (renderer_) renderer_->resetTarget();
  auto build = def->build;  // the builder may add scenes; keep our own copy
  if (build) build(*this);
  // The world settles what the builder made before it is told that the scene has started.
  world_->settle();
  world_->sceneStarted();
}

LayerId Engine::addLayer(const std::string& name, int depth) {
  LayerId existing = layerId(name);
  if (existing != kNone) {
    // Adding a known name only changes its depth; its id, visibility and draw callbacks stay.
    layers_[size_t(existing)].depth = depth;
    return existing;
  }
  layers_.push_back(Layer{name, depth, true, {}, {}});
  // An id is the layer's index, so within a scene layers are appended and never reordered;
  // drawWorld sorts a separate list of ids.
  return LayerId(layers_.size() - 1);
}

LayerId Engine::layerId(const std::string& name) const {
  for (size_t i = 0; i < layers_.size(); ++i)
    if (layers_[i].name == name) return LayerId(i);
  return kNone;
}

Layer* Engine::layer(LayerId id) {
  // The pointer returned below is good only until the next addLayer, as the vector may move its
  // elements when it grows.
  if (id < 0 || size_t(id) >= layers_.size()) return nullptr;
  return &layers_[size_t(id)];
}

void Engine::setLayerVisible(const std::string& name, bool on) {
  if (Layer* l = layer(name)) l->visible = on;
}

Vec2 Engine::displayToWorld(Vec2 p, int cam) const {
  if (cam < 0 || cam > 1 || !cameras_[size_t(cam)].enabled) {
    // Without cameras the scene is shown on the whole display.
    return Vec2{p.x * float(sceneW_) / kDisplayW, p.y * float(sceneH_) / kDisplayH};
  }
  const Camera& c = cameras_[size_t(cam)];
  // An empty port would mean dividing by zero, so the point itself or the view's corner is
  // returned instead.
  if (c.port.w <= 0 || c.port.h <= 0) return c.view.x == 0 ? p : Vec2{c.view.x, c.view.y};
  // The offset into the port is scaled to the view: with a view at x = 100, 800 wide, and a port
  // at 0, 400 wide, display x = 100 gives 100 + 100 * 800 / 400 = 300.
  return Vec2{c.view.x + (p.x - c.port.x) * c.view.w / c.port.w,
              c.view.y + (p.y - c.port.y) * c.view.h / c.port.h};
}

Vec2 Engine::pointerWorld(int cam) const {
  const PointerState& p = input_.pointer();
  return displayToWorld(Vec2{p.x, p.y}, cam);
}

// --- the frame -------------------------------------------------------------------------------

void Engine::frame() {
  auto t0 = Clock::now();
  // Keys of the window itself, whatever the game or a dialog does with the rest.
  if (input_.deviceKeyReleased(Key::F3)) timingOverlay_ = !timingOverlay_;
  if (input_.deviceKeyPressed(Key::F11)) fullscreen_ = !fullscreen_;

  // An open dialog owns the input, including the tap that answers it: the game sees none of
  // this frame's presses, releases, gestures or keys.
  bool dialogOwnsInput = dialogs_.anyOpen();
  // Whether a dialog is open was read before this call, because the call may close it; asked
  // afterwards, the answering tap would reach the game.
  dialogs_.handleInput(input_);
  if (dialogOwnsInput) input_.yieldToDialog();
  for (const DialogAnswer& a : dialogs_.takeAnswers()) {
    // The pointer is set only while this answer is delivered, since the list it points into is
    // gone after the loop.
    currentAnswer_ = &a;
    world_->deliverDialog(a);
    currentAnswer_ = nullptr;
  }
  auto t1 = Clock::now();

  // Asked after the answers are delivered, so a modal dialog answered in this frame no longer
  // pauses it, and one opened by a handler already does.
  bool paused = dialogs_.modalOpen();
  if (!paused) {
    world_->runPhase(World::Phase::Begin);
    world_->runTimers();
    world_->runPhase(World::Phase::Main);
    world_->runPhase(World::Phase::End);
  }
  auto t2 = Clock::now();
  if (!paused && client_) client_->stepPhysics();
  auto t3 = Clock::now();
  if (!paused && client_) client_->stepLiquid();
  auto t4 = Clock::now();

  drawWorld();
  auto t5 = Clock::now();
  renderer_->endFrame();
  auto t6 = Clock::now();

  // The smoothed rate below uses the total: 4 ms of work counts as 1000 / 4 = 250 frames a second,
  // and the floor of 0.05 ms rules out a division by zero.
  times_ = FrameTimes{ms(t0, t1), ms(t1, t2), ms(t2, t3), ms(t3, t4), ms(t4, t5), ms(t5, t6), ms(t0, t6)};
  // How many frames a second the work alone would allow, smoothed over about a second.
  fpsReal_ += (1000.0 / std::max(times_.total, 0.05) - fpsReal_) * (1.0 / R);
  ++frame_;
  if (pendingChange_) applySceneChange();
}

void Engine::drawWorld() {
  Renderer& r = *renderer_;
  r.beginFrame(windowW_, windowH_);
  // Layers back to front: larger depth first, ties in creation order of the layers.
  std::array<LayerId, 32> sorted{};
  size_t n = std::min(layers_.size(), sorted.size());
  for (size_t i = 0; i < n; ++i) sorted[i] = LayerId(i);
  // Insertion sort: stable, and no allocation in the frame (a handful of layers).
  for (size_t i = 1; i < n; ++i)
    for (size_t j = i; j > 0 && layers_[size_t(sorted[j - 1])].depth < layers_[size_t(sorted[j])].depth; --j)
      std::swap(sorted[j - 1], sorted[j]);

  // Bit i stands for layer id i, not for its place in the drawing order: with layers 0 and 2
  // visible, shown is 5.
  uint64_t shown = 0;
  for (size_t i = 0; i < layers_.size() && i < 64; ++i)
    if (layers_[i].visible) shown |= uint64_t(1) << i;
  auto drawCamera = [&](int cam, const Rect& view, const Rect& port) {
    r.setCamera(view, port);
    for (size_t i = 0; i < n; ++i) {
      Layer& l = layers_[size_t(sorted[i])];
      if (!l.visible) continue;
      if (l.beginDraw) l.beginDraw(cam);
      world_->drawLayer(sorted[i], cam);
      if (l.endDraw) l.endDraw(cam);
    }
    // Runs once per camera, after all its layers, so what it draws lies on top of them.
    world_->drawEnd(cam, shown);
  };

  if (usesCameras()) {
    for (int cam = 0; cam < 2; ++cam)
      if (cameras_[size_t(cam)].enabled) drawCamera(cam, cameras_[size_t(cam)].view, cameras_[size_t(cam)].port);
  } else {
    drawCamera(kNoCamera, Rect{0, 0, float(sceneW_), float(sceneH_)}, Rect{0, 0, float(kDisplayW), float(kDisplayH)});
  }

  if (r.appTargetEnabled()) {
    r.setComposite();
    if (client_) client_->composite(r);
    else EngineClient{}.composite(r);
  }
  // From here on drawing goes over the finished picture, later calls on top: the world's overlay,
  // then dialogs, then the timing box.
  r.setOverlay();
  world_->overlay(shown);
  dialogs_.draw(r, fonts_, uiFont_);
  if (timingOverlay_) drawTimingOverlay();
}

void Engine::drawTimingOverlay() {
  Renderer& r = *renderer_;
  char buf[256];
  std::snprintf(buf, sizeof buf,
                "fps %.0f (could %.0f)#input %.2f ms#logic %.2f ms#physics %.2f ms#liquid %.2f ms#draw %.2f ms#present %.2f ms",
                fps_, fpsReal_, times_.input, times_.logic, times_.physics, times_.liquid, times_.draw,
                times_.present);
  std::string text = buf;
  if (client_) {
    std::string extra = client_->overlayStats();
    if (!extra.empty()) text += "#" + extra;
  }
  // The renderer keeps its colour and font between calls, so both are put back at the end.
  Color keep = r.color();
  FontId keepFont = r.font();
  r.setColor(colors::black);
  r.setAlpha(0.6f);
  // Each # starts a new line. The fixed text has six, hence 7 lines; with a line height of 20 the
  // box ends at 22 + 140 = 162.
  int lines = 1;
  for (char ch : text) lines += ch == '#';
  float lineH = float(fonts_.lineHeight(uiFont_));
  r.drawRect(kDisplayW - 330, 10, kDisplayW - 10, 22 + lineH * float(lines), false);
  r.setAlpha(1);
  r.setColor(Color::rgb(0xFFB23F));
  r.setFont(uiFont_);
  r.drawText(kDisplayW - 320, 16, text);
  r.setColor(keep);
  r.setFont(keepFont);
}

// --- dump -----------------------------------------------------------------------------------

void Engine::dump(nlohmann::json& out) {
  using nlohmann::json;
  out["frame"] = frame_;
  out["scene"] = sceneName_;
  out["scene_size"] = {{"w", sceneW_}, {"h", sceneH_}};
  out["display"] = {{"w", kDisplayW}, {"h", kDisplayH}};
  json cams = json::array();
  for (const Camera& c : cameras_)
    cams.push_back({{"enabled", c.enabled},
                    {"view", {{"x", c.view.x}, {"y", c.view.y}, {"w", c.view.w}, {"h", c.view.h}}},
                    {"port", {{"x", c.port.x}, {"y", c.port.y}, {"w", c.port.w}, {"h", c.port.h}}}});
  out["cameras"] = cams;
  json layers = json::array();
  for (const Layer& l : layers_) layers.push_back({{"name", l.name}, {"depth", l.depth}, {"visible", l.visible}});
  out["layers"] = layers;
  json ents = json::array();
  for (Entity* e : world_->all()) {
    json j;
    e->dump(j);
    ents.push_back(std::move(j));
  }
  out["entities"] = ents;
  json dl = json::array();
  for (const auto& d : dialogs_.open()) {
    const char* kind = d.kind == DialogKind::Question ? "question"
                       : d.kind == DialogKind::Message ? "message"
                       : d.kind == DialogKind::BlockingMessage ? "blocking_message" : "prompt";
    json buttons = json::array();
    for (const auto& b : Dialogs::buttonsOf(d))
      buttons.push_back({{"label", b.label}, {"x", b.rect.x}, {"y", b.rect.y}, {"w", b.rect.w}, {"h", b.rect.h}});
    dl.push_back({{"id", d.id}, {"kind", kind}, {"text", d.text}, {"buttons", buttons}});
  }
  out["dialogs"] = dl;
  out["audio"] = {{"music", audio_.musicPlaying()}, {"music_file", audio_.musicPath()},
                  {"master_volume", audio_.masterVolume()}, {"sounds_played", audio_.soundsPlayed()}};
  out["services"] = services_.reported();
  out["window"] = {{"fullscreen", fullscreen_}};
  out["render"] = {{"draw_calls", renderer_->stats().drawCalls}, {"app_target", renderer_->appTargetEnabled()}};
  // The client gets the object once the engine's own keys are in it, so it can add to them.
  if (client_) client_->dumpState(out);
  out["log"] = takeLogLines();
}

}  // namespace tess
