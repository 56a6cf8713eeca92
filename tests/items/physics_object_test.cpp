// The physics objects and their panel: shapes and material, the item grid, editing while stopped
// and during a run, the start angle, and the start pose after a stop.
#include <cmath>
#include <nlohmann/json.hpp>

#include "items/ItemFixture.h"
#include "platform/physics/ShapeCheck.h"

namespace tess::test {
namespace {

using PhysicsObjects = ItemTest;

/// Area of a convex polygon, px².
float area(std::span<const Vec2> p) {
  float a = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const Vec2 u = p[i], v = p[(i + 1) % p.size()];
    a += u.x * v.y - v.x * u.y;
  }
  return std::fabs(a) / 2;
}

TEST(ItemShapes, EveryPieceOfTheTableIsAConvexPolygonThePhysicsAccepts) {
  // The hand-made pieces of the boat and the figure are the most likely to be off by a hair.
  ASSERT_EQ(itemKinds().size(), size_t(kItemKindCount));
  for (const ItemKind& k : itemKinds()) {
    SCOPED_TRACE(std::string(k.cls));
    EXPECT_EQ(itemKind(k.cls), &k);
    if (k.radius > 0) {
      EXPECT_TRUE(k.pieces.empty());
      continue;
    }
    ASSERT_FALSE(k.pieces.empty());
    for (size_t i = 0; i < k.pieces.size(); ++i)
      EXPECT_EQ(checkPolygon(k.pieces[i]), PolygonProblem::Ok) << "piece " << i;
  }
}

TEST_F(PhysicsObjects, EachClassBuildsExactlyItsTableWithTheCreationMaterial) {
  for (const ItemKind& k : itemKinds()) {
    SCOPED_TRACE(std::string(k.cls));
    Entity* e = world().createByClass(runner->engine().registry().find(std::string(k.cls)), 600, 800);
    ASSERT_NE(e, nullptr);
    auto& item = *static_cast<map_item_box2D*>(e);
    EXPECT_EQ(runner->engine().images().get(item.sprite)->name, k.image);
    EXPECT_EQ(item.par_gui_id, "gui_layer_element_item_box2D");
    EXPECT_EQ(item.par_isPhysics, 1);
    EXPECT_FALSE(physics().active(item.body));  // stopped

    auto fx = fixtures(item);
    const size_t pieces = k.radius > 0 ? 1 : k.pieces.size();
    ASSERT_EQ(fx.size(), pieces);
    ASSERT_EQ(item.box2D_fixture.size(), pieces);
    for (const FixtureInfo& f : fx) {
      EXPECT_FLOAT_EQ(f.density, 0.1f);
      EXPECT_FLOAT_EQ(f.friction, 0.1f);
      EXPECT_FLOAT_EQ(f.restitution, 0.1f);
      EXPECT_EQ(f.group, 1);
    }
    // The mass is the density times the table's area: every piece is there, none distorted.
    float a = 0;
    if (k.radius > 0) {
      EXPECT_EQ(fx[0].type, FixtureShape::Circle);
      EXPECT_NEAR(fx[0].radius, 64, 1e-3);
      a = kPi * k.radius * k.radius;
    }
    for (auto piece : k.pieces) a += area(piece);
    EXPECT_NEAR(physics().mass(item.body), 0.1f * a / (kPixelsPerMeter * kPixelsPerMeter), 1e-4);
    world().destroy(e);
  }
  EXPECT_EQ(itemKind("map_item_box2D_boat")->pieces.size(), 13u);
  EXPECT_EQ(itemKind("map_item_box2D_bob")->pieces.size(), 7u);
}

TEST_F(PhysicsObjects, FreshPanelPlacesBoatsAndTheGridChoosesTheCircle) {
  EXPECT_EQ(itemPanel()->spawnObject_Id, "map_item_box2D_boat");
  map_item_box2D* boat = placeItem(600, 800);
  ASSERT_NE(boat, nullptr);
  EXPECT_EQ(boat->className(), "map_item_box2D_boat");

  run("click gui_layer_element_item_box2D_bItems\nframes 1");
  auto* grid = world().first<gui_layer_element_item_box2D_gItems>();
  ASSERT_NE(grid, nullptr);
  ASSERT_EQ(grid->grid_isActive, 1);
  EXPECT_EQ(grid->grid_cellsX, 5);
  ASSERT_EQ(grid->cellCount(), 8);
  const int circle = grid->cellOf("map_item_box2D_circle");
  ASSERT_EQ(circle, 5);  // the sixth cell: first of the second row
  const float cx = grid->grid_x + (float(circle % 5) + 0.5f) * grid->grid_cell_w;
  const float cy = grid->grid_y + (float(circle / 5) + 0.5f) * grid->grid_cell_h;
  run("tapw " + num(cx) + " " + num(cy) + "\nframes 1");

  EXPECT_EQ(grid->grid_isActive, 0);
  EXPECT_EQ(itemPanel()->spawnObject_Id, "map_item_box2D_circle");
  auto* button = world().first<gui_layer_element_item_box2D_bItems>();
  EXPECT_EQ(runner->engine().images().get(button->icon)->name, "spr_item_circle");
  // Fitted into 90 % of the button as drawn.
  const Image* img = runner->engine().images().get(button->icon);
  EXPECT_NEAR(button->iconScale, 0.9f * button->spriteWidth() / float(img->frameW), 1e-4);
  EXPECT_EQ(count(dump(), "map_item_box2D_circle"), 0);  // the pick itself placed nothing

  map_item_box2D* c = placeItem(300, 1100);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->className(), "map_item_box2D_circle");
  auto fx = fixtures(*c);
  ASSERT_EQ(fx.size(), 1u);
  EXPECT_NEAR(fx[0].radius, 64, 1e-3);
}

TEST_F(PhysicsObjects, ThePanelShowsTheFocusedItemsKindWhichTheNextTapPlaces) {
  map_item_box2D* boat = placeItem(400, 800);
  map_item_box2D* circle = placeItem(900, 800, "map_item_box2D_circle");
  ASSERT_NE(boat, nullptr);
  ASSERT_NE(circle, nullptr);
  auto* button = world().first<gui_layer_element_item_box2D_bItems>();
  auto icon = [&] { return runner->engine().images().get(button->icon)->name; };
  EXPECT_EQ(icon(), "spr_item_circle");

  // A held press on the boat focuses it: the button shows a boat, and a boat is what comes next.
  run("pressw 400 840\nframes 4\nrelease\nframes 2");  // on the hull
  ASSERT_EQ(boat->priv_event_storeOnFocus, 1);
  EXPECT_EQ(icon(), "spr_item_boat");
  EXPECT_EQ(itemPanel()->spawnObject_Id, "map_item_box2D_boat");
  map_item_box2D* next = placeItem(650, 1100);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->className(), "map_item_box2D_boat");
}

TEST_F(PhysicsObjects, DensityReachesTheFixturesOnlyAtStartOrAfterAKnobRelease) {
  dragKnob(kSliderDensity, 5.1);  // a little past the end: the knob stops at 5
  run("frames 1");
  EXPECT_NEAR(slider(kSliderDensity)->slider_value, 5, 1e-6);

  map_item_box2D* a = placeItem(400, 800);
  ASSERT_NE(a, nullptr);
  EXPECT_FLOAT_EQ(a->box2D_density, 5);  // the placement took the panel's values ...
  run("frames 5");
  EXPECT_FLOAT_EQ(density(*a), 0.1f);  // ... but the fixtures keep the creation values

  // A release that keeps focus (a tap on the panel column) is a knob release: it rebuilds on
  // the next focused frame.
  tapPanelColumn();
  EXPECT_EQ(a->box2D_forceNewFixture, 1);
  EXPECT_FLOAT_EQ(density(*a), 0.1f);
  run("frames 1");
  EXPECT_EQ(a->box2D_forceNewFixture, 0);
  EXPECT_FLOAT_EQ(density(*a), 5);

  // Another one, left alone until the start.
  map_item_box2D* b = placeItem(900, 800);
  ASSERT_NE(b, nullptr);
  run("frames 3");
  EXPECT_FLOAT_EQ(density(*b), 0.1f);
  startStop();
  EXPECT_FLOAT_EQ(density(*b), 5);
  EXPECT_TRUE(physics().active(b->body));
}

TEST_F(PhysicsObjects, DuringARunSlidersWaitForTheReleaseWhichRelaunchesTheItem) {
  map_item_box2D* item = placeItem(600, 700, "map_item_box2D_box1");
  ASSERT_NE(item, nullptr);
  startStop();
  run("frames 5");
  ASSERT_TRUE(physics().active(item->body));
  EXPECT_NEAR(velocity(*item).x, 0, 1e-4);

  // Dragging the knob changes the slider, not the item.
  grabKnobAndMove(kSliderSpeedX, 51);  // a little past the end: 50
  run("frames 3");
  EXPECT_NEAR(slider(kSliderSpeedX)->slider_value, 50, 1e-6);
  EXPECT_FLOAT_EQ(item->box2D_speedX, 0);
  EXPECT_NEAR(velocity(*item).x, 0, 1e-4);
  EXPECT_EQ(item->onFocus, 1);

  // The release frame arms the rebuild; the next frame relaunches with the slider velocity.
  releasePointer();
  EXPECT_EQ(item->box2D_forceNewFixture, 1);
  EXPECT_NEAR(velocity(*item).x, 0, 1e-4);
  run("frames 1");
  EXPECT_FLOAT_EQ(item->box2D_speedX, 50);
  EXPECT_NEAR(velocity(*item).x, 50, 1e-3);
  EXPECT_EQ(item->box2D_forceNewFixture, 0);

  // Falling builds up speed; any release that keeps focus relaunches with the slider values.
  run("frames 10");
  const float fallen = velocity(*item).y;
  EXPECT_GT(fallen, 1);
  tapPanelColumn();
  run("frames 1");
  EXPECT_NEAR(velocity(*item).x, 50, 1e-3);
  EXPECT_LT(velocity(*item).y, 0.5f);  // launched anew with Y speed 0: one step of gravity
}

TEST_F(PhysicsObjects, RotationNinetyTurnsAQuarterTurnCounterClockwise) {
  map_item_box2D* plank = placeItem(600, 800, "map_item_box2D_box2");
  ASSERT_NE(plank, nullptr);
  setSlider(kSliderRotation, 90);
  run("frames 2");  // stopped and focused: the angle follows the slider at once
  EXPECT_NEAR(plank->box2D_rotation, 90, 1e-3);
  EXPECT_NEAR(bodyAngle(*plank), -90, 1e-3);
  EXPECT_NEAR(plank->angle, 90, 1e-3);
  // The plank's right end now points up the screen.
  const Vec2 end = physics().worldPoint(plank->body, Vec2{189, 0});
  EXPECT_NEAR(end.x, 600, 0.01);
  EXPECT_NEAR(end.y, 800 - 189, 0.01);
}

TEST_F(PhysicsObjects, StopRestoresTheStartPoseAndTheNextStartRelaunches) {
  setSlider(kSliderSpeedX, 20);
  setSlider(kSliderAngSpeed, 120);
  setSlider(kSliderRotation, 30);
  run("frames 1");
  map_item_box2D* item = placeItem(600, 700, "map_item_box2D_triangle2");
  ASSERT_NE(item, nullptr);
  const Vec2 start = physics().position(item->body);

  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    startStop();  // the start frame: launched with the stored values
    ASSERT_TRUE(physics().active(item->body));
    EXPECT_NEAR(velocity(*item).x, 20, 1e-3);
    EXPECT_NEAR(physics().angularVelocity(item->body), 120.0f / R, 1e-3);  // degrees a step
    EXPECT_NEAR(bodyAngle(*item), -30 + 120.0f / R, 1e-2);                 // one step turned
    run("frames 20");
    EXPECT_GT(physics().position(item->body).x, start.x + 300);

    startStop();  // the stop frame: back at the start, still, switched off
    EXPECT_FALSE(physics().active(item->body));
    EXPECT_NEAR(physics().position(item->body).x, start.x, 1e-3);
    EXPECT_NEAR(physics().position(item->body).y, start.y, 1e-3);
    EXPECT_NEAR(bodyAngle(*item), -30, 1e-3);
    EXPECT_NEAR(velocity(*item).x, 0, 1e-6);
    EXPECT_NEAR(velocity(*item).y, 0, 1e-6);
    EXPECT_NEAR(physics().angularVelocity(item->body), 0, 1e-6);
    run("frames 3");
    EXPECT_NEAR(physics().position(item->body).y, start.y, 1e-3);
  }
}

TEST_F(PhysicsObjects, AnItemPlacedDuringARunEntersWithThePanelLaunch) {
  setSlider(kSliderDensity, 3);
  setSlider(kSliderSpeedY, -30);
  run("frames 1");
  startStop();
  map_item_box2D* item = placeItem(600, 1000, "map_item_box2D_bob");
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->var_isConsisting, 0);
  EXPECT_TRUE(physics().active(item->body));
  EXPECT_EQ(item->box2D_forceNewFixture, 0);  // used up by the placement's applyPanel
  EXPECT_NEAR(density(*item), 3, 1e-3);
  EXPECT_LT(velocity(*item).y, -29);  // thrown upward, gravity has begun to slow it
}

TEST_F(PhysicsObjects, FocusShowsTheItemsValuesInItsPanel) {
  setSlider(kSliderFriction, 4);
  setSlider(kSliderRestitution, 0.7);
  run("frames 1");
  map_item_box2D* item = placeItem(600, 800, "map_item_box2D_box3");
  ASSERT_NE(item, nullptr);
  panelsChangeTo(world(), "gui_layer_main");
  run("frames 2");
  ASSERT_EQ(itemPanel(), nullptr);

  tapWorld(600, 800);  // focus switches the column to the item's panel and loads it
  ASSERT_NE(itemPanel(), nullptr);
  EXPECT_NEAR(slider(kSliderFriction)->slider_value, 4, 1e-3);
  EXPECT_NEAR(slider(kSliderRestitution)->slider_value, 0.7, 1e-3);
  EXPECT_NEAR(slider(kSliderDensity)->slider_value, 0.5, 1e-3);  // what the placement took
  EXPECT_EQ(count(dump(), "map_item_box2D_box3"), 1);            // the tap placed nothing more
}

TEST_F(PhysicsObjects, TheAbstractBaseReportsAndBuildsNothing) {
  dump();  // forget the log so far
  Entity* e = world().create<map_item_box2D>(600, 800);
  run("frames 2");
  auto d = dump();
  bool logged = false;
  for (const auto& l : d["log"]) logged = logged || l == "abstrakte Funktion!";
  EXPECT_TRUE(logged);
  ASSERT_FALSE(d["dialogs"].empty());
  EXPECT_EQ(d["dialogs"][0]["text"], "abstrakte Funktion!");
  EXPECT_TRUE(fixtures(*static_cast<map_item_box2D*>(e)).empty());
  EXPECT_TRUE(e->alive());
}

TEST_F(PhysicsObjects, EachSliderFollowsItsRowOfTheTableAndStopsAtItsEnds) {
  auto table = physicsSliders();
  ASSERT_EQ(table.size(), size_t(kPhysicsSliderCount));
  for (int i = 0; i < kPhysicsSliderCount; ++i) {
    const PhysicsSliderInfo& row = table[size_t(i)];
    SCOPED_TRACE(std::string(row.cls));
    ASSERT_LT(row.min, row.max);
    EXPECT_GE(row.def, row.min);
    EXPECT_LE(row.def, row.max);
    gui_slider* s = slider(i);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->className(), row.cls);
    EXPECT_EQ(s->slider_text, row.text);
    EXPECT_NEAR(s->slider_value, row.def, 1e-4);
    // A knob dragged a little past either end of the track stops at the row's range.
    const double past = (row.max - row.min) / 50;
    dragKnob(i, row.max + past);
    run("frames 1");
    EXPECT_NEAR(slider(i)->slider_value, row.max, 1e-4);
    dragKnob(i, row.min - past);
    run("frames 1");
    EXPECT_NEAR(slider(i)->slider_value, row.min, 1e-4);
  }
}

TEST_F(PhysicsObjects, PanelShowsTheButtonOnTopThenTheSevenSlidersInOrder) {
  auto d = dump();
  const auto& p = d["panel"];
  EXPECT_EQ(p["title"], "Item>Physics Objects");
  EXPECT_EQ(p["layer_before"], "gui_layer_category_item");
  const auto& w = p["widgets"];
  ASSERT_EQ(w.size(), 9u);
  EXPECT_EQ(w[0]["class"], "gui_layer_element_item_box2D_bItems");
  EXPECT_EQ(w[1]["class"], "gui_layer_element_item_box2D_gItems");
  float lastY = w[0]["y"];
  for (int i = 0; i < kPhysicsSliderCount; ++i) {
    const auto& s = w[size_t(i) + 2];
    EXPECT_EQ(s["class"], physicsSliders()[size_t(i)].cls);
    EXPECT_NEAR(s["value"].get<double>(), physicsSliders()[size_t(i)].def, 1e-4);
    EXPECT_GT(s["y"].get<float>(), lastY);
    EXPECT_LE(s["y"].get<float>(), 820);
    lastY = s["y"];
  }
}

}  // namespace
}  // namespace tess::test
