#pragma once
// The game as the engine sees it: it holds the shared editor state, the settings file and the
// notices, steps physics and liquid after the end phase, and adds the
// game's state to the runner's dump.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Notices.h"
#include "core/Settings.h"
#include "core/SharedState.h"
#include "platform/app/Engine.h"

namespace tess {

/// Per-scene systems the game steps after the end phase (physics world, liquid world ...).
class FrameStepper {
 public:
  virtual ~FrameStepper() = default;
  virtual void stepPhysics() {}
  virtual void stepLiquid() {}
};

class Game : public EngineClient {
 public:
  explicit Game(Engine& engine);
  ~Game() override;

  Engine& engine() { return engine_; }
  SharedState& state() { return state_; }
  Settings& settings() { return settings_; }
  const Settings& settings() const { return settings_; }

  /// The world point of the primary pointer through the camera under it (topmost camera first);
  /// without cameras, through the whole display.
  Vec2 pointerWorld() const;
  /// Index of the camera whose port holds the pointer (topmost first), or kNoCamera.
  int cameraUnderPointer() const;

  /// Plays the click sound at a priority.
  void playClick(int priority);
  /// Plays a sound of the assets folder at a priority; each file is loaded once.
  void playSound(const std::string& file, int priority);
  /// How often each sound went through playSound, by file (for the dump).
  const std::map<std::string, int>& soundsPlayed() const { return soundsPlayed_; }

  /// A screen shader of the assets' shaders folder (fragment stage only), compiled once for the
  /// life of the game; kNone when it does not compile.
  ShaderId effectShader(const std::string& file);

  /// The panel column's cached image must be drawn again (widgets call this when their look changes).
  void invalidatePanelImage() { panelImageDirty_ = true; }
  bool panelImageDirty() const { return panelImageDirty_; }
  void clearPanelImageDirty() { panelImageDirty_ = false; }

  /// The notices the bases raise and the features handle.
  Notices& notices() { return notices_; }

  /// Systems of the current scene that step after the end phase.
  void setStepper(FrameStepper* s) { stepper_ = s; }

  // EngineClient
  void stepPhysics() override;
  void stepLiquid() override;
  /// The final composite: the scene's screen effects put the frame on the screen (the notice
  /// FrameComposite); without effects the frame goes up as it is, unless `graphics` is 0.
  void composite(Renderer& r) override;
  void dumpState(nlohmann::json& out) override;
  std::string overlayStats() override;
  /// Raises SceneEnding for the features (also when the game itself ends).
  void sceneEnding() override;
  /// Raises AppSuspending for the features.
  void suspending() override;

  /// Extra dump sections later systems add (panel, undo, liquid ...), by key.
  void addDumpSection(const std::string& key, std::function<void(nlohmann::json&)> f);

 private:
  Engine& engine_;
  SharedState state_;
  Settings settings_;
  Notices notices_;
  SoundId click_ = -1;
  std::map<std::string, SoundId> sounds_;
  std::map<std::string, int> soundsPlayed_;
  std::map<std::string, ShaderId> shaders_;
  bool panelImageDirty_ = true;
  FrameStepper* stepper_ = nullptr;
  std::vector<std::pair<std::string, std::function<void(nlohmann::json&)>>> dumpSections_;
};

/// The scene names.
inline constexpr const char* kSceneMainMenu = "tessaly_room_mainMenu";
inline constexpr const char* kSceneSandbox = "tessaly_room_sandbox";

}  // namespace tess
