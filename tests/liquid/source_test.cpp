// The source: its emission cycle, the six modes' directions, counts and image angles, the phase
// kept across runs and modes, its panel (layout, sliders, the mode button, the colour picker, the
// refresh rule, the exchange of values) and a whole run from the menu to the stop.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "liquid/LiquidSupport.h"
#include "liquid/Source.h"
#include "liquid/SourcePanel.h"

namespace tess::test {
namespace {

constexpr double kRad = kPi / 180.0;

class Source : public LiquidSandbox {
 protected:
  /// A source made in code, not through the panel, with its fields at their creation values.
  map_spawner_source* make(float x, float y) {
    auto* s = world().create<map_spawner_source>(x, y, runner->engine().layerId("Instances"));
    s->var_isConsisting = 1;
    return s;
  }
  void openPanel() {
    run("click gui_layer_main_bSpawner\nframes 1\nclick gui_layer_category_spawner_bSource\nframes 2");
    ASSERT_NE(panel(), nullptr);
  }
  gui_layer_element_spawner_source* panel() {
    gui_layer* p = currentPanel(world());
    return p && p->is<gui_layer_element_spawner_source>() ? static_cast<gui_layer_element_spawner_source*>(p)
                                                           : nullptr;
  }
  template <class T>
  T* widget() { return panel() ? panel()->findWidget<T>() : nullptr; }
  /// Sets a slider as a drag of its knob would.
  template <class T>
  void setSlider(double v) {
    T* s = widget<T>();
    ASSERT_NE(s, nullptr);
    s->slider_value = v;
    s->syncKnob();
    run("frames 1");
  }
  /// Places a source with a tap and returns it (it takes focus the next frame).
  map_spawner_source* place(float x, float y) {
    run("tapw " + num(x) + " " + num(y) + "\nframes 1");
    map_spawner_source* last = nullptr;
    world().each<map_spawner_source>([&](map_spawner_source& s) { last = &s; });
    return last;
  }
  std::string toastOrEmpty() {
    auto t = dump()["toast"];
    return t.is_null() ? "" : t["text"].get<std::string>();
  }
  nlohmann::json widgetDump(const std::string& suffix) {
    const nlohmann::json d = dump();
    for (const auto& w : d["panel"]["widgets"])
      if (w["class"] == "gui_layer_element_spawner_source_" + suffix) return w;
    ADD_FAILURE() << "no widget " << suffix;
    return {};
  }
};

TEST_F(Source, EmitsOnceEveryFloorOfRMinusStrengthPlusTwoFrames) {
  struct Case {
    double amount;
    int period;
  } cases[] = {{R, 2}, {R - 0.5, 2}, {R - 10, 12}, {0.3, 61}, {0, R + 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.amount);
    liquid().clear();
    auto* s = make(600, 600);
    s->source_amount = c.amount;
    s->source_speed = 100;
    std::vector<int> emissions;
    for (int frame = 1; frame <= 3 * c.period; ++frame) {
      const int before = liquid().count();
      s->emissionStep();
      if (liquid().count() > before) emissions.push_back(frame);
    }
    EXPECT_EQ(emissions, (std::vector<int>{c.period, 2 * c.period, 3 * c.period}));
    world().destroy(s);
  }
}

TEST_F(Source, EachModeEmitsItsParticlesItsWayAndTurnsTheImage) {
  struct Case {
    const char* name;
    int mode;
    double dir, rot, phase;
    int count;
    double firstDir, stepDir;  ///< directions of the particles: firstDir + i * stepDir
    double lead;               ///< start offset from the source, px
    double angleAfter, phaseAfter;
  } cases[] = {
      {"jet", 0, 90, 3, 7, 1, 90, 0, 0, 90, 7},
      {"rotating jet ignores the direction", 1, 45, 10, 0, 1, 0, 0, 0, 10, 10},
      {"sweeping jet at phase 0 points along the direction", 2, 90, 0, 0, 1, 90, 0, 0, 90, 0},
      {"sweeping jet at a quarter phase", 2, 10, 100, kPi / 2, 1, 190, 0, 0, 190, kPi / 2 + 1},
      {"ring", 3, 10, 5, 2, 15, 12, 24, 50, 7, 7},
      {"fan", 4, 0, 0, 0, 10, 0, 9, 50, 45, 0},
  };
  st().water_flag = 288;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    liquid().clear();
    auto* s = make(600, 600);
    s->source_type = c.mode;
    s->source_dir = c.dir;
    s->source_type_rotSpeed = c.rot;
    s->source_type_currRot = c.phase;
    s->source_speed = 500;
    s->source_color_index = 14;
    s->emit();
    ASSERT_EQ(liquid().count(), c.count);
    for (int i = 0; i < c.count; ++i) {
      const double d = (c.firstDir + i * c.stepDir) * kRad;
      const Vec2 v = liquid().velocity(i), p = liquid().position(i);
      EXPECT_NEAR(v.x, 500 * std::cos(d), 0.05) << i;
      EXPECT_NEAR(v.y, -500 * std::sin(d), 0.05) << i;
      EXPECT_NEAR(p.x, 600 + c.lead * std::cos(d), 0.01) << i;
      EXPECT_NEAR(p.y, 600 - c.lead * std::sin(d), 0.01) << i;
      EXPECT_EQ(liquid().color(i), colors::red);
      EXPECT_EQ(liquid().flags(i), 288u);
    }
    EXPECT_NEAR(s->angle, c.angleAfter, 1e-4);
    EXPECT_NEAR(s->source_type_currRot, c.phaseAfter, 1e-6);
    world().destroy(s);
  }

  // The blob: a disc of radius 80 at rest on the source; the image turns by 10 each time.
  liquid().clear();
  auto* s = make(600, 600);
  s->source_type = 5;
  s->angle = 30;
  s->emit();
  const int n = liquid().count();
  EXPECT_GT(n, 80);
  for (int i = 0; i < n; ++i) {
    EXPECT_LE(std::hypot(liquid().position(i).x - 600, liquid().position(i).y - 600), 80.01f);
    EXPECT_EQ(liquid().velocity(i), (Vec2{0, 0}));
  }
  s->emit();
  EXPECT_EQ(liquid().count(), 2 * n);
  EXPECT_NEAR(s->angle, 50, 1e-4);
}

TEST_F(Source, ThePanelLaysOutItsWidgetsWithTheirRangesAndDefaults) {
  openPanel();
  auto d = dump()["panel"];
  EXPECT_EQ(d["title"], "Spawner>Source");
  EXPECT_EQ(d["spawnObject_Id"], "map_spawner_source");
  EXPECT_EQ(d["layer_before"], "gui_layer_category_spawner");
  EXPECT_TRUE(d["help"].get<bool>());
  EXPECT_EQ(toastOrEmpty(), "Spawner>Source");

  struct Slider {
    const char* suffix;
    double min, max, value;
    const char* label;
  } sliders[] = {{"sAmount", 0, R, R, "Water Strength: "},
                 {"sSpeed", 1, 1000, 500, "Water Speed: "},
                 {"sDir", 0, 360, 0, "Rotation: "},
                 {"sRotSpd", 0, 10, 1, "Rotation Speed: "}};
  float lastY = 0;
  for (const Slider& s : sliders) {
    SCOPED_TRACE(s.suffix);
    auto w = widgetDump(s.suffix);
    EXPECT_EQ(w["kind"], "slider");
    EXPECT_NEAR(w["value"].get<double>(), s.value, 0.01);
    EXPECT_EQ(w["text"].get<std::string>().rfind(s.label, 0), 0u);
    EXPECT_GT(w["y"].get<float>(), lastY);  // stacked top to bottom in this order
    lastY = w["y"].get<float>();
  }
  auto* amount = widget<gui_layer_element_spawner_source_sAmount>();
  auto* speed = widget<gui_layer_element_spawner_source_sSpeed>();
  ASSERT_TRUE(amount && speed);
  EXPECT_EQ(amount->slider_min, 0);
  EXPECT_EQ(amount->slider_max, R);
  EXPECT_EQ(speed->slider_min, 1);
  EXPECT_EQ(speed->slider_max, 1000);
  EXPECT_EQ(amount->roundValue + speed->roundValue, 0);

  // The mode button left of the colour button, both above the sliders.
  auto mode = widgetDump("bSpawnType"), colour = widgetDump("bColor");
  EXPECT_EQ(mode["text"], "Mode: 0");
  EXPECT_EQ(colour["kind"], "colorbutton");
  EXPECT_EQ(colour["value"], 0);
  EXPECT_LT(mode["x"].get<float>(), colour["x"].get<float>());
  EXPECT_EQ(mode["y"], colour["y"]);
  EXPECT_LT(mode["y"].get<float>(), widgetDump("sAmount")["y"].get<float>());
  EXPECT_GT(mode["x"].get<float>(), st().SANDBOX_WIDTH);
}

TEST_F(Source, TheModeButtonCyclesAndTheSlidersFollowTheMode) {
  openPanel();
  auto active = [&](const char* suffix) { return widgetDump(suffix)["isActive"].get<int>(); };
  // Mode 0, the plain jet: no turning speed.
  EXPECT_EQ(active("sRotSpd"), 0);
  EXPECT_EQ(active("sDir"), 1);
  run("click gui_layer_element_spawner_source_bSpawnType");
  EXPECT_EQ(widgetDump("bSpawnType")["text"], "Mode: 1");
  EXPECT_EQ(active("sRotSpd"), 1);
  EXPECT_EQ(active("sDir"), 0);
  std::vector<std::string> labels;
  for (int k = 0; k < 5; ++k) {
    run("click gui_layer_element_spawner_source_bSpawnType");
    labels.push_back(widgetDump("bSpawnType")["text"]);
    if (k == 3) {  // mode 5, the blob: both on
      EXPECT_EQ(active("sRotSpd"), 1);
      EXPECT_EQ(active("sDir"), 1);
    }
  }
  EXPECT_EQ(labels, (std::vector<std::string>{"Mode: 2", "Mode: 3", "Mode: 4", "Mode: 5", "Mode: 0"}));
  EXPECT_EQ(active("sRotSpd"), 0);
  EXPECT_EQ(widget<gui_layer_element_spawner_source_bSpawnType>()->frame, 0);
}

TEST_F(Source, TheColourPickerOpensItsGridAndAChoiceReachesTheNextSource) {
  openPanel();
  run("click gui_layer_element_spawner_source_bColor\nframes 1");
  auto* button = widget<gui_layer_element_spawner_source_bColor>();
  ASSERT_NE(button, nullptr);
  gui_grid* grid = button->gridEntity();
  ASSERT_NE(grid, nullptr);
  EXPECT_TRUE(grid->is<gui_layer_element_spawner_source_gColor>());
  EXPECT_EQ(grid->grid_isActive, 1);
  EXPECT_EQ(st().freezeInput, 1);
  EXPECT_EQ(grid->cellCount(), 19);
  EXPECT_EQ(grid->grid_cellsX, 5);
  EXPECT_EQ(grid->grid_cell_images[7].color, Color::rgb(0x00FF00));
  // Cells of 150: the open grid leaves the counters at the view's top-left clear.
  EXPECT_FLOAT_EQ(grid->grid_cell_w, 150);
  EXPECT_GT(grid->grid_y - runner->engine().camera(0).view.y, 110);
  // The colour in use is framed.
  EXPECT_EQ(grid->grid_markCurrent, 1);
  EXPECT_EQ(grid->grid_currentId, 0);

  // Cell 7 (lime) sits in the second row, third column; the tap that picks it places nothing.
  const float cx = grid->grid_x + 2.5f * grid->grid_cell_w, cy = grid->grid_y + 1.5f * grid->grid_cell_h;
  run("tapw " + num(cx) + " " + num(cy) + "\nframes 1");
  EXPECT_EQ(button->color_index, 7);
  EXPECT_EQ(grid->grid_isActive, 0);
  EXPECT_EQ(st().freezeInput, 0);
  EXPECT_EQ(world().count<map_spawner_source>(), 0);
  // Opened again, the new choice is the framed one.
  run("click gui_layer_element_spawner_source_bColor\nframes 1");
  EXPECT_EQ(grid->grid_currentId, 7);
  run("click gui_layer_element_spawner_source_bColor\nframes 1");
  ASSERT_EQ(grid->grid_isActive, 0);

  auto* s = place(400, 700);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->source_color_index, 7);
  run("click gui_general_bStartStop\nframes 4");
  ASSERT_GT(liquid().count(), 0);
  EXPECT_EQ(liquid().color(0), Color::rgb(0x00FF00));
}

TEST_F(Source, FocusLoadsTheSourcesValuesAndThePanelFlowsBackIntoTheFocusedOne) {
  openPanel();
  auto* a = place(300, 700);
  ASSERT_NE(a, nullptr);
  // A new source takes what the panel shows: the defaults first.
  EXPECT_NEAR(a->source_amount, R, 0.01);
  EXPECT_NEAR(a->source_speed, 500, 0.01);
  EXPECT_NEAR(a->source_type_rotSpeed, 1, 0.01);
  setSlider<gui_layer_element_spawner_source_sSpeed>(800);
  run("click gui_layer_element_spawner_source_bSpawnType\nframes 1");
  EXPECT_NEAR(a->source_speed, 800, 0.5);
  EXPECT_EQ(a->source_type, 1);

  // The next one starts from the values last shown, then goes its own way.
  auto* b = place(800, 700);
  ASSERT_NE(b, nullptr);
  EXPECT_NEAR(b->source_speed, 800, 0.5);
  EXPECT_EQ(b->source_type, 1);
  setSlider<gui_layer_element_spawner_source_sSpeed>(300);
  setSlider<gui_layer_element_spawner_source_sDir>(120);
  EXPECT_NEAR(b->source_speed, 300, 0.5);
  EXPECT_NEAR(a->source_speed, 800, 0.5);

  // Focusing the first shows its values again, knobs included.
  run("tapw 300 700\nframes 1");
  EXPECT_NEAR(widget<gui_layer_element_spawner_source_sSpeed>()->slider_value, 800, 0.5);
  EXPECT_NEAR(widget<gui_layer_element_spawner_source_sDir>()->slider_value, 0, 0.5);
  EXPECT_NEAR(b->source_dir, 120, 0.5);
  EXPECT_EQ(world().count<map_spawner_source>(), 2);
}

TEST_F(Source, ThePhaseAndTheCountCarryOverAcrossRunsAndModes) {
  openPanel();
  run("click gui_layer_element_spawner_source_bSpawnType");  // mode 1, the rotating jet
  auto* s = place(600, 600);
  ASSERT_NE(s, nullptr);
  setSlider<gui_layer_element_spawner_source_sRotSpd>(10);
  setSlider<gui_layer_element_spawner_source_sAmount>(R - 3);  // every 5th frame
  run("click gui_general_bStartStop\nframes 20\nclick gui_general_bStartStop\nframes 2");
  const double phase = s->source_type_currRot;
  const double count = s->source_i;
  EXPECT_NEAR(std::fmod(phase, 10.0), 0, 0.01);
  EXPECT_GE(phase, 30);
  EXPECT_FLOAT_EQ(s->angle, 0);  // the stop put the start angle back

  // Another mode, another run: the same phase and count go on.
  run("click gui_layer_element_spawner_source_bSpawnType\nclick gui_layer_element_spawner_source_bSpawnType\nframes 1");
  ASSERT_EQ(s->source_type, 3);
  EXPECT_EQ(s->source_type_currRot, phase);
  EXPECT_EQ(s->source_i, count);
  const int before = liquid().count();
  run("click gui_general_bStartStop");
  int emissions = 0;
  for (int f = 0; f < 10; ++f) {
    const int last = liquid().count();
    run("frames 1");
    emissions += liquid().count() > last;
  }
  EXPECT_EQ(emissions, 2);  // every 5th running frame, wherever the count stood
  const int rings = (liquid().count() - before) / 15;
  EXPECT_NEAR(s->source_type_currRot, phase + 10 * rings, 0.01);
}

// At full strength a source pours every second frame, so whether it poured in the stop's own
// frame (after the start/stop button had cleared the liquid) depended on the parity of the run.
TEST_F(Source, AStopLeavesNoParticleWhateverTheRunsLengthAndTheMode) {
  openPanel();
  map_spawner_source* s = place(600, 600);
  ASSERT_NE(s, nullptr);
  ASSERT_DOUBLE_EQ(s->source_amount, R);  // full strength
  for (int mode = 0; mode < 6; ++mode) {
    ASSERT_EQ(s->source_type, mode);
    for (int n : {10, 11, 20, 21}) {
      SCOPED_TRACE("mode " + std::to_string(mode) + ", " + std::to_string(n) + " running frames");
      run("click gui_general_bStartStop\nframes " + std::to_string(n));
      EXPECT_GT(liquid().count(), 0);
      run("click gui_general_bStartStop");
      EXPECT_EQ(liquid().count(), 0);
      run("frames 3");
      EXPECT_EQ(dump()["liquid"]["count"], 0);
    }
    run("click gui_layer_element_spawner_source_bSpawnType\nframes 1");
  }
}

TEST_F(Source, ARunFromTheMenuPoursAndTheStopClearsItAndPutsTheSourceBack) {
  // Spawner > Source, a fan at (500, 800), a run of 120 frames with a drag in the middle of it.
  run(R"(
    click gui_layer_main_bSpawner
    frames 1
    click gui_layer_category_spawner_bSource
    frames 2
    click gui_layer_element_spawner_source_bSpawnType
    click gui_layer_element_spawner_source_bSpawnType
    click gui_layer_element_spawner_source_bSpawnType
    click gui_layer_element_spawner_source_bSpawnType
    tapw 500 800
    frames 1
    click gui_general_bStartStop
    frames 60
    dragw 500 800 700 700 10
    frames 50
  )");
  auto d = dump();
  const nlohmann::json* src = entity(d, "map_spawner_source");
  ASSERT_NE(src, nullptr);
  EXPECT_EQ((*src)["source_type"], 4);
  EXPECT_GT(d["liquid"]["count"].get<int>(), 200);
  EXPECT_NEAR((*src)["x"].get<float>(), 700, 1);
  EXPECT_GT((*src)["angle"].get<float>(), 45);  // the fan turns by its default speed

  run("click gui_general_bStartStop");
  EXPECT_EQ(dump()["liquid"]["count"], 0);
  run("frames 1");
  d = dump();
  src = entity(d, "map_spawner_source");
  ASSERT_NE(src, nullptr);
  EXPECT_FLOAT_EQ((*src)["x"].get<float>(), 500);
  EXPECT_FLOAT_EQ((*src)["y"].get<float>(), 800);
  EXPECT_FLOAT_EQ((*src)["angle"].get<float>(), 0);
  EXPECT_EQ(d["liquid"]["count"], 0);
  EXPECT_TRUE(d["dialogs"].empty());  // it was placed before the run: nothing to ask
}

TEST_F(Source, KindBitsFromTheSettingsFileNeverPackItsPour) {
  // `water_flag` can hold any of sixteen bits, but only the settings file can set bits the
  // menu's kinds do not use. A source placed by a tap and switched by hand to its fan of
  // fifteen pours into a basin for 1200 frames, with the file holding plain water and then
  // every bit: the unknown bits are kept on the particles and ignored, and the liquid stays
  // as loose as water.
  auto pour = [&](const std::string& flags) {
    runner.reset();
    enter("[settings]\nperformance_question=0\nwater_flag=" + flags + "\n");
    auto ground = [&](float x, float y, float hw, float hh) {
      BodyDef d;
      d.type = BodyType::Static;
      d.position = {x, y};
      const Vec2 box[4] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
      physics().addPolygon(physics().createBody(d), box, FixtureDef{});
    };
    ground(1300, 1320, 1300, 30);
    ground(15, 650, 15, 700);
    ground(2585, 650, 15, 700);
    openPanel();
    map_spawner_source* s = place(1000, 700);
    if (!s) return 0.0f;
    for (int k = 0; k < 3; ++k) {
      holdClass("gui_layer_element_spawner_source_bSpawnType");
      run("frames 1");
    }
    EXPECT_EQ(s->source_type, 3);
    startStopByHand();
    float most = 0;
    for (int f = 0; f < 1200; f += 10) {
      run("frames 10");
      if (liquid().count() > 0) most = std::max(most, float(liquid().stats().pairs) / float(liquid().count()));
    }
    EXPECT_GT(liquid().count(), 3000) << "water_flag " << flags;
    EXPECT_EQ(liquid().flags(0), uint32_t(std::stoul(flags)));
    return most;
  };
  const float water = pour("256");
  ASSERT_GT(water, 2.0f);  // the pour fills the basin
  EXPECT_LT(pour("65535"), 1.5f * water);
}

}  // namespace
}  // namespace tess::test
