/*
 * Builds the widget columns of the static and dynamic terrain panels and keeps them in step with
 * the outline on the drawing tool. A concrete panel's onCreate first runs the base onCreate, which
 * clears the flag and handles, then sets isDynamic, and only then calls createWidgets, which reads
 * that flag to pick the widget classes. createWidgets ends by starting an outline on the tool.
 * refreshPanel reads that outline back and enables, disables or resizes the widgets through the
 * stored handles.
 */
#include "terrain/tool/TerrainPanels.h"

#include <nlohmann/json.hpp>

#include "terrain/tool/TerrainCreator.h"
#include "terrain/tool/TerrainWidgets.h"
#include "ui/Button.h"
#include "ui/Slider.h"

namespace tess {

namespace {

// Rows of the column, top to bottom, under the top bar and above the title.
constexpr float kUndoY = 215, kCreateY = 305, kFinishY = 395;
constexpr float kStaticSliderTop = 500, kDynamicSliderTop = 490, kSliderStep = 70;

// The handle may name a button, a slider or neither. When both lookups give null the call does
// nothing, so refreshPanel can pass the handles of sliders that a static panel leaves empty.
void setActive(World& w, Handle h, int on) {
  if (auto* b = w.get<gui_button>(h)) b->isActive = on;
  else if (auto* s = w.get<gui_slider>(h)) s->isActive = on;
}

}  // namespace

// --- common base --------------------------------------------------------------------------

void gui_layer_element_terrain::onCreate() {
  gui_layer::onCreate();
  isDynamic = 0;
  bUndo = bCreatePath = bFinishPath = Handle{};
  sDensity = sFriction = sRestitution = sSpeedX = sSpeedY = Handle{};
}

void gui_layer_element_terrain::createWidgets() {
  const float cx = centreX();
  if (isDynamic) {
    bUndo = addWidget<gui_layer_element_terrain_dynamic_bUndo>(cx, kUndoY)->handle();
    bCreatePath = addWidget<gui_layer_element_terrain_dynamic_bCreatePath>(cx, kCreateY)->handle();
    bFinishPath = addWidget<gui_layer_element_terrain_dynamic_bFinishPath>(cx, kFinishY)->handle();
    // Each later row adds 70 before its slider is placed, so the five sliders sit at 490, 560,
    // 630, 700 and 770.
    float rowY = kDynamicSliderTop;
    sDensity = addWidget<gui_layer_element_terrain_dynamic_sDensity>(cx, rowY)->handle();
    sFriction = addWidget<gui_layer_element_terrain_dynamic_sFriction>(cx, rowY += kSliderStep)->handle();
    sRestitution = addWidget<gui_layer_element_terrain_dynamic_sRestitution>(cx, rowY += kSliderStep)->handle();
    sSpeedX = addWidget<gui_layer_element_terrain_dynamic_sSpeedX>(cx, rowY += kSliderStep)->handle();
    sSpeedY = addWidget<gui_layer_element_terrain_dynamic_sSpeedY>(cx, rowY += kSliderStep)->handle();
  } else {
    bUndo = addWidget<gui_layer_element_terrain_static_bUndo>(cx, kUndoY)->handle();
    bCreatePath = addWidget<gui_layer_element_terrain_static_bCreatePath>(cx, kCreateY)->handle();
    bFinishPath = addWidget<gui_layer_element_terrain_static_bFinishPath>(cx, kFinishY)->handle();
    float rowY = kStaticSliderTop;
    sFriction = addWidget<gui_layer_element_terrain_static_sFriction>(cx, rowY)->handle();
    sRestitution = addWidget<gui_layer_element_terrain_static_sRestitution>(cx, rowY += kSliderStep)->handle();
  }
  // Opening a terrain panel begins an outline at once.
  ensureTerrainCreator(engine()).startTerrainPath();
}

void gui_layer_element_terrain::refreshPanel() {
  gui_layer::refreshPanel();
  World& w = world();
  const logic_terrainCreator* tool = terrainCreator(w);
  const int hasPath = tool && tool->path ? 1 : 0;
  // A save needs at least four points. The count is read only when hasPath is 1, which also means
  // that tool is not null.
  const int canSave = hasPath && tool->pointCount() > 3 ? 1 : 0;
  // The new/reset button stays usable: it is how the next outline begins after a save.
  for (Handle h : {bUndo, sDensity, sFriction, sRestitution, sSpeedX, sSpeedY}) setActive(w, h, hasPath);
  if (auto* finish = w.get<gui_button>(bFinishPath)) {
    finish->isActive = canSave;
    // The scale is computed from the constants, not from the current scale, so repeated refreshes
    // cannot make the button creep larger: it is 0.9 when inactive and 0.9 * 1.2 = 1.08 when
    // active.
    finish->xscale = finish->yscale = kTerrainButtonScale * (canSave ? kSaveButtonActiveGrowth : 1.0f);
    finish->resizeLabel();
  }
}

double gui_layer_element_terrain::sliderValue(Handle slider, double fallback) const {
  const gui_slider* s = world().get<gui_slider>(slider);
  return s ? s->slider_value : fallback;
}

void gui_layer_element_terrain::dump(nlohmann::json& out) const {
  gui_layer::dump(out);
  out["isDynamic"] = isDynamic;
}

gui_layer_element_terrain* currentTerrainPanel(World& world) {
  gui_layer* p = currentPanel(world);
  // The type test must come before the static_cast, because the current panel can be of another
  // kind.
  return p && p->is<gui_layer_element_terrain>() ? static_cast<gui_layer_element_terrain*>(p) : nullptr;
}

// --- the two panels -----------------------------------------------------------------------

void gui_layer_element_terrain_static::onCreate() {
  gui_layer_element_terrain::onCreate();
  isDynamic = 0;
  createWidgets();
}

void gui_layer_element_terrain_dynamic::onCreate() {
  gui_layer_element_terrain::onCreate();
  isDynamic = 1;
  createWidgets();
}

}  // namespace tess
