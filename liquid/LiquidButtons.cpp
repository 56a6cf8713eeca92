#include "liquid/LiquidButtons.h"

#include <nlohmann/json.hpp>

#include "liquid/LiquidKinds.h"
#include "ui/TextUtil.h"

namespace tess {

namespace {
constexpr const char* kLimitCaption = "Liquid limit";
const Color kLimitCaptionColour = Color::rgb(0xFFB23F);
/// The caption sits this far above the button's centre, the number this far below it.
constexpr float kLimitCaptionAbove = 24, kLimitNumberBelow = 14;
}  // namespace

void updateAlertLayer(Engine& engine, double waterCount) {
  engine.setLayerVisible("Alert_layer", waterCount > 6000);
}

void gui_general_bWaterFlag::onCreate() {
  sprite = engine().images().find("spr_button_menu");
  gui_button::onCreate();
  icons = engine().images().find("spr_water_icons");
  int i = liquidKindIndex(state().water_flag);
  current_type = i < 0 ? 0 : i;
  setLabelFromFlag();
  text_enable = 1;
}

void gui_general_bWaterFlag::setLabelFromFlag() {
  text = liquidKindLabel(state().water_flag);
  resizeLabel();
}

void gui_general_bWaterFlag::onClick() {
  gui_button::onClick();
  current_type = current_type >= 4 ? 0 : current_type + 1;
  state().water_flag = water_type[size_t(current_type)];
  game().settings().write(SettingKey::water_flag, state().water_flag);
  setLabelFromFlag();
}

void gui_general_bWaterFlag::onDraw(int camera) {
  // Replaces the base drawing: face, kind icon above the centre, a pale box behind the label.
  if (!drawsInCamera(camera)) return;
  Renderer& r = renderer();
  drawSelf();
  int kind = liquidKindIndex(state().water_flag);
  r.drawSprite(icons, kind < 0 ? 0 : kind, x, y - 10, 1, 1, 0, colors::white, alpha);
  Fonts& fonts = engine().fonts();
  float hw = 0.6f * float(fonts.width(state().font_label, text));
  float hh = 0.6f * float(fonts.height(state().font_label, text));
  r.setAlpha(alpha);
  r.drawRoundBox(x - hw, y - hh, x + hw, y + hh, colors::white, colors::white, false);
  r.setAlpha(1);
  // The label target holds white text; on the white box it is drawn tinted dark to be read.
  drawLabelAt(x, y, Color::rgb(0x1E242B));
  r.setColor(colors::black);
}

void gui_general_bWaterFlag::dump(nlohmann::json& out) const {
  gui_button::dump(out);
  out["current_type"] = current_type;
}

void gui_general_bWaterMax::onCreate() {
  sprite = engine().images().find("spr_button_menu");
  gui_button::onCreate();
  frame = 0;
  text = numberToText(state().water_count);
  text_enable = 1;
  resizeLabel();
}

void gui_general_bWaterMax::onDraw(int camera) {
  // Replaces the base drawing: face, what the number is (amber, above), the number under it.
  if (!drawsInCamera(camera)) return;
  Renderer& r = renderer();
  drawSelf();
  r.setFont(state().font_label);
  r.setColor(kLimitCaptionColour);
  r.setAlpha(alpha);
  text_center(r);
  r.drawText(x, y - kLimitCaptionAbove, kLimitCaption);
  text_reset(r);
  r.setFont(state().font_normal);
  r.setAlpha(1);
  r.setColor(colors::black);
  drawLabelAt(x, y + kLimitNumberBelow, colors::white);
}

void gui_general_bWaterMax::onClick() {
  gui_button::onClick();
  double& count = state().water_count;
  count = nextWaterCount(count, engine().cpuCount());
  game().settings().write(SettingKey::water_count, count);
  text = numberToText(count);
  resizeLabel();
  updateAlertLayer(engine(), count);
}

}  // namespace tess
