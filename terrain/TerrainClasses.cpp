/*
 * Enters the terrain classes into a class registry and ties the line terrain to the saving,
 * clearing and loading of scenes. Registration is a flat list that pairs a class and its name with
 * a second class. The three scene handlers capture nothing: each looks up the logic_edgeShape in
 * the world it is handed and does nothing when there is none. Saving and loading meet in the
 * "lineTerrain" key, which both must spell alike.
 */
#include "terrain/TerrainClasses.h"

#include <cstdint>
#include <nlohmann/json.hpp>

#include "core/Element.h"
#include "core/Notices.h"
#include "core/SceneFile.h"
#include "platform/scene/ClassRegistry.h"
#include "terrain/cut/CutTool.h"
#include "terrain/edge/EdgePanel.h"
#include "terrain/edge/EdgeShape.h"
#include "terrain/element/MapTerrain.h"
#include "terrain/explosion/DebugBomb.h"
#include "terrain/explosion/Explosion.h"
#include "terrain/tool/TerrainCreator.h"
#include "terrain/tool/TerrainPanels.h"
#include "terrain/tool/TerrainWidgets.h"
#include "ui/Panel.h"

namespace tess {

// Each string repeats the class identifier exactly, so a rename has to change both. A terrain
// class that stands as the second argument has its own entry further up.
void registerTerrainClasses(ClassRegistry& r) {
  r.add<map_terrain, map>("map_terrain");
  r.add<logic_terrainCreator, GameObject>("logic_terrainCreator");
  r.add<logic_cut, GameObject>("logic_cut");
  r.add<logic_edgeShape, GameObject>("logic_edgeShape");
  r.add<misc_explosion, GameObject>("misc_explosion");
  r.add<map_debug_bomb, map>("map_debug_bomb");
  r.add<gui_layer_element_terrain_edge, gui_layer>("gui_layer_element_terrain_edge");

  // The drawing tool's panels and their widgets; the dynamic panel's shared widgets are the
  // static panel's under their own names.
  r.add<gui_layer_element_terrain, gui_layer>("gui_layer_element_terrain");
  r.add<gui_layer_element_terrain_static, gui_layer_element_terrain>("gui_layer_element_terrain_static");
  r.add<gui_layer_element_terrain_dynamic, gui_layer_element_terrain>("gui_layer_element_terrain_dynamic");
  r.add<gui_layer_element_terrain_static_bUndo, gui_button>("gui_layer_element_terrain_static_bUndo");
  r.add<gui_layer_element_terrain_static_bCreatePath, gui_button>("gui_layer_element_terrain_static_bCreatePath");
  r.add<gui_layer_element_terrain_static_bFinishPath, gui_button>("gui_layer_element_terrain_static_bFinishPath");
  r.add<gui_layer_element_terrain_static_sFriction, gui_slider>("gui_layer_element_terrain_static_sFriction");
  r.add<gui_layer_element_terrain_static_sRestitution, gui_slider>("gui_layer_element_terrain_static_sRestitution");
  r.add<gui_layer_element_terrain_dynamic_bUndo, gui_layer_element_terrain_static_bUndo>(
      "gui_layer_element_terrain_dynamic_bUndo");
  r.add<gui_layer_element_terrain_dynamic_bCreatePath, gui_layer_element_terrain_static_bCreatePath>(
      "gui_layer_element_terrain_dynamic_bCreatePath");
  // Paired with gui_button, not with the static panel's finish button, unlike the undo and create
  // buttons above.
  r.add<gui_layer_element_terrain_dynamic_bFinishPath, gui_button>("gui_layer_element_terrain_dynamic_bFinishPath");
  r.add<gui_layer_element_terrain_dynamic_sFriction, gui_layer_element_terrain_static_sFriction>(
      "gui_layer_element_terrain_dynamic_sFriction");
  r.add<gui_layer_element_terrain_dynamic_sRestitution, gui_layer_element_terrain_static_sRestitution>(
      "gui_layer_element_terrain_dynamic_sRestitution");
  // Density and speed have no static counterpart: terrain_create makes a static body from density
  // 0, and terrain_init sets a velocity only on a dynamic terrain.
  r.add<gui_layer_element_terrain_dynamic_sDensity, gui_slider>("gui_layer_element_terrain_dynamic_sDensity");
  r.add<gui_layer_element_terrain_dynamic_sSpeedX, gui_slider>("gui_layer_element_terrain_dynamic_sSpeedX");
  r.add<gui_layer_element_terrain_dynamic_sSpeedY, gui_slider>("gui_layer_element_terrain_dynamic_sSpeedY");
}

void registerTerrainNotices(Notices& n) {
  n.on<SceneSaving>([](World& w, SceneSaving& s) {
    if (const logic_edgeShape* edges = edgeShape(w)) {
      // Indexing a json object with [] inserts a missing key, so this stays behind the null check:
      // without an edge shape, no empty section is added here.
      SceneWriter out(s.root.json()["lineTerrain"]);
      edges->saveScene(out);
    }
  });
  n.on<SceneClearing>([](World& w, SceneClearing&) {
    // Empties the object but leaves it in the world, where the loading handler can find it again.
    if (logic_edgeShape* edges = edgeShape(w)) edges->clearSegments();
  });
  n.on<SceneLoading>([](World& w, SceneLoading& s) {
    logic_edgeShape* edges = edgeShape(w);
    const nlohmann::json* list = s.root.list("lineTerrain", SIZE_MAX);
    // A scene without the list returns before loadScene, so segments already present are not
    // removed here; that is left to the SceneClearing handler.
    if (!edges || !list) return;
    // The section reader shares the root's problems, under its own label.
    SceneReader in(*list, s.root.problems(), "line terrain");
    edges->loadScene(in);
  });
}

}  // namespace tess
