#pragma once
// gui_layer_element_item_utils_bomb: the bomb's panel. Top to bottom: the check boxes "Water",
// "Destruction", "Contact Expl." and "Im/ Explosion" in close rows (captions to their left), the
// sliders for the fuse, the radius and the number of explosions (whole numbers), and the colour
// picker of the liquid ball. The colour button is active only while "Water" is ticked, and the
// fuse slider only while "Contact Expl." is not.
#include "items/ItemCheckBox.h"
#include "liquid/ColorPicker.h"
#include "ui/Panel.h"
#include "ui/Slider.h"

namespace tess {

inline constexpr char kBombWaterText[] = "Water";
inline constexpr char kBombKillerText[] = "Destruction";
inline constexpr char kBombContactText[] = "Contact Expl.";
inline constexpr char kBombImExText[] = "Im/ Explosion";

/// "Water", off: release a ball of liquid.
using gui_layer_element_item_utils_bomb_rWater = gui_captionCheckBox<kBombWaterText, true>;
/// "Destruction", on: carve craters.
using gui_layer_element_item_utils_bomb_rKiller = gui_tickedCheckBox<kBombKillerText, false>;
/// "Contact Expl.", off: go off on contact instead of by the fuse.
using gui_layer_element_item_utils_bomb_rColl = gui_captionCheckBox<kBombContactText, true>;
/// "Im/ Explosion", on: push (on) or pull (off).
using gui_layer_element_item_utils_bomb_rImEx = gui_tickedCheckBox<kBombImExText, false>;

/// "Timer: " 0.1 to 10 seconds, default 3.
class gui_layer_element_item_utils_bomb_sTimer : public gui_slider {
 public:
  void onCreate() override;
};

/// "Radius: " 50 to 1000 pixels, default 300.
class gui_layer_element_item_utils_bomb_sRadius : public gui_slider {
 public:
  void onCreate() override;
};

/// "Number of Explosions: " 1 to 5, whole numbers, default 1.
class gui_layer_element_item_utils_bomb_sNumber : public gui_slider {
 public:
  void onCreate() override;
};

/// The colour grid of the bomb panel.
class gui_layer_element_item_utils_bomb_gColor : public gui_colorGrid {};

/// The colour button of the bomb panel.
class gui_layer_element_item_utils_bomb_bColor
    : public gui_colorPickerButton<gui_layer_element_item_utils_bomb_gColor> {};

/// The bomb panel.
class gui_layer_element_item_utils_bomb : public gui_layer {
 public:
  Handle rWater, rKiller, rColl, rImEx;  ///< the check boxes
  Handle sTimer, sRadius, sNumber;       ///< the sliders
  Handle bColor;                         ///< the colour button

  void onCreate() override;
  void refreshPanel() override;
  void dump(nlohmann::json& out) const override;

  gui_checkBox* box(Handle h) const { return world().get<gui_checkBox>(h); }
  gui_slider* slider(Handle h) const { return world().get<gui_slider>(h); }
  gui_colorButton* colorButton() const { return world().get<gui_colorButton>(bColor); }
};

/// The bomb panel when it is the current panel, else nullptr.
gui_layer_element_item_utils_bomb* bombPanel(World& world);

}  // namespace tess
