#pragma once
// gui_layer_element_static_rain: the rain's panel, one column: the "Rain" check box, the
// sliders for strength, size, the two speeds, the blocks' turn and spin, and the colour picker's
// button. Every value widget is off while "Rain" is not ticked. A tap in the world places
// nothing while this panel is open. Opening it shows the rain's current values.
#include "liquid/ColorPicker.h"
#include "liquid/LiquidPanel.h"
#include "ui/CheckBox.h"
#include "ui/Panel.h"
#include "ui/Slider.h"

namespace tess {

/// The rain panel.
class gui_layer_element_static_rain : public gui_layer {
 public:
  void onCreate() override;
  void refreshPanel() override;
};

/// The "Rain" check box: the rain on or off; a tap refreshes which widgets are on.
class gui_layer_element_static_rain_rActive : public gui_checkBox {
 public:
  void onCreate() override;
  bool refreshesPanel() const override { return true; }
};

/// "Rain Strength: " 0 to R − 1, default R − 2.
class gui_layer_element_static_rain_sAmount : public gui_slider {
 public:
  void onCreate() override;
};

/// "Rain Size: " 1 to 40, default 1: drops at 1, blocks of that half side above it.
class gui_layer_element_static_rain_sSize : public gui_slider {
 public:
  void onCreate() override;
};

/// "X Speed: " −400 to 400 px/s, default 0.
class gui_layer_element_static_rain_sSpdX : public gui_slider {
 public:
  void onCreate() override;
};

/// "Y Speed: " −400 to 400 px/s, default 0.
class gui_layer_element_static_rain_sSpdY : public gui_slider {
 public:
  void onCreate() override;
};

/// "Rotation: " 0 to 360 degrees, default 0: the turn of each block, as the other direction
/// sliders of the game read.
class gui_layer_element_static_rain_sGroupDir : public gui_slider {
 public:
  void onCreate() override;
};

/// "Rotation Speed: " 0 to 100 degrees per second, default 0.
class gui_layer_element_static_rain_sGroupAngSpd : public gui_slider {
 public:
  void onCreate() override;
};

/// The colour grid of the rain panel.
class gui_layer_element_static_rain_gColor : public gui_colorGrid {};

/// The colour button of the rain panel.
class gui_layer_element_static_rain_bColor : public gui_colorPickerButton<gui_layer_element_static_rain_gColor> {};

/// The rain panel's sliders.
inline constexpr SliderSpec kRainAmountSlider{{0, R - 1}, R - 2, "Rain Strength: "};
inline constexpr SliderSpec kRainSizeSlider{{1, 40}, 1, "Rain Size: "};
inline constexpr SliderSpec kRainSpeedXSlider{{-400, 400}, 0, "X Speed: "};
inline constexpr SliderSpec kRainSpeedYSlider{{-400, 400}, 0, "Y Speed: "};
inline constexpr SliderSpec kRainGroupDirSlider{{0, 360}, 0, "Rotation: "};
inline constexpr SliderSpec kRainGroupAngSpdSlider{{0, 100}, 0, "Rotation Speed: "};

/// Rows of the rain panel, world y in the panel column.
inline constexpr float kRainCheckY = 200;
inline constexpr float kRainFirstSliderY = 290, kRainSliderStep = 85;
inline constexpr float kRainColorY = 800;
/// The check box sits this far right of the column's centre line (its caption is on its left).
inline constexpr float kRainCheckShift = 25;

}  // namespace tess
