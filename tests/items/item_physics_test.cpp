// Physical checks through the runner: items dropped on static ground come to rest on it without
// sinking in, light or heavy, and a pile of a hundred of every kind settles inside its basin.
#include <algorithm>
#include <cmath>

#include "items/ItemFixture.h"
#include "items/ItemPile.h"
#include "liquid/LiquidOps.h"
#include "liquid/Water.h"

namespace tess::test {
namespace {

using ItemPhysics = ItemTest;

/// Largest speed of the items, px per step.
float fastest(PhysicsWorld& w, const std::vector<map_item_box2D*>& items) {
  float v = 0;
  for (auto* it : items) {
    const Vec2 u = w.linearVelocity(it->body);
    v = std::max(v, std::hypot(u.x, u.y));
  }
  return v;
}

TEST_F(ItemPhysics, ALightBoatAndAHeavyBoxRestOnStaticGroundWithoutSinkingIn) {
  const ItemPile ground = item_buildPile(runner->engine(), 0);
  ASSERT_TRUE(ground.items.empty());
  setSlider(kSliderDensity, 0.5);
  run("frames 1");
  map_item_box2D* boat = placeItem(600, 900, "map_item_box2D_boat");
  ASSERT_NE(boat, nullptr);
  boat->trigger_onFocus_end = 1;  // as the back command does: the boat keeps its 0.5
  run("frames 1");
  setSlider(kSliderDensity, 5);
  run("frames 1");
  map_item_box2D* box = placeItem(1000, 900, "map_item_box2D_box1");
  ASSERT_TRUE(boat && box);
  startStop();
  run("frames 180");

  for (map_item_box2D* it : {boat, box}) {
    SCOPED_TRACE(it->className());
    const Rect b = *physics().bounds(it->body);
    // Box2D keeps a skin of half a pixel and lets contacts overlap by a quarter.
    EXPECT_NEAR(b.y + b.h, ground.floorTop, 1.0f);
    EXPECT_LT(std::hypot(velocity(*it).x, velocity(*it).y), 0.05f);
    EXPECT_TRUE(it->active());
  }
  EXPECT_NEAR(density(*boat), 0.5f, 1e-5);
  EXPECT_NEAR(density(*box), 5.0f, 1e-5);
}

TEST_F(ItemPhysics, AHundredItemPileSettlesInsideItsBasin) {
  const ItemPile pile = item_buildPile(runner->engine(), 100);
  ASSERT_EQ(pile.items.size(), 100u);
  std::vector<map_item_box2D*> items;
  for (Handle h : pile.items) items.push_back(world().get<map_item_box2D>(h));
  int kinds[kItemKindCount] = {};
  for (auto* it : items) ++kinds[it->kind() - itemKinds().data()];
  for (int n : kinds) EXPECT_GT(n, 0);  // every kind is in it

  startStop();
  int settled = -1;
  for (int f = 0; f < 600 && settled < 0; f += 10) {
    run("frames 10");
    if (fastest(physics(), items) < 0.05f) settled = f + 10;
  }
  EXPECT_GT(settled, 0) << "the pile never came to rest";
  RecordProperty("settle_frames", settled);
  for (auto* it : items) {
    SCOPED_TRACE(it->className());
    ASSERT_TRUE(it->alive() && it->active());
    const Rect b = *physics().bounds(it->body);
    EXPECT_LE(b.y + b.h, pile.floorTop + 1.0f);
    EXPECT_GE(b.x, pile.left - 1.0f);
    EXPECT_LE(b.x + b.w, pile.right + 1.0f);
  }
}

/// The liquid's surface: the median over 50-px columns of the top of each column's highest
/// particle, leaving out the columns within `clear` px of every x in `away`.
float surfaceY(LiquidWorld& l, std::initializer_list<float> away, float clear) {
  constexpr float kColumn = 50;
  std::vector<float> top(64, 1e9f);
  for (int32_t i = 0; i < l.count(); ++i) {
    const Vec2 p = l.position(i);
    bool far = true;
    for (float x : away) far = far && std::fabs(p.x - x) > clear;
    const int c = int(p.x / kColumn);
    if (far && c >= 0 && c < int(top.size())) top[size_t(c)] = std::min(top[size_t(c)], p.y);
  }
  std::vector<float> ys;
  for (float y : top)
    if (y < 1e9f) ys.push_back(y);
  if (ys.empty()) return 0;
  std::sort(ys.begin(), ys.end());
  return ys[ys.size() / 2] - l.radius();
}

TEST_F(ItemPhysics, ABoatFloatsOnAPoolAndAHeavyBoxSinksToTheFloor) {
  const ItemPile basin = item_buildPile(runner->engine(), 0);
  startStop();
  // A pool 240 px deep over the whole floor, left to come to rest.
  const Color blue = st().water_colors[0];
  const int made = liquid_createGroup(world(), st().water_flag, 0, (basin.left + basin.right) / 2,
                                      basin.floorTop - 120, 0, 0, 0, 0, blue, 1,
                                      LiquidShape::box((basin.right - basin.left) / 2 - 2, 120));
  ASSERT_GT(made, 1000);
  run("frames 120");
  LiquidWorld& liquid = world().first<logic_water>()->liquid();
  const float calm = surfaceY(liquid, {}, 0);

  setSlider(kSliderDensity, 0.5);
  run("frames 1");
  map_item_box2D* boat = placeItem(400, calm - 250, "map_item_box2D_boat");
  ASSERT_NE(boat, nullptr);
  boat->trigger_onFocus_end = 1;
  run("frames 1");
  setSlider(kSliderDensity, 5);
  run("frames 1");
  map_item_box2D* box = placeItem(1000, calm - 250, "map_item_box2D_box1");
  ASSERT_NE(box, nullptr);
  EXPECT_NEAR(density(*boat), 0.5f, 1e-5);
  EXPECT_NEAR(density(*box), 5.0f, 1e-5);

  // Ten seconds: the splash of the drop dies down. Each item counts as settled from the last
  // moment it still moved.
  int boatMoving = 0, boxMoving = 0;
  for (int f = 10; f <= 600; f += 10) {
    run("frames 10");
    if (std::fabs(velocity(*boat).y) > 0.05f) boatMoving = f;
    if (std::fabs(velocity(*box).y) > 0.05f) boxMoving = f;
  }
  const float surface = surfaceY(liquid, {400, 1000}, 350);
  const Rect b = *physics().bounds(boat->body), x = *physics().bounds(box->body);
  const float draught = b.y + b.h - surface;
  RecordProperty("boat_settle_frames", boatMoving);
  RecordProperty("box_settle_frames", boxMoving);
  RecordProperty("boat_draught_px", int(std::lround(draught)));
  RecordProperty("boat_height_px", int(std::lround(b.h)));
  RecordProperty("pool_depth_px", int(std::lround(basin.floorTop - surface)));
  // The boat floats: its keel under the surface, clear of the floor, and it rides on the
  // liquid with at least a quarter of its height above the surface.
  EXPECT_GT(draught, 5);
  EXPECT_LT(b.y + b.h, basin.floorTop - 20);
  EXPECT_LT(b.y, surface - 0.25f * b.h);
  // The box has sunk to the floor and rests on it, not in it.
  EXPECT_LT(boxMoving, 600) << "the box never came to rest";
  EXPECT_NEAR(x.y + x.h, basin.floorTop, 1.5f);
}

TEST_F(ItemPhysics, BoatsPlacedAtOneSpotPartAtTheStartWithoutACrowdOfContacts) {
  // 26 boats of 13 pieces each tapped in at one spot: at the start every pair lies inside the
  // other, which once gave the physics tens of thousands of contacts and frames of seconds. They
  // part over some seconds, at a few pixels a step and without colliding with each other
  // meanwhile, then pile up as boats do.
  const ItemPile basin = item_buildPile(runner->engine(), 0);
  std::vector<map_item_box2D*> boats;
  for (int i = 0; i < 26; ++i) boats.push_back(placeItem(700, 500, "map_item_box2D_boat"));
  ASSERT_EQ(std::count(boats.begin(), boats.end(), nullptr), 0);
  startStop();
  int most = 0;
  for (int f = 0; f < 900; ++f) {
    run("frames 1");
    most = std::max(most, physics().contactCount());
  }
  EXPECT_LT(most, 2000);  // a pile of 26 boats, not 26 boats inside each other
  EXPECT_EQ(physics().separatingPairs(), 0u);
  // They parted every way, some over the basin's walls; those in the basin lie at rest.
  int inBasin = 0;
  for (map_item_box2D* boat : boats) {
    const Vec2 p = boat->elementPosition();
    if (p.x < basin.left || p.x > basin.right || p.y > basin.floorTop) continue;
    ++inBasin;
    EXPECT_LT(fastest(physics(), {boat}), 0.5f);
  }
  EXPECT_GT(inBasin, 13);
}

TEST_F(ItemPhysics, TwoHundredBoxesPlacedAtOneSpotPartWithoutAContactForEveryTwo) {
  // Boxes of one piece never have many pieces inside one another, yet 200 of them kept at one
  // spot (a tap there takes the box under the finger, so they are made there as kept boxes are
  // put back at the start) once gave a contact for every two of them (19,900) and frames of tens
  // of ms. The crowd parts without colliding within itself, then the boxes pile up as boxes do.
  const ItemPile basin = item_buildPile(runner->engine(), 0);
  Engine& e = runner->engine();
  const ClassId cls = e.registry().find("map_item_box2D_box1");
  std::vector<map_item_box2D*> boxes;
  for (int i = 0; i < 200; ++i) {
    auto* box = static_cast<map_item_box2D*>(world().createByClass(cls, 700, 500, std::max(0, e.layerId("Instances"))));
    ASSERT_NE(box, nullptr);
    box->box2D_density = 1;
    box->var_isConsisting = 1;
    box->var_start_x = box->var_undoPos_x = 700;
    box->var_start_y = box->var_undoPos_y = 500;
    boxes.push_back(box);
  }
  startStop();
  int most = 0;
  for (int f = 0; f < 30; ++f) {
    run("frames 1");
    most = std::max(most, physics().contactCount());
  }
  EXPECT_GT(physics().separatingPairs(), 10000u);  // most of the crowd still parting
  for (int f = 0; f < 1200; ++f) {
    run("frames 1");
    most = std::max(most, physics().contactCount());
  }
  EXPECT_LT(most, 2000);  // a pile of 200 boxes, not a contact for every two
  EXPECT_EQ(physics().separatingPairs(), 0u);
  // Those in the basin have settled: a few may still slide at the pile's edge.
  int inBasin = 0, moving = 0;
  for (map_item_box2D* box : boxes) {
    const Vec2 p = box->elementPosition();
    if (p.x < basin.left || p.x > basin.right || p.y > basin.floorTop) continue;
    ++inBasin;
    moving += fastest(physics(), {box}) > 0.5f;
  }
  EXPECT_GT(inBasin, 100);
  EXPECT_LT(moving, inBasin / 10) << moving << " of " << inBasin;
}

}  // namespace
}  // namespace tess::test
