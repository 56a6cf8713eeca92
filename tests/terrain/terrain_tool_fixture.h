#pragma once
// The sandbox scene through the in-process runner, for the drawing tool and the terrain element:
// opening the terrain panels, tapping outline points in the world, reading the tool and the
// terrain elements, and making terrain directly for scenes the tests set up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Physics.h"
#include "core/Undo.h"
#include "support/RunnerFixture.h"
#include "terrain/element/MapTerrain.h"
#include "terrain/element/TerrainSpawn.h"
#include "terrain/tool/TerrainCreator.h"
#include "terrain/tool/TerrainPanels.h"
#include "ui/Panel.h"
#include "ui/Slider.h"

namespace tess::test {

class TerrainSandbox : public RunnerFixture {
 protected:
  void SetUp() override { enter(); }

  /// Starts the game without the performance question and enters the sandbox.
  void enter() {
    writeSettings("[settings]\nperformance_question=0\n");
    start();
    run("frames 1\nclick gui_general_bStartSandbox\nframes 2");
    ASSERT_EQ(runner->engine().sceneName(), kSceneSandbox);
  }

  World& world() { return runner->engine().world(); }
  Engine& engine() { return runner->engine(); }
  SharedState& st() { return runner->game().state(); }
  PhysicsWorld& physics() { return *scenePhysics(world()); }
  logic_undo& undo() { return *world().first<logic_undo>(); }
  logic_terrainCreator* tool() { return terrainCreator(world()); }
  gui_layer_element_terrain* panel() { return currentTerrainPanel(world()); }

  /// Opens a terrain panel through the menu, as the user does, and lets it settle.
  void openTerrainPanel(bool dynamic) {
    run("click gui_layer_main_bTerrain\nframes 1");
    run(std::string("click gui_layer_category_terrain_b") + (dynamic ? "Dynamic" : "Static") + "\nframes 2");
  }

  /// Taps world points one after another: each tap farther than the spacing adds one point.
  void tapPoints(const std::vector<Vec2>& pts) {
    for (const Vec2& p : pts) run("tapw " + num(p.x) + " " + num(p.y));
  }

  /// Every live, active terrain element in creation order.
  std::vector<map_terrain*> terrains() {
    std::vector<map_terrain*> out;
    world().each<map_terrain>([&](map_terrain& t) { out.push_back(&t); });
    return out;
  }

  /// A terrain made directly from an outline, as the tool, a cut or a crater makes it.
  map_terrain* makeTerrain(const std::vector<Vec2>& outline, int isDynamic = 0, double density = 0,
                           double speedX = 0, double speedY = 0) {
    Path p;
    for (const Vec2& v : outline) p.append(v.x, v.y);
    map_terrain* t = terrain_create(engine(), p, st().terrainTexture, density, 0.2, 0.2);
    if (t) terrain_init(*t, isDynamic, p, density, 0.2, 0.2, speedX, speedY);
    return t;
  }
  /// An axis-aligned square outline drawn clockwise on screen.
  static std::vector<Vec2> square(float x, float y, float size) {
    return {{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}};
  }

  /// A widget of the current panel by its class-name suffix ("bFinishPath"), or nullptr.
  template <class T>
  T* widget(const std::string& suffix) {
    gui_layer* p = currentPanel(world());
    if (!p) return nullptr;
    for (Handle h : p->gui_instances)
      if (T* w = world().get<T>(h); w && w->className() == p->className() + "_" + suffix) return w;
    return nullptr;
  }

};

}  // namespace tess::test
