// Line terrain drawn with a finger on its panel: segment spacing, a second finger, erasing by the
// start point, the drawing across the middle of the world and after lost targets, the length
// limit, explosions, and liquid and items that meet the line.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "core/Physics.h"
#include "liquid/LiquidOps.h"
#include "liquid/Water.h"
#include "support/RecordingRenderer.h"
#include "terrain/edge/EdgePanel.h"
#include "terrain/edge/EdgeShape.h"
#include "terrain_tool_fixture.h"
#include "ui/Messages.h"

namespace tess::test {
namespace {

class LineTerrain : public TerrainSandbox {
 protected:
  void SetUp() override {
    TerrainSandbox::SetUp();
    openEdgePanel();
  }
  void openEdgePanel() {
    run("click gui_layer_main_bTerrain\nframes 1\nclick gui_layer_category_terrain_bEdge\nframes 2");
    ASSERT_NE(world().first<gui_layer_element_terrain_edge>(), nullptr);
  }
  logic_edgeShape& edges() { return *edgeShape(world()); }
  size_t segments() { return edges().edge_insts.size(); }

  static std::string at(Vec2 p) { return num(p.x) + " " + num(p.y); }
  /// A press at the first point, then one frame at each further point, then a release.
  void drawThrough(const std::vector<Vec2>& pts) {
    run("pressw " + at(pts[0]) + "\nframes 1");
    for (size_t i = 1; i < pts.size(); ++i) run("movew " + at(pts[i]) + "\nframes 1");
    run("release\nframes 1");
  }
  /// A slow stroke: `step` pixels a frame along a straight line.
  void drawSlowly(Vec2 a, Vec2 b, float step) {
    const float len = std::hypot(b.x - a.x, b.y - a.y);
    const int n = int(std::ceil(len / step));
    std::vector<Vec2> pts;
    for (int k = 0; k <= n; ++k) pts.push_back({a.x + (b.x - a.x) * k / n, a.y + (b.y - a.y) * k / n});
    drawThrough(pts);
  }
  /// A cup of line terrain: down the left wall, along the floor, up the right wall.
  void drawCup(float left, float right, float top, float floor) {
    std::vector<Vec2> pts;
    for (float y = top; y < floor; y += 52) pts.push_back({left, y});
    for (float x = left; x < right; x += 52) pts.push_back({x, floor});
    for (float y = floor; y > top; y -= 52) pts.push_back({right, y});
    pts.push_back({right, top});
    drawThrough(pts);
  }
  RecordingRenderer& record() {
    auto rec = std::make_unique<RecordingRenderer>(engine().images(), engine().fonts());
    RecordingRenderer* r = rec.get();
    engine().setRenderer(std::move(rec));
    return *r;
  }
};

TEST_F(LineTerrain, ThePanelShowsItsTitleAndTheHintHand) {
  run("frames 1");
  EXPECT_EQ(toastText(), "Terrain>Line");
  const nlohmann::json d = dump();
  ASSERT_FALSE(d["hint"].is_null());
  EXPECT_EQ(d["hint"]["text"], kEdgeHint);
}

TEST_F(LineTerrain, ASlowStrokeOf200PixelsGivesThreeSegmentsOfJustOver50) {
  drawSlowly({300, 900}, {500, 900}, 4);
  ASSERT_EQ(segments(), 3u);
  double x = 300;
  for (const EdgeSegment& s : edges().edge_insts) {
    EXPECT_DOUBLE_EQ(s.x1, x);  // each begins where the last ended
    const double len = std::hypot(s.x2 - s.x1, s.y2 - s.y1);
    EXPECT_GT(len, 50);
    EXPECT_LE(len, 54);
    x = s.x2;
  }
  // Each is an edge of the one body at the origin, in the group of terrain and items.
  PhysicsWorld& p = physics();
  EXPECT_EQ(p.fixtureCount(edges().body), 3);
  EXPECT_EQ(p.position(edges().body).x, 0);
  EXPECT_EQ(p.position(edges().body).y, 0);
  EXPECT_EQ(p.type(edges().body), BodyType::Static);

  // A stroke shorter than the spacing gives none.
  drawSlowly({300, 1100}, {345, 1100}, 4);
  EXPECT_EQ(segments(), 3u);
}

TEST_F(LineTerrain, LineTerrainIsDrawnOnlyOnItsPanelAndOutsideDeleteMode) {
  run("click gui_general_bDelete\nframes 1");
  drawSlowly({300, 900}, {500, 900}, 10);
  EXPECT_EQ(segments(), 0u);
  run("click gui_general_bDelete\nframes 1");
  panelsGoBack(world());
  run("frames 2");
  drawSlowly({300, 900}, {500, 900}, 10);
  EXPECT_EQ(segments(), 0u);
}

TEST_F(LineTerrain, ASecondFingerStopsTheStroke) {
  run("pressw 300 900\nframes 1\nmovew 360 900\nframes 1\nmovew 420 900\nframes 1");
  ASSERT_EQ(segments(), 2u);
  run("touch2 press 900 300\nframes 1");
  run("movew 480 900\nframes 1\nmovew 540 900\nframes 1");
  EXPECT_EQ(segments(), 2u);
  // Let go of the second finger: the first does not carry on from where it stopped.
  run("touch2 release\nframes 1\nmovew 600 900\nframes 1\nmovew 660 900\nframes 1\nrelease\nframes 1");
  EXPECT_EQ(segments(), 2u);
  // A new press draws again.
  drawThrough({{300, 1000}, {360, 1000}});
  EXPECT_EQ(segments(), 3u);
}

TEST_F(LineTerrain, DeleteModeErasesTheSegmentsThatStartUnderTheFinger) {
  drawThrough({{300, 900}, {450, 900}, {600, 900}});
  ASSERT_EQ(segments(), 2u);
  const FixtureId first = edges().edge_insts[0].fix, second = edges().edge_insts[1].fix;
  run("click gui_general_bDelete\nframes 1");
  // Over the end of the second segment, 150 from its start: it stays.
  run("pressw 600 900\nframes 3\nrelease\nframes 1");
  EXPECT_EQ(segments(), 2u);
  // Within 80 of the second one's start, on the first one's end: only the second goes.
  run("pressw 520 880\nframes 3");
  ASSERT_EQ(segments(), 1u);
  EXPECT_DOUBLE_EQ(edges().edge_insts[0].x1, 300);
  EXPECT_FALSE(physics().exists(second));
  EXPECT_TRUE(physics().exists(first));
  // Dragged over to the first one's start, the held finger erases it too.
  run("movew 330 910\nframes 1\nrelease\nframes 1");
  EXPECT_EQ(segments(), 0u);
  EXPECT_EQ(physics().fixtureCount(edges().body), 0);
}

TEST_F(LineTerrain, ASegmentAcrossTheMiddleOfTheWorldIsDrawnWhole) {
  const float half = float(st().SANDBOX_WIDTH / 2);
  // The world view moved so that the middle of the world is in sight.
  engine().camera(0).view.x = half - 600;
  RecordingRenderer& r = record();
  drawThrough({{half - 50, 900}, {half + 50, 910}});
  ASSERT_EQ(segments(), 1u);
  // Into the left target at world coordinates, into the right one moved left by half the world.
  std::vector<DrawnItem> into;
  for (const DrawnItem& l : r.of("line"))
    if (l.inTarget && l.size == kEdgeLineWidth) into.push_back(l);
  ASSERT_EQ(into.size(), 2u);
  EXPECT_FLOAT_EQ(into[0].x1, half - 50);
  EXPECT_FLOAT_EQ(into[0].x2, half + 50);
  EXPECT_FLOAT_EQ(into[1].x1, -50);
  EXPECT_FLOAT_EQ(into[1].x2, 50);
  EXPECT_FLOAT_EQ(into[1].y2, 910);
  // Both halves are drawn in the world, side by side.
  r.items.clear();
  run("frames 1");
  std::vector<float> xs;
  for (const DrawnItem& t : r.of("target"))
    if (t.camera == 0 && (t.target == edges().edge_surf1 || t.target == edges().edge_surf2)) xs.push_back(t.x1);
  EXPECT_EQ(xs, (std::vector<float>{0, half}));
}

TEST_F(LineTerrain, LostTargetsAreDrawnAgainFromTheSegments) {
  drawSlowly({300, 900}, {500, 950}, 20);
  const size_t n = segments();
  ASSERT_GE(n, 3u);
  RecordingRenderer& r = record();
  run("droptargets\nframes 1");
  EXPECT_FALSE(dump()["entities"].is_null());
  run("frames 1");
  EXPECT_TRUE(engine().renderer().targetExists(edges().edge_surf1));
  EXPECT_TRUE(engine().renderer().targetExists(edges().edge_surf2));
  size_t redrawn = 0;
  for (const DrawnItem& l : r.of("line"))
    if (l.inTarget && l.size == kEdgeLineWidth) ++redrawn;
  EXPECT_EQ(redrawn, 2 * n);  // every segment into both halves
}

TEST_F(LineTerrain, PastThreeHundredSegmentsDrawingStopsAndMaximalLengthShows) {
  // A zigzag of one segment a frame.
  run("pressw 300 900\nframes 1");
  for (int k = 1; k <= 300; ++k) run(std::string("movew ") + (k % 2 ? "360" : "300") + " 900\nframes 1");
  ASSERT_EQ(segments(), 300u);
  EXPECT_NE(toastText(), "Maximal Length");
  run("movew 360 960\nframes 1");
  ASSERT_EQ(segments(), 301u);
  run("movew 300 960\nframes 1\nmovew 360 960\nframes 1\nrelease\nframes 1");
  EXPECT_EQ(segments(), 301u);
  // It stays up while the line is too long.
  run("frames " + std::to_string(int(st().TOAST_TIME) + 10));
  EXPECT_EQ(toastText(), "Maximal Length");
  EXPECT_EQ(world().count<misc_textBox>(), 1);
  // Erasing brings the count down; the message then runs out.
  run("click gui_general_bDelete\nframes 1\npressw 360 960\nframes 2\nrelease\nframes 1");
  EXPECT_LE(segments(), 300u);
  run("frames " + std::to_string(int(st().TOAST_TIME) + 5));
  EXPECT_NE(toastText(), "Maximal Length");
}

TEST_F(LineTerrain, AnExplosionErasesTheSegmentsThatStartNearIt) {
  drawThrough({{100, 900}, {300, 900}, {500, 900}, {700, 900}, {900, 900}});
  ASSERT_EQ(segments(), 4u);
  edges().explodeEdges(450, 900, 300);
  // Starts at 100 and 700 lie 350 and 250 away: the one at 700 goes, and those at 300 and 500.
  ASSERT_EQ(segments(), 1u);
  EXPECT_DOUBLE_EQ(edges().edge_insts[0].x1, 100);
}

TEST_F(LineTerrain, StartAndStopLeaveTheLineAlone) {
  drawThrough({{300, 900}, {360, 900}, {420, 900}});
  ASSERT_EQ(segments(), 2u);
  startStop();
  run("frames 10");
  startStop();
  run("frames 2");
  EXPECT_EQ(segments(), 2u);
  EXPECT_EQ(undo().stackLen, -1);
}

TEST_F(LineTerrain, ACupOfLineTerrainHoldsLiquidPouredIntoIt) {
  drawCup(400, 800, 500, 1100);
  ASSERT_GT(segments(), 20u);
  const int made = liquid_createGroup(world(), 256, 0, 600, 850, 0, 0, 0, 0, colors::white, 0,
                                      LiquidShape::box(150, 150));
  ASSERT_GT(made, 200);
  startStop();
  LiquidWorld& liquid = world().first<logic_water>()->liquid();
  float lowest = 0;
  for (int f = 0; f < 300; ++f) {
    run("frames 1");
    for (int32_t i = 0; i < liquid.count(); ++i) {
      const Vec2 p = liquid.position(i);
      ASSERT_LT(p.y, 1100) << "frame " << f << " particle " << i << " at " << p.x << "," << p.y;
      ASSERT_GT(p.x, 400) << "frame " << f;
      ASSERT_LT(p.x, 800) << "frame " << f;
      lowest = std::max(lowest, p.y);
    }
  }
  EXPECT_EQ(liquid.count(), made);
  // The liquid did come down onto the floor.
  EXPECT_GT(lowest, 1080);
}

TEST_F(LineTerrain, FastParticlesDoNotPassTheLine) {
  // Particles fired at the floor and the walls of a cup far faster than anything falls, some
  // straight at the joints between segments (every 52 pixels from the corner), some slanting.
  drawCup(240, 968, 600, 1000);
  startStop();
  LiquidWorld& liquid = world().first<logic_water>()->liquid();
  int fired = 0, onFloor = 0;
  for (int volley = 0; volley < 30; ++volley) {
    for (float x = 292; x <= 916; x += 26) {
      const float vx = float((volley % 5) - 2) * 3000;
      fired += liquid_createParticle(world(), 256, x, 650 + float(volley % 3) * 40, vx, 60000, colors::white) ? 1 : 0;
    }
    for (int f = 0; f < 3; ++f) {
      run("frames 1");
      for (int32_t i = 0; i < liquid.count(); ++i) {
        const Vec2 p = liquid.position(i);
        ASSERT_LT(p.y, 1000) << "volley " << volley << " at " << p.x;
        ASSERT_GT(p.x, 240) << "volley " << volley;
        ASSERT_LT(p.x, 968) << "volley " << volley;
      }
    }
  }
  for (int32_t i = 0; i < liquid.count(); ++i) onFloor += liquid.position(i).y > 960 ? 1 : 0;
  EXPECT_GT(fired, 600);
  EXPECT_EQ(liquid.count(), fired);
  EXPECT_GT(onFloor, 200);  // they did reach it
}

TEST_F(LineTerrain, AnItemFallsOntoTheLineAndStaysOnIt) {
  drawSlowly({200, 1000}, {1000, 1000}, 55);
  ASSERT_GT(segments(), 10u);
  panelsChangeTo(world(), "gui_layer_element_item_box2D");
  run("frames 2\ntapw 600 600\nframes 2");
  map* item = nullptr;
  world().each<map>([&](map& m) {
    if (m.par_isPhysics && m.className().rfind("map_item", 0) == 0) item = &m;
  });
  ASSERT_NE(item, nullptr);
  const Handle h = item->handle();
  startStop();
  run("frames 240");
  item = world().get<map>(h);
  ASSERT_NE(item, nullptr);
  const std::optional<Rect> box = physics().bounds(item->body);
  ASSERT_TRUE(box.has_value());
  // Resting on the line: its lowest point within a few pixels above it.
  EXPECT_LT(box->y + box->h, 1002);
  EXPECT_GT(box->y + box->h, 990);
  // Thrown down as hard as the engine lets a body move, it still does not go through.
  physics().setLinearVelocity(item->body, Vec2{0, 200});
  run("frames 60");
  EXPECT_LT(physics().bounds(item->body)->y + physics().bounds(item->body)->h, 1002);
}

}  // namespace
}  // namespace tess::test
