#include "ui/UiClasses.h"

#include "ui/CheckBox.h"
#include "ui/GridButton.h"
#include "ui/Panel.h"
#include "ui/Slider.h"

namespace tess {

void registerUiClasses(ClassRegistry& r) {
  r.add<gui_button, GameObject>("gui_button");
  r.add<gui_checkBox, gui_button>("gui_checkBox");
  r.add<gui_slider, GameObject>("gui_slider");
  r.add<misc_knob, GameObject>("misc_knob");
  r.add<gui_grid, GameObject>("gui_grid");
  r.add<gui_gridButton, gui_button>("gui_gridButton");
  r.add<gui_colorButton, gui_gridButton>("gui_colorButton");
  r.add<gui_layer, GameObject>("gui_layer");
}

}  // namespace tess
