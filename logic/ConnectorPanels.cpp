/*
 * Runs the four connector panels, which join two elements by a distance, motor, rope or fixed
 * joint. They share one base that creates the widgets, switches them and handles the save; each
 * panel supplies its button types and its own saveConnection. The select button collects the two
 * ends, the save button appears once both are there, and a save passes their handles to the joint
 * handler and reopens the panel.
 */
#include "logic/ConnectorPanels.h"

#include <nlohmann/json.hpp>

#include "logic/ItemPickButton.h"
#include "logic/Joints.h"
#include "logic/PanelRows.h"

namespace tess {

namespace {

constexpr float kSelectY = 290;
constexpr float kTorqueY = 400, kSpeedY = 470;
// The save button stands at 390 without sliders and at 570 with them, below the torque and speed
// rows at 400 and 470.
constexpr float kFinishY = 390, kMotorFinishY = 570;

}  // namespace

// --- the common base ------------------------------------------------------------------------

void gui_layer_element_logic_con::onCreate() {
  gui_layer::onCreate();
  // Each panel's onCreate calls this first and createWidgets second; the other way round, the new
  // handles would be wiped. Panels without a motor leave both slider handles empty.
  bSelectId = bFinish = sTorque = sMotorspd = Handle{};
}

// S is the panel's select button and F its save button. S has to be a gui_connectorSelect, since
// select() looks the widget up as that type.
template <class S, class F>
void gui_layer_element_logic_con::createWidgets(bool motor) {
  bSelectId = addWidget<S>(centreX(), kSelectY)->handle();
  if (motor) createMotorSliders();
  bFinish = addWidget<F>(centreX(), motor ? kMotorFinishY : kFinishY)->handle();
}

void gui_layer_element_logic_con::createMotorSliders() {
  sTorque = addWidget<gui_layer_element_logic_conMot_sTorque>(centreX(), kTorqueY)->handle();
  sMotorspd = addWidget<gui_layer_element_logic_conMot_sMotorspd>(centreX(), kSpeedY)->handle();
}

gui_connectorSelect* gui_layer_element_logic_con::select() const { return world().get<gui_connectorSelect>(bSelectId); }

void gui_layer_element_logic_con::refreshPanel() {
  gui_layer::refreshPanel();
  const gui_connectorSelect* s = select();
  // A missing select button counts as no ends chosen, so the save button and sliders stay off.
  const int both = s && s->bothEnds() ? 1 : 0;
  World& w = world();
  panelRow_setActive(w, bSelectId, !both);
  // The loop covers all panels alike; for those without a motor the two slider handles are empty.
  for (Handle h : {bFinish, sTorque, sMotorspd}) panelRow_setActive(w, h, both);
}

void gui_layer_element_logic_con::dump(nlohmann::json& out) const {
  gui_layer::dump(out);
  out["bSelectId"] = bSelectId.packed();
  out["bFinish"] = bFinish.packed();
}

// Gives nullptr when no panel is open or the open one is not a connector panel, so callers must
// check before use.
gui_layer_element_logic_con* currentConnectorPanel(World& world) {
  gui_layer* p = currentPanel(world);
  return p && p->is<gui_layer_element_logic_con>() ? static_cast<gui_layer_element_logic_con*>(p) : nullptr;
}

// --- the save button and the motor sliders -------------------------------------------------

void gui_connectorFinish::onCreate() {
  gui_button::onCreate();
  xscale = yscale = kLogicButtonScale;
  panelRow_label(*this, "Save Connector");
}

void gui_connectorFinish::onClick() {
  gui_button::onClick();
  World& w = world();
  gui_layer_element_logic_con* p = currentConnectorPanel(w);
  if (!p) return;
  const gui_connectorSelect* s = p->select();
  // The ends and the joint handler are both looked up at the tap, and the connection is saved if
  // both ends and the handler are there.
  logic_handleJoints* joints = handleJoints(w);
  // The joint is anchored where the elements stand when a run starts, not where the line was drawn.
  if (s && s->bothEnds() && joints) p->saveConnection(*joints, s->inst1, s->inst2);
  // Runs even when nothing was saved, so the panel starts afresh either way. It comes last, after
  // the ends have been read from the select button.
  panelRow_reopen(*p);
}

void gui_layer_element_logic_conMot_sTorque::onCreate() {
  // The value 1 matches the fallback that saveConnection uses when a slider is missing.
  panelRow_slider(*this, kMotorTorqueRange.lo, kMotorTorqueRange.hi, 1, "Motor Torque: ");
  gui_slider::onCreate();
}

void gui_layer_element_logic_conMot_sMotorspd::onCreate() {
  panelRow_slider(*this, kMotorSpeedRange.lo, kMotorSpeedRange.hi, 1, "Motor Speed: ");
  gui_slider::onCreate();
}

// --- the four panels ------------------------------------------------------------------------

void gui_layer_element_logic_conDist::onCreate() {
  // The base comes first because it clears the handles that createWidgets then fills.
  gui_layer_element_logic_con::onCreate();
  createWidgets<gui_layer_element_logic_conDist_bSelectId, gui_layer_element_logic_conDist_bFinish>(false);
}

void gui_layer_element_logic_conDist::saveConnection(logic_handleJoints& joints, Handle a, Handle b) {
  joints.handleJoint_addDistance(a, b);
}

void gui_layer_element_logic_conMot::onCreate() {
  gui_layer_element_logic_con::onCreate();
  createWidgets<gui_layer_element_logic_conMot_bSelectId, gui_layer_element_logic_conMot_bFinish>(true);
}

void gui_layer_element_logic_conMot::saveConnection(logic_handleJoints& joints, Handle a, Handle b) {
  // The sliders are read at the moment of saving, so later changes to them do not reach this joint
  // through here.
  const gui_slider* speed = world().get<gui_slider>(sMotorspd);
  const gui_slider* torque = world().get<gui_slider>(sTorque);
  // Speed goes before torque, the reverse of their rows on the panel. Both are floats, so swapping
  // them would still compile.
  joints.handleJoint_addMotor(a, b, speed ? float(speed->slider_value) : 1, torque ? float(torque->slider_value) : 1);
}

void gui_layer_element_logic_conRope::onCreate() {
  gui_layer_element_logic_con::onCreate();
  createWidgets<gui_layer_element_logic_conRope_bSelectId, gui_layer_element_logic_conRope_bFinish>(false);
}

void gui_layer_element_logic_conRope::saveConnection(logic_handleJoints& joints, Handle a, Handle b) {
  joints.handleJoint_addRope(a, b);
}

void gui_layer_element_logic_conFixed::onCreate() {
  gui_layer_element_logic_con::onCreate();
  createWidgets<gui_layer_element_logic_conFixed_bSelectId, gui_layer_element_logic_conFixed_bFinish>(false);
}

void gui_layer_element_logic_conFixed::saveConnection(logic_handleJoints& joints, Handle a, Handle b) {
  joints.handleJoint_addFixed(a, b);
}

}  // namespace tess
