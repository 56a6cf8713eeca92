/*
 * Builds the geometry spawner's panel and runs its shape button. A click flips the button's
 * geo_index, syncLook brings label and frame into line, and a panel refresh then lets refreshPanel
 * switch the "Y Scale: " slider on or off. The sliders here only take their specs; the spawner
 * element moves the values in and out.
 */
#include "liquid/GeoSpawnerPanel.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "liquid/LiquidPanel.h"

namespace tess {

// --- the panel ----------------------------------------------------------------------------

void gui_layer_element_spawner_geo::onCreate() {
  gui_layer::onCreate();
  addWidget<gui_layer_element_spawner_geo_bGeo>(leftX(), kGeoButtonsY);
  addWidget<gui_layer_element_spawner_geo_bColor>(rightX(), kGeoButtonsY);
  float rowY = kGeoFirstSliderY;
  addWidget<gui_layer_element_spawner_geo_sDir>(centreX(), rowY);
  // Each += passes on the row it has just reached, so the six sliders stand at 340, 432, 524, 616,
  // 708 and 800.
  addWidget<gui_layer_element_spawner_geo_sSpeedX>(centreX(), rowY += kGeoSliderStep);
  addWidget<gui_layer_element_spawner_geo_sSpeedY>(centreX(), rowY += kGeoSliderStep);
  addWidget<gui_layer_element_spawner_geo_sSpeedAng>(centreX(), rowY += kGeoSliderStep);
  addWidget<gui_layer_element_spawner_geo_sScaleX>(centreX(), rowY += kGeoSliderStep);
  addWidget<gui_layer_element_spawner_geo_sScaleY>(centreX(), rowY += kGeoSliderStep);
}

void gui_layer_element_spawner_geo::refreshPanel() {
  gui_layer::refreshPanel();
  // The circle has one radius, set by "X Scale: ".
  auto* shape = findWidget<gui_layer_element_spawner_geo_bGeo>();
  // With no shape button found the slider stays active, as for the rectangle.
  if (auto* s = findWidget<gui_layer_element_spawner_geo_sScaleY>()) s->isActive = !shape || shape->geo_index == 0;
}

// --- sliders ------------------------------------------------------------------------------

void gui_layer_element_spawner_geo_sDir::onCreate() {
  setUpSlider(*this, kGeoDirSlider);
  gui_slider::onCreate();
}

void gui_layer_element_spawner_geo_sSpeedX::onCreate() {
  setUpSlider(*this, kGeoSpeedXSlider);
  gui_slider::onCreate();
}

void gui_layer_element_spawner_geo_sSpeedY::onCreate() {
  setUpSlider(*this, kGeoSpeedYSlider);
  gui_slider::onCreate();
}

void gui_layer_element_spawner_geo_sSpeedAng::onCreate() {
  setUpSlider(*this, kGeoSpeedAngSlider);
  gui_slider::onCreate();
}

void gui_layer_element_spawner_geo_sScaleX::onCreate() {
  setUpSlider(*this, kGeoScaleXSlider);
  gui_slider::onCreate();
}

void gui_layer_element_spawner_geo_sScaleY::onCreate() {
  setUpSlider(*this, kGeoScaleYSlider);
  gui_slider::onCreate();
}

// --- the shape button -----------------------------------------------------------------------

const char* geoShapeText(int index) { return index == 1 ? "circle" : "rectangle"; }

void gui_layer_element_spawner_geo_bGeo::onCreate() {
  // A sprite chosen before creation is kept; the standard face only fills in for none.
  if (sprite == kNone) sprite = engine().images().find("spr_button_geo");
  gui_button::onCreate();
  text_enable = 1;
  geo_index = 0;
  text = geoShapeText(0);
}

void gui_layer_element_spawner_geo_bGeo::syncLook() {
  // The face has one frame a shape; the cached column image follows it.
  const Image* img = engine().images().get(sprite);
  // A missing image counts as one frame, which keeps the clamp's upper bound at 0 or more;
  // std::clamp requires that it not lie below the lower one.
  const int frames = img ? std::max(1, img->frames) : 1;
  const float f = float(std::clamp(geo_index, 0, frames - 1));
  // The cached image is discarded only when the frame really changes, while the label is set again
  // on each call.
  if (frame != f) {
    frame = f;
    game().invalidatePanelImage();
  }
  text = geoShapeText(geo_index);
  resizeLabel();
}

void gui_layer_element_spawner_geo_bGeo::onClick() {
  gui_button::onClick();
  // Goes from 0 to 1, and from 1 or anything above back to 0.
  geo_index = geo_index >= 1 ? 0 : geo_index + 1;
  syncLook();
  // Comes after the change of geo_index, because refreshPanel reads it to decide on the slider.
  refreshCurrentPanel(world());
}

void gui_layer_element_spawner_geo_bGeo::dump(nlohmann::json& out) const {
  gui_button::dump(out);
  out["geo_index"] = geo_index;
}

}  // namespace tess
