#include "liquid/DespawnerPanel.h"

#include "liquid/LiquidPanel.h"

namespace tess {

namespace {
/// The cycle slider of both panels: seconds, backwards.
void setUpCycle(gui_slider& s) { setUpSlider(s, 10, 0, 1, "Despawn Cycle [s]: "); }
}  // namespace

void gui_layer_element_deSpawner_box::onCreate() {
  gui_layer::onCreate();
  float y = kDespawnerFirstSliderY;
  addWidget<gui_layer_element_deSpawner_box_sAmount>(centreX(), y);
  addWidget<gui_layer_element_deSpawner_box_sWidth>(centreX(), y += kDespawnerSliderStep);
  addWidget<gui_layer_element_deSpawner_box_sHeight>(centreX(), y += kDespawnerSliderStep);
}

void gui_layer_element_deSpawner_box_sAmount::onCreate() {
  setUpCycle(*this);
  gui_slider::onCreate();
}

void gui_layer_element_deSpawner_box_sWidth::onCreate() {
  setUpSlider(*this, 10, 1000, 100, "Despawner Width: ");
  gui_slider::onCreate();
}

void gui_layer_element_deSpawner_box_sHeight::onCreate() {
  setUpSlider(*this, 10, 1000, 100, "DeSpawner Height: ");
  gui_slider::onCreate();
}

void gui_layer_element_deSpawner_circle::onCreate() {
  gui_layer::onCreate();
  float y = kDespawnerFirstSliderY;
  addWidget<gui_layer_element_deSpawner_circle_sAmount>(centreX(), y);
  addWidget<gui_layer_element_deSpawner_circle_sRad>(centreX(), y += kDespawnerSliderStep);
}

void gui_layer_element_deSpawner_circle_sAmount::onCreate() {
  setUpCycle(*this);
  gui_slider::onCreate();
}

void gui_layer_element_deSpawner_circle_sRad::onCreate() {
  setUpSlider(*this, 10, 1000, 100, "Despawner Radius: ");
  gui_slider::onCreate();
}

}  // namespace tess
