#include "items/ItemBombPanel.h"

#include <nlohmann/json.hpp>

#include "items/ItemBomb.h"

namespace tess {

namespace {

// The check boxes in close rows at the top of the widget area, right of the centre line so that
// their captions fit to their left (as in the engine's panel); the sliders below them; the
// colour button at the bottom.
constexpr float kBoxColumnOffset = 60;
constexpr float kFirstBoxY = 262, kBoxStep = 62;
constexpr float kFirstSliderY = 540, kSliderStep = 88;
constexpr float kColorY = 790;

}  // namespace

void gui_layer_element_item_utils_bomb_sTimer::onCreate() {
  defineSlider(kBombTimerRange.lo, kBombTimerRange.hi, 3, "Timer: ");
  gui_slider::onCreate();
}

void gui_layer_element_item_utils_bomb_sRadius::onCreate() {
  defineSlider(kBombRadiusRange.lo, kBombRadiusRange.hi, 300, "Radius: ");
  gui_slider::onCreate();
}

void gui_layer_element_item_utils_bomb_sNumber::onCreate() {
  defineSlider(1, kBombNumberMax, 1, "Number of Explosions: ", 1);
  gui_slider::onCreate();
}

void gui_layer_element_item_utils_bomb::onCreate() {
  gui_layer::onCreate();
  const float bx = centreX() + kBoxColumnOffset;
  rWater = addWidget<gui_layer_element_item_utils_bomb_rWater>(bx, kFirstBoxY)->handle();
  rKiller = addWidget<gui_layer_element_item_utils_bomb_rKiller>(bx, kFirstBoxY + kBoxStep)->handle();
  rColl = addWidget<gui_layer_element_item_utils_bomb_rColl>(bx, kFirstBoxY + 2 * kBoxStep)->handle();
  rImEx = addWidget<gui_layer_element_item_utils_bomb_rImEx>(bx, kFirstBoxY + 3 * kBoxStep)->handle();
  sTimer = addWidget<gui_layer_element_item_utils_bomb_sTimer>(centreX(), kFirstSliderY)->handle();
  sRadius = addWidget<gui_layer_element_item_utils_bomb_sRadius>(centreX(), kFirstSliderY + kSliderStep)->handle();
  sNumber = addWidget<gui_layer_element_item_utils_bomb_sNumber>(centreX(), kFirstSliderY + 2 * kSliderStep)->handle();
  auto* b = addWidget<gui_layer_element_item_utils_bomb_bColor>(centreX(), kColorY);
  bColor = b->handle();
  // The grid is the button's; listed with the panel's widgets so the panel knows all it shows.
  if (!b->grid.isNull()) gui_instances.push_back(b->grid);
}

void gui_layer_element_item_utils_bomb::refreshPanel() {
  gui_layer::refreshPanel();
  const gui_checkBox* water = box(rWater);
  const gui_checkBox* contact = box(rColl);
  // The colour matters only for the liquid ball; the fuse only for a timed bomb.
  if (gui_colorButton* c = colorButton(); c && water) c->isActive = water->checkBoxState ? 1 : 0;
  if (gui_slider* t = slider(sTimer); t && contact) t->isActive = contact->checkBoxState ? 0 : 1;
}

void gui_layer_element_item_utils_bomb::dump(nlohmann::json& out) const {
  gui_layer::dump(out);
  out["rWater"] = rWater;
  out["rKiller"] = rKiller;
  out["rColl"] = rColl;
  out["rImEx"] = rImEx;
  out["sTimer"] = sTimer;
  out["sRadius"] = sRadius;
  out["sNumber"] = sNumber;
  out["bColor"] = bColor;
}

gui_layer_element_item_utils_bomb* bombPanel(World& world) {
  gui_layer* p = currentPanel(world);
  return p && p->is<gui_layer_element_item_utils_bomb>() ? static_cast<gui_layer_element_item_utils_bomb*>(p)
                                                          : nullptr;
}

}  // namespace tess
