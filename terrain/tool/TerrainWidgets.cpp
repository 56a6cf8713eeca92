/*
 * Gives the terrain panels' buttons and sliders their look, ranges and click actions. A click runs
 * the base gui_button handler first and then reaches the drawing tool through
 * ensureTerrainCreator, which makes the tool if the scene has none. Starting or saving an outline
 * ends with a panel refresh, so the enabled states follow the tool. The sliders only hold values;
 * their settings are filled in before the base onCreate runs.
 */
#include "terrain/tool/TerrainWidgets.h"

#include <nlohmann/json.hpp>

#include "terrain/element/MapTerrain.h"
#include "terrain/tool/TerrainCreator.h"
#include "ui/GuiSurface.h"
#include "ui/Panel.h"

namespace tess {

namespace {

constexpr float kUndoScale = 0.8f;
constexpr const char* kNewLabel = "New Terrain";
constexpr const char* kResetLabel = "Reset Terrain";
constexpr const char* kSaveLabel = "Save Terrain";

// The text is in place before resizeLabel runs. The onCreate methods that call this set the scale
// beforehand as well, so the label is fitted with both known.
void setLabel(gui_button& b, const char* label) {
  b.text = label;
  b.text_enable = 1;
  b.resizeLabel();
}

/// Sets a slider's range, default and label prefix before the base slider is made.
void configure(gui_slider& s, double lo, double hi, double def, const char* text) {
  s.slider_min = lo;
  s.slider_max = hi;
  s.slider_default = def;
  s.slider_text = text;
  s.slider_textEnable = 1;
  s.roundValue = 0;
}

/// Saves the outline of the given kind and then lets the panel see that it is gone.
void save(World& world, Engine& engine, bool dynamic) {
  logic_terrainCreator& tool = ensureTerrainCreator(engine);
  if (dynamic) tool.saveDynamicTerrain();
  else tool.saveStaticTerrain();
  // The refresh must follow the save, because the panel reads the tool's outline: once that is
  // gone, undo and the sliders go inactive and the save button drops from 1.08 to 0.9.
  refreshCurrentPanel(world);
}

}  // namespace

// --- buttons ------------------------------------------------------------------------------

void gui_layer_element_terrain_static_bUndo::onCreate() {
  // The sprite is chosen before the base onCreate and the scale is set after it, so a scale
  // assigned by the base would not survive.
  sprite = engine().images().find("spr_cmd_Undo");
  gui_button::onCreate();
  xscale = yscale = kUndoScale;
}

void gui_layer_element_terrain_static_bUndo::onClick() {
  gui_button::onClick();
  ensureTerrainCreator(engine()).undoTerrainPoints();
}

void gui_layer_element_terrain_static_bCreatePath::onCreate() {
  gui_button::onCreate();
  xscale = yscale = kTerrainButtonScale;
  state = 0;
  setLabel(*this, kResetLabel);
}

// This class has an int member named state, which hides the inherited state() function. That is
// why the delete flag is reached through the qualified GameObject::state() call.
void gui_layer_element_terrain_static_bCreatePath::onClick() {
  gui_button::onClick();
  World& w = world();
  ensureTerrainCreator(engine()).startTerrainPath();
  // Drawing and deleting do not mix: a new outline switches delete mode off.
  GameObject::state().deleteState = 0;
  notify(CommandStateChanged{CommandStateChanged::Command::Delete, 0});
  // The label flips whatever the tool did; saving a terrain leaves it alone.
  state = state ? 0 : 1;
  // The button starts at state 0 with "Reset Terrain"; the first click makes it 1 and shows "New
  // Terrain", and the second click goes back.
  setLabel(*this, state ? kNewLabel : kResetLabel);
  guiSurface_invalidate(w);
  refreshCurrentPanel(w);
}

void gui_layer_element_terrain_static_bCreatePath::dump(nlohmann::json& out) const {
  gui_button::dump(out);
  out["state"] = state;
}

void gui_layer_element_terrain_static_bFinishPath::onCreate() {
  gui_button::onCreate();
  xscale = yscale = kTerrainButtonScale;
  setLabel(*this, kSaveLabel);
}

void gui_layer_element_terrain_static_bFinishPath::onClick() {
  gui_button::onClick();
  save(world(), engine(), false);
}

void gui_layer_element_terrain_dynamic_bFinishPath::onCreate() {
  gui_button::onCreate();
  xscale = yscale = kTerrainButtonScale;
  setLabel(*this, kSaveLabel);
}

void gui_layer_element_terrain_dynamic_bFinishPath::onClick() {
  gui_button::onClick();
  save(world(), engine(), true);
}

// --- sliders (values are not rounded) ------------------------------------------------------

void gui_layer_element_terrain_static_sFriction::onCreate() {
  configure(*this, kTerrainFrictionRange.lo, kTerrainFrictionRange.hi, 0.2, "Friction: ");
  gui_slider::onCreate();
}

void gui_layer_element_terrain_static_sRestitution::onCreate() {
  configure(*this, kTerrainRestitutionRange.lo, kTerrainRestitutionRange.hi, 0.2, "Elastic Value: ");
  gui_slider::onCreate();
}

void gui_layer_element_terrain_dynamic_sDensity::onCreate() {
  configure(*this, kTerrainDensityRange.lo, kTerrainDensityRange.hi, 1, "Weight (Density): ");
  gui_slider::onCreate();
}

void gui_layer_element_terrain_dynamic_sSpeedX::onCreate() {
  // With a default of 0, an untouched slider gives no start speed along this axis.
  configure(*this, kTerrainSpeedRange.lo, kTerrainSpeedRange.hi, 0, "X Speed: ");
  gui_slider::onCreate();
}

void gui_layer_element_terrain_dynamic_sSpeedY::onCreate() {
  configure(*this, kTerrainSpeedRange.lo, kTerrainSpeedRange.hi, 0, "Y Speed: ");
  gui_slider::onCreate();
}

}  // namespace tess
