#pragma once
// logic_scenes: what keeps the sandbox's work from being lost. On entry it offers the autosave
// of the last session ("Continue where you left off?": yes loads it, no keeps it as the "Last
// session" slot of the scenes panel until the next autosave). While stopped it writes the
// autosave every 60 seconds when the scene has changed, again when the scene ends (the main
// menu, a restart, the end of the application), and whenever the system sends the game to the
// background (a phone's home key, after which it may be killed unasked), so nothing built is
// lost. The sandbox's own home button opens the root panel and is no way out. A scene file
// dropped onto the window loads after the panel's question when the scene holds elements.
//
// "Changed" compares the scene's saved text with the one last written or loaded, so an edit
// undone again, or a run that moved nothing, is no change.
//
// Scene files are written behind the frame: the frame hands a file's text to a writer of the
// file's own (FileBehind) and goes on, a newer text for the same file taking the place of one
// still waiting; how the write went is told on the frame after it finished (a failure logged
// once until that file is written again), and the scene's end waits for every text.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/GameObject.h"
#include "platform/core/Files.h"
#include "shell/SceneStore.h"

namespace tess {

/// Frames between two autosaves while stopped.
inline constexpr int kAutosaveFrames = 60 * R;
inline constexpr const char* kContinueQuestion = "Continue where you left off?";
inline constexpr const char* kReplaceQuestion = "Replace the current scene?";

class logic_scenes : public GameObject {
 public:
  int autosave_i = 0;         ///< stopped frames since the last autosave check
  int continueQuestion = -1;  ///< id of "Continue where you left off?", or -1
  int dropQuestion = -1;      ///< id of "Replace the current scene?" for a dropped file, or -1
  std::string dropped;        ///< the dropped file waiting for that answer
  bool restarting = false;    ///< the scene ends by a restart: its autosave becomes "Last session"
  int autosaves = 0;          ///< autosaves written in this scene

  void onCreate() override;
  void onMain() override;
  void onDialog(const DialogAnswer& a) override;
  void dump(nlohmann::json& out) const override;

  /// Writes the autosave slot when the scene changed since it was last written or loaded; its
  /// thumbnail from the next frame, or at once when no frame may come (`lastFrame`).
  void autosave(bool lastFrame = false);
  /// The scene is about to end: the last autosave, and a restart's hand-over to "Last session".
  void sceneEnding();
  /// The system sends the game to the background and may end it unasked: everything now.
  void suspending();
  /// The scene now is what was written or loaded (no change to save).
  void markSaved();
  /// Loads a scene file as the scenes panel's Load does (after its question), and takes it as
  /// the scene's unchanged state.
  void load(const std::string& file);
  /// Writes the thumbnail of a scene just saved from the next frame, which is drawn without the
  /// marks of editing (see SharedState::thumbnailFrame).
  void thumbnailFromNextFrame(const std::string& path);
  /// Hands a scene file's text to its writer; `done` is told how the write went on the frame
  /// after it finished (of two texts handed before the first was written, the newer's `done`).
  void writeBehind(const std::string& file, std::string text, SceneWritten done);
  /// Waits until every scene file handed over is written, and tells how each went.
  void flushWrites();
  /// A write handed over has not been told yet.
  bool writing() const;

 private:
  /// One scene file's writer and what waits to be told of its write.
  struct SceneWrite {
    std::unique_ptr<FileBehind> file;
    SceneWritten done;
    bool failing = false;  ///< its last write failed and the log said so
  };
  /// Tells the writes that finished (all of them, waiting, when `wait`).
  void tellWrites(bool wait);
  /// The autosave's write went as told.
  void autosaveWritten(uint64_t hash, bool ok, const std::string& why);

  std::vector<SceneWrite> writes_;
  /// Writes the waiting thumbnails from the last frame drawn, and draws with the marks again.
  void writeThumbnails();

  std::vector<std::string> thumbnails_;  ///< thumbnails waiting for their frame
  uint64_t thumbnailsAsked_ = 0;         ///< the frame they were asked in
  uint64_t savedHash_ = 0;
  bool baseline_ = false;  ///< savedHash_ holds the state at entry or a later save
};

/// The sandbox's logic_scenes, or nullptr.
logic_scenes* sceneKeeper(World& world);

}  // namespace tess
