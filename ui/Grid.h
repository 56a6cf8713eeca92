#pragma once
// gui_grid: a pick grid of colour swatches or item images that opens over the middle of the
// world view for a one-tap choice. While it exists it owns freezeInput, so no tap reaches the
// world while it is open (nor the tap that picks a cell).
#include <vector>

#include "core/GameObject.h"

namespace tess {

class gui_grid : public GameObject {
 public:
  /// One cell: an image (image mode) or a colour (colour mode).
  struct Cell {
    ImageId image = kNone;
    Color color;
  };
  std::vector<Cell> grid_cell_images;
  std::vector<int> grid_cell_id;
  int grid_cellsX = 0;
  float grid_default_cell_w = 0, grid_default_cell_h = 0;
  float grid_cell_w = 0, grid_cell_h = 0;
  float grid_x = 0, grid_y = 0;
  int grid_isActive = 0;
  int grid_useColor = 0;
  int grid_currentId = 0;
  int grid_markCurrent = 0;  ///< 1: the cell grid_currentId is framed in amber (the current choice)
  TargetId grid_surf = kNone;

  void onCreate() override;
  void onMain() override;
  void onDraw(int camera) override;
  void onDestroy() override;
  void dump(nlohmann::json& out) const override;

  /// Opens a closed grid or closes an open one.
  void toggleGrid();
  /// Renders the grid image.
  void renderGrid();
  /// Runs once when the user picks a cell (grid_currentId is set).
  virtual void onCellChosen() {}

  /// Adds a cell (keeps the two lists the same length).
  void addImageCell(ImageId img, int id);
  void addColorCell(Color c, int id);
  int cellCount() const { return int(grid_cell_id.size()); }
  float imageWidth() const { return grid_cell_w * float(std::max(1, grid_cellsX)); }
  float imageHeight() const;

 private:
  /// The cell under the pointer, or -1.
  int cellUnderPointer() const;
  bool renderPending_ = false;
  PressLatch cellTap_;  ///< the press under way began on a cell ...
  int pressCell_ = -1;  ///< ... this one
};

}  // namespace tess
