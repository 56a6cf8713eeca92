/*
 * Pours liquid from a placed element in one of six patterns chosen by source_type. While the game
 * and the simulation run, onMain counts a frame through emissionStep, and emit makes the liquid
 * when the count is up and turns the element to match. The patterns that rotate or swing share
 * source_type_currRot, which advances once per emission, not per frame, so a higher strength also
 * turns them faster. loadPanel and applyPanel carry the settings to and from the shown panel;
 * source_i and source_type_currRot are running state that the panel does not touch but a saved
 * scene includes.
 */
#include "liquid/Source.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "liquid/LiquidKinds.h"
#include "liquid/LiquidOps.h"
#include "liquid/LiquidPanel.h"
#include "liquid/SourcePanel.h"

namespace tess {

namespace {

constexpr double kDegToRad = 3.14159265358979323846 / 180.0;
/// The blob of mode 5.
constexpr float kBlobRadius = 80;

}  // namespace

void map_spawner_source::onCreate() {
  map::onCreate();
  par_gui_id = "gui_layer_element_spawner_source";
  par_view_id = 0;
  par_isGrabable = par_isDeletable = par_isFocusable = kHitImage;
  par_isPhysics = 0;
  sprite = engine().images().find("spr_spawner_source");
  source_amount = source_speed = source_dir = source_type_rotSpeed = 0;
  source_color_index = source_type = 0;
  source_i = source_type_currRot = 0;
}

void map_spawner_source::onMain() {
  map::onMain();
  // Also while dragged or focused: a source pours wherever it is held. A stop earlier in this
  // main phase (the start/stop button runs before the elements) has cleared the liquid already,
  // so from then on nothing pours.
  if (onGame_run && state().simulationIsRunning) emissionStep();
}

void map_spawner_source::emissionStep() {
  // One emission every floor(R − strength) + 2 frames.
  if (frameCounter_step(source_i, R - source_amount)) emit();
}

void map_spawner_source::emit() {
  World& w = world();
  // Read at each emission, so a source follows the kind now set in the shared state; the rain
  // holds a copy instead.
  const double flags = state().water_flag;
  const auto& colours = state().water_colors;
  const Color colour = colours[size_t(std::clamp(source_color_index, 0, int(colours.size()) - 1))];
  const double s = source_speed;
  // A direction d (degrees counter-clockwise) is the screen vector (cos d, −sin d); with `lead`
  // the particle starts that share of its velocity vector ahead of the source.
  auto particle = [&](double d, double lead) {
    // Screen y grows downward, hence the minus: direction 90 at speed 100 gives (0, -100),
    // straight up. A lead of 0.1 then starts the particle 10 px above the source.
    const double vx = s * std::cos(d * kDegToRad), vy = -s * std::sin(d * kDegToRad);
    liquid_createParticle(w, flags, float(x + lead * vx), float(y + lead * vy), float(vx), float(vy), colour);
  };
  switch (source_type) {
    case 0:
      particle(source_dir, 0);
      angle = float(source_dir);
      break;
    case 1:
      particle(source_type_currRot, 0);
      // Advanced after the particle, so the element already points where the next one will go.
      // source_dir plays no part in this mode.
      source_type_currRot += source_type_rotSpeed;
      angle = float(source_type_currRot);
      break;
    case 2: {
      // source_type_currRot is a phase in radians here, not degrees. With rotation speed 50 it
      // grows by 0.5 per emission, so with source_dir 0 the jet goes from 0 to about 86 degrees
      // (180 * sin 0.5), and it swings at most 180 to either side.
      const double d = source_dir + 180 * std::sin(source_type_currRot);
      particle(d, 0);
      source_type_currRot += source_type_rotSpeed / 100;
      angle = float(d);
      break;
    }
    case 3:
      // Fifteen steps of 24 degrees close a full ring. At speed 200 the lead puts the particles on
      // a circle of 20 px around the source, so they do not all start in one point.
      for (int i = 0; i < 15; ++i) particle(24.0 * i + source_type_currRot + source_dir, 0.1);
      source_type_currRot += source_type_rotSpeed;
      angle = float(source_type_currRot);
      break;
    case 4:
      // Directions run from 0 to 81 degrees past the base angle, a fan of about a quarter circle;
      // the 45 added to the element's angle points it near the middle.
      for (int i = 0; i < 10; ++i) particle(9.0 * i + source_type_currRot + source_dir, 0.1);
      source_type_currRot += source_type_rotSpeed;
      angle = float(45 + source_type_currRot + source_dir);
      break;
    case 5:
      // The disc starts at rest with no group flags. Strength still paces it, but speed, direction
      // and rotation speed have no effect, and the element turns a fixed 10 degrees per disc.
      liquid_createGroup(w, flags, 0, x, y, 0, 0, 0, 0, colour, 1, LiquidShape::disc(kBlobRadius));
      angle += 10;
      break;
    default:
      break;
  }
}

void map_spawner_source::loadPanel() {
  auto* p = shownPanel<gui_layer_element_spawner_source>(world());
  if (!p) return;
  auto* amount = p->findWidget<gui_layer_element_spawner_source_sAmount>();
  auto* speed = p->findWidget<gui_layer_element_spawner_source_sSpeed>();
  auto* dir = p->findWidget<gui_layer_element_spawner_source_sDir>();
  auto* rot = p->findWidget<gui_layer_element_spawner_source_sRotSpd>();
  if (amount) amount->slider_value = source_amount;
  if (speed) speed->slider_value = source_speed;
  if (dir) dir->slider_value = source_dir;
  if (rot) rot->slider_value = source_type_rotSpeed;
  if (auto* c = p->findWidget<gui_layer_element_spawner_source_bColor>()) c->color_index = source_color_index;
  if (auto* m = p->findWidget<gui_layer_element_spawner_source_bSpawnType>()) m->source_type = source_type;
  for (gui_slider* s : {static_cast<gui_slider*>(amount), static_cast<gui_slider*>(speed),
                        static_cast<gui_slider*>(dir), static_cast<gui_slider*>(rot)})
    if (s) s->syncKnob();
}

// Copies without range checks, so emit has to clamp the colour index, and its default case emits
// nothing for a type outside 0 to 5.
void map_spawner_source::applyPanel() {
  auto* p = shownPanel<gui_layer_element_spawner_source>(world());
  if (!p) return;
  if (auto* s = p->findWidget<gui_layer_element_spawner_source_sAmount>()) source_amount = s->slider_value;
  if (auto* s = p->findWidget<gui_layer_element_spawner_source_sSpeed>()) source_speed = s->slider_value;
  if (auto* s = p->findWidget<gui_layer_element_spawner_source_sDir>()) source_dir = s->slider_value;
  if (auto* s = p->findWidget<gui_layer_element_spawner_source_sRotSpd>()) source_type_rotSpeed = s->slider_value;
  if (auto* c = p->findWidget<gui_layer_element_spawner_source_bColor>()) source_color_index = c->color_index;
  if (auto* m = p->findWidget<gui_layer_element_spawner_source_bSpawnType>()) source_type = m->source_type;
}

void map_spawner_source::saveScene(SceneWriter& out) const {
  map::saveScene(out);
  out.number("source_amount", source_amount);
  out.number("source_speed", source_speed);
  out.number("source_dir", source_dir);
  out.number("source_type_rotSpeed", source_type_rotSpeed);
  out.integer("source_color_index", source_color_index);
  out.integer("source_type", source_type);
  out.number("source_i", source_i);
  out.number("source_type_currRot", source_type_currRot);
}

void map_spawner_source::loadScene(SceneReader& in) {
  map::loadScene(in);
  source_amount = in.number("source_amount", kSourceAmountSlider.range, source_amount);
  source_speed = in.number("source_speed", kSourceSpeedSlider.range, source_speed);
  source_dir = in.number("source_dir", kSourceDirSlider.range, source_dir);
  source_type_rotSpeed = in.number("source_type_rotSpeed", kSourceRotSpeedSlider.range, source_type_rotSpeed);
  source_color_index = in.integer("source_color_index", 0, int(kWaterColorCount) - 1, source_color_index);
  source_type = in.integer("source_type", 0, kSourceModes - 1, source_type);
  source_i = in.number("source_i", kSceneCounterRange, source_i);
  // Degrees or radians depending on source_type, so the two have to be restored together.
  source_type_currRot = in.number("source_type_currRot", kSceneCounterRange, source_type_currRot);
}

void map_spawner_source::dump(nlohmann::json& out) const {
  map::dump(out);
  out["source_amount"] = source_amount;
  out["source_speed"] = source_speed;
  out["source_dir"] = source_dir;
  out["source_type_rotSpeed"] = source_type_rotSpeed;
  out["source_color_index"] = source_color_index;
  out["source_type"] = source_type;
  out["source_i"] = source_i;
  out["source_type_currRot"] = source_type_currRot;
}

}  // namespace tess
