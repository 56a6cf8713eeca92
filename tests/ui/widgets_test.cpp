// The widgets: button input and looks, sliders and knobs, pick grids, and label targets that
// survive being dropped. Each test builds a small scene without cameras in the running game.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "support/RunnerFixture.h"
#include "ui/CheckBox.h"
#include "ui/Grid.h"
#include "ui/GridButton.h"
#include "ui/Slider.h"
#include "ui/TextUtil.h"

namespace tess::test {
namespace {

struct CountingButton : gui_button {
  int clicks = 0, presses = 0, holds = 0;
  void onCreate() override {
    gui_button::onCreate();
    text = "Press me";
    text_enable = 1;
  }
  void onClick() override { ++clicks; }
  void onPress() override { ++presses; }
  void onHold() override { ++holds; }
};

struct MoverSpeedSlider : gui_slider {  // range 0.001-0.4 with a default of 1
  void onCreate() override {
    slider_min = 0.001;
    slider_max = 0.4;
    slider_default = 1;
    slider_text = "Speed: ";
    gui_slider::onCreate();
  }
};

struct CountSlider : gui_slider {  // whole numbers, reversed range
  void onCreate() override {
    slider_min = 10;
    slider_max = 0;
    slider_default = 20;
    slider_text = "Number: ";
    roundValue = 1;
    gui_slider::onCreate();
  }
};

/// Reads knobReleased in the main phase, as elements do, and freezeInput in the begin phase.
struct Reader : GameObject {
  std::vector<int> released;
  std::vector<int> frozenAtBegin;
  void onBegin() override { frozenAtBegin.push_back(state().freezeInput); }
  void onMain() override {
    int any = 0;
    world().each<gui_slider>([&](gui_slider& s) { any += s.knobReleased; });
    released.push_back(any);
  }
};

struct ColourGrid : gui_grid {
  int chosen = -1;
  void onCreate() override {
    gui_grid::onCreate();
    grid_cellsX = 5;
    const auto& cols = state().water_colors;
    for (int i = 0; i < 19; ++i) addColorCell(cols[size_t(i)], i);
  }
  void onCellChosen() override { chosen = grid_cell_id[size_t(grid_currentId)]; }
};

struct ColourButton : gui_colorButton {
  ClassId gridClass() const override { return ClassTag<ColourGrid>::id; }
};

struct Widgets : RunnerFixture {
  CountingButton* button = nullptr;
  MoverSpeedSlider* speed = nullptr;
  CountSlider* number = nullptr;
  ColourButton* colour = nullptr;
  Reader* reader = nullptr;

  void SetUp() override {
    writeSettings("[settings]\nperformance_question=0\n");
    start();
    Engine& e = runner->engine();
    ClassRegistry& r = e.registry();
    r.add<CountingButton, gui_button>("test_button");
    r.add<MoverSpeedSlider, gui_slider>("test_speed");
    r.add<CountSlider, gui_slider>("test_number");
    r.add<ColourGrid, gui_grid>("test_grid");
    r.add<ColourButton, gui_colorButton>("test_colour");
    r.add<Reader, GameObject>("test_reader");
    e.addScene(SceneDef{"widgets", kDisplayW, kDisplayH, [this](Engine& en) {
                          World& w = en.world();
                          static_cast<Game&>(*en.client()).state().water_colors = waterColorsForTest();
                          button = w.create<CountingButton>(300, 200);
                          speed = w.create<MoverSpeedSlider>(800, 400);
                          number = w.create<CountSlider>(800, 600);
                          colour = w.create<ColourButton>(300, 700);
                          reader = w.create<Reader>(0, 0);
                        }});
    e.gotoScene("widgets");
    runner->frames(2);  // the change happens after the first frame; the second runs the scene
  }
  static std::array<Color, 19> waterColorsForTest() {
    std::array<Color, 19> c{};
    for (size_t i = 0; i < c.size(); ++i) c[i] = Color{uint8_t(i * 10), 0, 0, 255};
    return c;
  }
  ColourGrid* grid() { return runner->engine().world().get<ColourGrid>(colour->grid); }
  void tapAt(float x, float y) { run("tap " + std::to_string(x) + " " + std::to_string(y)); }
};

TEST_F(Widgets, ATapWithinOneFrameClicksOnlyAndAHoldPressesThenHolds) {
  int sounds = dump()["audio"]["sounds_played"];
  run("press 300 200\nrelease\nframes 1");
  EXPECT_EQ(button->clicks, 1);
  EXPECT_EQ(button->presses, 0);
  EXPECT_EQ(button->holds, 0);
  EXPECT_EQ(dump()["audio"]["sounds_played"], sounds + 1);
  run("press 300 200\nframes 3\nrelease\nframes 1");
  EXPECT_EQ(button->presses, 1);
  EXPECT_EQ(button->holds, 2);
  EXPECT_EQ(button->clicks, 2);
  // The bounding box's edges count; one pixel beyond does not.
  Rect b = button->bbox();
  tapAt(b.x, b.y + b.h);
  EXPECT_EQ(button->clicks, 3);
  tapAt(b.x - 1, b.y);
  EXPECT_EQ(button->clicks, 3);
}

TEST_F(Widgets, OnlyTheFirstTouchCountsAndInactiveButtonsIgnoreThePointer) {
  run("touch2 press 300 200\nframes 1\ntouch2 release\nframes 1");
  EXPECT_EQ(button->clicks + button->presses + button->holds, 0);
  button->isActive = 0;
  run("frames 1");
  EXPECT_FLOAT_EQ(button->alpha, 0.8f);
  tapAt(300, 200);
  EXPECT_EQ(button->clicks, 0);
  button->isActive = 1;
  run("frames 1");
  EXPECT_FLOAT_EQ(button->alpha, 1.0f);
}

TEST_F(Widgets, SliderDefaultsAreClampedAndValuesFollowTheKnob) {
  EXPECT_NEAR(speed->slider_value, 0.4, 1e-9);  // default 1 is past the top
  EXPECT_EQ(speed->labelText(), "Speed: 0.4");
  EXPECT_NEAR(number->slider_value, 10, 1e-9);  // reversed range: 10 at the left end
  misc_knob* k = number->knob();
  ASSERT_NE(k, nullptr);
  EXPECT_FLOAT_EQ(k->x, number->minX);
  // Drag past both ends: the knob stops 15 units inside the track.
  run("drag " + std::to_string(k->x) + " 600 3000 600 5");
  EXPECT_FLOAT_EQ(k->x, number->x + number->trackWidth() - 15);
  EXPECT_EQ(number->slider_value, 0);
  run("drag " + std::to_string(k->x) + " 600 -500 600 5");
  EXPECT_FLOAT_EQ(k->x, number->x + 15);
  // Part way along, a rounded slider shows whole numbers only.
  run("drag " + std::to_string(k->x) + " 600 " + std::to_string(number->x + number->trackWidth() * 0.37f) + " 600 4");
  EXPECT_EQ(number->slider_value, std::round(number->slider_value));
  EXPECT_EQ(number->labelText().find('.'), std::string::npos);
}

TEST_F(Widgets, AReleaseAnywhereRaisesKnobReleasedOnEverySliderForThatFrame) {
  reader->released.clear();
  run("tap 20 880");  // far from every slider
  ASSERT_EQ(reader->released.size(), 2u);
  EXPECT_EQ(reader->released[0], 0);  // the press frame
  EXPECT_EQ(reader->released[1], 2);  // both sliders, seen in the main phase of the release
  EXPECT_EQ(speed->knobReleased, 0);  // cleared by the end phase
}

TEST_F(Widgets, SyncKnobPlacesTheKnobAndOutOfRangeValuesAreClampedNextFrame) {
  speed->slider_value = 0.2;
  speed->syncKnob();
  run("frames 1");
  EXPECT_NEAR(speed->slider_value, 0.2, 1e-6);
  speed->slider_value = 5;
  speed->syncKnob();
  run("frames 1");
  EXPECT_NEAR(speed->slider_value, 0.4, 1e-6);
}

TEST_F(Widgets, ColourGridPicksCellsAndOwnsTheWorldsInput) {
  ColourGrid* g = grid();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->grid_useColor, 1);
  EXPECT_EQ(colour->color_index, 0);
  run("click test_colour");
  ASSERT_EQ(g->grid_isActive, 1);
  EXPECT_EQ(g->imageHeight(), 4 * 200);  // 19 cells, 5 a row
  EXPECT_EQ(g->imageWidth(), 5 * 200);
  run("frames 1");
  EXPECT_EQ(runner->game().state().freezeInput, 1);
  // The empty part of the last row: cell 19 does not exist.
  float lastRowY = g->grid_y + 3.5f * 200;
  tapAt(g->grid_x + 4.5f * 200, lastRowY);
  EXPECT_EQ(g->grid_isActive, 1);
  EXPECT_EQ(g->chosen, -1);
  // Outside the image: still open.
  tapAt(g->grid_x - 5, g->grid_y + 10);
  EXPECT_EQ(g->grid_isActive, 1);
  // Cell 7 (row 1, column 2).
  reader->frozenAtBegin.clear();
  tapAt(g->grid_x + 2.5f * 200, g->grid_y + 1.5f * 200);
  EXPECT_EQ(g->chosen, 7);
  EXPECT_EQ(g->grid_isActive, 0);
  // The picking frame's begin phase still saw the grid's hold on the input.
  ASSERT_EQ(reader->frozenAtBegin.size(), 2u);
  EXPECT_EQ(reader->frozenAtBegin[1], 1);
  run("frames 1");
  EXPECT_EQ(runner->game().state().freezeInput, 0);
}

TEST_F(Widgets, GridCellsGrowWithTheZoomLevel) {
  runner->game().state().zoom_level = 1.5;
  run("click test_colour");
  EXPECT_FLOAT_EQ(grid()->grid_cell_w, 300);
  EXPECT_FLOAT_EQ(grid()->grid_cell_h, 300);
}

TEST_F(Widgets, DestroyingAGridButtonTakesItsGridAndReleasesTheInput) {
  run("click test_colour\nframes 1");
  Handle g = colour->grid;
  runner->engine().world().destroy(colour);
  EXPECT_EQ(runner->engine().world().get(g), nullptr);
  EXPECT_EQ(runner->game().state().freezeInput, 0);
}

TEST_F(Widgets, LabelTargetsAreMadeOnceAndRemadeWhenDropped) {
  Renderer& r = runner->engine().renderer();
  run("frames 3");
  int made = r.stats().targetsCreated;
  run("frames 10");
  EXPECT_EQ(r.stats().targetsCreated, made);  // nothing re-rendered while nothing changes
  run("droptargets\nframes 1");
  EXPECT_TRUE(r.targetExists(button->surf_text));
  EXPECT_TRUE(r.targetExists(speed->surfText));
  EXPECT_GT(r.stats().targetsCreated, made);
}

TEST(TextUtil, NumbersAndRemap) {
  EXPECT_EQ(numberToText(30), "30");
  EXPECT_EQ(numberToText(-2), "-2");
  EXPECT_EQ(numberToText(0.35), "0.35");
  EXPECT_EQ(numberToText(2.5), "2.5");
  EXPECT_EQ(numberToText(0.001), "0.001");
  EXPECT_EQ(numberToText(-0.0), "0");
  EXPECT_DOUBLE_EQ(remap(5, 0, 10, 100, 200), 150);
  EXPECT_DOUBLE_EQ(remap(15, 0, 10, 100, 200), 250);  // no clamping
  EXPECT_DOUBLE_EQ(remap(5, 10, 0, 0, 1), 0.5);
  EXPECT_DOUBLE_EQ(remap(3, 2, 2, 7, 9), 7);
}

}  // namespace
}  // namespace tess::test
