#pragma once
// gui_itemButton: the button that owns an item grid and shows the chosen item's image as its
// icon, scaled to fit 90 % of the button. A tap opens (or closes) the grid. Concrete buttons say
// where the chosen class is kept (chosenItem) and which grid class they own (gridClass).
#include <string>

#include "items/ItemGrid.h"
#include "ui/GridButton.h"

namespace tess {

/// A grid button whose icon is the chosen item.
class gui_itemButton : public gui_gridButton {
 public:
  ImageId icon = kNone;  ///< the chosen item's grid image (kNone when no cell matches)
  float iconScale = 1;   ///< the icon's scale on the button
  float iconForScale = 1; ///< the button's own scale the icon scale was fitted to

  void onCreate() override;
  void onDraw(int camera) override;
  void dump(nlohmann::json& out) const override;
  ClassId gridClass() const override { return ClassTag<gui_itemGrid>::id; }

  /// The element class the button shows (the base shows none).
  virtual std::string chosenItem() const { return {}; }
  /// Takes the icon from the grid cell whose class is chosenItem(), scaled to fit the button.
  void updateIcon();
  /// The owned grid as an item grid, or nullptr.
  gui_itemGrid* itemGrid() const { return world().get<gui_itemGrid>(grid); }
};

}  // namespace tess
