// The rain: one with the scene, its panel worked by hand (the check box that turns the value
// widgets on, the ranges, the colour picker), the shower cycle from the strength, drops versus
// solid blocks by size, where and how they start, nothing while unticked or stopped, and the
// values and the cycle kept across runs and panel visits.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "core/Element.h"
#include "liquid/LiquidPanel.h"
#include "liquid/LiquidSupport.h"
#include "liquid/Rain.h"
#include "liquid/RainPanel.h"

namespace tess::test {
namespace {

class Rain : public LiquidSandbox {
 protected:
  map_static_rain* rain() { return world().first<map_static_rain>(); }
  void openPanel() {
    openByHand("gui_layer_main_bSpawner", "gui_layer_category_spawner_bRain");
    ASSERT_NE(panel(), nullptr);
  }
  gui_layer_element_static_rain* panel() { return shownPanel<gui_layer_element_static_rain>(world()); }
  template <class T>
  T* widget() {
    return panel() ? panel()->findWidget<T>() : nullptr;
  }
  /// The rain panel's value widgets (everything but the check box), in the panel's order.
  std::vector<int> valueWidgetsActive() {
    std::vector<int> out;
    for (Handle h : panel()->gui_instances) {
      if (auto* s = world().get<gui_slider>(h)) out.push_back(s->isActive);
      else if (auto* b = world().get<gui_button>(h); b && !b->is<gui_checkBox>()) out.push_back(b->isActive);
    }
    return out;
  }
};

TEST_F(Rain, OneRainComesWithTheSceneAndItsPanelPlacesNothing) {
  ASSERT_EQ(world().count<map_static_rain>(), 1);
  map_static_rain* r = rain();
  EXPECT_FALSE(r->is<map>());  // not an element: nothing can focus, drag or delete it
  EXPECT_EQ(r->rain_isActive, 0);
  EXPECT_EQ(r->rain_type, st().water_flag);
  EXPECT_EQ(r->rain_groupType, 1);
  EXPECT_EQ(r->rain_i, 0);
  EXPECT_EQ(r->rain_amount, 0);
  EXPECT_LT(r->x, st().SANDBOX_WIDTH);

  openPanel();
  auto d = dump()["panel"];
  EXPECT_EQ(d["title"], "Spawner>Rain");
  EXPECT_TRUE(d["spawnObject_Id"].is_null());
  EXPECT_EQ(d["layer_before"], "gui_layer_category_spawner");
  EXPECT_TRUE(d["help"].get<bool>());
  const auto undoBefore = dump()["undo"];
  holdAtWorld(600, 900);
  run("frames 2");
  int elements = 0;
  world().each<map>([&](map&) { ++elements; });
  EXPECT_EQ(elements, 0);
  EXPECT_EQ(dump()["undo"], undoBefore);
}

TEST_F(Rain, ThePanelIsOneColumnWhoseValueWidgetsFollowTheCheckBox) {
  openPanel();
  auto* box = widget<gui_layer_element_static_rain_rActive>();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->checkBoxState, 0);
  EXPECT_EQ(box->checkBox_text, "Rain");
  EXPECT_EQ(box->checkBox_text_enable, 1);
  EXPECT_FLOAT_EQ(box->x, panel()->centreX() + 25);

  struct Row {
    gui_slider* slider;
    double min, max, def;
    const char* label;
  } rows[] = {
      {widget<gui_layer_element_static_rain_sAmount>(), 0, R - 1, R - 2, "Rain Strength: "},
      {widget<gui_layer_element_static_rain_sSize>(), 1, 40, 1, "Rain Size: "},
      {widget<gui_layer_element_static_rain_sSpdX>(), -400, 400, 0, "X Speed: "},
      {widget<gui_layer_element_static_rain_sSpdY>(), -400, 400, 0, "Y Speed: "},
      {widget<gui_layer_element_static_rain_sGroupDir>(), 0, 360, 0, "Rotation: "},
      {widget<gui_layer_element_static_rain_sGroupAngSpd>(), 0, 100, 0, "Rotation Speed: "},
  };
  float lastY = box->y;
  for (const Row& r : rows) {
    ASSERT_NE(r.slider, nullptr);
    SCOPED_TRACE(r.label);
    EXPECT_EQ(r.slider->slider_min, r.min);
    EXPECT_EQ(r.slider->slider_max, r.max);
    EXPECT_EQ(r.slider->slider_default, r.def);
    EXPECT_EQ(r.slider->slider_text, r.label);
    EXPECT_EQ(r.slider->roundValue, 0);
    EXPECT_GT(r.slider->y, lastY);
    lastY = r.slider->y;
  }
  auto* colour = widget<gui_layer_element_static_rain_bColor>();
  ASSERT_NE(colour, nullptr);
  EXPECT_GT(colour->y, lastY);
  ASSERT_NE(colour->gridEntity(), nullptr);
  EXPECT_TRUE(colour->gridEntity()->is<gui_layer_element_static_rain_gColor>());
  // The panel opens with the rain's own values, not the sliders' defaults.
  EXPECT_EQ(rows[0].slider->slider_value, 0);

  // Unticked: all seven value widgets are off, and the colour button opens no grid.
  EXPECT_EQ(valueWidgetsActive(), std::vector<int>(7, 0));
  holdWidget<gui_layer_element_static_rain_bColor>();
  EXPECT_EQ(colour->gridEntity()->grid_isActive, 0);

  holdWidget<gui_layer_element_static_rain_rActive>();
  EXPECT_EQ(box->checkBoxState, 1);
  EXPECT_EQ(box->frame, 1);
  EXPECT_EQ(rain()->rain_isActive, 1);
  EXPECT_EQ(valueWidgetsActive(), std::vector<int>(7, 1));

  // Ticked, the colour button toggles its grid and a choice reaches the rain.
  holdWidget<gui_layer_element_static_rain_bColor>();
  gui_grid* grid = colour->gridEntity();
  ASSERT_EQ(grid->grid_isActive, 1);
  holdAtWorld(grid->grid_x + 4.5f * grid->grid_cell_w, grid->grid_y + 2.5f * grid->grid_cell_h);  // cell 14, red
  EXPECT_EQ(colour->color_index, 14);
  EXPECT_EQ(rain()->rain_colorIndex, 14);

  holdWidget<gui_layer_element_static_rain_rActive>();
  EXPECT_EQ(rain()->rain_isActive, 0);
  EXPECT_EQ(valueWidgetsActive(), std::vector<int>(7, 0));
}

TEST_F(Rain, ItShowersEveryFloorOfRMinusStrengthPlusTwoFrames) {
  struct Case {
    double amount;
    int period;
  } cases[] = {{R - 1, 3}, {R - 2, 4}, {R - 1.5, 3}, {40.25, 21}, {0, R + 2}};
  map_static_rain* r = rain();
  r->rain_isActive = 1;
  r->rain_size = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.amount);
    liquid().clear();
    r->rain_amount = c.amount;
    r->rain_i = 0;
    std::vector<int> showers;
    for (int frame = 1; frame <= 3 * c.period; ++frame) {
      const int before = liquid().count();
      r->emitRain();
      if (liquid().count() > before) showers.push_back(frame);
    }
    EXPECT_EQ(showers, (std::vector<int>{c.period, 2 * c.period, 3 * c.period}));
  }
  // Off, the counter stands still and nothing falls.
  liquid().clear();
  r->rain_isActive = 0;
  const double count = r->rain_i;
  for (int f = 0; f < 100; ++f) r->emitRain();
  EXPECT_EQ(liquid().count(), 0);
  EXPECT_EQ(r->rain_i, count);
}

TEST_F(Rain, SmallSizesShowerFourDropsAndLargerOnesOneSolidBlock) {
  map_static_rain* r = rain();
  r->rain_type = 288;
  r->rain_colorIndex = 12;
  r->rain_spdX = 150;
  r->rain_spdY = -40;
  const float W = float(st().SANDBOX_WIDTH);

  // Size 1 (and below): four drops 25 above the world's top edge, each at its own place.
  std::set<float> xs;
  for (int shower = 0; shower < 5; ++shower) {
    liquid().clear();
    r->rain_size = shower == 0 ? 0 : 1;
    r->shower();
    ASSERT_EQ(liquid().count(), 4);
    for (int i = 0; i < 4; ++i) {
      const Vec2 p = liquid().position(i);
      EXPECT_NEAR(p.y, -25, 1e-3);
      EXPECT_GE(p.x, 0);
      EXPECT_LE(p.x, W);
      EXPECT_NEAR(p.x, std::round(p.x), 1e-3);  // a whole pixel
      EXPECT_NEAR(liquid().velocity(i).x, 150, 0.01);
      EXPECT_NEAR(liquid().velocity(i).y, -40, 0.01);
      EXPECT_EQ(liquid().flags(i), 288u);
      EXPECT_EQ(liquid().color(i), Color::rgb(0xFFA040));
      xs.insert(p.x);
    }
  }
  EXPECT_GT(xs.size(), 15u);  // twenty drops at (nearly) twenty places

  // Size 40: one block of 80 x 80 centred 50 above the top edge.
  liquid().clear();
  r->rain_size = 40;
  r->shower();
  const int block = liquid().count();
  EXPECT_GT(block, 4);
  auto b = liquidBounds();
  EXPECT_LE(b[2] - b[0], 80.01f);
  EXPECT_GE(b[2] - b[0], 80 - 2 * 18);
  EXPECT_LE(b[3] - b[1], 80.01f);
  EXPECT_NEAR((b[1] + b[3]) / 2, -50, 1);
  EXPECT_GE(b[0], -40);
  EXPECT_LE(b[2], W + 40);

  // Just above 1 it is a block already: one group of side just above 2, not four drops.
  liquid().clear();
  r->rain_size = 1.2;
  r->shower();
  EXPECT_LE(liquid().count(), 1);
  for (int i = 0; i < liquid().count(); ++i) EXPECT_NEAR(liquid().position(i).y, -50, 1.2);
}

TEST_F(Rain, ItRainsOnlyWhileTickedAndRunningAndKeepsItsValuesAcrossRunsAndVisits) {
  openPanel();
  // Unticked: a run makes nothing.
  startStopByHand();
  run("frames 90");
  EXPECT_EQ(liquid().count(), 0);
  startStopByHand();
  run("frames 2");

  // Ticked and tuned by hand: the strongest rain, in blocks of 10.
  holdWidget<gui_layer_element_static_rain_rActive>();
  dragKnob<gui_layer_element_static_rain_sAmount>(R - 1);
  dragKnob<gui_layer_element_static_rain_sSize>(10);
  map_static_rain* r = rain();
  EXPECT_NEAR(r->rain_amount, R - 1, 0.05);
  EXPECT_NEAR(r->rain_size, 10, 0.05);
  // Stopped: nothing falls, the counter waits.
  run("frames 30");
  EXPECT_EQ(liquid().count(), 0);
  EXPECT_EQ(r->rain_i, 0);

  startStopByHand();
  run("frames 30");
  const int first = liquid().count();
  EXPECT_GT(first, 0);
  const double counter = r->rain_i;
  startStopByHand();
  run("frames 2");
  EXPECT_EQ(liquid().count(), 0);
  EXPECT_EQ(r->rain_i, counter);  // the cycle is not reset by a stop

  // Away to the main panel and back: the panel shows what the rain holds.
  holdClass("gui_general_bHome");
  EXPECT_EQ(panel(), nullptr);
  openPanel();
  EXPECT_EQ(widget<gui_layer_element_static_rain_rActive>()->checkBoxState, 1);
  EXPECT_NEAR(widget<gui_layer_element_static_rain_sAmount>()->slider_value, R - 1, 0.05);
  EXPECT_NEAR(widget<gui_layer_element_static_rain_sSize>()->slider_value, 10, 0.05);
  EXPECT_EQ(valueWidgetsActive(), std::vector<int>(7, 1));
  EXPECT_NEAR(r->rain_size, 10, 0.05);

  // A second run rains the same way; with the panel closed as well.
  holdClass("gui_general_bHome");
  startStopByHand();
  run("frames 30");
  EXPECT_GT(liquid().count(), 0);
  EXPECT_NEAR(r->rain_size, 10, 0.05);
  EXPECT_EQ(r->rain_isActive, 1);
}

TEST_F(Rain, AChangeInTheOpenPanelReachesTheRainInTheSameFrame) {
  openPanel();
  holdWidget<gui_layer_element_static_rain_rActive>();
  auto* size = widget<gui_layer_element_static_rain_sSize>();
  misc_knob* k = size->knob();
  const Vec2 a = panelToDisplay(k->x, k->y), b = panelToDisplay(k->x + 60, k->y);
  run("press " + num(a.x) + " " + num(a.y) + "\nframes 2");
  for (int i = 1; i <= 4; ++i) {
    run("move " + num(a.x + (b.x - a.x) * i / 4) + " " + num(a.y + (i % 2 ? 6 : -6)) + "\nframes 1");
    EXPECT_EQ(rain()->rain_size, size->slider_value) << "step " << i;
  }
  run("release\nframes 1");
  EXPECT_GT(rain()->rain_size, 1.5);
}

}  // namespace
}  // namespace tess::test
