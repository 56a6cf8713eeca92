/*
 * Runs a slider as two world objects that hold handles to each other: the track, which keeps the
 * value and the label, and the knob, which follows the pointer. Creation turns the default value
 * into a knob position; after that a drag changes the knob's x, and the slider's end phase
 * converts that x back into slider_value and redraws the cached label. Code that sets slider_value
 * itself needs syncKnob to make the knob follow. Destroying the slider also destroys its knob and
 * frees the label target.
 */
#include "ui/Slider.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "ui/Panel.h"
#include "ui/TextUtil.h"

namespace tess {

namespace {
// Inset of the knob's travel from each end of the track. Creation and syncKnob must share it, or a
// knob would not sit where its value says.
constexpr float kMargin = 15;
}

// --- misc_knob ------------------------------------------------------------------------------

void misc_knob::onCreate() {
  GameObject::onCreate();
  sprite = engine().images().find("spr_knob");
  phaseOrder = -1;  // the knob must move before elements read knobReleased in their main phase
}

void misc_knob::onMain() {
  GameObject::onMain();
  gui_slider* s = world().get<gui_slider>(slider);
  const PointerState& p = engine().input().pointer();
  // The knob lives in the panel column: measure the pointer through that camera, so a drag
  // that wanders over the world view does not jump.
  int cam = engine().usesCameras() ? 1 : kNoCamera;
  Vec2 w = engine().pointerWorld(cam);
  // A knob the narrowed column does not show cannot be grabbed (its slider is the widget).
  const bool shown = !s || column_showsWidget(*s);
  // Only the press itself can grab, within 1.2 knob widths of the knob's position: one 40 wide is
  // caught less than 48 away.
  if (p.pressed && shown && std::hypot(w.x - x, w.y - y) < 1.2f * spriteWidth()) isActive = 1;
  if (p.released) {
    isActive = 0;
    // Raised by any pointer release, whether or not this knob was held; the slider's onEnd lowers
    // it again, so it can only be read in between.
    if (s) s->knobReleased = 1;
  }
  if (p.down && isActive) x = w.x;
  x = std::clamp(x, minX, maxX);
}

void misc_knob::onDrawEnd(int camera) {
  GameObject::onDrawEnd(camera);
  if (camera != 1 && camera != kNoCamera) return;
  const gui_slider* s = world().get<gui_slider>(slider);
  if (s && !column_showsWidget(*s)) return;
  drawSelf();
}

void misc_knob::dump(nlohmann::json& out) const {
  GameObject::dump(out);
  out["isActive"] = isActive;
  out["visible"] = visible;
}

// --- gui_slider -----------------------------------------------------------------------------

float gui_slider::trackWidth() const {
  const Image* img = engine().images().get(sprite);
  return img ? float(img->frameW) * xscale : 0.0f;
}

misc_knob* gui_slider::knob() const { return world().get<misc_knob>(slider_knob); }

void gui_slider::onCreate() {
  GameObject::onCreate();
  if (sprite == kNone) sprite = engine().images().find("spr_slider_track");
  float w = trackWidth();
  x -= w / 2;  // placed by its centre; from now on x is the track's left end
  slider_value = 0;
  // A reversed range (slider_min above slider_max) is allowed: std::clamp needs ordered bounds,
  // while remap works in either direction.
  double lo = std::min(slider_min, slider_max), hi = std::max(slider_min, slider_max);
  slider_default = std::clamp(slider_default, lo, hi);
  // On a track 230 wide with a range of 0 to 100, a default of 50 gives 15 + 200 * 0.5 = 115 from
  // the left end, which is why x had to be shifted first.
  auto* k = world().create<misc_knob>(
      x + float(remap(slider_default, slider_min, slider_max, kMargin, w - kMargin)), y, layer);
  k->slider = handle();
  minX = x + kMargin;
  maxX = x + w - kMargin;
  k->minX = minX;
  k->maxX = maxX;
  slider_knob = k->handle();
  lastKnobX_ = valueKnobX_ = k->x;
  slider_value = slider_default;
  drawEnable = engine().sceneName() == kSceneMainMenu ? 1 : 0;
  isActive = 1;
  isActiveLastState = 1;
  knobReleased = 0;
}

void gui_slider::onDestroy() {
  GameObject::onDestroy();
  world().destroy(slider_knob);
  if (surfText != kNone) renderer().freeTarget(surfText);
  surfText = kNone;
}

void gui_slider::onEnd() {
  GameObject::onEnd();
  misc_knob* k = knob();
  if (isActive != isActiveLastState) {
    alpha = isActive ? 1.0f : 0.8f;
    isActiveLastState = isActive;
    if (k) k->visible = isActive != 0;
    game().invalidatePanelImage();
  }
  if (k) {
    // A knob that moved gives the value; one still where the creation or syncKnob put it keeps
    // the exact value it stands for (a default of 3 stays 3, not 3.000003 from the knob's pixel).
    if (k->x != valueKnobX_) {
      // With minX 100, maxX 300 and a range of 0 to 10, a knob at 150 gives 2.5; roundValue then
      // makes it 3, but the knob stays at 150.
      slider_value = remap(k->x, minX, maxX, slider_min, slider_max);
      valueKnobX_ = k->x;
    }
    if (roundValue) slider_value = std::round(slider_value);
    // Comes after the value is settled, so the label shows the new number. Moves made by syncKnob
    // count here too.
    if (k->x != lastKnobX_) renderLabel();
    lastKnobX_ = k->x;
  }
  knobReleased = 0;
}

std::string gui_slider::labelText() const { return slider_text + numberToText(slider_value); }

void gui_slider::renderLabel() {
  Renderer& r = renderer();
  Fonts& fonts = engine().fonts();
  FontId f = state().font_label;
  std::string label = labelText();
  int w = std::max(1, fonts.width(f, label));
  // The height is measured from slider_text, so it stays the same while the digits change, and
  // comparing widths is enough to decide whether the target still fits.
  int h = std::max(1, fonts.height(f, slider_text.empty() ? label : slider_text));
  if (!r.targetExists(surfText)) {
    surfText = r.createTarget(w, h);
  } else if (r.targetWidth(surfText) != w) {
    r.freeTarget(surfText);
    surfText = r.createTarget(w, h);
  }
  surfWidth = float(r.targetWidth(surfText));
  surfHeight = float(r.targetHeight(surfText));
  r.setTarget(surfText);
  r.clear(Color{0, 0, 0, 0});
  r.setFont(f);
  r.setColor(colors::white);
  text_center(r);
  r.drawText(surfWidth / 2, surfHeight * 0.4f, label);
  text_reset(r);
  r.resetTarget();
  r.setColor(colors::black);
  r.setFont(state().font_normal);
}

// Storing the new position in valueKnobX_ stops the next onEnd from recomputing the value, while
// lastKnobX_ is left alone so that onEnd still redraws the label. A value outside the range puts
// the knob past its end; the knob's next onMain clamps it, and the following onEnd then takes the
// end value.
void gui_slider::syncKnob() {
  if (misc_knob* k = knob()) {
    k->x = x + float(remap(slider_value, slider_min, slider_max, kMargin, trackWidth() - kMargin));
    valueKnobX_ = k->x;
  }
}

void gui_slider::onDraw(int camera) {
  GameObject::onDraw(camera);
  if ((camera != 1 && camera != kNoCamera) || !column_showsWidget(*this)) return;
  if (drawEnable) drawSelf();
  if (!slider_textEnable) return;
  Renderer& r = renderer();
  // Covers the first draw, before any knob movement, and must precede the placement below, which
  // reads surfHeight.
  if (!r.targetExists(surfText)) renderLabel();
  float trackH = spriteHeight();
  float cx = x + trackWidth() / 2;
  // With y 200, a track 20 high and a label 30 high, cy is 165 and the label spans 150 to 180.
  float cy = y - trackH - surfHeight / 2;
  r.drawTarget(surfText, cx - surfWidth / 2, cy - surfHeight / 2, 1, 1, 0, colors::white, alpha);
}

void gui_slider::dump(nlohmann::json& out) const {
  GameObject::dump(out);
  out["kind"] = "slider";
  out["slider_value"] = slider_value;
  out["slider_min"] = slider_min;
  out["slider_max"] = slider_max;
  out["slider_text"] = slider_text;
  out["text"] = labelText();
  out["isActive"] = isActive;
  out["knobReleased"] = knobReleased;
  if (misc_knob* k = knob()) out["knob_x"] = k->x;
}

}  // namespace tess
