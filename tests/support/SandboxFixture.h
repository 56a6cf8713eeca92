#pragma once
// The sandbox scene driven through the runner, with a test panel and test elements until the
// element classes of the game land: `test_panel` places whatever class the test names,
// `test_element` is a plain focusable, draggable, deletable element with a panel value, and
// `test_body` is the same with a dynamic physics body that counts its contacts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/scenes/DebugWalls.h"
#include "core/Element.h"
#include "core/Physics.h"
#include "core/SandboxController.h"
#include "core/Undo.h"
#include "logic/Joints.h"
#include "support/RunnerFixture.h"
#include "terrain/element/MapTerrain.h"
#include "terrain/element/TerrainSpawn.h"
#include "ui/Button.h"
#include "ui/Panel.h"

namespace tess::test {

/// A panel that places the class in `places` and carries one value elements exchange with it.
struct TestPanel : gui_layer {
  static inline std::string places = "test_element";
  float value = 7;
  int refreshes = 0;
  void onCreate() override {
    gui_layer::onCreate();
    layer_text = "Test";
    layer_before = "gui_layer_main";
    spawnObject_Id = places;
  }
  void refreshPanel() override { ++refreshes; }
};

/// The panel the test elements exchange values with, when it is the current one.
inline TestPanel* testPanel(World& w) {
  gui_layer* p = currentPanel(w);
  return p && p->is<TestPanel>() ? static_cast<TestPanel*>(p) : nullptr;
}

/// A plain element: image hit test for focus, drag and delete; a value shared with test_panel.
struct TestElement : map {
  float value = 0;
  int loads = 0, applies = 0;
  void onCreate() override {
    map::onCreate();
    par_gui_id = "test_panel";
    par_isGrabable = par_isDeletable = par_isFocusable = kHitImage;
    sprite = engine().images().find("spr_item_box1");
  }
  /// The current panel when it is this element's own.
  TestPanel* myPanel() {
    TestPanel* p = testPanel(world());
    return p && p->className() == par_gui_id ? p : nullptr;
  }
  void loadPanel() override {
    if (TestPanel* p = myPanel()) {
      ++loads;
      p->value = value;
    }
  }
  void applyPanel() override {
    if (TestPanel* p = myPanel()) {
      ++applies;
      value = p->value;
    }
  }
};

/// The same with a dynamic body that is on only while running.
struct BodyElement : TestElement {
  int contacts = 0;
  void onCreate() override {
    TestElement::onCreate();
    par_isPhysics = 1;
    PhysicsWorld* w = physics();
    BodyDef def;
    def.position = {x, y};
    def.active = state().simulationIsRunning != 0;
    def.owner = handle().packed();
    body = w->createBody(def);
    const Vec2 box[4] = {{-60, -60}, {60, -60}, {60, 60}, {-60, 60}};
    FixtureDef fd;
    fd.density = 1;
    fd.group = 1;
    w->addPolygon(body, box, fd);
  }
  void onMain() override {
    TestElement::onMain();
    PhysicsWorld* w = physics();
    if (!w || !w->exists(body)) return;
    if (onGame_begin) w->setActive(body, true);
    if (onGame_end) w->setActive(body, false);
  }
  void onContact(map&) override { ++contacts; }
};

/// Terrain stands in for the terrain element until it lands: an outline hit by mode 2.
struct TestTerrain : map {
  void onCreate() override {
    map::onCreate();
    par_isDeletable = kHitPolygon;
    var_isConsisting = 1;
  }
};

class SandboxTest : public RunnerFixture {
 protected:
  void SetUp() override {
    writeSettings("[settings]\nperformance_question=0\n");
    enter();
  }
  /// Starts the game with the test classes and goes to the sandbox.
  void enter() {
    start();
    ClassRegistry& r = runner->engine().registry();
    r.add<TestPanel, gui_layer>("test_panel");
    r.add<TestElement, map>("test_element");
    r.add<BodyElement, TestElement>("test_body");
    if (r.find("map_terrain") == kNoClass) r.add<TestTerrain, map>("map_terrain");
    run("click gui_general_bStartSandbox\nframes 2");
    ASSERT_EQ(runner->engine().sceneName(), kSceneSandbox);
  }
  /// True while the stand-in terrain is the scene's terrain class.
  bool fakeTerrain() { return runner->engine().registry().find("map_terrain") == ClassTag<TestTerrain>::id; }
  /// A static square terrain of side 200 centred on (x, y): the game's own once it exists.
  map* makeTerrain(float x, float y) {
    if (fakeTerrain()) {
      auto* t = world().create<TestTerrain>(x, y, runner->engine().layerId("Instances"));
      t->polygon = {x - 100, y - 100, x + 100, y - 100, x + 100, y + 100, x - 100, y + 100};
      return t;
    }
    Path path;
    path.append(x - 100, y - 100);
    path.append(x + 100, y - 100);
    path.append(x + 100, y + 100);
    path.append(x - 100, y + 100);
    map_terrain* t = terrain_create(runner->engine(), path, 72, 0, 0.5, 0);
    if (t) terrain_init(*t, 0, path, 0, 0.5, 0, 0, 0);
    return t;
  }
  /// Every live active terrain element.
  std::vector<map*> terrains() {
    std::vector<map*> out;
    world().forEachOf(runner->engine().registry().find("map_terrain"), false,
                      [&](Entity& e) { out.push_back(static_cast<map*>(&e)); });
    return out;
  }

  World& world() { return runner->engine().world(); }
  SharedState& st() { return runner->game().state(); }
  logic_undo& undo() { return *world().first<logic_undo>(); }
  logic_handleJoints& joints() { return *world().first<logic_handleJoints>(); }
  PhysicsWorld& physics() { return *scenePhysics(world()); }

  /// Opens the test panel placing `places` and lets its one-frame set-up run.
  void openTestPanel(const std::string& places = "test_element") {
    TestPanel::places = places;
    panelsChangeTo(world(), "test_panel");
    run("frames 2");
  }
  /// Taps a world point and runs one more frame, in which a new element takes focus.
  void tapWorld(float wx, float wy) { run("tapw " + num(wx) + " " + num(wy) + "\nframes 1"); }
  /// Places an element of the test panel's class by a tap and returns it.
  template <class T = TestElement>
  T* place(float wx, float wy) {
    int before = int(all<T>().size());
    tapWorld(wx, wy);
    auto list = all<T>();
    if (int(list.size()) != before + 1) return nullptr;
    return list.back();
  }
  /// Every live active instance of T in creation order.
  template <class T>
  std::vector<T*> all() {
    std::vector<T*> out;
    world().each<T>([&](T& e) { out.push_back(&e); });
    return out;
  }
  gui_button* undoButton();
};

inline gui_button* SandboxTest::undoButton() {
  ClassId id = runner->engine().registry().find("gui_general_bUndo");
  gui_button* b = nullptr;
  world().forEachOf(id, false, [&](Entity& e) { b = static_cast<gui_button*>(&e); });
  return b;
}

}  // namespace tess::test
