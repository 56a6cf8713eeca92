// The despawners, placed and tuned by hand: their panels with the backwards cycle slider, the
// clearing cycle from the cycle in seconds, clearing only inside the box or the disc, the
// translucent patch whose opacity follows the cycle (drawn in the world view only, stopped and
// running, and rebuilt when the platform drops it).
#include <gtest/gtest.h>

#include <cmath>

#include "liquid/Despawner.h"
#include "liquid/DespawnerPanel.h"
#include "liquid/LiquidPanel.h"
#include "liquid/LiquidSupport.h"

namespace tess::test {
namespace {

class Despawner : public LiquidSandbox {
 protected:
  void SetUp() override {
    LiquidSandbox::SetUp();
    physics().setGravity({0, 0});  // liquid stays where it is put
  }
  void openBox() { openByHand("gui_layer_main_bDeSpawner", "gui_layer_category_deSpawner_bBox"); }
  void openCircle() { openByHand("gui_layer_main_bDeSpawner", "gui_layer_category_deSpawner_bCircle"); }
  template <class T>
  T* widget() {
    gui_layer* p = currentPanel(world());
    return p ? p->findWidget<T>() : nullptr;
  }
  /// Whether a particle is within half a pixel of (x, y).
  bool particleAt(float x, float y) {
    for (int i = 0; i < liquid().count(); ++i)
      if (std::fabs(liquid().position(i).x - x) < 0.5f && std::fabs(liquid().position(i).y - y) < 0.5f) return true;
    return false;
  }
  void drop(float x, float y) { liquid_createParticle(world(), 256, x, y, 0, 0, colors::white); }
};

TEST_F(Despawner, ThePanelsCarryTheBackwardsCycleSliderAndTheSizes) {
  struct Row {
    const char* label;
    double min, max, value;
  };
  auto check = [&](std::vector<gui_slider*> sliders, std::vector<Row> rows) {
    ASSERT_EQ(sliders.size(), rows.size());
    float lastY = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
      ASSERT_NE(sliders[i], nullptr);
      SCOPED_TRACE(rows[i].label);
      EXPECT_EQ(sliders[i]->slider_text, rows[i].label);
      EXPECT_EQ(sliders[i]->slider_min, rows[i].min);
      EXPECT_EQ(sliders[i]->slider_max, rows[i].max);
      EXPECT_NEAR(sliders[i]->slider_value, rows[i].value, 0.01);
      EXPECT_EQ(sliders[i]->roundValue, 0);
      EXPECT_GT(sliders[i]->y, lastY);
      lastY = sliders[i]->y;
    }
  };
  openBox();
  auto d = dump()["panel"];
  EXPECT_EQ(d["title"], "Despawner>Box");
  EXPECT_EQ(d["spawnObject_Id"], "map_deSpawner_box");
  EXPECT_EQ(d["layer_before"], "gui_layer_category_deSpawner");
  EXPECT_TRUE(d["help"].get<bool>());
  auto* cycle = widget<gui_layer_element_deSpawner_box_sAmount>();
  check({cycle, widget<gui_layer_element_deSpawner_box_sWidth>(), widget<gui_layer_element_deSpawner_box_sHeight>()},
        {{"Despawn Cycle [s]: ", 10, 0, 1}, {"Despawner Width: ", 10, 1000, 100}, {"DeSpawner Height: ", 10, 1000, 100}});
  // Backwards: 10 at the left end, 0 at the right, so the default 1 sits near the right end.
  EXPECT_GT(cycle->knob()->x, cycle->minX + 0.85f * (cycle->maxX - cycle->minX));
  EXPECT_EQ(cycle->labelText(), "Despawn Cycle [s]: 1");

  holdClass("gui_general_bReturn2LastLayer");
  holdClass("gui_layer_category_deSpawner_bCircle");
  d = dump()["panel"];
  EXPECT_EQ(d["title"], "Despawner>Circle");
  EXPECT_EQ(d["spawnObject_Id"], "map_deSpawner_circle");
  check({widget<gui_layer_element_deSpawner_circle_sAmount>(), widget<gui_layer_element_deSpawner_circle_sRad>()},
        {{"Despawn Cycle [s]: ", 10, 0, 1}, {"Despawner Radius: ", 10, 1000, 100}});
}

TEST_F(Despawner, TheCycleClearsEveryFloorOfCycleTimesRPlusTwoFrames) {
  struct Case {
    double seconds;
    int period;
  } cases[] = {{0, 2}, {1, R + 2}, {10, 10 * R + 2}, {0.5, R / 2 + 2}};
  auto* box = world().create<map_deSpawner_box>(600, 700, runner->engine().layerId("Instances"));
  box->deSpawnBox_w = box->deSpawnBox_h = 100;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    box->deSpawnBox_amount = c.seconds;
    box->deSpawnBox_i = 0;
    std::vector<int> clearings;
    for (int frame = 1; frame <= 3 * c.period; ++frame) {
      drop(600, 700);
      const int before = liquid().count();
      box->cycleStep();
      if (liquid().count() < before) clearings.push_back(frame);
    }
    EXPECT_EQ(clearings, (std::vector<int>{c.period, 2 * c.period, 3 * c.period}));
    liquid().clear();
  }
  // The circle's counter works the same way.
  auto* disc = world().create<map_deSpawner_circle>(600, 700, runner->engine().layerId("Instances"));
  disc->deSpawnCircle_rad = 50;
  std::vector<int> clearings;
  for (int frame = 1; frame <= 6; ++frame) {
    drop(600, 700);
    const int before = liquid().count();
    disc->cycleStep();
    if (liquid().count() < before) clearings.push_back(frame);
  }
  EXPECT_EQ(clearings, (std::vector<int>{2, 4, 6}));
}

TEST_F(Despawner, EachClearsOnlyInsideItsShape) {
  auto* strip = world().create<map_deSpawner_box>(600, 700, runner->engine().layerId("Instances"));
  strip->deSpawnBox_w = 10;  // a strip 20 wide and 2000 high
  strip->deSpawnBox_h = 1000;
  strip->deSpawnBox_i = 5;  // past any cycle of 0: the next step clears
  struct Point {
    float x, y;
    bool cleared;
  } boxPoints[] = {{600, 700, true},   {609, 700, true},   {591, -290, true}, {605, 1695, true},
                   {612, 700, false},  {588, 700, false},  {600, -310, false}, {600, 1710, false}};
  for (const Point& p : boxPoints) drop(p.x, p.y);
  strip->cycleStep();
  for (const Point& p : boxPoints) EXPECT_EQ(particleAt(p.x, p.y), !p.cleared) << p.x << ", " << p.y;
  liquid().clear();

  auto* disc = world().create<map_deSpawner_circle>(1200, 700, runner->engine().layerId("Instances"));
  disc->deSpawnCircle_rad = 100;
  disc->deSpawnCircle_i = 5;
  Point discPoints[] = {{1200, 700, true},  {1299, 700, true},  {1270, 770, true},
                        {1275, 775, false}, {1200, 802, false}, {1300, 800, false}};
  for (const Point& p : discPoints) drop(p.x, p.y);
  disc->cycleStep();
  for (const Point& p : discPoints) EXPECT_EQ(particleAt(p.x, p.y), !p.cleared) << p.x << ", " << p.y;
}

TEST_F(Despawner, AtTheDefaultCycleLiquidPouredInLastsAtMostRPlusOneFrames) {
  openBox();
  auto* box = placeByHand<map_deSpawner_box>(600, 800);
  ASSERT_NE(box, nullptr);
  EXPECT_NEAR(box->deSpawnBox_amount, 1, 1e-3);
  EXPECT_NEAR(box->deSpawnBox_w, 100, 0.01);
  EXPECT_NEAR(box->deSpawnBox_h, 100, 0.01);
  EXPECT_EQ(box->slider_min, 10);
  EXPECT_EQ(box->slider_max, 0);
  startStopByHand();
  // A drop inside the box every running frame, each at a place of its own on a grid of 20,
  // and one outside once; track the oldest survivor.
  drop(1000, 800);
  std::vector<int> born;  // frame each live drop inside was made
  int longest = 0;
  for (int frame = 0; frame < 3 * (R + 2); ++frame) {
    const int cell = frame % 64;
    drop(530 + float(cell % 8) * 20, 730 + float(cell / 8) * 20);
    born.push_back(frame);
    const int before = liquid().count();
    run("frames 1");
    if (liquid().count() < before) {
      EXPECT_EQ(liquid().count(), 1) << "frame " << frame;  // the box is empty, the outside drop stays
      // Cleared: everything inside went at once; the oldest came in before frame born.front()
      // and lasted every frame until this one, which took it.
      longest = std::max(longest, frame - born.front());
      born.clear();
    }
  }
  EXPECT_EQ(longest, R + 1);
  EXPECT_TRUE(particleAt(1000, 800));  // outside the 200 x 200 box it stays
}

TEST_F(Despawner, DraggingTheCycleRightClearsFasterAndMakesThePatchMoreOpaque) {
  BatchRecorder& rec = record();
  openBox();
  auto* box = placeByHand<map_deSpawner_box>(600, 800);
  ASSERT_NE(box, nullptr);
  run("frames 1");
  auto patchAlpha = [&] {
    auto rects = rec.shapesInto(box->surf_deSpawnerBox);
    return rects.empty() ? -1.0f : rects.back().alpha;
  };
  EXPECT_NEAR(patchAlpha(), 0.4 + 0.2 * 9 / 10.0, 1e-3);  // 1 second on the 10 .. 0 slider

  dragKnob<gui_layer_element_deSpawner_box_sAmount>(0);  // the right end
  EXPECT_NEAR(box->deSpawnBox_amount, 0, 1e-6);
  run("frames 1");
  EXPECT_NEAR(patchAlpha(), 0.6, 1e-3);
  auto rects = rec.shapesInto(box->surf_deSpawnerBox);
  ASSERT_FALSE(rects.empty());
  // Inset 4 from the edges of a (2w + 1) x (2h + 1) target.
  EXPECT_FLOAT_EQ(rects.back().x1, 4);
  EXPECT_NEAR(rects.back().x2, 196, 0.01);
  EXPECT_EQ(runner->engine().renderer().targetWidth(box->surf_deSpawnerBox), 201);
  EXPECT_EQ(runner->engine().renderer().targetHeight(box->surf_deSpawnerBox), 201);

  // The width slider resizes the patch while it moves.
  dragKnob<gui_layer_element_deSpawner_box_sWidth>(300);
  run("frames 1");
  EXPECT_NEAR(box->deSpawnBox_w, 300, 2);
  EXPECT_EQ(runner->engine().renderer().targetWidth(box->surf_deSpawnerBox), std::lround(2 * box->deSpawnBox_w + 1));

  // Running at cycle 0: cleared on every second frame.
  startStopByHand();
  std::vector<int> clearings;
  for (int frame = 1; frame <= 8; ++frame) {
    drop(600, 800);
    const int before = liquid().count();
    run("frames 1");
    if (liquid().count() < before) clearings.push_back(frame);
  }
  ASSERT_EQ(clearings.size(), 4u);
  EXPECT_EQ(clearings[1] - clearings[0], 2);
  EXPECT_EQ(clearings[3] - clearings[2], 2);

  dragKnob<gui_layer_element_deSpawner_box_sAmount>(10);  // the left end: slowest, faintest
  run("frames 1");
  EXPECT_NEAR(patchAlpha(), 0.4, 1e-3);
}

TEST_F(Despawner, ThePatchShowsInTheWorldViewStoppedAndRunningAndComesBackWhenDropped) {
  BatchRecorder& rec = record();
  openCircle();
  auto* disc = placeByHand<map_deSpawner_circle>(500, 800);
  ASSERT_NE(disc, nullptr);
  EXPECT_EQ(disc->slider_min, 10);
  EXPECT_EQ(disc->slider_max, 0);
  run("frames 1");
  auto patches = [&](int camera) {
    int n = 0;
    for (const auto& t : rec.shapesOf(BatchRecorder::Shape::Target, camera))
      if (t.target == disc->surf_deSpawnCircle) {
        EXPECT_NEAR(t.x1, 400, 0.01);
        EXPECT_NEAR(t.y1, 700, 0.01);
        ++n;
      }
    return n;
  };
  ASSERT_NE(disc->surf_deSpawnCircle, kNone);
  EXPECT_EQ(patches(0), 1);
  EXPECT_EQ(patches(1), 0);
  auto discs = rec.shapesInto(disc->surf_deSpawnCircle);
  ASSERT_FALSE(discs.empty());
  EXPECT_EQ(discs.back().kind, BatchRecorder::Shape::Circle);
  EXPECT_NEAR(discs.back().x1, 100, 0.01);
  EXPECT_NEAR(discs.back().x2, 100, 0.01);
  EXPECT_EQ(runner->engine().renderer().targetWidth(disc->surf_deSpawnCircle), 201);

  startStopByHand();
  run("frames 3");
  EXPECT_EQ(patches(0), 1);

  // Unfocused, so nothing redraws it each frame: after the platform drops every target the
  // patch is drawn anew and shown again from the next frame on.
  startStopByHand();
  holdClass("gui_general_bHome");
  holdAtWorld(1100, 500);
  ASSERT_EQ(disc->priv_event_storeOnFocus, 0);
  run("droptargets\nframes 1");
  run("frames 1");
  EXPECT_EQ(patches(0), 1);
  EXPECT_TRUE(runner->engine().renderer().targetExists(disc->surf_deSpawnCircle));
}

TEST_F(Despawner, OneThatNeverMetItsPanelShowsTheFaintestPatch) {
  // Made in code, its slider ends are both still 0: the opacity falls back to the slow end
  // instead of dividing by zero.
  BatchRecorder& rec = record();
  auto* box = world().create<map_deSpawner_box>(600, 800, runner->engine().layerId("Instances"));
  box->deSpawnBox_w = box->deSpawnBox_h = 50;
  run("frames 2");
  auto rects = rec.shapesInto(box->surf_deSpawnerBox);
  ASSERT_FALSE(rects.empty());
  EXPECT_FLOAT_EQ(rects.back().alpha, 0.4f);
  EXPECT_FLOAT_EQ(despawner_patchAlpha(5, 10, 0), 0.5f);
  EXPECT_FLOAT_EQ(despawner_patchAlpha(3, 0, 0), 0.4f);
}

}  // namespace
}  // namespace tess::test
