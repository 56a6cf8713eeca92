/*
 * Makes liquid fall from above the world and keeps its settings in step with an open rain panel.
 * In each end phase onEnd first lets emitRain count a frame, which calls shower when the cycle is
 * up, and then applyPanel copies the widgets into the fields. Because of that copy, code that
 * changes the fields while the panel is shown has to call loadPanel before the next end phase, as
 * loadScene does, or the widgets' old values win.
 */
#include "liquid/Rain.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "liquid/LiquidKinds.h"
#include "liquid/LiquidOps.h"
#include "liquid/LiquidPanel.h"
#include "liquid/RainPanel.h"
#include "ui/CheckBox.h"

namespace tess {

void map_static_rain::onCreate() {
  GameObject::onCreate();
  sprite = engine().images().find("spr_static_rain");
  // Its end phase comes after the widgets', so a change in the open panel reaches the rain in
  // the frame the widget derived it.
  phaseOrder = 1;
  resetValues();
}

void map_static_rain::resetValues() {
  rain_isActive = 0;
  // A copy taken at this call: a later change of water_flag does not alter the rain's kind, so the
  // flag has to be set before this runs.
  rain_type = state().water_flag;
  rain_amount = rain_size = rain_spdX = rain_spdY = 0;
  rain_groupType = 1;
  rain_groupDir = rain_groupAngSpd = 0;
  rain_colorIndex = 0;
  rain_i = 0;
}

void map_static_rain::onEnd() {
  GameObject::onEnd();
  // The shower first, then the panel: a change shows from the next frame's shower on.
  if (state().simulationIsRunning) emitRain();
  // Outside the running check, so settings changed while the simulation is stopped are taken over
  // too.
  applyPanel();
}

void map_static_rain::onDraw(int camera) {
  GameObject::onDraw(camera);
  if (camera == 0) drawSelf();
}

void map_static_rain::emitRain() {
  // Returning before the count freezes rain_i while the rain is off, so the cycle resumes where it
  // stopped.
  if (rain_isActive != 1) return;
  // At the slider's top strength, R - 1, the limit is 1: old counts 0 and 1 pass and 2 fires,
  // giving a shower every third frame.
  if (frameCounter_step(rain_i, R - rain_amount)) shower();
}

void map_static_rain::shower() {
  World& w = world();
  const auto& colours = state().water_colors;
  // The clamp puts an index outside the table on its nearest end, since applyPanel copies the
  // widget's index unchecked.
  const Color colour = colours[size_t(std::clamp(rain_colorIndex, 0, int(colours.size()) - 1))];
  // Over the world's full width, never over the panel strip; each drop at its own place.
  const int64_t width = int64_t(std::max(0.0, std::floor(state().SANDBOX_WIDTH)));
  Random& random = engine().random();
  const float vx = float(rain_spdX), vy = float(rain_spdY);
  if (rain_size <= 1) {
    for (int i = 0; i < 4; ++i)
      liquid_createParticle(w, rain_type, float(random.integer(width)), kRainDropY, vx, vy, colour);
    return;
  }
  // The size is half a side, so 10 makes a 20 px square. At the slider's maximum of 40 an unturned
  // block centred at y = -50 has its lower edge at -10, still above the world.
  const float half = float(rain_size);
  liquid_createGroup(w, rain_type, rain_groupType, float(random.integer(width)), kRainBlockY, float(rain_groupDir),
                     vx, vy, float(rain_groupAngSpd), colour, 0, LiquidShape::box(half, half));
}

void map_static_rain::saveScene(SceneWriter& out) const {
  out.integer("rain_isActive", rain_isActive);
  out.integer("rain_type", int64_t(rain_type));
  out.number("rain_amount", rain_amount);
  out.number("rain_size", rain_size);
  out.number("rain_spdX", rain_spdX);
  out.number("rain_spdY", rain_spdY);
  out.number("rain_groupDir", rain_groupDir);
  out.number("rain_groupAngSpd", rain_groupAngSpd);
  out.integer("rain_colorIndex", rain_colorIndex);
  out.number("rain_i", rain_i);
}

void map_static_rain::loadScene(SceneReader& in) {
  rain_isActive = in.flag("rain_isActive", rain_isActive);
  // One of the kinds the main menu offers, or the one the rain started with.
  const int type = in.integer("rain_type", 0, 1 << 16, int(rain_type));
  // Example: 288 is Oil and is taken; 300 lies within the reader's limits but in no table row, so
  // it is reported and rain_type stays. A value equal to the current kind passes without a report
  // even if the table lacks it.
  if (liquidKindIndex(type) >= 0) rain_type = type;
  else if (type != int(rain_type)) in.fail("rain_type " + std::to_string(type) + " is no liquid kind");
  rain_amount = in.number("rain_amount", kRainAmountSlider.range, rain_amount);
  rain_size = in.number("rain_size", kRainSizeSlider.range, rain_size);
  rain_spdX = in.number("rain_spdX", kRainSpeedXSlider.range, rain_spdX);
  rain_spdY = in.number("rain_spdY", kRainSpeedYSlider.range, rain_spdY);
  rain_groupDir = in.number("rain_groupDir", kRainGroupDirSlider.range, rain_groupDir);
  rain_groupAngSpd = in.number("rain_groupAngSpd", kRainGroupAngSpdSlider.range, rain_groupAngSpd);
  rain_colorIndex = in.integer("rain_colorIndex", 0, int(kWaterColorCount) - 1, rain_colorIndex);
  rain_i = in.number("rain_i", kSceneCounterRange, rain_i);
  // An open rain panel shows the loaded rain, and hands it back unchanged.
  loadPanel();
}

void map_static_rain::loadPanel() {
  auto* p = shownPanel<gui_layer_element_static_rain>(world());
  if (!p) return;
  auto* amount = p->findWidget<gui_layer_element_static_rain_sAmount>();
  auto* size = p->findWidget<gui_layer_element_static_rain_sSize>();
  auto* vx = p->findWidget<gui_layer_element_static_rain_sSpdX>();
  auto* vy = p->findWidget<gui_layer_element_static_rain_sSpdY>();
  auto* dir = p->findWidget<gui_layer_element_static_rain_sGroupDir>();
  auto* spin = p->findWidget<gui_layer_element_static_rain_sGroupAngSpd>();
  if (auto* on = p->findWidget<gui_layer_element_static_rain_rActive>()) {
    // The state is set directly, not by a tap, so the picture has to be brought in line by hand.
    on->checkBoxState = rain_isActive;
    on->syncImage();
  }
  if (amount) amount->slider_value = rain_amount;
  if (size) size->slider_value = rain_size;
  if (vx) vx->slider_value = rain_spdX;
  if (vy) vy->slider_value = rain_spdY;
  if (dir) dir->slider_value = rain_groupDir;
  if (spin) spin->slider_value = rain_groupAngSpd;
  if (auto* c = p->findWidget<gui_layer_element_static_rain_bColor>()) c->color_index = rain_colorIndex;
  // A braced list needs one element type, hence the casts. A widget that was not found stays null
  // through its cast and is skipped.
  for (gui_slider* s : {static_cast<gui_slider*>(amount), static_cast<gui_slider*>(size),
                        static_cast<gui_slider*>(vx), static_cast<gui_slider*>(vy), static_cast<gui_slider*>(dir),
                        static_cast<gui_slider*>(spin)})
    if (s) s->syncKnob();
}

void map_static_rain::applyPanel() {
  auto* p = shownPanel<gui_layer_element_static_rain>(world());
  if (!p) return;
  if (auto* on = p->findWidget<gui_layer_element_static_rain_rActive>()) rain_isActive = on->checkBoxState;
  if (auto* s = p->findWidget<gui_layer_element_static_rain_sAmount>()) rain_amount = s->slider_value;
  if (auto* s = p->findWidget<gui_layer_element_static_rain_sSize>()) rain_size = s->slider_value;
  if (auto* s = p->findWidget<gui_layer_element_static_rain_sSpdX>()) rain_spdX = s->slider_value;
  if (auto* s = p->findWidget<gui_layer_element_static_rain_sSpdY>()) rain_spdY = s->slider_value;
  if (auto* s = p->findWidget<gui_layer_element_static_rain_sGroupDir>()) rain_groupDir = s->slider_value;
  if (auto* s = p->findWidget<gui_layer_element_static_rain_sGroupAngSpd>()) rain_groupAngSpd = s->slider_value;
  if (auto* c = p->findWidget<gui_layer_element_static_rain_bColor>()) rain_colorIndex = c->color_index;
}

void map_static_rain::dump(nlohmann::json& out) const {
  GameObject::dump(out);
  out["rain_isActive"] = rain_isActive;
  out["rain_type"] = rain_type;
  out["rain_amount"] = rain_amount;
  out["rain_size"] = rain_size;
  out["rain_spdX"] = rain_spdX;
  out["rain_spdY"] = rain_spdY;
  out["rain_groupType"] = rain_groupType;
  out["rain_groupDir"] = rain_groupDir;
  out["rain_groupAngSpd"] = rain_groupAngSpd;
  out["rain_colorIndex"] = rain_colorIndex;
  out["rain_i"] = rain_i;
}

}  // namespace tess
