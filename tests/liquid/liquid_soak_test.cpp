// The liquid soak: a basin of static terrain across the whole world, parted by a wall as high as
// its sides, a cup in the left part closed by a line of line terrain, sources and blocks of liquid
// pouring in and a rain of solid blocks from the sky, a hundred items thrown into the right part,
// bombs among them (without destruction, so the basin stays whole): dry ones that go off five
// times wherever they have rolled to, and wet ones that go off in the air and release a ball of
// liquid there (a ball is made where the blast is, so one on the floor would put particles into
// it), the particle limit at its highest, everything set up by hand (held presses, dragged knobs,
// a pan with the arrow keys), then run. While it runs no number goes bad, the count never passes
// the limit, no particle sits inside a static polygon, none gets into the cup through its lid or
// below the basin's floor, and the dump's liquid box stays inside the world. The wall keeps the
// bombs and their blasts away from the cup, so the lid is watched over the whole run.
//
// The default run is a short one (6,000 particles, 16 items, 600 steps); TESSALY_SOAK=long makes
// it 16,000 particles, 100 items and 10,000 steps, TESSALY_SOAK_SCALE shortens the steps.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "items/ItemBomb.h"
#include "items/ItemBombPanel.h"
#include "items/PhysicsObject.h"
#include "items/PhysicsObjectPanel.h"
#include "liquid/LiquidSupport.h"
#include "liquid/RainPanel.h"
#include "liquid/SourcePanel.h"
#include "support/Dice.h"
#include "support/Monkey.h"
#include "terrain/edge/EdgeShape.h"
#include "terrain/element/MapTerrain.h"
#include "terrain/explosion/Explosion.h"

namespace tess::test {
namespace {

struct SoakSize {
  int limit;      ///< the particle limit chosen in the main menu
  int items;      ///< bodies thrown in (bombs among them)
  int bombEvery;  ///< every so many thrown in is a bomb
  int steps;      ///< frames run
  int checkEvery; ///< frames between two checks
};

SoakSize soakSize() {
  const char* mode = std::getenv("TESSALY_SOAK");
  SoakSize s = mode && std::string(mode) == "long" ? SoakSize{16000, 100, 8, 10000, 10} : SoakSize{6000, 16, 6, 600, 5};
  if (const char* scale = std::getenv("TESSALY_SOAK_SCALE")) s.steps = std::max(50, int(s.steps * std::atof(scale)));
  return s;
}

// The arena, in world units. The basin's walls stand at the world's edges up to y = 100 and its
// floor runs along the bottom; the cup sits on the floor with its inside closed by the lid line.
// Walls are thicker than the terrain tool's point spacing zoomed out (150). The parting wall
// stands farther from the cup's inside than a dry bomb's blast reaches (300).
constexpr float kWorldW = 2600, kFloorTop = 1190, kWallTop = 100, kWall = 160;
constexpr float kPartLeft = 1150, kPartRight = kPartLeft + kWall;
/// The particles' radius (the sandbox's liquid).
constexpr float kRadius = 9;
/// How far a particle may fall in one step beyond the scene before it is deleted.
constexpr float kStepReach = 40;
constexpr float kCupLeft = 250, kCupRight = 850, kCupTop = 850, kCupBottom = 1180, kCupWall = 160;

class LiquidSoak : public LiquidSandbox {
 protected:
  void SetUp() override {}
  std::vector<QueryHit> hits_;

  /// The main menu's limit button pressed until it shows the limit.
  void chooseLimit(int limit) {
    writeSettings("[settings]\nperformance_question=0\n");
    start();
    for (int guard = 0; guard < 10 && st().water_count != limit; ++guard) {
      run("frames 1");
      const nlohmann::json d = dump();
      const nlohmann::json* b = entity(d, "gui_general_bWaterMax");
      ASSERT_NE(b, nullptr);
      holdAt(runner->worldToDisplay(Vec2{(*b)["x"].get<float>(), (*b)["y"].get<float>()}, kNoCamera), 3);
    }
    ASSERT_EQ(st().water_count, limit);
    const nlohmann::json d = dump();
    const nlohmann::json* go = entity(d, "gui_general_bStartSandbox");
    ASSERT_NE(go, nullptr);
    holdAt(runner->worldToDisplay(Vec2{(*go)["x"].get<float>(), (*go)["y"].get<float>()}, kNoCamera), 4);
    run("frames 2");
    ASSERT_EQ(runner->engine().sceneName(), kSceneSandbox);
  }
  /// Zooms camera 0 all the way out with Ctrl and the wheel, then holds an arrow key until the
  /// view stands at the world's left (or right) edge.
  void viewEdge(bool right) {
    run("move 600 450");  // over the world: the wheel zooms about the pointer
    for (int i = 0; i < 8; ++i) run("wheel down ctrl\nframes 1");
    run(std::string("key ") + (right ? "Right" : "Left") + " press\nframes 90\nkey " + (right ? "Right" : "Left") +
        " release\nframes 1");
  }
  /// Opens the bomb panel and sets it (a panel opens with its defaults): no destruction, so
  /// that the basin stays whole; a dry bomb goes off five times after the default fuse, a wet
  /// one once, a tenth of a second after it is placed, with a ball of liquid of radius 100.
  void openBombPanel(bool wet) {
    holdClass("gui_layer_main_bItem");
    run("frames 1");
    openByHand("gui_layer_category_item_bUtils", "gui_layer_category_item_utils_bBomb");
    auto* panel = bombPanel(world());
    ASSERT_NE(panel, nullptr);
    if (panel->box(panel->rKiller)->checkBoxState) holdWidget<gui_layer_element_item_utils_bomb_rKiller>();
    if (panel->box(panel->rWater)->checkBoxState != int(wet)) holdWidget<gui_layer_element_item_utils_bomb_rWater>();
    const double number = wet ? 1 : 5;
    if (panel->slider(panel->sNumber)->slider_value != number) dragKnob<gui_layer_element_item_utils_bomb_sNumber>(number);
    if (wet) {
      dragKnob<gui_layer_element_item_utils_bomb_sTimer>(0.1);
      dragKnob<gui_layer_element_item_utils_bomb_sRadius>(100);
    }
    ASSERT_EQ(panel->box(panel->rKiller)->checkBoxState, 0);
    ASSERT_EQ(panel->box(panel->rWater)->checkBoxState, int(wet));
    ASSERT_EQ(panel->slider(panel->sNumber)->slider_value, number);
    if (wet) {
      ASSERT_NEAR(panel->slider(panel->sTimer)->slider_value, 0.1, 0.05);
      ASSERT_NEAR(panel->slider(panel->sRadius)->slider_value, 100, 10);
    }
  }
  void home() {
    holdClass("gui_general_bHome");
    run("frames 1");
  }
  /// Points of a terrain outline, each a press held two frames.
  void tapPoints(const std::vector<Vec2>& points) {
    for (const Vec2& p : points) holdAtWorld(p.x, p.y, 2);
  }
  void finishTerrain() {
    holdClass("gui_layer_element_terrain_static_bFinishPath");
    run("frames 2");
  }
  template <class T>
  void knobToEnd() {
    T* s = currentPanel(world())->findWidget<T>();
    ASSERT_NE(s, nullptr);
    dragKnob<T>(s->slider_max);
  }

  /// Whether a point lies in a static body's fixture (an explosion's circle, a sensor the liquid
  /// passes through, is none).
  bool inStatic(Vec2 q) {
    hits_.clear();
    physics().queryPoint(q, hits_);
    for (const QueryHit& h : hits_) {
      if (physics().type(h.body) != BodyType::Static) continue;
      const Entity* owner = world().get<Entity>(Handle::unpack(h.owner));
      if (owner && owner->className() == "misc_explosion") continue;
      return true;
    }
    return false;
  }
  /// How deep a point lies in static terrain: the shortest way out along eight directions, in
  /// whole pixels up to `limit` (0 outside).
  float depthInStatic(Vec2 q, float limit) {
    if (!inStatic(q)) return 0;
    for (float d = 1; d < limit; d += 1)
      for (int k = 0; k < 8; ++k) {
        const float a = float(k) * 3.14159265f / 4;
        if (!inStatic(Vec2{q.x + d * std::cos(a), q.y + d * std::sin(a)})) return d;
      }
    return limit;
  }
  /// Particles whose centre lies inside static terrain, and the deepest of them.
  int insideStatic(float& deepest) {
    int n = 0;
    deepest = 0;
    for (int32_t i = 0; i < liquid().count(); ++i) {
      const float d = depthInStatic(liquid().position(i), 100);
      if (d > 0) ++n;
      deepest = std::max(deepest, d);
    }
    return n;
  }
  /// Particles inside the cup (through its lid) or under the basin's floor.
  int through(int& belowFloor) {
    int cup = 0;
    belowFloor = 0;
    for (int32_t i = 0; i < liquid().count(); ++i) {
      const Vec2 q = liquid().position(i);
      if (q.x > kCupLeft + kCupWall && q.x < kCupRight - kCupWall && q.y > kCupTop + 10 && q.y < kCupBottom - kCupWall)
        ++cup;
      if (q.x > 0 && q.x < kWorldW && q.y > kFloorTop + 12) ++belowFloor;
    }
    return cup;
  }
};

TEST_F(LiquidSoak, PouredRainedOnAndStirredByBodiesTheLiquidStaysSoundAndInsideItsWalls) {
  const SoakSize size = soakSize();
  chooseLimit(size.limit);

  // The basin, its left part, then its right part after a pan, then its last corner; the cup.
  openByHand("gui_layer_main_bTerrain", "gui_layer_category_terrain_bStatic");
  viewEdge(false);
  // (The tool takes a point only farther than its spacing from the last one, the first from the
  // world's origin, so the outline starts away from it.)
  tapPoints({{kWall, kWallTop}, {kWall, kFloorTop}, {kPartLeft, kFloorTop}, {kPartLeft, kWallTop}, {kPartRight, kWallTop},
             {kPartRight, kFloorTop}});
  viewEdge(true);
  tapPoints({{kWorldW - kWall, kFloorTop}, {kWorldW - kWall, kWallTop}, {kWorldW - 1, kWallTop}, {kWorldW - 1, 1349}});
  viewEdge(false);
  tapPoints({{0, 1349}, {0, kWallTop}});
  finishTerrain();
  holdClass("gui_layer_element_terrain_static_bCreatePath");  // a new outline
  tapPoints({{kCupLeft, kCupTop}, {kCupLeft + kCupWall, kCupTop}, {kCupLeft + kCupWall, kCupBottom - kCupWall},
             {kCupRight - kCupWall, kCupBottom - kCupWall}, {kCupRight - kCupWall, kCupTop}, {kCupRight, kCupTop},
             {kCupRight, kCupBottom}, {kCupLeft, kCupBottom}});
  finishTerrain();
  ASSERT_EQ(count(dump(), "map_terrain"), 2);
  home();
  openByHand("gui_layer_main_bTerrain", "gui_layer_category_terrain_bEdge");
  run("dragw " + num(kCupLeft - 10) + " " + num(kCupTop - 4) + " " + num(kCupRight + 10) + " " + num(kCupTop - 4) +
      " 30");

  // Sources at full strength along the top, and blocks of liquid.
  home();
  openByHand("gui_layer_main_bSpawner", "gui_layer_category_spawner_bSource");
  knobToEnd<gui_layer_element_spawner_source_sAmount>();
  for (float x : {300.0f, 700.0f, 1000.0f}) holdAtWorld(x, 300, 3);
  home();
  openByHand("gui_layer_main_bSpawner", "gui_layer_category_spawner_bGeo");
  for (float x : {450.0f, 750.0f}) holdAtWorld(x, 600, 3);

  // The rain of solid blocks, as heavy as it goes.
  home();
  openByHand("gui_layer_main_bSpawner", "gui_layer_category_spawner_bRain");
  holdWidget<gui_layer_element_static_rain_rActive>();
  knobToEnd<gui_layer_element_static_rain_sAmount>();
  knobToEnd<gui_layer_element_static_rain_sSize>();

  // More sources in the basin's right part.
  home();
  viewEdge(true);
  openByHand("gui_layer_main_bSpawner", "gui_layer_category_spawner_bSource");
  for (float x : {1900.0f, 2300.0f}) holdAtWorld(x, 300, 3);
  EXPECT_GE(count(dump(), "map_spawner_source"), 5);

  // Items: a few set out before the start (two rows, wider apart than the widest item), the rest
  // dropped from above while it runs, of every kind the grid offers, and among those every so
  // often a bomb, dry and wet in turn (the wet ones high in the basin's right part, away from its
  // walls), all in the basin's right part.
  home();
  openByHand("gui_layer_main_bItem", "gui_layer_category_item_bBox2D");
  Dice dice(7);
  int thrown = 0, bombs = 0, wetBombs = 0;
  bool boxPanel = true;
  auto throwIn = [&](float x, float y) {
    if (st().simulationIsRunning && thrown % size.bombEvery == 1) {
      const bool wet = bombs % 2 == 1;
      home();
      ASSERT_NO_FATAL_FAILURE(openBombPanel(wet));
      boxPanel = false;
      if (wet) holdAtWorld(dice.in(1900, 2250), 150, 3);
      else holdAtWorld(dice.in(1800, kWorldW - kWall - 40), y, 3);  // (their successors fly anywhere the parting wall lets them)
      ++thrown;
      ++bombs;
      wetBombs += wet;
      return;
    }
    const bool reopened = !boxPanel;
    if (reopened) {
      home();
      openByHand("gui_layer_main_bItem", "gui_layer_category_item_bBox2D");
      boxPanel = true;
    }
    if (thrown % 6 == 0 || reopened) {
      holdClass("gui_layer_element_item_box2D_bItems", 0, 3);
      auto* grid = world().first<gui_layer_element_item_box2D_gItems>();
      ASSERT_NE(grid, nullptr);
      const int cell = (thrown / 6) % grid->cellCount();
      holdAtWorld(grid->grid_x + (float(cell % grid->grid_cellsX) + 0.5f) * grid->grid_cell_w,
                  grid->grid_y + (float(cell / grid->grid_cellsX) + 0.5f) * grid->grid_cell_h, 3);
    }
    holdAtWorld(x, y, 3);
    ++thrown;
  };
  auto items = [&] {
    int n = 0;
    world().each<map_item_box2D>([&](map_item_box2D&) { ++n; });
    return n;
  };
  auto liveBombs = [&] { return int(world().count<map_item_utils_bomb>()); };
  const int early = std::min(size.items / 5, 12);
  for (int i = 0; i < early; ++i)
    ASSERT_NO_FATAL_FAILURE(throwIn(kPartRight + 150 + 250 * float(i % 4), 200 + 240 * float(i / 4)));
  ASSERT_EQ(items(), early);
  startStopByHand();
  ASSERT_EQ(st().simulationIsRunning, 1);
  // The cup's lid is line terrain, which a blast erases near its centre, and a bomb's ball of
  // liquid fills the blast's circle: the cup is watched for as long as every line of its lid
  // stands and no blast has reached into it, which must be the whole run. (A blast lives longer
  // than a check's steps, so every blast is seen.)
  const logic_edgeShape* lines = edgeShape(world());
  ASSERT_NE(lines, nullptr);
  const size_t lid = lines->edge_insts.size();
  ASSERT_GT(lid, 0u);
  int lidSteps = 0, ran = 0, blasts = 0, mostBombs = 0;
  bool cupWatched = true;
  const ClassId blastClass = runner->engine().registry().find("misc_explosion");
  // Presses land only where no terrain is (a press held on a terrain while a blast shakes the
  // view would drag it) and the bombs carve nothing: the basin and the cup stand where they were
  // built.
  std::vector<Vec2> terrainAt;
  world().each<map_terrain>([&](map_terrain& t) { terrainAt.push_back({t.x, t.y}); });
  auto terrainMoved = [&] {
    size_t k = 0;
    bool moved = false;
    world().each<map_terrain>([&](map_terrain& t) {
      moved = moved || k >= terrainAt.size() || terrainAt[k].x != t.x || terrainAt[k].y != t.y;
      ++k;
    });
    return moved || k != terrainAt.size();
  };
  int most = 0, worstInside = 0, checks = 0;
  float worstDepth = 0;
  const int dropEvery = std::max(1, size.steps / 2 / std::max(1, size.items - early));
  int nextDrop = 0;
  for (int step = 0; step < size.steps; step += size.checkEvery) {
    run("frames " + std::to_string(size.checkEvery));
    // The rain of items over the first half of the run.
    if (step >= nextDrop && thrown < size.items) {
      ASSERT_NO_FATAL_FAILURE(throwIn(dice.in(kPartRight + 40, kWorldW - kWall - 40), 150));
      nextDrop += dropEvery;
    }
    ++checks;
    ran = step + size.checkEvery;
    blasts += int(world().countOf(blastClass) > 0);
    world().forEachOf(blastClass, false, [&](Entity& e) {
      const double r = static_cast<misc_explosion&>(e).expRad;
      const double dx = std::max({double(kCupLeft + kCupWall) - e.x, 0.0, e.x - double(kCupRight - kCupWall)});
      const double dy = std::max({double(kCupTop) - e.y, 0.0, e.y - double(kCupBottom - kCupWall)});
      if (dx * dx + dy * dy < r * r) cupWatched = false;
    });
    if (lines->edge_insts.size() != lid) cupWatched = false;
    mostBombs = std::max(mostBombs, liveBombs());
    if (auto f = checkGame(*runner)) FAIL() << "step " << step << ": " << f->kind << " " << f->detail;
    ASSERT_FALSE(terrainMoved()) << "step " << step << ": the terrain was moved or replaced";
    const int n = liquid().count();
    most = std::max(most, n);
    ASSERT_LE(n, size.limit) << "step " << step;
    float deepest = 0;
    const int inside = insideStatic(deepest);
    worstInside = std::max(worstInside, inside);
    worstDepth = std::max(worstDepth, deepest);
    int below = 0;
    const int cup = through(below);
    if (cupWatched) {
      lidSteps = step + size.checkEvery;
      ASSERT_EQ(cup, 0) << "step " << step << ": particles got into the cup through its lid";
    }
    ASSERT_EQ(below, 0) << "step " << step << ": particles got under the basin's floor";
    // A particle pressed into the terrain by the weight above it may sink into its surface; one
    // deeper than its own radius is on its way through.
    ASSERT_LE(deepest, kRadius) << "step " << step << ": " << inside << " particles inside static terrain";
    if (step % 500 == 0) {
      // The dump's box of the liquid: particles that leave the scene are deleted as they go, so
      // the box stays within one step's fall of it.
      const nlohmann::json d = dump();
      const auto& box = d["liquid"]["aabb"];
      const float W = float(runner->engine().sceneWidth()), H = float(runner->engine().sceneHeight());
      ASSERT_TRUE(n == 0 || box.is_object()) << d["liquid"].dump();
      if (n > 0) {
        EXPECT_GE(box["x"].get<double>(), -kStepReach) << box.dump();
        EXPECT_LE(box["x"].get<double>() + box["w"].get<double>(), W + kStepReach) << box.dump();
        EXPECT_LE(box["y"].get<double>() + box["h"].get<double>(), H + kStepReach) << box.dump();
      }
    }
  }
  // The soak was a soak: the liquid stood near its limit.
  EXPECT_GE(most, size.limit * 9 / 10);
  EXPECT_EQ(thrown, size.items);
  // The bombs went off: checks that saw an explosion under way.
  EXPECT_GT(bombs, 1);
  EXPECT_GT(blasts, 0);
  // The lid was watched to the end: no blast reached the cup and every line of the lid stood.
  EXPECT_EQ(lidSteps, ran);
  RecordProperty("steps", size.steps);
  RecordProperty("most_particles", most);
  std::printf("liquid soak: %d steps, %d checks, at most %d particles of %d, %d items and %d bombs (%d wet) thrown in; %d checks "
              "during an explosion, at most %d bombs at once; at most %d particles in static terrain at once, the "
              "deepest %.0f px in; the cup was watched for %d steps\n",
              size.steps, checks, most, size.limit, items(), bombs, wetBombs, blasts, mostBombs, worstInside, double(worstDepth),
              lidSteps);
}

}  // namespace
}  // namespace tess::test
