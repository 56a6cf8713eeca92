#pragma once
// The widgets of the two terrain panels. The dynamic panel's undo, new/reset, friction and
// restitution widgets are the static panel's ones under the dynamic panel's names; each save
// button saves its own kind of terrain.
#include "ui/Button.h"
#include "ui/Slider.h"

namespace tess {

/// Removes up to nine of the newest points of the outline (image only).
class gui_layer_element_terrain_static_bUndo : public gui_button {
 public:
  void onCreate() override;
  void onClick() override;
};

/// Begins a new outline or discards the one being drawn; its label flips on every click.
class gui_layer_element_terrain_static_bCreatePath : public gui_button {
 public:
  int state = 0;  ///< flips on every click: 1 shows "New Terrain", 0 "Reset Terrain"

  void onCreate() override;
  void onClick() override;
  void dump(nlohmann::json& out) const override;
};

/// Saves the outline as a static terrain.
class gui_layer_element_terrain_static_bFinishPath : public gui_button {
 public:
  void onCreate() override;
  void onClick() override;
};

/// Friction of the new terrain, 0 to 5.
class gui_layer_element_terrain_static_sFriction : public gui_slider {
 public:
  void onCreate() override;
};

/// Restitution of the new terrain, 0 to 2.
class gui_layer_element_terrain_static_sRestitution : public gui_slider {
 public:
  void onCreate() override;
};

/// The dynamic panel's undo button, as the static panel's.
class gui_layer_element_terrain_dynamic_bUndo : public gui_layer_element_terrain_static_bUndo {};

/// The dynamic panel's new/reset button, as the static panel's.
class gui_layer_element_terrain_dynamic_bCreatePath : public gui_layer_element_terrain_static_bCreatePath {};

/// Saves the outline as a dynamic terrain.
class gui_layer_element_terrain_dynamic_bFinishPath : public gui_button {
 public:
  void onCreate() override;
  void onClick() override;
};

/// The dynamic panel's friction slider, as the static panel's.
class gui_layer_element_terrain_dynamic_sFriction : public gui_layer_element_terrain_static_sFriction {};

/// The dynamic panel's restitution slider, as the static panel's.
class gui_layer_element_terrain_dynamic_sRestitution : public gui_layer_element_terrain_static_sRestitution {};

/// Density of the new dynamic terrain, 0.1 to 5.
class gui_layer_element_terrain_dynamic_sDensity : public gui_slider {
 public:
  void onCreate() override;
};

/// Start speed along x of the new dynamic terrain, −R to R pixels per step.
class gui_layer_element_terrain_dynamic_sSpeedX : public gui_slider {
 public:
  void onCreate() override;
};

/// Start speed along y of the new dynamic terrain, −R to R pixels per step.
class gui_layer_element_terrain_dynamic_sSpeedY : public gui_slider {
 public:
  void onCreate() override;
};

/// Draw scale of the panels' text buttons: the column fits a save button grown by a fifth.
inline constexpr float kTerrainButtonScale = 0.9f;
/// An active save button is drawn this much larger than an inactive one.
inline constexpr float kSaveButtonActiveGrowth = 1.2f;

}  // namespace tess
