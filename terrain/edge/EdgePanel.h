#pragma once
// gui_layer_element_terrain_edge: the line-terrain panel. It has no widgets and places nothing;
// while it is open, one finger draws line terrain (logic_edgeShape). On opening it shows the hint
// hand "draw line terrain" in the middle of the world view.
#include "ui/Panel.h"

namespace tess {

/// The line-terrain panel.
class gui_layer_element_terrain_edge : public gui_layer {
 public:
  void onCreate() override;
};

/// Caption of the panel's hint hand.
inline constexpr const char* kEdgeHint = "draw line terrain";

}  // namespace tess
