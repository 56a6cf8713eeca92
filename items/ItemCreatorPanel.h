#pragma once
// gui_layer_element_item_utils_creator: the creator's panel, one column from the top: "Destroy"
// (products get a lifetime), the item button that opens the grid of the eight physics objects
// (what the creator produces), then the sliders for the interval, the lifetime, the launch spin,
// the launch speed and the launch direction. The lifetime slider is active only while "Destroy"
// is ticked.
#include <array>
#include <string>

#include "items/ItemButton.h"
#include "items/ItemCheckBox.h"
#include "items/ItemGrid.h"
#include "ui/Panel.h"
#include "ui/Slider.h"

namespace tess {

inline constexpr char kCreatorDieText[] = "Destroy";

/// "Destroy": products get the lifetime of sDTimer; a tap refreshes the panel.
using gui_layer_element_item_utils_creator_rDie = gui_captionCheckBox<kCreatorDieText, true>;

/// The five sliders of the panel, top to bottom.
enum CreatorSliderIndex : int {
  kCreatorTimer = 0,  ///< "Timer: " 1 to 20 s, default 3
  kCreatorDTimer,     ///< "Lifetime: " 1 to 40 s, default 5
  kCreatorAngSpd,     ///< "Rotation Speed: " 0 to 150, default 0
  kCreatorSpd,        ///< "Speed: " 0 to 150 px per step, default 10
  kCreatorDir,        ///< "Rotation: " 0 to 360 degrees, default 0
  kCreatorSliderCount
};

/// One slider of the creator panel; its settings are row `K` of the panel's table.
template <int K>
class gui_creatorSlider final : public gui_slider {
 public:
  void onCreate() override;
};

using gui_layer_element_item_utils_creator_sTimer = gui_creatorSlider<kCreatorTimer>;
using gui_layer_element_item_utils_creator_sDTimer = gui_creatorSlider<kCreatorDTimer>;
using gui_layer_element_item_utils_creator_sAngSpd = gui_creatorSlider<kCreatorAngSpd>;
using gui_layer_element_item_utils_creator_sSpd = gui_creatorSlider<kCreatorSpd>;
using gui_layer_element_item_utils_creator_sDir = gui_creatorSlider<kCreatorDir>;

/// The creator's item grid: the eight physics objects in one row.
class gui_layer_element_item_utils_creator_gItems final : public gui_itemGrid {
 public:
  void onCreate() override;
  void onCellChosen() override;
};

/// The creator's item button: keeps the chosen class itself (spawn_index) and shows it.
class gui_layer_element_item_utils_creator_bItems final : public gui_itemButton {
 public:
  std::string spawn_index;  ///< the physics-object class the creator produces

  ClassId gridClass() const override { return ClassTag<gui_layer_element_item_utils_creator_gItems>::id; }
  std::string chosenItem() const override { return spawn_index; }
  void dump(nlohmann::json& out) const override;

 protected:
  void onGridCreated(gui_grid& g) override;
};

/// The creator panel.
class gui_layer_element_item_utils_creator : public gui_layer {
 public:
  Handle rDie, bItems;                               ///< the check box and the item button
  std::array<Handle, kCreatorSliderCount> sliders;  ///< the five sliders, top to bottom

  void onCreate() override;
  void refreshPanel() override;

  gui_checkBox* die() const { return world().get<gui_checkBox>(rDie); }
  gui_layer_element_item_utils_creator_bItems* items() const {
    return world().get<gui_layer_element_item_utils_creator_bItems>(bItems);
  }
  gui_slider* slider(int i) const;
};

/// The creator panel when it is the current panel, else nullptr.
gui_layer_element_item_utils_creator* creatorPanel(World& world);

/// The item grid's cells: 200 x 200 would make the row of eight 1600 wide, wider than the
/// 1200-wide world view it opens over, so they are sized to fit it.
inline constexpr float kCreatorGridCell = 140;

}  // namespace tess
