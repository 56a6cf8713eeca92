#pragma once
// The despawners' panels: the box panel with its cycle, width and height sliders, the circle
// panel with its cycle and radius sliders. The cycle sliders run backwards, 10 seconds at the
// left end and 0 at the right, so dragging right clears faster; the default of 1 second sits
// near the right end. Width, height and radius are half-extents: the default box clears
// 200 × 200 pixels.
#include "liquid/LiquidPanel.h"
#include "ui/Panel.h"
#include "ui/Slider.h"

namespace tess {

/// The box despawner panel.
class gui_layer_element_deSpawner_box : public gui_layer {
 public:
  void onCreate() override;
};

/// "Despawn Cycle [s]: " 10 (left) to 0 (right), default 1.
class gui_layer_element_deSpawner_box_sAmount : public gui_slider {
 public:
  void onCreate() override;
};

/// "Despawner Width: " 10 to 1000 px, default 100 (a half-width).
class gui_layer_element_deSpawner_box_sWidth : public gui_slider {
 public:
  void onCreate() override;
};

/// "DeSpawner Height: " 10 to 1000 px, default 100 (a half-height).
class gui_layer_element_deSpawner_box_sHeight : public gui_slider {
 public:
  void onCreate() override;
};

/// The circle despawner panel.
class gui_layer_element_deSpawner_circle : public gui_layer {
 public:
  void onCreate() override;
};

/// "Despawn Cycle [s]: " 10 (left) to 0 (right), default 1, as the box's.
class gui_layer_element_deSpawner_circle_sAmount : public gui_slider {
 public:
  void onCreate() override;
};

/// "Despawner Radius: " 10 to 1000 px, default 100.
class gui_layer_element_deSpawner_circle_sRad : public gui_slider {
 public:
  void onCreate() override;
};

/// The despawner panels' sliders: the cycle (backwards) and the half-extents.
inline constexpr SliderSpec kDespawnerCycleSlider{{10, 0}, 1, "Despawn Cycle [s]: "};
inline constexpr SliderSpec kDespawnerWidthSlider{{10, 1000}, 100, "Despawner Width: "};
inline constexpr SliderSpec kDespawnerHeightSlider{{10, 1000}, 100, "DeSpawner Height: "};
inline constexpr SliderSpec kDespawnerRadiusSlider{{10, 1000}, 100, "Despawner Radius: "};

/// Rows of the despawner panels, world y in the panel column.
inline constexpr float kDespawnerFirstSliderY = 300, kDespawnerSliderStep = 110;

}  // namespace tess
