#include "liquid/ColorPicker.h"

namespace tess {

void gui_colorGrid::onCreate() {
  gui_grid::onCreate();
  grid_useColor = 1;
  grid_cellsX = 5;
  // Four rows of 150: the open grid leaves the counters at the world view's top-left clear.
  grid_default_cell_w = grid_default_cell_h = 150;
  const auto& colours = state().water_colors;
  for (size_t i = 0; i < colours.size(); ++i) addColorCell(colours[i], int(i));
}

void gui_colorGrid::onCellChosen() {
  gui_grid::onCellChosen();
  if (grid_currentId < 0 || grid_currentId >= cellCount()) return;
  const int id = grid_cell_id[size_t(grid_currentId)];
  const Handle self = handle();
  world().each<gui_colorButton>([&](gui_colorButton& b) {
    if (b.grid == self) b.color_index = id;
  });
}

}  // namespace tess
