/*
 * Clears liquid from a rectangle or a disc at a steady cycle and draws the affected area as a
 * tinted patch. Panel sliders or a loaded scene fill in the size and cycle fields, and
 * renderPreview then redraws a cached render target from them, which onDraw only copies to the
 * screen. During a run, onMain advances the frame counter through cycleStep, which calls the
 * matching delete function when the count is up. Both elements follow the same path and share the
 * helpers at the top, so whatever changes size, cycle or slider ends must be followed by
 * renderPreview or the patch shows old values.
 */
#include "liquid/Despawner.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "liquid/DespawnerPanel.h"
#include "liquid/LiquidOps.h"
#include "liquid/LiquidPanel.h"

namespace tess {

namespace {

/// The patch is inset this far from the target's edges (the box; the disc fills its target).
constexpr float kPatchInset = 4;
const Color kPatchColor = Color::rgb(0x8E5BD9);

/// Sets the despawner element up as both classes are.
void setUpElement(map& m, const char* panel, const char* image) {
  // These assignments come after map::onCreate in both callers, so they have the last word over
  // anything the base sets.
  m.par_gui_id = panel;
  m.par_view_id = 0;
  m.par_isGrabable = m.par_isDeletable = m.par_isFocusable = kHitImage;
  m.par_isPhysics = 0;
  m.sprite = m.engine().images().find(image);
}

/// Makes the patch target ready to draw into: created at (w, h) when missing, then sized
/// (w + 1) × (h + 1), bound and cleared. The sizes come from sliders that do not round, so they
/// are rounded to whole pixels here. False when no target could be made.
bool beginPatch(Renderer& r, TargetId& surf, double w, double h, double alpha) {
  // A target that still exists is reused, so dragging a slider resizes one target instead of
  // creating one per frame.
  if (!r.targetExists(surf)) surf = r.createTarget(int(std::lround(w)), int(std::lround(h)));
  // Returning before setTarget means nothing has been bound, which is why callers may leave
  // without endPatch on false.
  if (surf == kNone) return false;
  // The extra pixel leaves room for a shape edge lying exactly on w or h: a disc of radius 50
  // gives w = 100 and a target 101 pixels wide.
  r.resizeTarget(surf, int(std::lround(w + 1)), int(std::lround(h + 1)));
  r.setTarget(surf);
  // Clearing to full transparency removes the previous patch and keeps the area outside the shape
  // see-through.
  r.clear(Color{0, 0, 0, 0});
  r.setColor(kPatchColor);
  r.setAlpha(float(alpha));
  return true;
}

// Undoes the renderer state set by beginPatch; without it, later drawing would still go into the
// patch target with the patch's opacity.
void endPatch(Renderer& r) {
  r.setAlpha(1);
  r.resetTarget();
  r.setColor(colors::black);
}

/// Draws the patch target with its top-left corner at (x, y), or renders it when it is missing
/// (the platform may have dropped it), to be shown from the next frame on.
template <class Despawner>
void drawPatch(Despawner& d, TargetId surf, float x, float y) {
  Renderer& r = d.renderer();
  // White at opacity 1 adds no tint or fading here, because colour and opacity were already
  // applied when the target was rendered.
  if (r.targetExists(surf)) r.drawTarget(surf, x, y, 1, 1, 0, colors::white, 1);
  else d.renderPreview();
}

// Resets the caller's id as well, so a second call does nothing and no stale id is left behind.
void freePatch(Renderer& r, TargetId& surf) {
  if (surf != kNone) r.freeTarget(surf);
  surf = kNone;
}

/// Copies the cycle slider into the element: its value and its two ends.
template <class Slider>
void readCycle(const gui_layer& p, double& amount, double& sliderMin, double& sliderMax) {
  // When the slider is not found, all three values stay as they were. The ends are kept in the
  // element so that the opacity can be worked out later without the panel.
  if (auto* s = p.findWidget<Slider>()) {
    amount = s->slider_value;
    sliderMin = s->slider_min;
    sliderMax = s->slider_max;
  }
}

/// Sets a slider to a value and its knob to match.
template <class Slider>
void loadSlider(const gui_layer& p, double value) {
  if (auto* s = p.findWidget<Slider>()) {
    s->slider_value = value;
    s->syncKnob();
  }
}

}  // namespace

float despawner_patchAlpha(double amount, double sliderMin, double sliderMax) {
  // Equal ends would make the division below divide by zero.
  if (sliderMax == sliderMin) return 0.4f;
  // With ends 0 and 10, an amount of 2.5 gives 0.4 + 0.2 * 0.25 = 0.45. Reversed ends work too,
  // since both differences change sign.
  return float(0.4 + 0.2 * (amount - sliderMin) / (sliderMax - sliderMin));
}

// --- box ------------------------------------------------------------------------------------

void map_deSpawner_box::onCreate() {
  map::onCreate();
  setUpElement(*this, "gui_layer_element_deSpawner_box", "spr_deSpawner_box");
  deSpawnBox_amount = 0;
  deSpawnBox_w = deSpawnBox_h = 1;
  slider_min = slider_max = 0;
  deSpawnBox_i = 0;
  surf_deSpawnerBox = kNone;
}

void map_deSpawner_box::onDestroy() {
  map::onDestroy();
  // The render target belongs to this element and has to be released with it.
  freePatch(renderer(), surf_deSpawnerBox);
}

void map_deSpawner_box::onMain() {
  map::onMain();
  if (onGame_run) cycleStep();
}

void map_deSpawner_box::cycleStep() {
  // The limit is the cycle in seconds times R. With the initial amount of 0 the box is cleared
  // every second running frame; a product of 30 gives every 32nd.
  if (frameCounter_step(deSpawnBox_i, deSpawnBox_amount * R))
    liquid_deleteBox(world(), x, y, float(deSpawnBox_w), float(deSpawnBox_h));
}

void map_deSpawner_box::renderPreview() {
  Renderer& r = renderer();
  const double w = deSpawnBox_w, h = deSpawnBox_h;
  if (!beginPatch(r, surf_deSpawnerBox, 2 * w, 2 * h, despawner_patchAlpha(deSpawnBox_amount, slider_min, slider_max)))
    return;
  // The fields are half-extents, hence the doubling: a half-width of 50 fills from 4 to 96 across
  // the target.
  r.drawRect(kPatchInset, kPatchInset, float(2 * w) - kPatchInset, float(2 * h) - kPatchInset, false);
  endPatch(r);
}

void map_deSpawner_box::onDraw(int camera) {
  map::onDraw(camera);
  if (camera != 0) return;
  // Subtracting the half-extents centres the patch on the element, matching the area that
  // cycleStep clears.
  drawPatch(*this, surf_deSpawnerBox, float(x - deSpawnBox_w), float(y - deSpawnBox_h));
}

// Copies element to sliders, the opposite direction of applyPanel. The slider ends are not taken
// here, so they stay equal until applyPanel or loadScene sets them.
void map_deSpawner_box::loadPanel() {
  auto* p = shownPanel<gui_layer_element_deSpawner_box>(world());
  if (!p) return;
  loadSlider<gui_layer_element_deSpawner_box_sAmount>(*p, deSpawnBox_amount);
  loadSlider<gui_layer_element_deSpawner_box_sWidth>(*p, deSpawnBox_w);
  loadSlider<gui_layer_element_deSpawner_box_sHeight>(*p, deSpawnBox_h);
}

void map_deSpawner_box::applyPanel() {
  auto* p = shownPanel<gui_layer_element_deSpawner_box>(world());
  if (!p) return;
  readCycle<gui_layer_element_deSpawner_box_sAmount>(*p, deSpawnBox_amount, slider_min, slider_max);
  if (auto* s = p->findWidget<gui_layer_element_deSpawner_box_sWidth>()) deSpawnBox_w = s->slider_value;
  if (auto* s = p->findWidget<gui_layer_element_deSpawner_box_sHeight>()) deSpawnBox_h = s->slider_value;
  // The patch follows the sliders while they move.
  renderPreview();
}

void map_deSpawner_box::saveScene(SceneWriter& out) const {
  map::saveScene(out);
  out.number("deSpawnBox_amount", deSpawnBox_amount);
  out.number("deSpawnBox_w", deSpawnBox_w);
  out.number("deSpawnBox_h", deSpawnBox_h);
  // Saving the counter lets a loaded scene resume partway through a cycle. The slider ends and the
  // render target are not saved; loadScene restores them.
  out.number("deSpawnBox_i", deSpawnBox_i);
}

void map_deSpawner_box::loadScene(SceneReader& in) {
  map::loadScene(in);
  deSpawnBox_amount = in.number("deSpawnBox_amount", kDespawnerCycleSlider.range, deSpawnBox_amount);
  deSpawnBox_w = in.number("deSpawnBox_w", kDespawnerWidthSlider.range, deSpawnBox_w);
  deSpawnBox_h = in.number("deSpawnBox_h", kDespawnerHeightSlider.range, deSpawnBox_h);
  deSpawnBox_i = in.number("deSpawnBox_i", kSceneCounterRange, deSpawnBox_i);
  // The patch's opacity reads the cycle against the cycle slider's ends.
  slider_min = kDespawnerCycleSlider.range.lo;
  slider_max = kDespawnerCycleSlider.range.hi;
  // Must come last, as it reads the size, the cycle and both slider ends set above.
  renderPreview();
}

void map_deSpawner_box::dump(nlohmann::json& out) const {
  map::dump(out);
  out["deSpawnBox_amount"] = deSpawnBox_amount;
  out["deSpawnBox_w"] = deSpawnBox_w;
  out["deSpawnBox_h"] = deSpawnBox_h;
  out["slider_min"] = slider_min;
  out["slider_max"] = slider_max;
  out["deSpawnBox_i"] = deSpawnBox_i;
  out["surf_deSpawnerBox"] = surf_deSpawnerBox;
}

// --- circle ---------------------------------------------------------------------------------

void map_deSpawner_circle::onCreate() {
  map::onCreate();
  setUpElement(*this, "gui_layer_element_deSpawner_circle", "spr_deSpawner_circle");
  deSpawnCircle_amount = 0;
  deSpawnCircle_rad = 1;
  slider_min = slider_max = 0;
  deSpawnCircle_i = 0;
  surf_deSpawnCircle = kNone;
}

void map_deSpawner_circle::onDestroy() {
  map::onDestroy();
  freePatch(renderer(), surf_deSpawnCircle);
}

void map_deSpawner_circle::onMain() {
  map::onMain();
  if (onGame_run) cycleStep();
}

void map_deSpawner_circle::cycleStep() {
  // Counts like the box's cycle, but with its own counter, so several despawners run
  // independently.
  if (frameCounter_step(deSpawnCircle_i, deSpawnCircle_amount * R))
    liquid_deleteCircle(world(), x, y, float(deSpawnCircle_rad));
}

void map_deSpawner_circle::renderPreview() {
  Renderer& r = renderer();
  const double rad = deSpawnCircle_rad;
  if (!beginPatch(r, surf_deSpawnCircle, 2 * rad, 2 * rad,
                  despawner_patchAlpha(deSpawnCircle_amount, slider_min, slider_max)))
    return;
  // Centre and radius are equal, so the disc touches the target's edges without the inset used for
  // the box.
  r.drawCircle(float(rad), float(rad), float(rad), false);
  endPatch(r);
}

void map_deSpawner_circle::onDraw(int camera) {
  map::onDraw(camera);
  if (camera != 0) return;
  const float rad = float(deSpawnCircle_rad);
  drawPatch(*this, surf_deSpawnCircle, x - rad, y - rad);
}

void map_deSpawner_circle::loadPanel() {
  auto* p = shownPanel<gui_layer_element_deSpawner_circle>(world());
  if (!p) return;
  loadSlider<gui_layer_element_deSpawner_circle_sAmount>(*p, deSpawnCircle_amount);
  loadSlider<gui_layer_element_deSpawner_circle_sRad>(*p, deSpawnCircle_rad);
}

void map_deSpawner_circle::applyPanel() {
  auto* p = shownPanel<gui_layer_element_deSpawner_circle>(world());
  if (!p) return;
  readCycle<gui_layer_element_deSpawner_circle_sAmount>(*p, deSpawnCircle_amount, slider_min, slider_max);
  // The radius is stored unrounded; only the target's pixel size is rounded, in beginPatch.
  if (auto* s = p->findWidget<gui_layer_element_deSpawner_circle_sRad>()) deSpawnCircle_rad = s->slider_value;
  renderPreview();
}

void map_deSpawner_circle::saveScene(SceneWriter& out) const {
  map::saveScene(out);
  out.number("deSpawnCircle_amount", deSpawnCircle_amount);
  out.number("deSpawnCircle_rad", deSpawnCircle_rad);
  out.number("deSpawnCircle_i", deSpawnCircle_i);
}

void map_deSpawner_circle::loadScene(SceneReader& in) {
  map::loadScene(in);
  deSpawnCircle_amount = in.number("deSpawnCircle_amount", kDespawnerCycleSlider.range, deSpawnCircle_amount);
  deSpawnCircle_rad = in.number("deSpawnCircle_rad", kDespawnerRadiusSlider.range, deSpawnCircle_rad);
  deSpawnCircle_i = in.number("deSpawnCircle_i", kSceneCounterRange, deSpawnCircle_i);
  // Without these ends the patch would fall back to the fixed opacity of 0.4 whatever cycle was
  // loaded.
  slider_min = kDespawnerCycleSlider.range.lo;
  slider_max = kDespawnerCycleSlider.range.hi;
  renderPreview();
}

void map_deSpawner_circle::dump(nlohmann::json& out) const {
  map::dump(out);
  out["deSpawnCircle_amount"] = deSpawnCircle_amount;
  out["deSpawnCircle_rad"] = deSpawnCircle_rad;
  out["slider_min"] = slider_min;
  out["slider_max"] = slider_max;
  out["deSpawnCircle_i"] = deSpawnCircle_i;
  out["surf_deSpawnCircle"] = surf_deSpawnCircle;
}

}  // namespace tess
