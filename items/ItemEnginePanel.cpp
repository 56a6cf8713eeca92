#include "items/ItemEnginePanel.h"

#include "items/ItemEngine.h"

namespace tess {

namespace {
// The check boxes in close rows at the top of the widget area, their captions to their left;
// the two sliders below them.
constexpr float kBoxColumnOffset = 60;  // right of the centre line: room for the captions
constexpr float kFirstBoxY = 262, kBoxStep = 62;
constexpr float kAngleY = 500, kForceY = 620;
}  // namespace

void gui_layer_element_item_utils_engine_angle::onCreate() {
  // The direction sliders of the other panels read the same way.
  defineSlider(kEngineAngleRange.lo, kEngineAngleRange.hi, 0, "Rotation: ");
  gui_slider::onCreate();
}

void gui_layer_element_item_utils_engine_force::onCreate() {
  defineSlider(kEngineForceRange.lo, kEngineForceRange.hi, 1, "Force: ");
  gui_slider::onCreate();
}

void gui_layer_element_item_utils_engine::onCreate() {
  gui_layer::onCreate();
  const float bx = centreX() + kBoxColumnOffset;
  fixedAngle = addWidget<gui_layer_element_item_utils_engine_fixedAngle>(bx, kFirstBoxY)->handle();
  fixedX = addWidget<gui_layer_element_item_utils_engine_fixedX>(bx, kFirstBoxY + kBoxStep)->handle();
  fixedY = addWidget<gui_layer_element_item_utils_engine_fixedY>(bx, kFirstBoxY + 2 * kBoxStep)->handle();
  angle = addWidget<gui_layer_element_item_utils_engine_angle>(centreX(), kAngleY)->handle();
  force = addWidget<gui_layer_element_item_utils_engine_force>(centreX(), kForceY)->handle();
}

void gui_layer_element_item_utils_engine::refreshPanel() {
  gui_layer::refreshPanel();
  gui_checkBox* lockX = box(fixedX);
  gui_checkBox* lockY = box(fixedY);
  if (!lockX || !lockY) return;
  // One position lock at a time: each is offered only while the other is off.
  lockX->isActive = lockY->checkBoxState ? 0 : 1;
  lockY->isActive = lockX->checkBoxState ? 0 : 1;
}

gui_layer_element_item_utils_engine* enginePanel(World& world) {
  gui_layer* p = currentPanel(world);
  return p && p->is<gui_layer_element_item_utils_engine>() ? static_cast<gui_layer_element_item_utils_engine*>(p)
                                                            : nullptr;
}

}  // namespace tess
