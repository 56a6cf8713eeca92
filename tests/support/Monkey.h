#pragma once
// The monkey: a seeded player of real input. It presses what is on the screen the way hands do
// (presses held 1 to 12 frames, drags that wander, two-finger pans and pinches, the wheel, keys,
// taps on the open dialog's buttons), with its presses weighted toward the live widgets it has
// used least, so that it walks every panel, places every element a panel places and moves every
// slider it meets; it starts and stops runs and undoes as a user does, since those are widgets
// and keys too. Between gestures it checks that the game is sound (MonkeyChecks).
//
// Everything it does is a line of a runner script, so a run is a script: the lines go to a file
// as they are played, and a failing run can be replayed by tessaly-sim or by replayLines, and cut
// down by shrinkLines (delta debugging over its lines) to what still fails. Checks that need to
// know what the monkey meant (a tap on a dialog's button must answer it) are comment lines of
// the script (`# monkey ...`), which tessaly-sim skips and replayLines obeys.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/runner/Runner.h"

namespace tess::test {

/// A fault the checks found: its kind (what a replay must show again) and the detail.
struct MonkeyFault {
  std::string kind;    ///< one word: "nan", "liquid-limit", "dialog-open", "script", "scene" ...
  std::string detail;  ///< what was wrong, for people
  uint64_t frame = 0;  ///< the game's frame when it was found
};

/// Everything a run measured.
struct MonkeyFigures {
  uint64_t frames = 0;       ///< frames played, over every life
  int gestures = 0;
  int lives = 0;             ///< games started (the game may end through its own dialogs)
  double worstFrameMs = 0;   ///< slowest frame outside loading and explosions
  uint64_t worstFrameAt = 0; ///< its frame number in its life
  int worstFrameLife = 0;
  std::string worstFrameScene;
  std::string worstFrameParts;  ///< where its time went (ms), the panel shown and the line before it
  /// When the slowest frame took over kSlowFrameKeptMs: the script of its life up to it, with the
  /// life's game seed and settings, so that it can be replayed and studied (in another build).
  std::vector<std::string> worstFrameLines;
  uint64_t worstFrameGameSeed = 0;
  std::string worstFrameSettings;
  bool worstFrameNew = false;  ///< the last frame was the slowest so far (for the one who keeps the lines)
  static constexpr double kSlowFrameKeptMs = 50;
  double totalFrameMs = 0;   ///< sum of the frames' times (for the mean)
  int slowFrames = 0;        ///< frames over 100 ms outside loading and explosions
  uint64_t runningFrames = 0;  ///< frames of a run of the simulation
  /// Heap in use (bytes) each time the main menu settles after a visit of the sandbox.
  std::vector<long long> menuHeap;
  long long peakHeap = 0;
  int maxParticles = 0;
  int maxEntities = 0;
  int maxDialogs = 0;
  int dialogTaps = 0;        ///< gestures that began on an open dialog's button
  int dialogAnswers = 0;     ///< of those, the ones released on the same button
  std::set<std::string> panels;       ///< panel classes shown
  std::set<std::string> placed;       ///< element classes that had a live instance
  std::set<std::string> pressed;      ///< widget classes pressed
  std::set<std::string> tunedPanels;  ///< panels whose slider knobs were dragged
  std::set<std::string> sliderPanels; ///< panels seen with slider knobs on them
  std::set<std::string> cells;        ///< pick-grid cells seen (grid class#cell)
  std::map<std::string, int> gestureKinds;

  /// How much the heap grew between visits of the main menu: the least of the last third of the
  /// samples over the least of the middle third. The first third is left out: the first visits
  /// of the panels and elements fill the caches the game keeps (0 with fewer than six samples).
  long long heapGrowth() const;
};

/// Called after every frame a script runs (the picture checks hook in here).
using FrameHook = std::function<void(Runner&)>;

/// The soundness checks run between gestures: the scene is one of the game's, every entity and
/// body stands at finite numbers, the liquid holds no more particles than its limit and the
/// settings allow and every particle is finite.
std::optional<MonkeyFault> checkGame(Runner& r);

/// Runs script lines in a game, the `# monkey` check lines included, with checkGame after every
/// line that ran frames. `hook` runs after every frame. Nothing when every check held.
class LinePlayer {
 public:
  LinePlayer(Runner& r, FrameHook hook = {}) : r_(r), hook_(std::move(hook)) {}
  /// Runs one line; the fault it found, if any.
  std::optional<MonkeyFault> line(const std::string& text);
  /// Frame times are measured here (a frame inside a scene change or an explosion is left out).
  void setFigures(MonkeyFigures* f, int life) {
    fig_ = f;
    life_ = life;
  }

 private:
  std::optional<MonkeyFault> directive(const std::string& text);
  void frame();
  Runner& r_;
  FrameHook hook_;
  MonkeyFigures* fig_ = nullptr;
  int life_ = 0;
  // What the `# monkey dialog-...` lines saw: the top dialog when the press began, the buttons
  // under the press and under the release, and whether that dialog was still on top at the release.
  int noted_ = -1;
  int pressedOn_ = -1, releasedOn_ = -1;
  bool unchanged_ = false;
  std::string lastScene_;
  std::string lastAction_;  ///< the last line that was not frames or a check (for the figures)
  bool settleMenu_ = false;
  int menuFrames_ = 0;
};

struct MonkeyOptions {
  uint64_t seed = 1;
  uint64_t frames = 20000;     ///< frames to play over all lives
  /// Where each game's lines go as they are played (empty: nowhere), and beside it, as
  /// scriptPath + ".ini", the settings file that game started with.
  std::string scriptPath;
  std::string assetDir = TESSALY_ASSET_DIR;
  bool gl = false;             ///< real GL frames (the runner's --gl)
  FrameHook hook;              ///< after every frame
  /// Right after each game is made, before its first frame (a test may install its renderer).
  std::function<void(Runner&)> onStart;
  /// When a game ends, or play() does, or endLife() is called: the game's seed, the settings
  /// file it started with (empty: none) and its lines.
  std::function<void(uint64_t seed, const std::string& settings, const std::vector<std::string>& lines)> onLifeEnd;
  /// Whether the monkey may press F3 and F7, whose timing overlay and frame-rate benchmark show
  /// figures of the wall clock (runs that compare pictures leave them out).
  bool timingOverlay = true;
  /// Sandbox frames after which the monkey heads home to the main menu (for the memory figure).
  int homeEvery = 6000;
};

class Monkey {
 public:
  explicit Monkey(MonkeyOptions o);
  ~Monkey();
  /// Plays until the frames are used up or a check fails; the fault, if any.
  std::optional<MonkeyFault> play();
  /// Ends the game being played (onLifeEnd hears of it); the next play() starts a new one.
  void endLife();
  const MonkeyFigures& figures() const { return fig_; }
  /// The lines of the life being played (or the one that failed) and the game seed it started with.
  const std::vector<std::string>& lines() const { return lines_; }
  uint64_t lifeSeed() const { return lifeSeed_; }
  /// The settings file that game started with (empty when it started without one).
  const std::string& lifeSettings() const { return lifeSettings_; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  MonkeyOptions o_;
  MonkeyFigures fig_;
  std::vector<std::string> lines_;
  uint64_t lifeSeed_ = 0;
  std::string lifeSettings_;
};

/// A new game with the given seed and settings folder, quiet, the test assets.
std::unique_ptr<Runner> startGame(uint64_t seed, const std::string& configDir,
                                  const std::string& assetDir = TESSALY_ASSET_DIR, bool gl = false);

/// Replays lines in a fresh game, from a settings folder holding `settings` as its settings file
/// (none when empty), with every check; the first fault.
std::optional<MonkeyFault> replayLines(const std::vector<std::string>& lines, uint64_t seed,
                                       const std::string& settings = {}, FrameHook hook = {});

/// Delta debugging over lines: the smallest list (1-minimal: no single line can go) that `fails`
/// still answers true for. The failing list itself must fail. `budget` caps the number of tries.
std::vector<std::string> shrinkLines(std::vector<std::string> lines,
                                     const std::function<bool(const std::vector<std::string>&)>& fails,
                                     int budget = 4000);

/// Heap bytes in use now (the allocator's count; the sanitizer's under AddressSanitizer).
long long heapInUse();

/// The header a monkey script starts with: how to replay it.
std::string monkeyScriptHeader(uint64_t monkeySeed, int life, uint64_t gameSeed);

}  // namespace tess::test
