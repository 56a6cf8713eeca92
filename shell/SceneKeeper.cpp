#include "shell/SceneKeeper.h"

#include <functional>
#include <nlohmann/json.hpp>

#include "core/Element.h"
#include "core/SceneFile.h"
#include "platform/core/Log.h"
#include "shell/SceneStore.h"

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
  scenes_load(world(), file);
  markSaved();
}

void logic_scenes::autosave() {
  const std::string text = scene_save(world());
  const uint64_t h = textHash(text);
  if (baseline_ && h == savedHash_) return;
  Engine& e = engine();
  std::string why;
  if (!scene_writeFile(scenes_autosaveFile(e), text, why)) {
    debugLog("autosave not written: " + why);
    return;
  }
  scenes_writeThumbnail(e, scenes_thumbOf(scenes_autosaveFile(e)));
  // "Last session" lasts until the next autosave.
  scenes_delete(StoredScene{"", scenes_lastSessionFile(e), scenes_thumbOf(scenes_lastSessionFile(e)), true});
  savedHash_ = h;
  baseline_ = true;
  ++autosaves;
  debugLog("autosave written");
}

void logic_scenes::sceneEnding() {
  autosave();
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
