#pragma once
// The two panels of the terrain drawing tool, static and dynamic terrain, and their common
// base. Each opens with a new outline on the tool; its widgets undo points, begin a new outline,
// save it, and hold the material (and, for dynamic terrain, the density and start speeds) that a
// saved terrain takes.
#include "ui/Panel.h"

namespace tess {

/// The common base of the terrain panels: the widget handles and the refresh rule.
class gui_layer_element_terrain : public gui_layer {
 public:
  int isDynamic = 0;  ///< 1 on the dynamic-terrain panel
  Handle bUndo, bCreatePath, bFinishPath;  ///< the panel's buttons
  Handle sDensity, sFriction, sRestitution, sSpeedX, sSpeedY;  ///< its sliders; empty where the panel has none

  void onCreate() override;
  void refreshPanel() override;
  void dump(nlohmann::json& out) const override;

  /// The value of one of the panel's sliders; `fallback` when the panel has no such slider.
  double sliderValue(Handle slider, double fallback) const;

 protected:
  /// Creates the widgets top to bottom, then begins an outline on the tool.
  void createWidgets();
};

/// The static-terrain panel: undo, new/reset, save, friction, restitution.
class gui_layer_element_terrain_static : public gui_layer_element_terrain {
 public:
  void onCreate() override;
};

/// The dynamic-terrain panel: as the static one, with density and the two start speeds.
class gui_layer_element_terrain_dynamic : public gui_layer_element_terrain {
 public:
  void onCreate() override;
};

/// The current panel if it is a terrain panel, else nullptr.
gui_layer_element_terrain* currentTerrainPanel(World& world);

}  // namespace tess
