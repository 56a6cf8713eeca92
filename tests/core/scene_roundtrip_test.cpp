// Saved scenes that last: every element class the registry knows saves, loads and saves again to
// the same bytes, and a run from the loaded scene ends in the very state of a run from the
// original; the sections (joints by element index, movers, rotators, destroyers, line terrain,
// rain, world settings) do too; and the version-1 files kept here stay loadable.
#include <filesystem>

#include "core/SceneSupport.h"
#include "items/Item.h"
#include "items/PhysicsObject.h"
#include "liquid/LiquidOps.h"
#include "liquid/Rain.h"
#include "logic/Joints.h"
#include "terrain/edge/EdgeShape.h"

namespace tess::test {
namespace {

using nlohmann::json;

class SceneRoundTrip : public SceneTest {
 protected:
  /// Starts the run with a fixed random source, lets it go `frames` frames, and returns the
  /// state hash.
  uint64_t runFrom(int frames) {
    runner->engine().random().forceSeed(7);
    startStop();
    run("frames " + std::to_string(frames));
    return runner->stateHash();
  }
  /// In a fresh game: loads the text, which must load whole and save again to the same bytes,
  /// then runs it as runFrom does.
  uint64_t loadAndRun(const std::string& saved, int frames) {
    runner.reset();
    enter();
    const SceneLoadResult r = load(saved);
    EXPECT_TRUE(r.loaded) << r.refused;
    EXPECT_TRUE(r.problems.empty()) << r.problems.text();
    EXPECT_EQ(save(), saved);
    return runFrom(frames);
  }
  /// The fields of a record other than the pose: what its panel and its own state give it.
  static json ownFields(json rec) {
    for (const char* k : {"x", "y", "angle", "start"}) rec.erase(k);
    return rec;
  }
};

TEST_F(SceneRoundTrip, EveryElementClassSavesLoadsAndRunsAsTheOriginal) {
  const std::vector<std::string> classes = elementClasses();
  ASSERT_FALSE(classes.empty());
  // A class of the tree that a scene does not hold is a base of classes it does.
  const ClassRegistry& reg = runner->engine().registry();
  for (const std::string& name : mapClasses()) {
    if (std::find(classes.begin(), classes.end(), name) != classes.end()) continue;
    bool based = false;
    for (const std::string& c : classes) based = based || (c != name && reg.isA(reg.find(c), reg.find(name)));
    EXPECT_TRUE(based) << name << " is neither saved nor the base of a saved class";
  }

  for (const std::string& cls : classes) {
    SCOPED_TRACE(cls);
    runner.reset();
    enter();
    // A default element of the class, to tell the panel's values from the defaults.
    json defaults;
    bool hasPanel = false;
    if (cls != "map_terrain") {
      auto* plain = static_cast<map*>(world().createByClass(runner->engine().registry().find(cls), 200, 200));
      ASSERT_NE(plain, nullptr);
      hasPanel = !plain->par_gui_id.empty();
      SceneWriter w(defaults);
      plain->saveScene(w);
      world().destroy(plain->handle());
    }
    // A floor to land on, then two of the class with two sets of panel values.
    if (cls != "map_terrain") {
      ASSERT_NE(makeTerrain(600, 1250, 400, 0), nullptr);
    }
    // Where a pointer may put them: at points whose pixels, turned into the engine's metres and
    // back, come out a rounding away (so the file must hold the exact ones).
    ASSERT_NE(makeElement(cls, 451.001373f, 1003.00067f, 0.3), nullptr);
    ASSERT_NE(makeElement(cls, 702.000366f, 951.000916f, 0.7), nullptr);

    const std::string saved = save();
    const json file = json::parse(saved);
    int found = 0;
    for (const json& rec : file["elements"]) {
      if (rec["class"] != cls) continue;
      ++found;
      // A class with a panel carries the panel's values, not its defaults.
      if (hasPanel) {
        EXPECT_NE(ownFields(rec), ownFields(defaults)) << rec.dump();
      }
    }
    EXPECT_EQ(found, 2) << saved;

    const uint64_t original = runFrom(300);
    EXPECT_EQ(loadAndRun(saved, 300), original);
  }
}

TEST_F(SceneRoundTrip, JointsBehavioursLineTerrainRainAndWorldSettingsRoundTrip) {
  Engine& e = runner->engine();
  const ClassId box = e.registry().find("map_item_box2D_box1");
  auto item = [&](float x, float y) {
    auto* m = static_cast<map_item*>(world().createByClass(box, x, y, e.layerId("Instances")));
    m->var_isConsisting = 1;
    return m;
  };
  ASSERT_NE(makeTerrain(600, 1250, 450, 0), nullptr);
  std::vector<map_item*> items;
  for (int i = 0; i < 8; ++i) items.push_back(item(250.000198f + 110 * float(i), 900.000793f - 30 * float(i % 3)));
  logic_handleJoints& joints = *world().first<logic_handleJoints>();
  joints.handleJoint_addMotor(items[0]->handle(), items[1]->handle(), 3.5f, 40);
  joints.handleJoint_addDistance(items[1]->handle(), items[2]->handle());
  joints.handleJoint_addRope(items[2]->handle(), items[3]->handle());
  joints.handleJoint_addFixed(items[3]->handle(), items[4]->handle());
  // A mover on a path, a rotator, a destroyer.
  Path path;
  for (int i = 0; i < 8; ++i) path.append(900 + 40 * i, 700 - 25 * (i % 2));
  items[5]->movinator_path = path;
  items[5]->movinator_isActive = 1;
  items[5]->movinator_type = 3;
  items[5]->movinator_speed = 0.05f;
  items[6]->rotator_isActive = 1;
  items[6]->rotator_spd = -240;
  items[7]->destroyer_isActive = 1;
  // Line terrain, drawn after the elements (as a load makes it).
  logic_edgeShape& edges = *edgeShape(world());
  for (int i = 0; i < 12; ++i) ASSERT_TRUE(edges.addSegment(100 + 60 * i, 1100 + 8 * i, 160 + 60 * i, 1108 + 8 * i));
  // Rain, and the world's settings.
  map_static_rain& rain = *world().first<map_static_rain>();
  rain.rain_isActive = 1;
  rain.rain_amount = 50;
  rain.rain_size = 12;
  rain.rain_spdX = 40;
  rain.rain_colorIndex = 5;
  physics().setGravity(Vec2{2, 8});
  liquid_setDamping(world(), 1.5f);
  liquid_setDensity(world(), 0.3f);
  st().terrainTexture = 77;

  const std::string saved = save();
  const json file = json::parse(saved);
  // Joints name elements by their place in the file: the floor is element 1, the items 2 to 9.
  ASSERT_EQ(file["joints"].size(), 4u);
  EXPECT_EQ(file["joints"][0], (json{{"type", 1}, {"a", 1}, {"b", 2}, {"speed", 3.5}, {"torque", 40.0}}));
  EXPECT_EQ(file["joints"][3]["a"], 4);
  EXPECT_EQ(file["elements"][6]["mover"]["type"], 3);
  EXPECT_EQ(file["elements"][6]["mover"]["path"].size(), 16u);
  EXPECT_EQ(file["elements"][7]["rotator"]["speed"], -240.0);
  EXPECT_EQ(file["elements"][8]["destroyer"], 1);
  EXPECT_EQ(file["lineTerrain"].size(), 12u);
  EXPECT_EQ(file["world"]["gravity"], (json{2.0, 8.0}));

  const uint64_t original = runFrom(300);
  EXPECT_EQ(loadAndRun(saved, 300), original);
  // What was loaded is what was saved, field by field.
  EXPECT_EQ(world().first<logic_handleJoints>()->ids.size(), 4u);
  EXPECT_EQ(edgeShape(world())->edge_insts.size(), 12u);
  EXPECT_EQ(world().first<map_static_rain>()->rain_colorIndex, 5);
  EXPECT_FLOAT_EQ(liquid_getDamping(world()), 1.5f);
  EXPECT_EQ(st().terrainTexture, 77);
}

TEST_F(SceneRoundTrip, ARunningSceneSavesTheSceneItReturnsTo) {
  ASSERT_NE(makeElement("map_item_box2D_box2", 500, 900, 0.5), nullptr);
  const std::string stopped = save();
  startStop();
  run("frames 40");
  // Placed during the run and not (yet) kept: no part of the scene.
  Engine& e = runner->engine();
  auto* made = static_cast<map*>(world().createByClass(e.registry().find("map_spawner_source"), 300, 300));
  made->var_isConsisting = 0;
  run("frames 1");
  // The plank has fallen; the file still holds it where the run began, and nothing the run made.
  EXPECT_EQ(save(), stopped);
  startStop();
  run("answer no\nframes 1");
  EXPECT_EQ(save(), stopped);
}

TEST_F(SceneRoundTrip, TheVersionOneFilesKeptHereStillLoadWhole) {
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(sceneFixture(""))) {
    if (entry.path().extension() != ".json") continue;
    SCOPED_TRACE(entry.path().filename().string());
    ++files;
    const std::string text = readText(entry.path().string());
    const json file = json::parse(text);
    EXPECT_EQ(file["version"], 1);
    const SceneLoadResult r = load(text);
    ASSERT_TRUE(r.loaded) << r.refused;
    EXPECT_TRUE(r.problems.empty()) << r.problems.text();
    EXPECT_EQ(r.elements, int(file["elements"].size()));
    // What the game makes of it loads whole again.
    const SceneLoadResult again = load(save());
    EXPECT_TRUE(again.loaded && again.problems.empty()) << again.message();
  }
  EXPECT_GE(files, 2);
}

}  // namespace
}  // namespace tess::test
