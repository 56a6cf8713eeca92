/*
 * Switches the sandbox's modes, which live as 0 or 1 in the shared state and not in the buttons. A
 * tap changes the shared value first, then the button's frame, then the cached column image, and
 * ends with a toast. Delete, cut and hide share flip for this, while start/stop has its own
 * sequence because the controller must be told in between.
 */
#include "shell/ModeButtons.h"

#include "core/SandboxController.h"
#include "shell/ViewController.h"
#include "ui/GuiSurface.h"
#include "ui/Messages.h"
#include "ui/Panel.h"

namespace tess {

namespace {
/// Flips a 0/1 state, shows it in the button's frame and re-renders the cached column image.
int flip(gui_button& b, int& value) {
  // Any value other than 0 counts as on and becomes 0. The frame has to follow before the
  // rendering, or the cached image would keep the old picture.
  value = value ? 0 : 1;
  b.frame = float(value);
  guiSurface_renderPanels(b.world());
  return value;
}
}  // namespace

void gui_general_bStartStop::onCreate() {
  sprite = engine().images().find("spr_cmd_StartStop");
  gui_button::onCreate();
  // Taken from the shared state, so a button created while the simulation runs shows it from the
  // start.
  frame = float(state().simulationIsRunning);
}

void gui_general_bStartStop::onClick() {
  gui_button::onClick();
  SharedState& s = state();
  // The toggle comes first, so the controller sees the new value.
  s.simulationIsRunning = s.simulationIsRunning ? 0 : 1;
  frame = float(s.simulationIsRunning);
  if (logic_sandboxController* c = sandboxController(world())) c->toggleSimulation();
  guiSurface_renderPanels(world());
  refreshCurrentPanel(world());
  toast(engine(), s.simulationIsRunning ? "start" : "pause");
}

void gui_general_bDelete::onCreate() {
  sprite = engine().images().find("spr_cmd_Delete");
  gui_button::onCreate();
  frame = float(state().deleteState);
}

void gui_general_bDelete::onClick() {
  gui_button::onClick();
  toast(engine(), flip(*this, state().deleteState) ? "delete ON" : "delete OFF");
}

void gui_general_bCut::onCreate() {
  sprite = engine().images().find("spr_cmd_Cut");
  gui_button::onCreate();
  frame = float(state().cutState);
}

void gui_general_bCut::onClick() {
  gui_button::onClick();
  toast(engine(), flip(*this, state().cutState) ? "Terrain Cut: ON" : "Terrain Cut: OFF");
}

void gui_general_bHideView::onCreate() {
  sprite = engine().images().find("spr_cmd_HideView");
  gui_button::onCreate();
  frame = float(state().viewHideState);
}

void gui_general_bHideView::onClick() {
  gui_button::onClick();
  int hidden = flip(*this, state().viewHideState);
  // Comes after flip, so the new value is already in the shared state when the layout is applied.
  applyViewLayout(world());
  toast(engine(), hidden ? "hide GUI" : "show_gui");
}

}  // namespace tess
