#include "shell/SceneKeeper.h"

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>

#include "core/Element.h"
#include "core/SceneFile.h"
#include "platform/core/Log.h"
#include "shell/SceneStore.h"
#include "shell/ScenesPanel.h"

namespace tess {

namespace {
uint64_t textHash(const std::string& text) { return uint64_t(std::hash<std::string>{}(text)); }
}  // namespace

void logic_scenes::onCreate() {
  GameObject::onCreate();
  autosave_i = 0;
  continueQuestion = dropQuestion = -1;
  restarting = false;
  autosaves = 0;
  if (scenes_fileHasContent(scenes_autosaveFile(engine())))
    continueQuestion = engine().dialogs().ask(kContinueQuestion);
}

void logic_scenes::markSaved() {
  savedHash_ = textHash(scene_save(world()));
  baseline_ = true;
}

void logic_scenes::onMain() {
  GameObject::onMain();
  tellWrites(false);
  // The frame drawn since the thumbnails were asked for shows the world without editing marks.
  if (!thumbnails_.empty() && engine().frameCount() > thumbnailsAsked_) writeThumbnails();
  // The state the scene was entered with is no change; taken once everything of it exists.
  if (!baseline_) markSaved();

  for (const std::string& file : engine().input().droppedFiles()) {
    if (world().count<map>() == 0) {
      load(file);
    } else if (dropQuestion < 0) {
      dropped = file;
      dropQuestion = engine().dialogs().ask(kReplaceQuestion);
    }
  }

  if (state().simulationIsRunning) return;
  if (++autosave_i >= kAutosaveFrames) {
    autosave_i = 0;
    autosave();
  }
}

void logic_scenes::onDialog(const DialogAnswer& a) {
  GameObject::onDialog(a);
  Engine& e = engine();
  if (continueQuestion >= 0 && a.id == continueQuestion) {
    continueQuestion = -1;
    if (question_async_dialog(e, a.id)) load(scenes_autosaveFile(e));
    else scenes_moveSlot(scenes_autosaveFile(e), scenes_lastSessionFile(e));
  }
  if (dropQuestion >= 0 && a.id == dropQuestion) {
    dropQuestion = -1;
    if (question_async_dialog(e, a.id)) load(dropped);
    dropped.clear();
  }
}

void logic_scenes::load(const std::string& file) {
  flushWrites();  // the file may be on its way to the disk
  scenes_load(world(), file);
  markSaved();
}

void logic_scenes::autosave(bool lastFrame) {
  std::string text = scene_save(world());
  const uint64_t h = textHash(text);
  if (baseline_ && h == savedHash_) return;
  Engine& e = engine();
  const std::string file = scenes_autosaveFile(e);
  writeBehind(file, std::move(text), [h](World& w, bool ok, const std::string& why) {
    if (logic_scenes* k = sceneKeeper(w)) k->autosaveWritten(h, ok, why);
  });
  if (lastFrame) scenes_writeThumbnail(e, scenes_thumbOf(file));
  else thumbnailFromNextFrame(scenes_thumbOf(file));
}

void logic_scenes::autosaveWritten(uint64_t hash, bool ok, const std::string& why) {
  (void)why;  // the writer's failure is logged once by tellWrites
  if (!ok) return;
  Engine& e = engine();
  // "Last session" lasts until the next autosave.
  scenes_delete(StoredScene{"", scenes_lastSessionFile(e), scenes_thumbOf(scenes_lastSessionFile(e)), true});
  savedHash_ = hash;
  baseline_ = true;
  ++autosaves;
  debugLog("autosave written");
}

void logic_scenes::writeBehind(const std::string& file, std::string text, SceneWritten done) {
  auto it = std::find_if(writes_.begin(), writes_.end(), [&](const SceneWrite& w) { return w.file->path() == file; });
  if (it == writes_.end()) {
    writes_.push_back(SceneWrite{std::make_unique<FileBehind>(file), nullptr, false});
    it = writes_.end() - 1;
  }
  it->done = std::move(done);
  it->file->hand(std::move(text));
}

void logic_scenes::flushWrites() { tellWrites(true); }

bool logic_scenes::writing() const {
  return std::any_of(writes_.begin(), writes_.end(), [](const SceneWrite& w) { return bool(w.done); });
}

void logic_scenes::tellWrites(bool wait) {
  for (SceneWrite& w : writes_) {
    const std::optional<FileBehind::Outcome> last = wait ? w.file->flush() : w.file->finished();
    if (!last) continue;
    if (!last->ok && !w.failing) debugLog("scene file not written: " + w.file->path() + " (" + last->why + ")");
    w.failing = !last->ok;
    // Taken out first: what it does may hand the file a new text.
    SceneWritten done = std::move(w.done);
    w.done = nullptr;
    if (done) done(world(), last->ok, last->why);
  }
}

void logic_scenes::thumbnailFromNextFrame(const std::string& path) {
  if (std::find(thumbnails_.begin(), thumbnails_.end(), path) == thumbnails_.end()) thumbnails_.push_back(path);
  thumbnailsAsked_ = engine().frameCount();
  state().thumbnailFrame = 1;
}

void logic_scenes::writeThumbnails() {
  if (thumbnails_.empty()) return;
  for (const std::string& path : thumbnails_) scenes_writeThumbnail(engine(), path);
  thumbnails_.clear();
  state().thumbnailFrame = 0;
  // The grid shows the new pictures.
  if (gui_layer_scenes* p = scenesPanel(world())) p->refreshPanel();
}

void logic_scenes::suspending() {
  writeThumbnails();
  autosave(true);
  flushWrites();  // the game may be ended unasked
}

void logic_scenes::sceneEnding() {
  // No frame comes any more: what waits is written from the last one, as it was.
  writeThumbnails();
  autosave(true);
  flushWrites();
  // Restarting is starting afresh: what there was waits as "Last session" instead of asking.
  if (restarting) scenes_moveSlot(scenes_autosaveFile(engine()), scenes_lastSessionFile(engine()));
}

void logic_scenes::dump(nlohmann::json& out) const {
  GameObject::dump(out);
  out["autosave_i"] = autosave_i;
  out["continueQuestion"] = continueQuestion;
  out["dropQuestion"] = dropQuestion;
  out["autosaves"] = autosaves;
  out["restarting"] = restarting;
}

logic_scenes* sceneKeeper(World& world) { return world.first<logic_scenes>(); }

}  // namespace tess
