// The creator and its panel: the production cycle, launch values, lifetimes, what the stop takes
// away, the item grid and the check box, the turning image and the launch arrow.
#include <map>
#include <nlohmann/json.hpp>

#include "items/ItemCreator.h"
#include "items/ItemCreatorPanel.h"
#include "items/PhysicsObject.h"
#include "support/HandsFixture.h"
#include "support/RecordingRenderer.h"

namespace tess::test {
namespace {

class Creators : public HandsTest {
 protected:
  void SetUp() override {
    HandsTest::SetUp();
    openByMenu({"gui_layer_main_bItem", "gui_layer_category_item_bUtils", "gui_layer_category_item_utils_bCreator"});
    ASSERT_NE(panel(), nullptr);
  }
  gui_layer_element_item_utils_creator* panel() { return creatorPanel(world()); }
  gui_layer_element_item_utils_creator& p() { return must(panel()); }
  gui_slider& slider(int i) { return must(p().slider(i)); }
  gui_checkBox& die() { return must(p().die()); }
  map_item_utils_creator* placeCreator(float wx, float wy) { return placeByHold<map_item_utils_creator>(wx, wy); }
  /// Every product that exists, set aside or not.
  std::vector<map_item_box2D*> products() {
    std::vector<map_item_box2D*> out;
    world().eachIncludingInactive<map_item_box2D>([&](map_item_box2D& p) { out.push_back(&p); });
    return out;
  }
  /// No gravity, and products drifting slowly right: they stay in the scene and apart, so only
  /// their lifetime or the stop takes them.
  void calm() {
    physics().setGravity(Vec2{0, 0});
    setSlider(slider(kCreatorSpd), 3);
  }
  /// Runs running frames up to `last` (the start frame, already run, is the first) and returns
  /// the frames on which a product appeared.
  std::vector<int> productionFrames(int last) {
    std::vector<int> out;
    size_t n = products().size();
    for (int k = 2; k <= last; ++k) {
      run("frames 1");
      const size_t m = products().size();
      if (m > n) out.push_back(k);
      n = m;
    }
    return out;
  }
};

TEST_F(Creators, WithTheDefaultsABoxComesOnFrame3RPlus1AndEvery3RPlus1Frames) {
  map_item_utils_creator* c = placeCreator(300, 900);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->creator_id, "map_item_box2D_box1");
  EXPECT_DOUBLE_EQ(c->creator_timer, 3);
  EXPECT_EQ(c->creator_kill, 0);
  startStop();
  const int p = 3 * R + 1;
  EXPECT_EQ(productionFrames(3 * p + 5), (std::vector<int>{p, 2 * p, 3 * p}));
  auto made = products();  // some have fallen out of the scene: set aside, not gone
  ASSERT_EQ(made.size(), 3u);
  for (map_item_box2D* b : made) {
    EXPECT_EQ(b->className(), "map_item_box2D_box1");
    EXPECT_EQ(b->var_isConsisting, 1);
    EXPECT_FALSE(b->creatorDeathTimer);  // "Destroy" is off: they never die by age
    EXPECT_FLOAT_EQ(b->box2D_density, 0.1f);  // built with the creation material, no panel values
  }
  EXPECT_EQ(c->creator_instances.size(), 3u);
}

TEST_F(Creators, TheIntervalIsCeilOfTimerTimesRPlusOne) {
  map_item_utils_creator* c = placeCreator(300, 900);
  ASSERT_NE(c, nullptr);
  // Through the panel: 1.5 s at R = 60 is T = 90.
  setSlider(slider(kCreatorTimer), 1.5);
  run("frames 1");
  ASSERT_DOUBLE_EQ(c->creator_timer, 1.5);
  startStop();
  EXPECT_EQ(productionFrames(2 * 91 + 3), (std::vector<int>{91, 182}));
  startStop();
  run("frames 1");
  ASSERT_TRUE(products().empty());

  // Intervals the slider cannot give at R = 60 (T = 45 is 0.75 s), set on the creator itself
  // with its panel closed.
  panelsChangeTo(world(), "gui_layer_main");
  run("frames 2");
  struct Case {
    double timer;
    int period;
  } cases[] = {{45.0 / R, 46}, {1, 61}, {2.01, 122}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.timer);
    c->creator_timer = k.timer;
    startStop();
    EXPECT_EQ(productionFrames(2 * k.period + 3), (std::vector<int>{k.period, 2 * k.period}));
    startStop();
    run("frames 1");
    EXPECT_TRUE(products().empty());
  }
}

TEST_F(Creators, WithDestroyEachProductLivesFiveRPlusTwoRunningFrames) {
  map_item_utils_creator* c = placeCreator(100, 700);
  ASSERT_NE(c, nullptr);
  gui_checkBox& die = this->die();
  EXPECT_EQ(die.checkBox_text, "Destroy");
  EXPECT_EQ(slider(kCreatorDTimer).isActive, 0);
  holdWidget(die);
  EXPECT_EQ(c->creator_kill, 1);
  EXPECT_EQ(slider(kCreatorDTimer).isActive, 1);
  setSlider(slider(kCreatorTimer), 1);  // several products alive at a time
  calm();
  run("frames 1");
  EXPECT_DOUBLE_EQ(c->creator_deathTimer, 5);

  startStop();
  std::map<uint64_t, int> born, died;
  for (int k = 2; k <= 10 * R; ++k) {
    run("frames 1");
    for (map_item_box2D* p : products())
      if (!born.count(p->handle().packed())) born[p->handle().packed()] = k;
    for (auto& [id, when] : born)
      if (!died.count(id) && !world().get(Handle::unpack(id))) died[id] = k;
  }
  ASSERT_GE(died.size(), 3u);
  for (auto& [id, when] : died) {
    EXPECT_EQ(when - born[id] + 1, 5 * R + 2) << id;
    ASSERT_TRUE(born.count(id));
  }
  // Those that died are off the list; those alive are on it in the order they were made.
  for (Handle h : c->creator_instances) EXPECT_FALSE(died.count(h.packed()));
}

TEST_F(Creators, TwoProductsThatComeOfAgeTogetherBothGoInThatFrame) {
  map_item_utils_creator* c = placeCreator(100, 700);
  ASSERT_NE(c, nullptr);
  holdWidget(die());
  setSlider(slider(kCreatorTimer), 1);
  setSlider(slider(kCreatorDTimer), 3);
  calm();
  run("frames 1");
  startStop();
  run("frames " + std::to_string(2 * (R + 1)));
  auto made = products();
  ASSERT_EQ(made.size(), 2u);
  // The younger one made as old as the first: the second follows one removed in the same frame.
  made[1]->creatorDeathTimer_i = made[0]->creatorDeathTimer_i;
  const Handle a = made[0]->handle(), b = made[1]->handle();
  int frames = 0;
  while (world().get(a) && frames < 4 * R) {
    run("frames 1");
    ++frames;
  }
  EXPECT_EQ(world().get(a), nullptr);
  EXPECT_EQ(world().get(b), nullptr);
  for (Handle h : c->creator_instances) EXPECT_TRUE(h != a && h != b);  // only a newer one is left
}

TEST_F(Creators, TheStopTakesEveryProductAwayWithoutAskingAndADeletedOneWaitsForIt) {
  map_item_utils_creator* c = placeCreator(300, 700);
  ASSERT_NE(c, nullptr);
  holdWidget(die());
  setSlider(slider(kCreatorTimer), 1);
  calm();
  run("frames 1");
  startStop();
  run("frames " + std::to_string(2 * (R + 1) - 1));
  ASSERT_EQ(products().size(), 2u);

  // Delete mode, and a press on the first product (it falls: press where it is now).
  holdClass("gui_general_bDelete");
  map_item_box2D* first = products().front();
  const Handle gone = first->handle();
  run("pressw " + num(first->x) + " " + num(first->y) + "\nframes 1\nrelease\nframes 1");
  ASSERT_NE(world().get(gone), nullptr);
  EXPECT_FALSE(world().get(gone)->active());  // set aside, still on the list
  EXPECT_EQ(c->creator_instances.front(), gone);
  holdClass("gui_general_bDelete");
  const double age = static_cast<map_item_box2D*>(world().get(gone))->creatorDeathTimer_i;
  run("frames 10");
  EXPECT_DOUBLE_EQ(static_cast<map_item_box2D*>(world().get(gone))->creatorDeathTimer_i, age);  // skipped

  startStop();
  EXPECT_TRUE(dump()["dialogs"].empty());  // products are not "placed during the run"
  run("frames 1");
  int left = 0;
  world().eachIncludingInactive<map_item_box2D>([&](map_item_box2D&) { ++left; });
  EXPECT_EQ(left, 0);
  EXPECT_TRUE(c->creator_instances.empty());
  EXPECT_FLOAT_EQ(c->x, 300);
  EXPECT_FLOAT_EQ(c->y, 700);
}

TEST_F(Creators, ProductsOfACreatorDeletedDuringTheRunGoAtTheStop) {
  startStop();
  setSlider(slider(kCreatorTimer), 1);
  map_item_utils_creator* c = placeCreator(300, 600);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->var_isConsisting, 0);
  run("frames " + std::to_string(2 * (R + 1) + 30));  // the second product clear of the creator
  ASSERT_EQ(products().size(), 2u);
  holdClass("gui_general_bDelete");
  run("pressw 300 600\nframes 1\nrelease\nframes 1");
  holdClass("gui_general_bDelete");
  ASSERT_TRUE(all<map_item_utils_creator>().empty());  // made during the run: gone at once
  EXPECT_EQ(products().size(), 2u);                    // its products fly on until the stop
  startStop();
  EXPECT_TRUE(dump()["dialogs"].empty());
  run("frames 1");
  EXPECT_TRUE(products().empty());
}

TEST_F(Creators, TheLaunchSetsSpeedDirectionAndSpin) {
  map_item_utils_creator* c = placeCreator(600, 800);
  ASSERT_NE(c, nullptr);
  setSlider(slider(kCreatorTimer), 1);
  struct Case {
    double speed, dir, spin;
    Vec2 v;      ///< launch velocity, px/step
    float scale;  ///< the engine caps a step's move at 100 px and slows a faster body to that
  } cases[] = {{0, 0, 0, {0, 0}, 1},
               {90, 90, 0, {0, -90}, 1},
               {40, 180, 150, {-40, 0}, 1},
               {150, 0, 0, {150, 0}, 100.0f / 150.0f}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.speed);
    setSlider(slider(kCreatorSpd), k.speed);
    setSlider(slider(kCreatorDir), k.dir);
    setSlider(slider(kCreatorAngSpd), k.spin);
    run("frames 1");
    startStop();
    run("frames " + std::to_string(R));  // the production frame
    auto made = products();
    ASSERT_EQ(made.size(), 1u);
    const Vec2 v = physics().linearVelocity(made[0]->body);
    const float g = 10.0f * 50 / float(R * R);  // one step of gravity, px/step
    EXPECT_NEAR(v.x, k.v.x * k.scale, 0.01);
    EXPECT_NEAR(v.y, (k.v.y + g) * k.scale, 0.01);
    EXPECT_NEAR(physics().angularVelocity(made[0]->body), k.spin / R, 1e-3);
    if (k.speed == 0) {
      // Dropped at the creator, one step of gravity below it.
      EXPECT_NEAR(made[0]->x, 600, 1e-3);
      EXPECT_NEAR(made[0]->y, 800 + g, 1e-3);
    }
    startStop();
    run("frames 1");
  }
}

TEST_F(Creators, TheItemGridFitsTheWorldViewAndChoosesWhatIsMade) {
  map_item_utils_creator* c = placeCreator(300, 900);
  ASSERT_NE(c, nullptr);
  auto* button = p().items();
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(runner->engine().images().get(button->icon)->name, "spr_item_box1");
  holdWidget(*button);
  auto* grid = world().first<gui_layer_element_item_utils_creator_gItems>();
  ASSERT_NE(grid, nullptr);
  ASSERT_EQ(grid->grid_isActive, 1);
  EXPECT_EQ(grid->grid_cellsX, 8);  // ten a row: the eight fit in one
  // Every cell can be reached: the row lies inside the world view.
  const Rect& v = runner->engine().camera(0).view;
  EXPECT_GE(grid->grid_x, v.x);
  EXPECT_LE(grid->grid_x + grid->imageWidth(), v.x + v.w);
  EXPECT_FLOAT_EQ(grid->imageHeight(), grid->grid_cell_h);

  const int circle = grid->cellOf("map_item_box2D_circle");
  hold({grid->grid_x + (float(circle) + 0.5f) * grid->grid_cell_w, grid->grid_y + grid->grid_cell_h / 2}, 0);
  EXPECT_EQ(grid->grid_isActive, 0);
  EXPECT_EQ(button->spawn_index, "map_item_box2D_circle");
  EXPECT_EQ(runner->engine().images().get(button->icon)->name, "spr_item_circle");
  run("frames 1");  // the grid lets go of the input; the still focused creator takes the pick
  EXPECT_EQ(c->creator_id, "map_item_box2D_circle");
  EXPECT_TRUE(all<map_item_box2D>().empty());  // the pick placed nothing

  setSlider(slider(kCreatorTimer), 1);
  run("frames 1");
  startStop();
  run("frames " + std::to_string(R));
  ASSERT_EQ(products().size(), 1u);
  EXPECT_EQ(products()[0]->className(), "map_item_box2D_circle");
  startStop();

  // Focus loads the creator's values back into a fresh panel.
  panelsChangeTo(world(), "gui_layer_main");
  run("frames 2");
  holdWorld(300, 900);
  ASSERT_NE(panel(), nullptr);
  EXPECT_EQ(p().items()->spawn_index, "map_item_box2D_circle");
  EXPECT_DOUBLE_EQ(slider(kCreatorTimer).slider_value, 1);
}

TEST_F(Creators, TheRotorTurnsBackwardsWhileStoppedAndTheFocusedCreatorShowsItsAim) {
  Engine& e = runner->engine();
  auto rec = std::make_unique<RecordingRenderer>(e.images(), e.fonts());
  RecordingRenderer* r = rec.get();
  e.setRenderer(std::move(rec));
  map_item_utils_creator* c = placeCreator(300, 900);
  ASSERT_NE(c, nullptr);
  EXPECT_FLOAT_EQ(c->image_speed, -1);
  const int n = e.images().get(c->sprite)->frames;
  const int f0 = int(c->frame);
  run("frames 1");
  EXPECT_EQ(int(c->frame), (f0 - 1 + n) % n);
  setSlider(slider(kCreatorDir), 90);
  r->items.clear();
  run("frames 1");
  int arrows = 0;
  for (const DrawnItem& d : r->of("arrow"))
    if (d.camera == 0 && d.x1 == c->x && d.y1 == c->y) {
      ++arrows;
      EXPECT_NEAR(d.x2, 300, 1e-3);
      EXPECT_NEAR(d.y2, 900 - kCreatorArrowLength, 1e-3);
      EXPECT_FLOAT_EQ(d.size, kCreatorArrowHead);
    }
  EXPECT_EQ(arrows, 1);
  startStop();
  EXPECT_FLOAT_EQ(c->image_speed, 1);
  startStop();
  EXPECT_FLOAT_EQ(c->image_speed, -1);
}

TEST(CreatorSliders, LabelsRangesAndDefaults) {
  // Read back from a panel of a running game, so the table is the one the player sees.
  TempDir dir;
  RunnerOptions o;
  o.configDir = dir.path();
  o.assetDir = TESSALY_ASSET_DIR;
  o.quietLog = true;
  Runner runner(o);
  ASSERT_FALSE(runner.runScript("answer no\nclick gui_general_bStartSandbox\nframes 2"));
  panelsChangeTo(runner.engine().world(), "gui_layer_element_item_utils_creator");
  runner.frames(2);
  auto* p = creatorPanel(runner.engine().world());
  ASSERT_NE(p, nullptr);
  struct Row {
    const char* text;
    double min, max, def;
  } rows[kCreatorSliderCount] = {
      {"Timer: ", 1, 20, 3}, {"Lifetime: ", 1, 40, 5}, {"Rotation Speed: ", 0, 150, 0}, {"Speed: ", 0, 150, 10},
      {"Rotation: ", 0, 360, 0}};
  for (int i = 0; i < kCreatorSliderCount; ++i) {
    const gui_slider* s = p->slider(i);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->slider_text, rows[i].text);
    EXPECT_EQ(s->slider_min, rows[i].min);
    EXPECT_EQ(s->slider_max, rows[i].max);
    EXPECT_NEAR(s->slider_value, rows[i].def, 1e-6) << rows[i].text;
    EXPECT_EQ(s->roundValue, 0);
  }
}

}  // namespace
}  // namespace tess::test
