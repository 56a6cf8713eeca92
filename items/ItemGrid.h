#pragma once
// gui_itemGrid: the pick grid of the eight rigid items. Each cell shows an item's image and stands
// for its element class (the cell id is the class id); cells are 200 x 200 at zoom 1, five a
// row. Concrete grids say in onCellChosen where the chosen class goes.
//
// Each time the grid image is made (on opening, or after the platform dropped it) the item grid
// paints it over in its own look: every item on a card, the item a tap places now on an amber one.
#include <string>

#include "ui/Grid.h"

namespace tess {

/// The item grid of the eight physics objects, in grid order.
class gui_itemGrid : public gui_grid {
 public:
  void onCreate() override;
  void onDraw(int camera) override;

  /// The element class of a cell (empty for an index outside the grid).
  std::string cellClass(int index) const;
  /// The index of the cell that stands for an element class, or -1.
  int cellOf(const std::string& cls) const;
  /// The class the grid's owner shows as chosen (empty without an owning item button).
  std::string ownerChoice() const;
  /// Paints the cards and the items into the grid image that renderGrid has just made.
  void paintCards();

 private:
  ImageId card_ = kNone;
  bool painted_ = false;
};

}  // namespace tess
