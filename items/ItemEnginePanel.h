#pragma once
// gui_layer_element_item_utils_engine: the engine's panel. Three check boxes in close rows at the
// top lock the engine's angle, its x or its y during a run; below them the angle slider turns the
// engine and the force slider sets its thrust. At most one position lock can be ticked: each of
// "fixed X" and "fixed Y" is active only while the other is not ticked.
#include "items/ItemCheckBox.h"
#include "ui/Panel.h"
#include "ui/Slider.h"

namespace tess {

inline constexpr char kEngineFixedAngleText[] = "Fixed Angle";
inline constexpr char kEngineFixedXText[] = "fixed X";
inline constexpr char kEngineFixedYText[] = "fixed Y";

/// "Fixed Angle": the engine does not turn (a tap does not refresh the panel).
using gui_layer_element_item_utils_engine_fixedAngle = gui_captionCheckBox<kEngineFixedAngleText, false>;
/// "fixed X": the horizontal position is pinned during a run.
using gui_layer_element_item_utils_engine_fixedX = gui_captionCheckBox<kEngineFixedXText, true>;
/// "fixed Y": the vertical position is pinned during a run.
using gui_layer_element_item_utils_engine_fixedY = gui_captionCheckBox<kEngineFixedYText, true>;

/// "Rotation: " 0 to 360: the body angle in degrees, clockwise on screen (90 pushes down).
class gui_layer_element_item_utils_engine_angle : public gui_slider {
 public:
  void onCreate() override;
};

/// "Force: " 0.01 to 40, default 1: the thrust.
class gui_layer_element_item_utils_engine_force : public gui_slider {
 public:
  void onCreate() override;
};

/// The engine panel.
class gui_layer_element_item_utils_engine : public gui_layer {
 public:
  Handle fixedAngle, fixedX, fixedY;  ///< the three check boxes
  Handle angle, force;                ///< the two sliders

  void onCreate() override;
  void refreshPanel() override;

  gui_checkBox* box(Handle h) const { return world().get<gui_checkBox>(h); }
  gui_slider* slider(Handle h) const { return world().get<gui_slider>(h); }
};

/// The engine panel when it is the current panel, else nullptr.
gui_layer_element_item_utils_engine* enginePanel(World& world);

}  // namespace tess
