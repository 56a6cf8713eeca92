#pragma once
// Saved scenes through the in-process runner: a sandbox of the whole game (no test classes), the
// element classes as the class registry knows them, elements made with panel values other than
// their defaults, and the scene as text.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/Element.h"
#include "core/Physics.h"
#include "core/SceneFile.h"
#include "core/SharedState.h"
#include "core/Undo.h"
#include "platform/physics/PhysicsWorld.h"
#include "support/RunnerFixture.h"
#include "terrain/element/MapTerrain.h"
#include "terrain/element/TerrainSpawn.h"
#include "ui/Panel.h"
#include "ui/Slider.h"

namespace tess::test {

/// The folder of the version-1 scene files every later version must load.
inline std::string sceneFixture(const std::string& name) {
  return std::string(TESSALY_TEST_DIR) + "/core/scenes/" + name;
}

inline std::string readText(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

class SceneTest : public RunnerFixture {
 protected:
  void SetUp() override { enter(); }

  /// Starts the game in this test's folder and enters the sandbox.
  void enter(uint64_t seed = 1) {
    writeSettings("[settings]\nperformance_question=0\n");
    start(seed);
    run("frames 1\nclick gui_general_bStartSandbox\nframes 2");
    ASSERT_EQ(runner->engine().sceneName(), kSceneSandbox);
  }

  World& world() { return runner->engine().world(); }
  SharedState& st() { return runner->game().state(); }
  PhysicsWorld& physics() { return *scenePhysics(world()); }
  logic_undo& undo() { return *world().first<logic_undo>(); }
  std::string save() { return scene_save(world()); }
  SceneLoadResult load(const std::string& text) { return scene_load(world(), text); }

  /// Every registered class that derives from map, by name, in registration order.
  std::vector<std::string> mapClasses() {
    const ClassRegistry& r = runner->engine().registry();
    std::vector<std::string> out;
    for (ClassId c = 0; c < r.size(); ++c)
      if (c != ClassTag<map>::id && r.isA(c, ClassTag<map>::id)) out.push_back(r.name(c));
    return out;
  }
  /// Those a scene holds (every other one is a base that other element classes derive from).
  std::vector<std::string> elementClasses() {
    const ClassRegistry& r = runner->engine().registry();
    std::vector<std::string> out;
    for (const std::string& name : mapClasses())
      if (scene_isElementClass(r, r.find(name))) out.push_back(name);
    return out;
  }

  /// A static or dynamic terrain square of side 2h centred on (x, y), made as the drawing tool
  /// makes one, with a material other than the panel's defaults.
  map_terrain* makeTerrain(float x, float y, float h, int dynamic) {
    Path path;
    path.append(x - h, y - h);
    path.append(x + h, y - h * 0.8);
    path.append(x + h * 1.1, y + h);
    path.append(x - h * 0.9, y + h);
    map_terrain* t = terrain_create(runner->engine(), path, 76, dynamic ? 2.5 : 0, 1.5, 0.7);
    if (t) terrain_init(*t, dynamic, path, dynamic ? 2.5 : 0, 1.5, 0.7, dynamic ? -3 : 0, dynamic ? 4 : 0);
    return t;
  }

  /// Makes an element of a class at (x, y) as kept scene content, then gives it its panel's values
  /// other than the defaults: it takes focus, every slider of its panel moves to `share` of its
  /// range, and the focused frames hand them to it. Terrain is drawn, not placed: it gets an
  /// outline and a material of its own.
  map* makeElement(const std::string& cls, float x, float y, double share) {
    if (cls == "map_terrain") return makeTerrain(x, y, 120, share > 0.4 ? 1 : 0);
    Engine& e = runner->engine();
    auto* m = static_cast<map*>(world().createByClass(e.registry().find(cls), x, y, e.layerId("Instances")));
    if (!m) return nullptr;
    const Handle h = m->handle();
    m->var_isConsisting = 1;
    if (m->par_gui_id.empty()) return m;
    m->trigger_onFocus_begin = 1;
    run("frames 2");
    if (gui_layer* p = currentPanel(world()); p && p->className() == world().get<map>(h)->par_gui_id) {
      for (Handle w : p->gui_instances)
        if (auto* s = world().get<gui_slider>(w)) {
          s->slider_value = s->slider_min + share * (s->slider_max - s->slider_min);
          s->syncKnob();
        }
    }
    run("frames 3");
    if (map* again = world().get<map>(h)) again->trigger_onFocus_end = 1;
    run("frames 1");
    return world().get<map>(h);
  }
};

}  // namespace tess::test
