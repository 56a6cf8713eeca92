#pragma once
// The headless runner: the same game and the same frame code, driven by a script instead of a
// person. Tests use it in-process; tessaly-sim wraps it as a program.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "app/GameSetup.h"
#include "platform/app/Host.h"

namespace tess {

struct RunnerOptions {
  std::string configDir;  ///< empty: a fresh temporary folder, removed afterwards
  uint64_t seed = 1;
  bool gl = false;
  std::string assetDir;   ///< empty: "assets" beside the runner
  bool quietLog = false;  ///< keep the debug log off stderr (it still reaches the dump)
};

/// A script error: the line it happened on and what was wrong.
struct ScriptError {
  int line = 0;
  std::string message;
};

class Runner {
 public:
  explicit Runner(RunnerOptions opts);
  ~Runner();

  /// Runs a whole script; nothing on success, else the error that stopped it.
  std::optional<ScriptError> runScript(const std::string& text);
  /// Runs one script line (line number for messages); throws nothing.
  std::optional<std::string> runLine(const std::string& line);

  /// Runs n frames with the input fed so far.
  void frames(int n);
  /// The state as the runner's dump writes it, with `hash`: stateHash() in hexadecimal.
  nlohmann::json dump();
  /// Hash of every element body's pose and velocity and of every liquid particle: equal
  /// exactly when those states are bit-identical.
  uint64_t stateHash();
  /// Writes the composited last frame as PNG (needs GL); false with a reason otherwise.
  bool png(const std::string& path, std::string& why);

  Engine& engine() { return host_->engine(); }
  Game& game() { return *game_; }
  const std::string& configDir() const { return configDir_; }
  bool quitRequested() { return engine().quitRequested(); }

  /// Logical display point of a world point seen through camera `cam`.
  Vec2 worldToDisplay(Vec2 w, int cam);
  /// Where a world point shows on the display: through the topmost camera whose view holds it
  /// (the scene scaled to the display when the scene has no cameras); nothing when none shows it.
  std::optional<Vec2> displayPointOf(Vec2 w);
  /// Taps the centre of the k-th (from 0) live instance of a class, through the camera that
  /// shows it; the reason when there is none or it is off screen.
  std::optional<std::string> click(const std::string& cls, int k);

 private:

  RunnerOptions opts_;
  std::string configDir_;
  bool ownConfigDir_ = false;
  std::unique_ptr<Host> host_;
  std::unique_ptr<Game> game_;
};

}  // namespace tess
