#include "liquid/LiquidClasses.h"

#include "core/Game.h"
#include "core/Notices.h"
#include "liquid/ColorPicker.h"
#include "liquid/LiquidKinds.h"
#include "liquid/LiquidOps.h"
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

void registerLiquidNotices(Notices& n) {
  n.on<SandboxOpened>([](World& w, SandboxOpened&) {
    static_cast<Game&>(*w.engine().client()).state().water_colors = waterColors();
  });
  // All liquid: the box from (-W/2, -H/2) to (1.5 W, 1.5 H), W and H the scene's size.
  n.on<SimulationStopped>([](World& w, SimulationStopped&) {
    const float W = float(w.engine().sceneWidth()), H = float(w.engine().sceneHeight());
    liquid_deleteBox(w, W / 2, H / 2, W, H);
  });
}

}  // namespace tess
