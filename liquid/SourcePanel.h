#pragma once
// gui_layer_element_spawner_source: the source's panel. At the top the mode button (left) and
// the colour picker's button (right); below them the sliders for strength, speed, direction and
// turning speed. The direction slider is off in mode 1 (the rotating jet ignores it) and the
// turning speed is off in mode 0 (the jet does not turn).
#include "liquid/ColorPicker.h"
#include "liquid/LiquidPanel.h"
#include "ui/Button.h"
#include "ui/Panel.h"
#include "ui/Slider.h"

namespace tess {

/// The source panel.
class gui_layer_element_spawner_source : public gui_layer {
 public:
  void onCreate() override;
  void refreshPanel() override;
};

/// "Water Strength: " 0 to R, default R.
class gui_layer_element_spawner_source_sAmount : public gui_slider {
 public:
  void onCreate() override;
};

/// "Water Speed: " 1 to 1000 px/s, default 500.
class gui_layer_element_spawner_source_sSpeed : public gui_slider {
 public:
  void onCreate() override;
};

/// "Rotation: " 0 to 360 degrees, default 0.
class gui_layer_element_spawner_source_sDir : public gui_slider {
 public:
  void onCreate() override;
};

/// "Rotation Speed: " 0 to 10, default 1.
class gui_layer_element_spawner_source_sRotSpd : public gui_slider {
 public:
  void onCreate() override;
};

/// The colour grid of the source panel.
class gui_layer_element_spawner_source_gColor : public gui_colorGrid {};

/// The colour button of the source panel.
class gui_layer_element_spawner_source_bColor
    : public gui_colorPickerButton<gui_layer_element_spawner_source_gColor> {};

/// The mode button: a tap steps through the six modes; it shows "Mode: " and the mode in white.
class gui_layer_element_spawner_source_bSpawnType : public gui_button {
 public:
  int source_type = 0;  ///< the mode shown, 0 to 5

  void onCreate() override;
  void onEnd() override;
  void onClick() override;
  void onDraw(int camera) override;
  void dump(nlohmann::json& out) const override;

 private:
  /// Brings the face frame and the label in line with source_type.
  void syncLook();
};

/// The source panel's sliders.
inline constexpr SliderSpec kSourceAmountSlider{{0, R}, R, "Water Strength: "};
inline constexpr SliderSpec kSourceSpeedSlider{{1, 1000}, 500, "Water Speed: "};
inline constexpr SliderSpec kSourceDirSlider{{0, 360}, 0, "Rotation: "};
inline constexpr SliderSpec kSourceRotSpeedSlider{{0, 10}, 1, "Rotation Speed: "};

/// Rows of the source panel, world y in the panel column.
inline constexpr float kSourceButtonsY = 240;
inline constexpr float kSourceFirstSliderY = 380, kSourceSliderStep = 110;

}  // namespace tess
