/*
 * Passes edit commands from taps and keyboard chords on to the undo stack, the panels and the
 * engine. A chord ends in the same onClick as a tap, so both take one path. Restarting spans two
 * calls: onClick asks, and the answer arrives later in onDialog, with the question's id kept in
 * between.
 */
#include "shell/EditButtons.h"

#include <nlohmann/json.hpp>

#include "core/Element.h"
#include "core/Undo.h"
#include "shell/ModeButtons.h"
#include "shell/SceneKeeper.h"
#include "ui/GuiSurface.h"
#include "ui/Panel.h"

namespace tess {

void gui_general_bUndo::onCreate() {
  sprite = engine().images().find("spr_cmd_Undo");
  gui_button::onCreate();
  isActive = 0;  // nothing to undo yet; the undo stack enables it
}

void gui_general_bUndo::onMain() {
  gui_button::onMain();
  // While the button is inactive the chord does nothing and makes no sound.
  if (isActive && engine().input().chordPressed(Key::Z, true, false)) {
    game().playClick(80);
    onClick();
  }
}

void gui_general_bUndo::onClick() {
  gui_button::onClick();
  if (logic_undo* u = world().first<logic_undo>()) u->undoLast();
}

void gui_general_bRedo::onCreate() {
  sprite = engine().images().find("spr_cmd_Redo");
  gui_button::onCreate();
  isActive = 0;  // nothing undone yet
}

void gui_general_bRedo::onMain() {
  gui_button::onMain();
  const Input& in = engine().input();
  // Undo asks for Ctrl+Z without Shift and this asks for it with Shift, so one key press cannot
  // undo and redo at once.
  if (isActive && (in.chordPressed(Key::Y, true, false) || in.chordPressed(Key::Z, true, true))) {
    game().playClick(80);
    onClick();
  }
}

void gui_general_bRedo::onClick() {
  gui_button::onClick();
  if (logic_undo* u = world().first<logic_undo>()) u->redoLast();
}

void gui_general_bReturn2LastLayer::onCreate() {
  sprite = engine().images().find("spr_cmd_Return2LastLayer");
  gui_button::onCreate();
}

void gui_general_bReturn2LastLayer::onClick() {
  gui_button::onClick();
  World& w = world();
  SharedState& s = state();
  // The two toggles copy their state into their frame only when created or tapped. Clearing the
  // states from here must therefore reset the frames as well, and before the column image is
  // rendered again, or it would still show the modes as on.
  s.cutState = 0;
  s.deleteState = 0;
  w.each<gui_general_bCut>([](gui_general_bCut& b) { b.frame = 0; });
  w.each<gui_general_bDelete>([](gui_general_bDelete& b) { b.frame = 0; });
  guiSurface_renderPanels(w);
  panelsGoBack(w);
  // Focus ends on the next begin phase, although this tap was over the panel column.
  w.each<map>([](map& m) {
    if (m.onFocus) m.trigger_onFocus_end = 1;
  });
}

void gui_general_bHome::onCreate() {
  sprite = engine().images().find("spr_cmd_Home");
  gui_button::onCreate();
  isActive = 1;
}

void gui_general_bHome::onClick() {
  gui_button::onClick();
  panelsChangeTo(world(), "gui_layer_main");
}

void gui_general_bRestart::onCreate() {
  sprite = engine().images().find("spr_cmd_Restart");
  gui_button::onCreate();
  question = -1;
}

void gui_general_bRestart::onClick() {
  gui_button::onClick();
  // A further tap while the question is pending asks nothing new.
  if (question < 0) question = engine().dialogs().ask("Restart ?");
}

void gui_general_bRestart::onDialog(const DialogAnswer& a) {
  gui_button::onDialog(a);
  if (question < 0) return;
  if (question_async_dialog(engine(), question)) {
    // Set before the restart is requested, because the keeper reads it when the scene ends to move
    // the autosave to the last-session slot.
    if (logic_scenes* k = sceneKeeper(world())) k->restarting = true;
    engine().restartScene();
  }
  question = -1;
}

void gui_general_bRestart::dump(nlohmann::json& out) const {
  gui_button::dump(out);
  out["question"] = question;
}

}  // namespace tess
