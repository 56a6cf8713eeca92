/*
 * Registers the liquid's classes and ties the liquid to the sandbox's notices. Each registration
 * gives a class, its parent and its name as text. The notice handlers fill the palette on opening,
 * delete the liquid at a stop or a clearing, and save, reset and load damping, density and the
 * rain's values. Saving and loading meet only through the object names "world" and "rain" and the
 * keys inside them, so a name changed on one side must change on the other.
 */
#include "liquid/LiquidClasses.h"

#include "core/Game.h"
#include "core/Notices.h"
#include "core/SceneFile.h"
#include "liquid/ColorPicker.h"
#include "liquid/Despawner.h"
#include "liquid/DespawnerPanel.h"
#include "liquid/GeoSpawner.h"
#include "liquid/GeoSpawnerPanel.h"
#include "liquid/LiquidKinds.h"
#include "liquid/LiquidOps.h"
#include "liquid/Rain.h"
#include "liquid/RainPanel.h"
#include "liquid/Source.h"
#include "liquid/SourcePanel.h"
#include "liquid/Water.h"
#include "platform/scene/ClassRegistry.h"

namespace tess {

void registerLiquidClasses(ClassRegistry& r) {
  r.add<logic_water, GameObject>("logic_water");
  // Added ahead of the three panel grids below that name it as their parent.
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

  r.add<map_spawner_geo, map>("map_spawner_geo");
  r.add<gui_layer_element_spawner_geo, gui_layer>("gui_layer_element_spawner_geo");
  r.add<gui_layer_element_spawner_geo_bGeo, gui_button>("gui_layer_element_spawner_geo_bGeo");
  r.add<gui_layer_element_spawner_geo_gColor, gui_colorGrid>("gui_layer_element_spawner_geo_gColor");
  // The class derives from gui_colorPickerButton instantiated with its own grid, but the parent
  // given is the common gui_colorButton, as for the other two colour buttons.
  r.add<gui_layer_element_spawner_geo_bColor, gui_colorButton>("gui_layer_element_spawner_geo_bColor");
  r.add<gui_layer_element_spawner_geo_sDir, gui_slider>("gui_layer_element_spawner_geo_sDir");
  r.add<gui_layer_element_spawner_geo_sSpeedX, gui_slider>("gui_layer_element_spawner_geo_sSpeedX");
  r.add<gui_layer_element_spawner_geo_sSpeedY, gui_slider>("gui_layer_element_spawner_geo_sSpeedY");
  r.add<gui_layer_element_spawner_geo_sSpeedAng, gui_slider>("gui_layer_element_spawner_geo_sSpeedAng");
  r.add<gui_layer_element_spawner_geo_sScaleX, gui_slider>("gui_layer_element_spawner_geo_sScaleX");
  r.add<gui_layer_element_spawner_geo_sScaleY, gui_slider>("gui_layer_element_spawner_geo_sScaleY");

  // The parent is GameObject, not map as for the spawners and despawners; the rain's scene values
  // go through the SceneSaving and SceneLoading handlers below.
  r.add<map_static_rain, GameObject>("map_static_rain");
  r.add<gui_layer_element_static_rain, gui_layer>("gui_layer_element_static_rain");
  r.add<gui_layer_element_static_rain_rActive, gui_checkBox>("gui_layer_element_static_rain_rActive");
  r.add<gui_layer_element_static_rain_sAmount, gui_slider>("gui_layer_element_static_rain_sAmount");
  r.add<gui_layer_element_static_rain_sSize, gui_slider>("gui_layer_element_static_rain_sSize");
  r.add<gui_layer_element_static_rain_sSpdX, gui_slider>("gui_layer_element_static_rain_sSpdX");
  r.add<gui_layer_element_static_rain_sSpdY, gui_slider>("gui_layer_element_static_rain_sSpdY");
  r.add<gui_layer_element_static_rain_sGroupDir, gui_slider>("gui_layer_element_static_rain_sGroupDir");
  r.add<gui_layer_element_static_rain_sGroupAngSpd, gui_slider>("gui_layer_element_static_rain_sGroupAngSpd");
  r.add<gui_layer_element_static_rain_gColor, gui_colorGrid>("gui_layer_element_static_rain_gColor");
  r.add<gui_layer_element_static_rain_bColor, gui_colorButton>("gui_layer_element_static_rain_bColor");

  r.add<map_deSpawner_box, map>("map_deSpawner_box");
  r.add<gui_layer_element_deSpawner_box, gui_layer>("gui_layer_element_deSpawner_box");
  r.add<gui_layer_element_deSpawner_box_sAmount, gui_slider>("gui_layer_element_deSpawner_box_sAmount");
  r.add<gui_layer_element_deSpawner_box_sWidth, gui_slider>("gui_layer_element_deSpawner_box_sWidth");
  r.add<gui_layer_element_deSpawner_box_sHeight, gui_slider>("gui_layer_element_deSpawner_box_sHeight");
  r.add<map_deSpawner_circle, map>("map_deSpawner_circle");
  r.add<gui_layer_element_deSpawner_circle, gui_layer>("gui_layer_element_deSpawner_circle");
  r.add<gui_layer_element_deSpawner_circle_sAmount, gui_slider>("gui_layer_element_deSpawner_circle_sAmount");
  r.add<gui_layer_element_deSpawner_circle_sRad, gui_slider>("gui_layer_element_deSpawner_circle_sRad");
}

void registerLiquidNotices(Notices& n) {
  n.on<SandboxOpened>([](World& w, SandboxOpened&) {
    // dropBlock takes its colour from this palette, so it has to be filled before a spawner can
    // drop. The static_cast checks nothing at run time and relies on the engine's client being a
    // Game.
    static_cast<Game&>(*w.engine().client()).state().water_colors = waterColors();
  });
  // All liquid: the box from (-W/2, -H/2) to (1.5 W, 1.5 H), W and H the scene's size.
  auto clearLiquid = [](World& w) {
    // The call takes a centre and half-extents, so passing the full W and H reaches half a scene
    // beyond each edge. A scene of 2000 by 1000 is cleared from x -1000 to 3000 and y -500 to
    // 1500, which also catches liquid that has flowed out of the scene.
    const float W = float(w.engine().sceneWidth()), H = float(w.engine().sceneHeight());
    liquid_deleteBox(w, W / 2, H / 2, W, H);
  };
  // clearLiquid is captured by copy because the handler is called after this function has
  // returned, when a reference to the local would dangle.
  n.on<SimulationStopped>([clearLiquid](World& w, SimulationStopped&) { clearLiquid(w); });

  // Saved scenes: the liquid's settings beside the world's gravity, and the rain's values.
  n.on<SceneSaving>([](World& w, SceneSaving& s) {
    SceneWriter world = s.root.object("world");
    world.number("damping", liquid_getDamping(w));
    world.number("density", liquid_getDensity(w));
    // Without a rain element no "rain" object is written; the loader accepts its absence.
    if (const map_static_rain* rain = w.first<map_static_rain>()) {
      SceneWriter out = s.root.object("rain");
      rain->saveScene(out);
    }
  });
  n.on<SceneClearing>([clearLiquid](World& w, SceneClearing&) {
    clearLiquid(w);
    // Takes the defaults from a fresh LiquidDef, so they follow that struct and are not repeated
    // here. Without the reset, the last scene's values would remain for a scene that does not name
    // its own.
    liquid_setDamping(w, LiquidDef{}.damping);
    liquid_setDensity(w, LiquidDef{}.density);
    if (map_static_rain* rain = w.first<map_static_rain>()) rain->resetValues();
  });
  n.on<SceneLoading>([](World& w, SceneLoading& s) {
    SceneReader world;
    if (s.root.object("world", world)) {
      // The current value is the fallback, so a scene without the key keeps whatever is set at
      // that moment: the LiquidDef default if the clearing ran first.
      liquid_setDamping(w, world.numberf("damping", kLiquidDampingRange, liquid_getDamping(w)));
      liquid_setDensity(w, world.numberf("density", kLiquidDensityRange, liquid_getDensity(w)));
    }
    SceneReader in;
    map_static_rain* rain = w.first<map_static_rain>();
    // Needs both the element and the saved object. If either is missing, the rain's values are
    // left alone, which is why the clearing resets them.
    if (rain && s.root.object("rain", in)) rain->loadScene(in);
  });
}

}  // namespace tess
