/*
 * Runs the rotator and destroyer panels from pick to save. The base class holds handles to the
 * widgets, which the derived onCreate fills, and refreshPanel shows either the pick button or the
 * slider and save button. The save button finds the current panel, has it write its behaviour into
 * the picked item through giveBehaviour, and reopens it.
 */
#include "logic/BehaviourPanels.h"

#include "items/Item.h"
#include "logic/PanelRows.h"
#include "ui/Messages.h"

namespace tess {

namespace {
constexpr float kPickY = 290, kSpeedY = 400;
// The destroyer has no slider, so its save button moves up to 390.
constexpr float kRotatorFinishY = 500, kDestroyerFinishY = 390;
}  // namespace

// --- the common base ------------------------------------------------------------------------

void gui_layer_element_logic_behaviour::onCreate() {
  gui_layer::onCreate();
  // Clears the handles, so a derived onCreate must call this before it adds widgets, or it would
  // lose them. The destroyer leaves sSpeed empty.
  bSelectId = sSpeed = bFinish = Handle{};
}

map_item* gui_layer_element_logic_behaviour::picked() const {
  // Looked up afresh on each call; a missing button reads as nothing picked.
  const auto* b = world().get<gui_itemPickButton>(bSelectId);
  return b ? b->picked() : nullptr;
}

void gui_layer_element_logic_behaviour::refreshPanel() {
  gui_layer::refreshPanel();
  World& w = world();
  const bool isPicked = picked() != nullptr;
  panelRow_setActive(w, bSelectId, !isPicked);
  panelRow_setActive(w, sSpeed, isPicked);
  panelRow_setActive(w, bFinish, isPicked);
}

void gui_behaviourFinish::setUp(const char* label) {
  // Runs the base onCreate itself, so the derived buttons call just setUp from theirs.
  gui_button::onCreate();
  xscale = yscale = kLogicButtonScale;
  panelRow_label(*this, label);
}

void gui_behaviourFinish::onClick() {
  gui_button::onClick();
  World& w = world();
  gui_layer* p = currentPanel(w);
  // The type check must come before the static_cast, as the current panel may be of another kind.
  if (!p || !p->is<gui_layer_element_logic_behaviour>()) return;
  auto* panel = static_cast<gui_layer_element_logic_behaviour*>(p);
  // The item is asked for again at the tap; if there is none, nothing is written but the panel
  // still reopens.
  if (map_item* item = panel->picked()) panel->giveBehaviour(*item);
  toast(engine(), "Done");
  panelRow_reopen(*panel);
}

// --- rotator --------------------------------------------------------------------------------

void gui_layer_element_logic_rot::onCreate() {
  gui_layer_element_logic_behaviour::onCreate();
  bSelectId = addWidget<gui_layer_element_logic_rot_bSelectId>(centreX(), kPickY)->handle();
  sSpeed = addWidget<gui_layer_element_logic_rot_sSpeed>(centreX(), kSpeedY)->handle();
  bFinish = addWidget<gui_layer_element_logic_rot_bFinishRotator>(centreX(), kRotatorFinishY)->handle();
}

void gui_layer_element_logic_rot::giveBehaviour(map_item& item) {
  const gui_slider* s = world().get<gui_slider>(sSpeed);
  item.rotator_isActive = 1;
  // Without the slider the item keeps the speed it had, though the rotator is still switched on.
  if (s) item.rotator_spd = float(s->slider_value);
}

void gui_layer_element_logic_rot_sSpeed::onCreate() {
  panelRow_slider(*this, kRotatorSpeedRange.lo, kRotatorSpeedRange.hi, 20, "Rotation Speed: ");
  gui_slider::onCreate();
}

void gui_layer_element_logic_rot_bFinishRotator::onCreate() { setUp("Save Rotator"); }

// --- destroyer ------------------------------------------------------------------------------

void gui_layer_element_logic_des::onCreate() {
  gui_layer_element_logic_behaviour::onCreate();
  bSelectId = addWidget<gui_layer_element_logic_des_bSelectId>(centreX(), kPickY)->handle();
  bFinish = addWidget<gui_layer_element_logic_des_bFinishDestroyer>(centreX(), kDestroyerFinishY)->handle();
}

void gui_layer_element_logic_des::giveBehaviour(map_item& item) { item.destroyer_isActive = 1; }

void gui_layer_element_logic_des_bFinishDestroyer::onCreate() { setUp("Save Destroyer"); }

}  // namespace tess
