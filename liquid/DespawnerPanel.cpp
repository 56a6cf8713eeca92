/*
 * Stacks the sliders of the two despawner panels down the centre column and gives each its range,
 * default and label from the specs in the header. A panel runs the base layer's onCreate before
 * adding widgets, while a slider takes its spec before the base slider's onCreate.
 */
#include "liquid/DespawnerPanel.h"

#include "liquid/LiquidPanel.h"

namespace tess {

namespace {
/// The cycle slider of both panels: seconds, backwards.
void setUpCycle(gui_slider& s) { setUpSlider(s, kDespawnerCycleSlider); }
}  // namespace

void gui_layer_element_deSpawner_box::onCreate() {
  gui_layer::onCreate();
  float rowY = kDespawnerFirstSliderY;
  addWidget<gui_layer_element_deSpawner_box_sAmount>(centreX(), rowY);
  // The += moves the row and passes the new value on, so the box panel's sliders sit at 300, 410
  // and 520. A row inserted between two others pushes the later ones down.
  addWidget<gui_layer_element_deSpawner_box_sWidth>(centreX(), rowY += kDespawnerSliderStep);
  addWidget<gui_layer_element_deSpawner_box_sHeight>(centreX(), rowY += kDespawnerSliderStep);
}

void gui_layer_element_deSpawner_box_sAmount::onCreate() {
  setUpCycle(*this);
  gui_slider::onCreate();
}

void gui_layer_element_deSpawner_box_sWidth::onCreate() {
  setUpSlider(*this, kDespawnerWidthSlider);
  gui_slider::onCreate();
}

void gui_layer_element_deSpawner_box_sHeight::onCreate() {
  setUpSlider(*this, kDespawnerHeightSlider);
  gui_slider::onCreate();
}

void gui_layer_element_deSpawner_circle::onCreate() {
  gui_layer::onCreate();
  float rowY = kDespawnerFirstSliderY;
  addWidget<gui_layer_element_deSpawner_circle_sAmount>(centreX(), rowY);
  addWidget<gui_layer_element_deSpawner_circle_sRad>(centreX(), rowY += kDespawnerSliderStep);
}

void gui_layer_element_deSpawner_circle_sAmount::onCreate() {
  setUpCycle(*this);
  gui_slider::onCreate();
}

void gui_layer_element_deSpawner_circle_sRad::onCreate() {
  setUpSlider(*this, kDespawnerRadiusSlider);
  gui_slider::onCreate();
}

}  // namespace tess
