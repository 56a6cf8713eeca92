#include "liquid/LiquidClasses.h"

#include "liquid/ColorPicker.h"
#include "liquid/Source.h"
#include "liquid/SourcePanel.h"
#include "liquid/Water.h"
#include "platform/scene/ClassRegistry.h"

namespace tess {

void registerLiquidClasses(ClassRegistry& r) {
  r.add<logic_water, GameObject>("logic_water");
  r.add<gui_colorGrid, gui_grid>("gui_colorGrid");

  r.add<map_spawner_source, map>("map_spawner_source");
  r.add<gui_layer_element_spawner_source, gui_layer>("gui_layer_element_spawner_source");
  r.add<gui_layer_element_spawner_source_sAmount, gui_slider>("gui_layer_element_spawner_source_sAmount");
  r.add<gui_layer_element_spawner_source_sSpeed, gui_slider>("gui_layer_element_spawner_source_sSpeed");
  r.add<gui_layer_element_spawner_source_sDir, gui_slider>("gui_layer_element_spawner_source_sDir");
  r.add<gui_layer_element_spawner_source_sRotSpd, gui_slider>("gui_layer_element_spawner_source_sRotSpd");
  r.add<gui_layer_element_spawner_source_gColor, gui_colorGrid>("gui_layer_element_spawner_source_gColor");
  r.add<gui_layer_element_spawner_source_bColor, gui_colorButton>("gui_layer_element_spawner_source_bColor");
  r.add<gui_layer_element_spawner_source_bSpawnType, gui_button>("gui_layer_element_spawner_source_bSpawnType");
}

}  // namespace tess
