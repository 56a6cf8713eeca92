// The geometry spawner, worked by hand through the runner: its panel (layout, ranges, the shape
// button and the crossed scale sliders), the block it drops at each start (size, turn, circle,
// nothing at scale 0, colour), the preview outline and velocity arrow while stopped and nothing
// drawn during a run, focus only while stopped, and the one-shot spawner placed during a run.
#include <gtest/gtest.h>

#include <cmath>

#include "liquid/GeoSpawner.h"
#include "liquid/GeoSpawnerPanel.h"
#include "liquid/LiquidPanel.h"
#include "liquid/LiquidSupport.h"

namespace tess::test {
namespace {

class GeoSpawner : public LiquidSandbox {
 protected:
  void SetUp() override {
    LiquidSandbox::SetUp();
    // Blocks hang where they were dropped, so their shape can be measured after the frame.
    physics().setGravity({0, 0});
  }
  void openPanel() {
    openByHand("gui_layer_main_bSpawner", "gui_layer_category_spawner_bGeo");
    ASSERT_NE(panel(), nullptr);
  }
  gui_layer_element_spawner_geo* panel() { return shownPanel<gui_layer_element_spawner_geo>(world()); }
  template <class T>
  T* widget() {
    return panel() ? panel()->findWidget<T>() : nullptr;
  }
  map_spawner_geo* place(float x, float y) { return placeByHand<map_spawner_geo>(x, y); }
  /// A block's side measured between the outermost particle centres: the particles fill the
  /// shape, so they reach to within a diameter of each edge and never beyond it.
  static void expectSide(float measured, float nominal) {
    EXPECT_LE(measured, nominal + 0.01f);
    EXPECT_GE(measured, nominal - 2 * 18);
  }
  /// Starts a run and lets the start frame and the drop happen.
  void startRun() {
    startStopByHand();
    run("frames 1");
  }
};

TEST_F(GeoSpawner, ThePanelShowsTheShapeAndColourButtonsAboveSixSliders) {
  openPanel();
  auto d = dump()["panel"];
  EXPECT_EQ(d["title"], "Spawner>Geometry");
  EXPECT_EQ(d["spawnObject_Id"], "map_spawner_geo");
  EXPECT_EQ(d["layer_before"], "gui_layer_category_spawner");
  EXPECT_TRUE(d["help"].get<bool>());

  struct Row {
    gui_slider* slider;
    double min, max, value;
    const char* label;
  } rows[] = {
      {widget<gui_layer_element_spawner_geo_sDir>(), 0, 360, 90, "Rotation: "},
      {widget<gui_layer_element_spawner_geo_sSpeedX>(), -1000, 1000, 0, "X Speed: "},
      {widget<gui_layer_element_spawner_geo_sSpeedY>(), -1000, 1000, 0, "Y Speed: "},
      {widget<gui_layer_element_spawner_geo_sSpeedAng>(), -1000, 1000, 0, "Rotation Speed: "},
      {widget<gui_layer_element_spawner_geo_sScaleX>(), 0, 5, 1, "X Scale: "},
      {widget<gui_layer_element_spawner_geo_sScaleY>(), 0, 5, 1, "Y Scale: "},
  };
  float lastY = 0;
  for (const Row& r : rows) {
    ASSERT_NE(r.slider, nullptr);
    SCOPED_TRACE(r.label);
    EXPECT_EQ(r.slider->slider_min, r.min);
    EXPECT_EQ(r.slider->slider_max, r.max);
    EXPECT_NEAR(r.slider->slider_value, r.value, 1e-3);
    EXPECT_EQ(r.slider->slider_text, r.label);
    EXPECT_EQ(r.slider->roundValue, 0);
    EXPECT_EQ(r.slider->isActive, 1);
    EXPECT_GT(r.slider->y, lastY);  // stacked in this order
    lastY = r.slider->y;
  }
  auto* shape = widget<gui_layer_element_spawner_geo_bGeo>();
  auto* colour = widget<gui_layer_element_spawner_geo_bColor>();
  ASSERT_TRUE(shape && colour);
  EXPECT_EQ(shape->text, "rectangle");
  EXPECT_EQ(shape->text_enable, 1);
  EXPECT_EQ(colour->color_index, 0);
  EXPECT_LT(shape->x, colour->x);
  EXPECT_EQ(shape->y, colour->y);
  EXPECT_LT(shape->y, rows[0].slider->y);
  ASSERT_NE(colour->gridEntity(), nullptr);
  EXPECT_TRUE(colour->gridEntity()->is<gui_layer_element_spawner_geo_gColor>());
}

TEST_F(GeoSpawner, AFreshPanelDropsA400SquareAndXScaleStretchesItSidewaysOnScreen) {
  openPanel();
  auto* g = place(600, 800);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->geo_dir, 90);
  EXPECT_EQ(g->geo_temp, 0);
  EXPECT_EQ(g->var_isConsisting, 1);
  startRun();
  ASSERT_GT(liquid().count(), 100);
  auto b = liquidBounds();
  // The particles fill the square up to one radius from its edges.
  expectSide(b[2] - b[0], 400);
  expectSide(b[3] - b[1], 400);
  EXPECT_NEAR((b[0] + b[2]) / 2, 600, 10);
  EXPECT_NEAR((b[1] + b[3]) / 2, 800, 10);
  EXPECT_EQ(liquid().color(0), Color::rgb(0x0000FF));

  // Stopped again: "X Scale: " 2 feeds the block's own y scale, which the quarter turn lays
  // along the screen's x.
  startStopByHand();
  run("frames 2");
  ASSERT_EQ(liquid().count(), 0);
  ASSERT_EQ(g->priv_event_storeOnFocus, 1);
  dragKnob<gui_layer_element_spawner_geo_sScaleX>(2);
  EXPECT_NEAR(g->geo_scaleY, 2, 0.02);
  EXPECT_NEAR(g->geo_scaleX, 1, 1e-6);
  startRun();
  b = liquidBounds();
  expectSide(b[2] - b[0], 800);
  expectSide(b[3] - b[1], 400);

  // And "Y Scale: " at 0.5 halves its height on screen.
  startStopByHand();
  run("frames 2");
  dragKnob<gui_layer_element_spawner_geo_sScaleY>(0.5);
  EXPECT_NEAR(g->geo_scaleX, 0.5, 0.02);
  startRun();
  b = liquidBounds();
  expectSide(b[2] - b[0], 800);
  expectSide(b[3] - b[1], 200);
}

TEST_F(GeoSpawner, TheCircleTakesItsRadiusFromXScaleAndTurnsYScaleOff) {
  openPanel();
  holdWidget<gui_layer_element_spawner_geo_bGeo>();
  auto* shape = widget<gui_layer_element_spawner_geo_bGeo>();
  ASSERT_NE(shape, nullptr);
  EXPECT_EQ(shape->geo_index, 1);
  EXPECT_EQ(shape->text, "circle");
  EXPECT_EQ(shape->frame, 1);
  EXPECT_EQ(widget<gui_layer_element_spawner_geo_sScaleY>()->isActive, 0);
  EXPECT_EQ(widget<gui_layer_element_spawner_geo_sScaleX>()->isActive, 1);
  dragKnob<gui_layer_element_spawner_geo_sScaleX>(0.5);

  auto* g = place(600, 800);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->geo_index, 1);
  startRun();
  ASSERT_GT(liquid().count(), 20);
  const double r = 200 * g->geo_scaleY;
  EXPECT_NEAR(r, 100, 2);
  double far = 0;
  for (int i = 0; i < liquid().count(); ++i)
    far = std::max(far, std::hypot(liquid().position(i).x - 600.0, liquid().position(i).y - 800.0));
  EXPECT_LE(far, r + 0.5);
  EXPECT_GT(far, r - 20);

  // Back to the rectangle: "Y Scale: " comes on again.
  startStopByHand();
  run("frames 2");
  holdWidget<gui_layer_element_spawner_geo_bGeo>();
  EXPECT_EQ(shape->text, "rectangle");
  EXPECT_EQ(widget<gui_layer_element_spawner_geo_sScaleY>()->isActive, 1);
  EXPECT_EQ(g->geo_index, 0);
}

TEST_F(GeoSpawner, AScaleOfZeroMakesNoLiquid) {
  openPanel();
  dragKnob<gui_layer_element_spawner_geo_sScaleX>(0);
  auto* g = place(600, 800);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->geo_scaleY, 0);
  startRun();
  EXPECT_EQ(liquid().count(), 0);
  EXPECT_EQ(g->dropBlock(), 0);
  // The circle of radius 0 neither.
  g->geo_index = 1;
  EXPECT_EQ(g->dropBlock(), 0);
}

TEST_F(GeoSpawner, StoppedItDrawsOutlineAndArrowAndDuringARunNothing) {
  openPanel();
  auto* g = place(600, 800);
  ASSERT_NE(g, nullptr);
  BatchRecorder& rec = record();
  run("frames 1");
  // Arrows from the spawner (the focus ring's arrow comes from the view's edge).
  auto arrowsFromIt = [&] {
    std::vector<BatchRecorder::Shape> out;
    for (const auto& a : rec.shapesOf(BatchRecorder::Shape::Arrow, 0))
      if (a.x1 == 600 && a.y1 == 800) out.push_back(a);
    return out;
  };
  // Both speeds 0: no arrow; the square's outline as four lines round (600, 800).
  EXPECT_TRUE(arrowsFromIt().empty());
  auto lines = rec.shapesOf(BatchRecorder::Shape::Line, 0);
  std::vector<BatchRecorder::Shape> outline;
  for (const auto& l : lines)
    if (std::fabs(std::fabs(l.x1 - 600) - 200) < 0.01f && std::fabs(std::fabs(l.y1 - 800) - 200) < 0.01f)
      outline.push_back(l);
  ASSERT_EQ(outline.size(), 4u);
  // The first corner is the block's own (−a, −b), turned a quarter clockwise: (+b, −a) on screen.
  EXPECT_NEAR(outline[0].x1, 800, 0.01);
  EXPECT_NEAR(outline[0].y1, 600, 0.01);
  EXPECT_EQ(outline[0].color, colors::black);
  EXPECT_EQ(outline[3].x2, outline[0].x1);
  EXPECT_EQ(outline[3].y2, outline[0].y1);

  // X Speed 500 and Y Speed 500: the arrow points down and to the right, 200 long.
  dragKnob<gui_layer_element_spawner_geo_sSpeedX>(500);
  dragKnob<gui_layer_element_spawner_geo_sSpeedY>(500);
  run("frames 1");
  auto mine = arrowsFromIt();
  ASSERT_EQ(mine.size(), 1u);
  const float dx = mine[0].x2 - 600, dy = mine[0].y2 - 800;
  EXPECT_NEAR(std::hypot(dx, dy), 200, 0.5);
  EXPECT_NEAR(std::atan2(dy, dx) * 180 / kPi, 45, 1.0);  // y grows downwards: down and right

  // The circle's ring: 16 points, so 15 segments, every point on radius 200.
  holdWidget<gui_layer_element_spawner_geo_bGeo>();
  run("frames 1");
  int ring = 0;
  for (const auto& l : rec.shapesOf(BatchRecorder::Shape::Line, 0))
    if (std::fabs(std::hypot(l.x1 - 600, l.y1 - 800) - 200) < 0.05f &&
        std::fabs(std::hypot(l.x2 - 600, l.y2 - 800) - 200) < 0.05f)
      ++ring;
  EXPECT_EQ(ring, 15);

  auto images = [&] {
    int n = 0;
    for (const auto& sp : rec.shapesOf(BatchRecorder::Shape::Sprite, 0)) n += sp.image == g->sprite;
    return n;
  };
  EXPECT_EQ(images(), 2);  // itself, and again over the head of its focus arrow

  // During a run: no image, no outline, no arrow, no focus ring.
  startRun();
  run("frames 1");
  ASSERT_TRUE(g->alive());
  EXPECT_EQ(g->priv_event_storeOnFocus, 1);
  EXPECT_EQ(images(), 0);
  EXPECT_TRUE(rec.shapesOf(BatchRecorder::Shape::Arrow, 0).empty());
  EXPECT_TRUE(rec.shapesOf(BatchRecorder::Shape::Line, 0).empty());
  EXPECT_TRUE(rec.shapesOf(BatchRecorder::Shape::Circle, 0).empty());

  // Stopped again, all of it is back.
  startStopByHand();
  run("frames 2");
  EXPECT_EQ(images(), 2);
  EXPECT_EQ(arrowsFromIt().size(), 1u);
}

TEST_F(GeoSpawner, ItDropsAtEveryStartAndCannotBeFocusedDuringARun) {
  openPanel();
  auto* g = place(500, 800);
  ASSERT_NE(g, nullptr);
  // Home, where a tap places nothing, and a tap on empty world: the spawner loses focus.
  holdClass("gui_general_bHome");
  holdAtWorld(1000, 600);
  ASSERT_EQ(g->priv_event_storeOnFocus, 0);
  ASSERT_EQ(world().count<map_spawner_geo>(), 1);

  int blocks[3] = {0, 0, 0};
  for (int& n : blocks) {
    startRun();
    n = liquid().count();
    EXPECT_EQ(g->par_isFocusable, kHitNever);
    // A tap on its position neither focuses it nor places another there.
    holdAtWorld(500, 800);
    EXPECT_EQ(g->priv_event_storeOnFocus, 0);
    EXPECT_EQ(world().count<map_spawner_geo>(), 1);
    EXPECT_EQ(liquid().count(), n);  // one block a start, nothing more
    startStopByHand();
    run("frames 2");
    EXPECT_EQ(g->par_isFocusable, kHitImage);
    EXPECT_EQ(liquid().count(), 0);
  }
  EXPECT_GT(blocks[0], 100);
  EXPECT_EQ(blocks[1], blocks[0]);
  EXPECT_EQ(blocks[2], blocks[0]);

  // Stopped it focuses again, and its panel comes back.
  holdAtWorld(500, 800);
  run("frames 1");
  EXPECT_EQ(g->priv_event_storeOnFocus, 1);
  EXPECT_NE(panel(), nullptr);
}

TEST_F(GeoSpawner, FocusShowsTheScalesCrossedAndTheColourPickedReachesTheBlock) {
  openPanel();
  auto* a = place(400, 800);
  ASSERT_NE(a, nullptr);
  // Another spawner takes the focus (with the panel's values); the first, no longer fed by the
  // panel, gets values of its own, and a tap on it brings them into the panel.
  auto* b = place(1000, 800);
  ASSERT_NE(b, nullptr);
  ASSERT_EQ(a->priv_event_storeOnFocus, 0);
  a->geo_scaleX = 3;
  a->geo_scaleY = 0.5;
  a->geo_index = 1;
  a->geo_color_index = 14;
  holdAtWorld(400, 800);
  ASSERT_EQ(a->priv_event_storeOnFocus, 1);
  EXPECT_EQ(b->geo_index, 0);
  EXPECT_NEAR(widget<gui_layer_element_spawner_geo_sScaleX>()->slider_value, 0.5, 1e-3);
  EXPECT_NEAR(widget<gui_layer_element_spawner_geo_sScaleY>()->slider_value, 3, 1e-3);
  EXPECT_EQ(widget<gui_layer_element_spawner_geo_bGeo>()->text, "circle");
  EXPECT_EQ(widget<gui_layer_element_spawner_geo_bColor>()->color_index, 14);
  EXPECT_EQ(widget<gui_layer_element_spawner_geo_sScaleY>()->isActive, 0);
  // The exchange back leaves the values as they were.
  EXPECT_NEAR(a->geo_scaleX, 3, 1e-3);
  EXPECT_NEAR(a->geo_scaleY, 0.5, 1e-3);

  // Lime from the grid by hand, then a run: the block is lime.
  holdWidget<gui_layer_element_spawner_geo_bColor>();
  gui_grid* grid = widget<gui_layer_element_spawner_geo_bColor>()->gridEntity();
  ASSERT_NE(grid, nullptr);
  ASSERT_EQ(grid->grid_isActive, 1);
  const float cx = grid->grid_x + 2.5f * grid->grid_cell_w, cy = grid->grid_y + 1.5f * grid->grid_cell_h;
  holdAtWorld(cx, cy);
  run("frames 2");  // the focused spawner takes the choice once the grid lets go of the input
  EXPECT_EQ(grid->grid_isActive, 0);
  EXPECT_EQ(a->geo_color_index, 7);
  EXPECT_EQ(b->geo_color_index, 0);
  startRun();
  int lime = 0, blue = 0;
  for (int i = 0; i < liquid().count(); ++i) {
    const Vec2 p = liquid().position(i);
    if (std::hypot(p.x - 400, p.y - 800) < 100 && liquid().color(i) == Color::rgb(0x00FF00)) ++lime;
    if (std::fabs(p.x - 1000) < 200 && liquid().color(i) == Color::rgb(0x0000FF)) ++blue;
  }
  EXPECT_GT(lime, 20);
  EXPECT_GT(blue, 100);
}

TEST_F(GeoSpawner, PlacedDuringARunItDropsOnceAndLeavesNothing) {
  openPanel();
  startRun();
  ASSERT_EQ(liquid().count(), 0);
  // The press is held; the placement comes with the release.
  run("pressw 600 800\nframes 4\nrelease\nframes 1");
  map_spawner_geo* g = world().first<map_spawner_geo>();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->geo_temp, 1);
  EXPECT_EQ(g->var_isConsisting, 0);
  EXPECT_EQ(g->par_isFocusable, kHitNever);
  const Handle h = g->handle();
  int made = 0;
  for (int f = 0; f < 4 && made == 0; ++f) {
    run("frames 1");
    made = liquid().count();
  }
  EXPECT_GT(made, 100);  // one 400 x 400 block
  run("frames 3");
  EXPECT_EQ(world().get<map_spawner_geo>(h), nullptr);
  EXPECT_EQ(world().count<map_spawner_geo>(), 0);
  EXPECT_EQ(liquid().count(), made);  // one block only

  // The stop clears the liquid and has nothing placed during the run to ask about.
  startStopByHand();
  run("frames 2");
  auto d = dump();
  EXPECT_EQ(d["liquid"]["count"], 0);
  EXPECT_TRUE(d["dialogs"].empty());
  EXPECT_EQ(count(d, "map_spawner_geo"), 0);
  // The next start drops nothing: the one-shot is gone for good.
  startRun();
  EXPECT_EQ(liquid().count(), 0);
}

}  // namespace
}  // namespace tess::test
