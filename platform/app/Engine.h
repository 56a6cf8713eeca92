#pragma once
// The engine: one running game. It owns the platform services (renderer, images, fonts, input,
// audio, dialogs, settings path, random source), the scenes and the live entities, and runs one
// frame at a time:
//   input -> dialogs -> begin -> timers -> main -> end -> physics -> liquid
//   -> world draw per camera (layers, then draw-end) -> composite -> overlay -> present.
// The desktop loop (App) and the headless runner both drive frame(); neither adds logic of its own.
#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/audio/Audio.h"
#include "platform/core/Random.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/input/Input.h"
#include "platform/render/Fonts.h"
#include "platform/render/ImageStore.h"
#include "platform/render/Renderer.h"
#include "platform/scene/ClassRegistry.h"
#include "platform/scene/World.h"
#include "platform/services/Services.h"

namespace tess {

/// A camera: a view rectangle of the world shown in a port of the logical display.
struct Camera {
  bool enabled = false;
  Rect view;
  Rect port;
};

/// A named drawing layer. Larger depth draws first (further back).
struct Layer {
  std::string name;
  int depth = 0;
  bool visible = true;
  std::function<void(int camera)> beginDraw, endDraw;
};

/// A scene is built by code: a name, a size and a function that creates its contents.
struct SceneDef {
  std::string name;
  int width = kDisplayW, height = kDisplayH;
  std::function<void(Engine&)> build;
};

/// What the game adds to the frame without the platform knowing its classes.
class EngineClient {
 public:
  virtual ~EngineClient() = default;
  /// After the end phase: one physics step, then one liquid step (timed separately).
  virtual void stepPhysics() {}
  virtual void stepLiquid() {}
  /// Puts the application target on the screen (logical display pixels). The default
  /// draws it as it is.
  virtual void composite(Renderer& r);
  /// Adds the game's state to a runner dump.
  virtual void dumpState(nlohmann::json& /*out*/) {}
  /// A line for the timing overlay (the particle count, once liquid exists).
  virtual std::string overlayStats() { return {}; }
  /// The current scene is about to end (a scene change or a restart): every entity still exists.
  virtual void sceneEnding() {}
  /// The system is sending the application to the background (the home key of a phone) or
  /// ending it: it may never run again. Called between frames, before the next frame runs.
  virtual void suspending() {}
};

struct EngineConfig {
  std::string assetDir = "assets";
  std::string configDir;      ///< settings folder; empty = SDL's pref path
  bool audioDevice = true;
  bool headless = false;      ///< null renderer
  bool dryRunServices = false;
};

/// Time spent in each part of the last frame, in milliseconds.
struct FrameTimes {
  double input = 0, logic = 0, physics = 0, liquid = 0, draw = 0, present = 0, total = 0;
};

class Engine {
 public:
  explicit Engine(EngineConfig cfg);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  /// Installs the renderer (GL when a context exists, else null) and loads the art.
  void setRenderer(std::unique_ptr<Renderer> r);
  void loadAssets();
  void setClient(EngineClient* c) { client_ = c; }
  EngineClient* client() const { return client_; }

  // --- scenes ------------------------------------------------------------------------
  void addScene(SceneDef def);
  /// Changes scene between frames (or at once when no frame runs yet).
  void gotoScene(const std::string& name);
  void restartScene();
  const std::string& sceneName() const { return sceneName_; }
  int sceneWidth() const { return sceneW_; }
  int sceneHeight() const { return sceneH_; }
  bool hasScene(const std::string& name) const;

  LayerId addLayer(const std::string& name, int depth);
  LayerId layerId(const std::string& name) const;  ///< kNone when absent
  Layer* layer(LayerId id);
  Layer* layer(const std::string& name) { return layer(layerId(name)); }
  const std::vector<Layer>& layers() const { return layers_; }
  void setLayerVisible(const std::string& name, bool on);

  Camera& camera(int i) { return cameras_[size_t(i)]; }
  const Camera& camera(int i) const { return cameras_[size_t(i)]; }
  bool usesCameras() const { return cameras_[0].enabled || cameras_[1].enabled; }
  /// The world point under a logical display point, seen through camera i.
  Vec2 displayToWorld(Vec2 p, int cam) const;
  /// The primary pointer in world coordinates through camera i (the whole scene without cameras).
  Vec2 pointerWorld(int cam) const;

  // --- the frame ------------------------------------------------------------------------
  /// Runs one frame with the input already fed for it.
  void frame();
  uint64_t frameCount() const { return frame_; }
  const FrameTimes& times() const { return times_; }
  bool timingOverlay() const { return timingOverlay_; }
  /// Shows or hides the timing overlay (F3 toggles it).
  void setTimingOverlay(bool on) { timingOverlay_ = on; }
  /// Frame rate actually achieved and the one that could be (for the benchmark and overlay).
  double fps() const { return fps_; }
  double fpsReal() const { return fpsReal_; }
  /// The desktop loop reports the frame rate it achieved over the last second.
  void setMeasuredFps(double fps) { fps_ = fps; }

  /// Size of the window's drawable in real pixels (the logical display when headless).
  void setWindowSize(int w, int h) { windowW_ = w; windowH_ = h; }
  /// Full screen or a window (F11 toggles it; the desktop host applies it to its window).
  bool fullscreen() const { return fullscreen_; }
  void setFullscreen(bool on) { fullscreen_ = on; }
  /// Ends the application after this frame.
  void quit() { quit_ = true; }
  bool quitRequested() const { return quit_; }

  // --- services ----------------------------------------------------------------------
  World& world() { return *world_; }
  ClassRegistry& registry() { return registry_; }
  Renderer& renderer() { return *renderer_; }
  ImageStore& images() { return images_; }
  Fonts& fonts() { return fonts_; }
  Input& input() { return input_; }
  const Input& input() const { return input_; }
  Audio& audio() { return audio_; }
  Dialogs& dialogs() { return dialogs_; }
  Services& services() { return services_; }
  Random& random() { return random_; }
  const EngineConfig& config() const { return cfg_; }
  /// The settings folder, ending with a slash.
  const std::string& prefDir() const { return prefDir_; }
  /// Processor cores the game plans for: the machine's (at least 1), unless set.
  int cpuCount() const { return cpuCount_; }
  /// Plans for another number of cores (at least 1), as on a smaller or larger machine.
  void setCpuCount(int n) { cpuCount_ = n < 1 ? 1 : n; }
  std::string assetPath(const std::string& file) const;
  /// The dialog answer being delivered right now (nullptr outside delivery).
  const DialogAnswer* currentAnswer() const { return currentAnswer_; }
  /// The font dialogs and the timing overlay use.
  void setUiFont(FontId f) { uiFont_ = f; }

  /// Writes the platform's part of a runner dump (frame, scene, display, cameras, entities, ...).
  void dump(nlohmann::json& out);

 private:
  void applySceneChange();
  void drawWorld();
  void drawTimingOverlay();

  EngineConfig cfg_;
  std::string prefDir_;
  ClassRegistry registry_;
  ImageStore images_;
  Fonts fonts_;
  std::unique_ptr<Renderer> renderer_;
  Input input_;
  Audio audio_;
  Dialogs dialogs_;
  Services services_;
  Random random_;
  std::unique_ptr<World> world_;
  EngineClient* client_ = nullptr;

  std::vector<SceneDef> scenes_;
  std::string sceneName_;
  std::string pendingScene_;
  bool pendingChange_ = false;
  int sceneW_ = kDisplayW, sceneH_ = kDisplayH;
  int cpuCount_ = 1;
  std::vector<Layer> layers_;
  std::array<Camera, 2> cameras_{};

  uint64_t frame_ = 0;
  FrameTimes times_;
  bool timingOverlay_ = false;
  double fps_ = R, fpsReal_ = R;
  bool quit_ = false;
  bool fullscreen_ = false;
  const DialogAnswer* currentAnswer_ = nullptr;
  FontId uiFont_ = kNone;
  int windowW_ = kDisplayW, windowH_ = kDisplayH;
};

}  // namespace tess
