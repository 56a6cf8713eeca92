#pragma once
// gui_layer_element_spawner_geo: the geometry spawner's panel. At the top the shape button
// (left) and the colour picker's button (right); below them the sliders for the block's turn,
// its start velocity and spin, and its two scales. The slider labelled "X Scale: " feeds the
// block's own y scale and "Y Scale: " its own x scale: at the default turn of 90 degrees the
// block's axes lie a quarter turn round, so on screen "X Scale: " stretches it sideways. The
// circle has one radius, which follows "X Scale: ", so "Y Scale: " is off for it.
#include "liquid/ColorPicker.h"
#include "liquid/LiquidPanel.h"
#include "ui/Button.h"
#include "ui/Panel.h"
#include "ui/Slider.h"

namespace tess {

/// The geometry spawner panel.
class gui_layer_element_spawner_geo : public gui_layer {
 public:
  void onCreate() override;
  void refreshPanel() override;
};

/// "Rotation: " 0 to 360 degrees, default 90.
class gui_layer_element_spawner_geo_sDir : public gui_slider {
 public:
  void onCreate() override;
};

/// "X Speed: " −1000 to 1000 px/s, default 0.
class gui_layer_element_spawner_geo_sSpeedX : public gui_slider {
 public:
  void onCreate() override;
};

/// "Y Speed: " −1000 to 1000 px/s, default 0.
class gui_layer_element_spawner_geo_sSpeedY : public gui_slider {
 public:
  void onCreate() override;
};

/// "Rotation Speed: " −1000 to 1000 degrees per second, default 0.
class gui_layer_element_spawner_geo_sSpeedAng : public gui_slider {
 public:
  void onCreate() override;
};

/// "X Scale: " 0 to 5, default 1; feeds the block's own y scale (see the header comment).
class gui_layer_element_spawner_geo_sScaleX : public gui_slider {
 public:
  void onCreate() override;
};

/// "Y Scale: " 0 to 5, default 1; feeds the block's own x scale; off for the circle.
class gui_layer_element_spawner_geo_sScaleY : public gui_slider {
 public:
  void onCreate() override;
};

/// The colour grid of the geometry spawner panel.
class gui_layer_element_spawner_geo_gColor : public gui_colorGrid {};

/// The colour button of the geometry spawner panel.
class gui_layer_element_spawner_geo_bColor : public gui_colorPickerButton<gui_layer_element_spawner_geo_gColor> {};

/// The shape button: a tap switches between "rectangle" (0) and "circle" (1).
class gui_layer_element_spawner_geo_bGeo : public gui_button {
 public:
  int geo_index = 0;  ///< the shape shown

  void onCreate() override;
  void onClick() override;
  void dump(nlohmann::json& out) const override;

  /// Brings the label and the face frame in line with geo_index (the spawner's loadPanel
  /// calls it after setting the shape).
  void syncLook();
};

/// The shape button's texts by index.
const char* geoShapeText(int index);

/// The geometry spawner panel's sliders ("X Scale: " feeds geo_scaleY, "Y Scale: " geo_scaleX).
inline constexpr SliderSpec kGeoDirSlider{{0, 360}, 90, "Rotation: "};
inline constexpr SliderSpec kGeoSpeedXSlider{{-1000, 1000}, 0, "X Speed: "};
inline constexpr SliderSpec kGeoSpeedYSlider{{-1000, 1000}, 0, "Y Speed: "};
inline constexpr SliderSpec kGeoSpeedAngSlider{{-1000, 1000}, 0, "Rotation Speed: "};
inline constexpr SliderSpec kGeoScaleXSlider{{0, 5}, 1, "X Scale: "};
inline constexpr SliderSpec kGeoScaleYSlider{{0, 5}, 1, "Y Scale: "};

/// Rows of the geometry spawner panel, world y in the panel column.
inline constexpr float kGeoButtonsY = 230;
inline constexpr float kGeoFirstSliderY = 340, kGeoSliderStep = 92;

}  // namespace tess
