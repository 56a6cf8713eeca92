#pragma once
// gui_layer_element_item_box2D: the physics-objects panel. Its item button opens the item grid
// that chooses which of the eight physics objects a tap in the world places (the boat when the
// panel opens), and its seven sliders set the material and launch values of new and focused
// physics objects: weight, friction, bounciness, start velocity, start spin and start angle.
#include <array>
#include <span>
#include <string>
#include <string_view>

#include "items/ItemButton.h"
#include "items/ItemGrid.h"
#include "ui/Panel.h"
#include "ui/Slider.h"

namespace tess {

/// The seven sliders of the panel, top to bottom.
enum PhysicsSliderIndex : int {
  kSliderDensity = 0,
  kSliderFriction,
  kSliderRestitution,
  kSliderSpeedX,
  kSliderSpeedY,
  kSliderAngSpeed,
  kSliderRotation,
  kPhysicsSliderCount
};

/// One slider's settings: class, label, range and default.
struct PhysicsSliderInfo {
  std::string_view cls;
  std::string_view text;
  double min, max, def;
};

/// The settings of the seven sliders, in PhysicsSliderIndex order.
std::span<const PhysicsSliderInfo> physicsSliders();

/// The physics-objects panel.
class gui_layer_element_item_box2D : public gui_layer {
 public:
  Handle bItems;                                   ///< the item button
  std::array<Handle, kPhysicsSliderCount> sliders; ///< the seven sliders, top to bottom

  void onCreate() override;
  void dump(nlohmann::json& out) const override;

  /// The slider at an index (nullptr when it is gone).
  gui_slider* slider(int index) const;
  /// True when one of the seven sliders reports a knob release in this frame.
  bool anyKnobReleased() const;
};

/// One slider of the panel; its settings are row `K` of physicsSliders().
template <int K>
class gui_physicsSlider final : public gui_slider {
 public:
  void onCreate() override {
    const PhysicsSliderInfo& s = physicsSliders()[K];
    slider_min = s.min;
    slider_max = s.max;
    slider_default = s.def;
    slider_text = std::string(s.text);
    slider_textEnable = 1;
    roundValue = 0;
    gui_slider::onCreate();
  }
};

using gui_layer_element_item_box2D_sDensity = gui_physicsSlider<kSliderDensity>;          ///< "Weight (Density): "
using gui_layer_element_item_box2D_sFriction = gui_physicsSlider<kSliderFriction>;        ///< "Friction: "
using gui_layer_element_item_box2D_sRestitution = gui_physicsSlider<kSliderRestitution>;  ///< "Elastic Value: "
using gui_layer_element_item_box2D_sSpeedX = gui_physicsSlider<kSliderSpeedX>;            ///< "X Speed: "
using gui_layer_element_item_box2D_sSpeedY = gui_physicsSlider<kSliderSpeedY>;            ///< "Y Speed: "
using gui_layer_element_item_box2D_sAngSpeed = gui_physicsSlider<kSliderAngSpeed>;        ///< "Rotation Speed: "
using gui_layer_element_item_box2D_sRotation = gui_physicsSlider<kSliderRotation>;        ///< "Rotation: "

/// The panel's item grid: eight cells, five a row; a pick sets what a tap places.
class gui_layer_element_item_box2D_gItems final : public gui_itemGrid {
 public:
  void onCellChosen() override;
};

/// The panel's item button: shows the item a tap places and opens the item grid.
class gui_layer_element_item_box2D_bItems final : public gui_itemButton {
 public:
  ClassId gridClass() const override { return ClassTag<gui_layer_element_item_box2D_gItems>::id; }
  std::string chosenItem() const override;
};

/// The physics-objects panel when it is the current panel, else nullptr.
gui_layer_element_item_box2D* physicsObjectPanel(World& world);

}  // namespace tess
