/*
 * Builds the source's panel and keeps its sliders in step with the emission mode. The mode lives
 * in the mode button: a tap advances it, redraws its look and asks the current panel to refresh,
 * and refreshPanel then reads it back to switch two sliders on or off. Because the mode can also
 * be set from outside a tap, the button compares its look with it again in onEnd.
 */
#include "liquid/SourcePanel.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "liquid/LiquidPanel.h"

namespace tess {

// --- the panel ----------------------------------------------------------------------------

void gui_layer_element_spawner_source::onCreate() {
  gui_layer::onCreate();
  addWidget<gui_layer_element_spawner_source_bSpawnType>(leftX(), kSourceButtonsY);
  addWidget<gui_layer_element_spawner_source_bColor>(rightX(), kSourceButtonsY);
  float rowY = kSourceFirstSliderY;
  addWidget<gui_layer_element_spawner_source_sAmount>(centreX(), rowY);
  // Each += moves the row before the widget is placed, so the four sliders stand at 380, 490, 600
  // and 710.
  addWidget<gui_layer_element_spawner_source_sSpeed>(centreX(), rowY += kSourceSliderStep);
  addWidget<gui_layer_element_spawner_source_sDir>(centreX(), rowY += kSourceSliderStep);
  addWidget<gui_layer_element_spawner_source_sRotSpd>(centreX(), rowY += kSourceSliderStep);
}

void gui_layer_element_spawner_source::refreshPanel() {
  gui_layer::refreshPanel();
  auto* mode = findWidget<gui_layer_element_spawner_source_bSpawnType>();
  // Without a mode button the panel counts as mode 0: direction on, turning speed off.
  const int m = mode ? mode->source_type : 0;
  // The plain jet does not turn; the rotating jet has no fixed direction.
  if (auto* s = findWidget<gui_layer_element_spawner_source_sRotSpd>()) s->isActive = m != 0;
  if (auto* s = findWidget<gui_layer_element_spawner_source_sDir>()) s->isActive = m != 1;
}

// --- sliders ------------------------------------------------------------------------------

void gui_layer_element_spawner_source_sAmount::onCreate() {
  // The range, default and label go in before the base onCreate runs; the other sliders keep the
  // same order.
  setUpSlider(*this, kSourceAmountSlider);
  gui_slider::onCreate();
}

void gui_layer_element_spawner_source_sSpeed::onCreate() {
  setUpSlider(*this, kSourceSpeedSlider);
  gui_slider::onCreate();
}

void gui_layer_element_spawner_source_sDir::onCreate() {
  setUpSlider(*this, kSourceDirSlider);
  gui_slider::onCreate();
}

void gui_layer_element_spawner_source_sRotSpd::onCreate() {
  setUpSlider(*this, kSourceRotSpeedSlider);
  gui_slider::onCreate();
}

// --- the mode button ------------------------------------------------------------------------

void gui_layer_element_spawner_source_bSpawnType::onCreate() {
  if (sprite == kNone) sprite = engine().images().find("spr_button_mode");
  gui_button::onCreate();
  // Set after the base onCreate; onDraw draws the label itself, in white.
  text_enable = 0;
  source_type = 0;
  text = "Mode: 0";
}

void gui_layer_element_spawner_source_bSpawnType::syncLook() {
  // The face has one frame a mode (its pip lit); the cached column image follows it.
  const Image* img = engine().images().get(sprite);
  const int frames = img ? std::max(1, img->frames) : 1;
  // Wraps any mode into the image's frames: with 6 frames, 7 gives 1 and -1 gives 5. A missing
  // image counts as one frame, giving 0.
  const float f = float(((source_type % frames) + frames) % frames);
  // onEnd comes here repeatedly, so the panel image is invalidated on a real change, not on each
  // call.
  if (frame != f) {
    frame = f;
    game().invalidatePanelImage();
  }
  std::string want = "Mode: " + std::to_string(source_type);
  if (text != want) {
    text = std::move(want);
    resizeLabel();
  }
}

void gui_layer_element_spawner_source_bSpawnType::onEnd() {
  gui_button::onEnd();
  // The source's loadPanel sets the mode directly; the look catches up here.
  syncLook();
}

void gui_layer_element_spawner_source_bSpawnType::onClick() {
  gui_button::onClick();
  // 5 or anything above it goes back to 0.
  source_type = source_type >= 5 ? 0 : source_type + 1;
  syncLook();
  // Runs after the mode has changed, so the sliders are switched for the new mode.
  refreshCurrentPanel(world());
}

void gui_layer_element_spawner_source_bSpawnType::onDraw(int camera) {
  gui_button::onDraw(camera);
  if (!drawsInCamera(camera)) return;
  drawLabelAt(x, y, colors::white);
}

void gui_layer_element_spawner_source_bSpawnType::dump(nlohmann::json& out) const {
  gui_button::dump(out);
  out["source_type"] = source_type;
}

}  // namespace tess
