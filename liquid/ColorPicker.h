#pragma once
// The colour picker of the liquid elements: a colour button (gui_colorButton, showing the chosen
// colour as a swatch and toggling its grid on a tap) that owns a gui_colorGrid of the 19 liquid
// colours. Each panel that picks a liquid colour (source, geometry spawner, rain, bomb) gives the
// pair its own class names: a grid class derived from gui_colorGrid and a button class derived
// from gui_colorPickerButton<ThatGrid>.
#include "ui/GridButton.h"
#include "ui/Grid.h"

namespace tess {

/// A pick grid of the 19 colours of water_colors, five to a row, cell i showing entry i with id i.
/// Choosing a cell sets color_index of the colour button that owns the grid.
class gui_colorGrid : public gui_grid {
 public:
  void onCreate() override;
  void onCellChosen() override;
};

/// The colour button of a picker whose grid is of class Grid; it shows no label.
template <class Grid>
class gui_colorPickerButton : public gui_colorButton {
 public:
  void onCreate() override {
    if (sprite == kNone) sprite = engine().images().find("spr_button_color");
    gui_colorButton::onCreate();
    text_enable = 0;
  }
  ClassId gridClass() const override { return ClassTag<Grid>::id; }
};

}  // namespace tess
