/*
 * Builds the rain panel's column of widgets and decides which of them are active. Creation has a
 * fixed order: widgets first, then map_static_rain::loadPanel puts the rain's values into them,
 * then refreshPanel reads the check box to switch the rest on or off. The widgets' own onCreate
 * methods supply the range, caption and starting value that must be there before the loading.
 */
#include "liquid/RainPanel.h"

#include "liquid/LiquidPanel.h"
#include "liquid/Rain.h"

namespace tess {

// --- the panel ----------------------------------------------------------------------------

void gui_layer_element_static_rain::onCreate() {
  gui_layer::onCreate();
  addWidget<gui_layer_element_static_rain_rActive>(centreX(), kRainCheckY);
  float rowY = kRainFirstSliderY;
  addWidget<gui_layer_element_static_rain_sAmount>(centreX(), rowY);
  // Each += moves one row down before use: the sliders sit at 290, 375, 460, 545, 630 and 715,
  // which leaves the next step, 800, to the colour button.
  addWidget<gui_layer_element_static_rain_sSize>(centreX(), rowY += kRainSliderStep);
  addWidget<gui_layer_element_static_rain_sSpdX>(centreX(), rowY += kRainSliderStep);
  addWidget<gui_layer_element_static_rain_sSpdY>(centreX(), rowY += kRainSliderStep);
  addWidget<gui_layer_element_static_rain_sGroupDir>(centreX(), rowY += kRainSliderStep);
  addWidget<gui_layer_element_static_rain_sGroupAngSpd>(centreX(), rowY += kRainSliderStep);
  addWidget<gui_layer_element_static_rain_bColor>(centreX(), kRainColorY);
  // The widgets show the rain as it is, and are on only while it is.
  if (auto* rain = world().first<map_static_rain>()) rain->loadPanel();
  refreshPanel();
}

void gui_layer_element_static_rain::refreshPanel() {
  gui_layer::refreshPanel();
  auto* on = findWidget<gui_layer_element_static_rain_rActive>();
  const int active = on && on->checkBoxState ? 1 : 0;
  for (Handle h : gui_instances) {
    // The check box is left out, otherwise unticking it could switch off the one widget that turns
    // the rain back on.
    if (on && h == on->handle()) continue;
    if (auto* s = world().get<gui_slider>(h)) s->isActive = active;
    if (auto* b = world().get<gui_button>(h)) b->isActive = active;
  }
}

// --- widgets ------------------------------------------------------------------------------

void gui_layer_element_static_rain_rActive::onCreate() {
  // Shifted before the base creation, so anything that creation places by x uses the final
  // position.
  x += kRainCheckShift;
  gui_checkBox::onCreate();
  checkBoxState = 0;
  syncImage();
  checkBox_text = "Rain";
  checkBox_text_enable = 1;
}

void gui_layer_element_static_rain_sAmount::onCreate() {
  setUpSlider(*this, kRainAmountSlider);
  gui_slider::onCreate();
}

void gui_layer_element_static_rain_sSize::onCreate() {
  setUpSlider(*this, kRainSizeSlider);
  gui_slider::onCreate();
}

void gui_layer_element_static_rain_sSpdX::onCreate() {
  setUpSlider(*this, kRainSpeedXSlider);
  gui_slider::onCreate();
}

void gui_layer_element_static_rain_sSpdY::onCreate() {
  setUpSlider(*this, kRainSpeedYSlider);
  gui_slider::onCreate();
}

void gui_layer_element_static_rain_sGroupDir::onCreate() {
  setUpSlider(*this, kRainGroupDirSlider);
  gui_slider::onCreate();
}

void gui_layer_element_static_rain_sGroupAngSpd::onCreate() {
  setUpSlider(*this, kRainGroupAngSpdSlider);
  gui_slider::onCreate();
}

}  // namespace tess
