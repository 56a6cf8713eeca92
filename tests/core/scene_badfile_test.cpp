// Bad scene files are refused, or loaded without the parts that are wrong, with a message that
// names what was wrong; a refused file leaves the scene as it was.
#include "core/SceneSupport.h"
#include "liquid/LiquidOps.h"
#include "liquid/Rain.h"
#include "logic/Joints.h"
#include "terrain/edge/EdgeShape.h"

namespace tess::test {
namespace {

using nlohmann::json;

/// A scene of version 1 with the given elements and extra top-level fields.
std::string sceneText(const json& elements, const json& extra = json::object()) {
  json root = {{"format", "tessaly-scene"}, {"version", 1}, {"elements", elements}};
  // Extra fields go in last and replace a field of the same name. The tests add lineTerrain,
  // joints, world and rain this way.
  for (const auto& [k, v] : extra.items()) root[k] = v;
  return root.dump();
}

json source(double x = 300, double y = 800) {
  // The braces become a JSON object because each entry is a pair that starts with a string. The
  // speed of 300 lies within the allowed 1 to 1000, so a source loads without a problem unless a
  // test changes it.
  return {{"class", "map_spawner_source"}, {"x", x}, {"y", y}, {"angle", 0}, {"source_speed", 300.0}};
}

// A box has a physics body and a source has none, which is what the joint cases rely on.
json box(double x, double y) { return {{"class", "map_item_box2D_box1"}, {"x", x}, {"y", y}, {"angle", 0}}; }

class SceneBadFile : public SceneTest {
 protected:
  /// The scene holds one source, so that a refusal can be seen to leave it.
  void SetUp() override {
    // The base set-up has to come first, since load() needs a running game.
    SceneTest::SetUp();
    ASSERT_TRUE(load(sceneText(json::array({source(111, 222)}))).loaded);
  }
  // Checks the count and the mark together. A refused file that still added elements makes n
  // larger than 1, and one that replaced the source loses x == 111; source() itself defaults to
  // 300, so the two cannot be mixed up.
  bool untouched() {
    int n = 0;
    bool there = false;
    world().each<map>([&](map& m) {
      ++n;
      there = there || (m.className() == "map_spawner_source" && m.x == 111);
    });
    return n == 1 && there;
  }
};

TEST_F(SceneBadFile, AFileThatCannotBeASceneIsRefusedWithItsReasonAndTheSceneStays) {
  // The brackets are balanced, 200 open and 200 closed, so the text is valid JSON and can be
  // refused only for its depth, not as a broken file.
  std::string nested(200, '[');
  nested += std::string(200, ']');
  json tooMany = json::array();
  // One element past the limit, each of them right in itself, so the number is the only thing to
  // refuse.
  for (int i = 0; i < kSceneMaxElements + 1; ++i) tooMany.push_back(source());
  const struct {
    const char* what;
    std::string text;
    const char* reason;
  } cases[] = {
      {"not JSON", "this is not json {", "not JSON"},
      {"NaN is no JSON", R"({"format":"tessaly-scene","version":1,"elements":[{"x":NaN}]})", "not JSON"},
      {"cut off", sceneText(json::array({source()})).substr(0, 60), "not JSON"},
      {"empty file", "", "not JSON"},
      {"a number beyond any double", R"({"format":"tessaly-scene","version":1,"elements":[{"x":1e999}]})",
       "a number too large to read"},
      {"a list", "[1, 2, 3]", "holds no record"},
      {"no format", R"({"version":1})", "format missing"},
      {"another format", R"({"format":"other-game","version":1})", "not a Tessaly scene (format \"other-game\")"},
      {"no version", R"({"format":"tessaly-scene"})", "no version number"},
      {"a version in words", R"({"format":"tessaly-scene","version":"1"})", "no version number"},
      {"a newer version", R"({"format":"tessaly-scene","version":2})", "newer Tessaly (scene version 2"},
      {"version zero", R"({"format":"tessaly-scene","version":0})", "version 0 does not exist"},
      {"elements no list", R"({"format":"tessaly-scene","version":1,"elements":{"a":1}})", "element list is not a list"},
      {"too many elements", sceneText(tooMany), "more than 1000"},
      {"nested too deep", R"({"format":"tessaly-scene","version":1,"x":)" + nested + "}", "nested deeper than 16"},
      {"larger than 8 MB", sceneText(json::array(), {{"pad", std::string(kSceneMaxBytes, 'x')}}), "larger than 8 MB"},
  };
  // The cases run one after another on the same scene. A refusal that changed it would also fail
  // the untouched() check of the cases that follow.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const SceneLoadResult r = load(c.text);
    EXPECT_FALSE(r.loaded);
    // The reason is looked for as a part of the text, so the wording around it may change without
    // breaking the test.
    EXPECT_NE(r.refused.find(c.reason), std::string::npos) << r.refused;
    EXPECT_NE(r.message().find("Scene not loaded"), std::string::npos);
    EXPECT_TRUE(untouched());
  }
}

TEST_F(SceneBadFile, WrongElementsAreLeftOutAndNamedWhileTheRestLoads) {
  json bad = source();
  const struct {
    const char* what;
    json element;
    const char* problem;
  } cases[] = {
      {"unknown class", {{"class", "map_dragon"}, {"x", 1}, {"y", 1}}, "element 2 (\"map_dragon\"): is of a class this game does not know"},
      {"no class", {{"x", 1}, {"y", 1}}, "element 2: has no class"},
      {"a class that is no element", {{"class", "logic_undo"}, {"x", 1}, {"y", 1}}, "is of a class that is no element"},
      {"the element base", {{"class", "map"}, {"x", 1}, {"y", 1}}, "is of a class that is no element"},
      {"an abstract item", {{"class", "map_item_box2D"}, {"x", 1}, {"y", 1}}, "is of a class that is no element"},
      {"not a record", json(42), "element 2: is not a record"},
      {"no position", {{"class", "map_spawner_source"}}, "has no position"},
      {"a position in words", {{"class", "map_spawner_source"}, {"x", "left"}, {"y", 1}}, "x must be a number"},
      {"huge position", {{"class", "map_spawner_source"}, {"x", 1e300}, {"y", 1}}, "x is 1e+300, outside -100000 to 100000"},
      {"wrong type", {{"class", "map_spawner_source"}, {"x", 1}, {"y", 1}, {"source_speed", "fast"}}, "source_speed must be a number"},
      {"out of range", {{"class", "map_spawner_source"}, {"x", 1}, {"y", 1}, {"source_speed", 5000}}, "source_speed is 5000, outside 1 to 1000"},
      {"half a mode", {{"class", "map_spawner_source"}, {"x", 1}, {"y", 1}, {"source_type", 2.5}}, "source_type must be a whole number"},
      {"no such colour", {{"class", "map_spawner_source"}, {"x", 1}, {"y", 1}, {"source_color_index", 19}}, "source_color_index is 19, outside 0 to 18"},
      {"item out of range", {{"class", "map_item_box2D_boat"}, {"x", 1}, {"y", 1}, {"box2D_density", -3}}, "box2D_density is -3"},
      {"mover without path", {{"class", "map_item_box2D_box1"}, {"x", 1}, {"y", 1}, {"mover", {{"type", 1}}}}, "mover: has no path"},
      {"mover path of one point", {{"class", "map_item_box2D_box1"}, {"x", 1}, {"y", 1}, {"mover", {{"path", {1, 2}}}}}, "path has 2 numbers, not 4 to 10000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The wrong element stands between two right ones, which shows that loading goes on after it.
    // Messages count from 1, so it is element 2.
    const SceneLoadResult r = load(sceneText(json::array({source(), c.element, box(600, 900)})));
    ASSERT_TRUE(r.loaded) << r.refused;
    // A fault inside a part, such as a mover without a path, costs the whole element: the box that
    // carries it is not loaded without its mover.
    EXPECT_EQ(r.elements, 2);
    EXPECT_EQ(r.problems.count(), 1u) << r.problems.text();
    EXPECT_NE(r.problems.text().find(c.problem), std::string::npos) << r.problems.text();
    EXPECT_NE(r.message().find("Scene loaded without 1 part"), std::string::npos);
    // Two elements in the world means that the source from SetUp was replaced and that nothing
    // half made of the wrong element was left behind.
    EXPECT_EQ(world().count<map>(), 2);
  }
}

TEST_F(SceneBadFile, TerrainOutlinesPastTheLimitsAreLeftOut) {
  // A real terrain, saved, as the template of the cases.
  ASSERT_NE(makeTerrain(600, 900, 150, 0), nullptr);
  json good;
  // The saved scene holds the source from SetUp as well as the terrain, so the template is picked
  // by its class and not by its place in the list.
  const json saved = json::parse(save());
  for (const json& e : saved["elements"])
    if (e["class"] == "map_terrain") good = e;
  ASSERT_TRUE(good.is_object());
  json tooManyPoints = good;
  tooManyPoints["outline"] = json::array();
  // One point past the limit: 3000 points give 6000 numbers, while the 2999 allowed points give
  // the 5998 named in the message.
  for (int i = 0; i < kTerrainMaxOutlinePoints + 1; ++i) {
    // The steps of 0.002 add up to just under 6 radians, less than a full turn of about 6.28, so
    // no point of the ring falls on an earlier one.
    tooManyPoints["outline"].push_back(600 + 100 * std::cos(i * 0.002));
    tooManyPoints["outline"].push_back(900 + 100 * std::sin(i * 0.002));
  }
  json badIndex = good;
  // The index is a proper whole number but names no point of this terrain. Used unchecked, it
  // would read past the end of the point list.
  badIndex["triangles"][1] = 999;
  json noBody = good;
  for (auto& v : noBody["local"]) v = 0.0;  // every triangle without area
  json texture = good;
  texture["texture"] = 99;
  json noOutline = good;
  noOutline.erase("outline");
  const struct {
    const char* what;
    json terrain;
    const char* problem;
  } cases[] = {
      {"3000 points", tooManyPoints, "outline has 6000 numbers, not 6 to 5998"},
      {"a corner that is none", badIndex, "has a triangle corner 999 that is not one of its"},
      {"triangles without area", noBody, "has triangles that make no body"},
      {"no such texture", texture, "texture 99 is not a terrain texture"},
      {"no outline", noOutline, "has no outline"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The broken terrain comes first and the good one second, so the count of 1 also shows that
    // the fault does not carry over to the next element.
    const SceneLoadResult r = load(sceneText(json::array({c.terrain, good})));
    ASSERT_TRUE(r.loaded);
    EXPECT_EQ(r.elements, 1);
    EXPECT_NE(r.problems.text().find(c.problem), std::string::npos) << r.problems.text();
  }
  // More terrains than a scene may hold (ten times MAX TERRAINS): the first fifty load.
  json many = json::array();
  // The copies are alike and lie on the same spot; overlapping is no fault, so only their number
  // counts. 50 of the 55 load, and the other 5 give one problem each, from element 51 on.
  for (int i = 0; i < 55; ++i) many.push_back(good);
  const SceneLoadResult r = load(sceneText(many));
  EXPECT_EQ(r.elements, 50);
  EXPECT_EQ(r.problems.count(), 5u);
  EXPECT_NE(r.problems.text().find("element 51 (map_terrain): is one terrain more than a scene may hold (50, MAX TERRAINS)"),
            std::string::npos)
      << r.problems.text();
}

TEST_F(SceneBadFile, LineTerrainAndJointsKeepWhatIsRightAndNameWhatIsNot) {
  json segments = json::array();
  // Makes two segments more than a line can hold, 303 against 301. Each is 8 long with a gap of 2
  // before the next, so no two of them touch.
  for (int i = 0; i < kEdgeMostSegments + 2; ++i) segments.push_back({10.0 * i, 1000, 10.0 * i + 8, 1000});
  // Three numbers instead of four. Index 3 is reported as segment 4, because messages count from
  // 1.
  segments[3] = {1, 2, 3};
  // Four right numbers, but the start and the end are the same point, so there is no edge to make.
  segments[4] = {5, 5, 5, 5};
  // In the file a and b count from 0 over the elements as listed, the left-out one included. With
  // four elements the range is 0 to 3, so b = 3 is in range but names the unknown class, while b =
  // 7 is out of range. The messages count from 1: a = b = 1 is reported as element 2.
  json joints = json::array({
      {{"type", 1}, {"a", 0}, {"b", 1}, {"speed", 2}, {"torque", 30}},  // good
      {{"type", 0}, {"a", 0}, {"b", 7}},                                // index out of range
      {{"type", 2}, {"a", 1}, {"b", 1}},                                // to itself
      {{"type", 3}, {"a", 0}, {"b", 2}},                                // to the source: no body
      {{"type", 9}, {"a", 0}, {"b", 1}},                                // no such kind
      {{"type", 1}, {"a", 0}, {"b", 1}, {"speed", 50}},                 // motor too fast
      {{"type", 0}, {"a", 0}, {"b", 3}},                                // to an element left out
      "joint",
  });
  const SceneLoadResult r = load(sceneText(json::array({box(300, 800), box(500, 800), source(), {{"class", "nope"}, {"x", 1}, {"y", 1}}}),
                                           {{"lineTerrain", segments}, {"joints", joints}}));
  ASSERT_TRUE(r.loaded);
  EXPECT_EQ(r.elements, 3);
  const std::string text = r.problems.text();
  for (const char* p : {"element 4 (\"nope\")", "segment 4 is not four coordinates in the world",
                        "segment 5 makes no edge", "2 segments past the 301 a line can hold",
                        "joint 2: b is 7, outside 0 to 3", "joint 3: joins element 2 to itself",
                        "joint 4: joins an element that has no body", "joint 5: type is 9, outside 0 to 3",
                        "joint 6: speed is 50, outside -10 to 10", "joint 7: names an element that was left out",
                        "joint 8: is not a record"})
    EXPECT_NE(text.find(p), std::string::npos) << p << "\n" << text;
  // One element, two wrong segments, one line for the two segments past the limit and seven joints
  // make 11. The surplus is cut by position, so the two wrong segments use up places: 303 less 2
  // less 2 leaves 299 edges.
  EXPECT_EQ(r.problems.count(), 11u) << text;
  // What was right is in.
  EXPECT_EQ(edgeShape(world())->edge_insts.size(), size_t(kEdgeMostSegments) - 2);
  // Of the eight joint entries only the first is right; its torque of 30 shows that the values of
  // the file came along with it.
  ASSERT_EQ(world().first<logic_handleJoints>()->ids.size(), 1u);
  EXPECT_FLOAT_EQ(world().first<logic_handleJoints>()->ids[0].MTorque, 30);
}

TEST_F(SceneBadFile, AWrongSettingKeepsItsStartValueAndALongListIsCut) {
  // Four values are wrong here: gravity, density, terrainTexture and rain_amount. The others are
  // right and stand beside them, to show that settings are judged one by one.
  const json extra = {{"world", {{"gravity", {0, 1e9}}, {"damping", 1.5}, {"density", "thick"}, {"terrainTexture", 5}}},
                      {"rain", {{"rain_isActive", 1}, {"rain_amount", 1000}, {"rain_colorIndex", 3}}}};
  json elements = json::array();
  // Twenty unknown elements and the four wrong settings make 24 problems, enough to overflow the
  // list of kept lines.
  for (int i = 0; i < 20; ++i) elements.push_back({{"class", "map_unknown"}, {"x", 1}, {"y", 1}});
  const SceneLoadResult r = load(sceneText(elements, extra));
  ASSERT_TRUE(r.loaded);
  EXPECT_EQ(r.problems.count(), 24u);
  // All 24 are counted, but the text keeps 12 lines and sums up the other 12, so a bad file cannot
  // make the message grow without end.
  EXPECT_EQ(r.problems.lines().size(), SceneProblems::kKeptLines);
  EXPECT_NE(r.problems.text().find("... and 12 more"), std::string::npos) << r.problems.text();
  // The settings that were right are taken, the wrong ones keep the values of a new scene.
  EXPECT_FLOAT_EQ(physics().gravity().y, 10);
  EXPECT_FLOAT_EQ(liquid_getDamping(world()), 1.5f);
  // The word "thick" is refused and the start value of 0.5 stays, while the damping next to it was
  // taken.
  EXPECT_FLOAT_EQ(liquid_getDensity(world()), 0.5f);
  EXPECT_EQ(world().first<map_static_rain>()->rain_isActive, 1);
  // One wrong field does not cost the record here, unlike with elements: the amount stays at 0
  // while the switch and the colour are taken.
  EXPECT_EQ(world().first<map_static_rain>()->rain_amount, 0);
  EXPECT_EQ(world().first<map_static_rain>()->rain_colorIndex, 3);
  // The wrong ones are named.
  const SceneLoadResult settingsOnly = load(sceneText(json::array(), extra));
  // The settings are loaded a second time without the unknown elements. Their four problems now
  // fit into the kept lines, whereas before they could have been among those only counted.
  const std::string text = settingsOnly.problems.text();
  for (const char* p : {"the scene, world: gravity holds 1e+09, outside -1000 to 1000",
                        "terrainTexture 5 is not a terrain texture", "density must be a number",
                        "the scene, rain: rain_amount is 1000, outside 0 to 59"})
    EXPECT_NE(text.find(p), std::string::npos) << p << "\n" << text;
}

TEST_F(SceneBadFile, LoadingStopsARunEmptiesUndoAndRedoAndLeavesTheWorldStopped) {
  ASSERT_NE(makeElement("map_item_box2D_box1", 400, 800, 0.5), nullptr);
  undo_push(world(), world().first<map>()->handle(), kUndoCreation);
  // Saved before the start, so the file holds the resting poses. The same text is what the last
  // line compares against.
  const std::string saved = save();
  startStop();
  run("frames 10");
  // Makes sure the load really happens in the middle of a run; otherwise the checks below would
  // pass without testing the stop.
  ASSERT_EQ(st().simulationIsRunning, 1);
  const SceneLoadResult r = load(saved);
  ASSERT_TRUE(r.loaded);
  // Runs two frames before the checks, because a stop does part of its work a frame late and a
  // question could open only then.
  run("frames 2");
  EXPECT_EQ(st().simulationIsRunning, 0);
  EXPECT_EQ(undo().stackLen, -1);
  EXPECT_TRUE(undo().redoStack.empty());
  EXPECT_TRUE(dump()["dialogs"].empty());  // no keep-or-drop question: the run's scene is gone
  // The text must match in full: the box is back at its saved pose, not where ten frames of
  // falling had left it, and saving a loaded scene changes nothing in it.
  EXPECT_EQ(save(), saved);
}

}  // namespace
}  // namespace tess::test
