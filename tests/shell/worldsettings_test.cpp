// The world-settings panel: the liquid's damping and density applied on save, the gravity vector
// drawn in the world, cancel, and the terrain texture cycle stored in the settings file.
#include <nlohmann/json.hpp>

#include "core/Physics.h"
#include "liquid/LiquidOps.h"
#include "shell/WorldSettings.h"
#include "support/HandsFixture.h"

namespace tess::test {
namespace {

class WorldSettings : public HandsTest {
 protected:
  void SetUp() override {
    HandsTest::SetUp();
    open();
  }
  /// Opens the panel from the root panel, as a person does.
  void open() {
    openByMenu({"gui_layer_main_bWorldsettings"});
    ASSERT_NE(currentPanel(world()), nullptr);
    ASSERT_EQ(currentPanel(world())->className(), "gui_layer_element_worldsettings");
  }
  template <class T>
  T& widget() {
    T* w = currentPanel(world())->findWidget<T>();
    EXPECT_NE(w, nullptr);
    return *w;
  }
  gui_slider& damping() { return widget<gui_layer_element_worldsettings_sDamping>(); }
  gui_slider& density() { return widget<gui_layer_element_worldsettings_sDensity>(); }
  gui_layer_element_worldsettings_bGravity& gravityButton() { return widget<gui_layer_element_worldsettings_bGravity>(); }
  gui_layer_element_worldsettings_bTexture& textureButton() { return widget<gui_layer_element_worldsettings_bTexture>(); }
  Vec2 gravity() { return physics().gravity(); }
  std::vector<nlohmann::json> floatingTexts() {
    std::vector<nlohmann::json> out;
    const nlohmann::json d = dump();
    for (const auto& f : d["floating_texts"]) out.push_back(f);
    return out;
  }
};

TEST_F(WorldSettings, TheColumnOpensAtTheLiquidsValuesAndSaveAppliesTheSliders) {
  gui_layer* p = currentPanel(world());
  EXPECT_EQ(p->layer_text, "Main>Physics Settings");
  EXPECT_EQ(p->layer_before, "gui_layer_main");
  EXPECT_TRUE(p->spawnObject_Id.empty());
  // One centred column, top to bottom.
  struct Row {
    const Entity* w;
    float y;
  } rows[] = {{&damping(), 250}, {&density(), 350}, {&gravityButton(), 470}, {&textureButton(), 630},
              {&widget<gui_layer_element_worldsettings_bSave>(), 750}};
  for (const Row& r : rows) {
    const Rect b = r.w->bbox();
    EXPECT_NEAR(b.x + b.w / 2, p->centreX(), 0.5) << r.w->className();
    EXPECT_FLOAT_EQ(r.w->y, r.y) << r.w->className();
  }
  EXPECT_EQ(damping().slider_text, "Water Damping: ");
  EXPECT_EQ(damping().slider_min, 0.1);
  EXPECT_EQ(damping().slider_max, 2);
  EXPECT_EQ(density().slider_text, "Water Density: ");
  EXPECT_EQ(density().slider_min, 0.01);
  EXPECT_EQ(density().slider_max, 2);
  EXPECT_EQ(damping().slider_value, 1);   // the liquid's values at scene start
  EXPECT_EQ(density().slider_value, 0.5);

  dragKnob(damping(), 1.5);
  dragKnob(density(), 0.2);
  EXPECT_NEAR(damping().slider_value, 1.5, 0.01);
  EXPECT_NEAR(density().slider_value, 0.2, 0.01);
  EXPECT_FLOAT_EQ(liquid_getDamping(world()), 1);  // nothing changes before the save
  EXPECT_FLOAT_EQ(liquid_getDensity(world()), 0.5f);

  holdClass("gui_layer_element_worldsettings_bSave");
  EXPECT_EQ(toastText(), "saved...");
  const float d = liquid_getDamping(world()), rho = liquid_getDensity(world());
  EXPECT_FLOAT_EQ(d, float(damping().slider_value));
  EXPECT_FLOAT_EQ(rho, float(density().slider_value));
  EXPECT_FALSE(dump()["settings_file"].contains("damping"));  // nothing is written to the file

  // Back to the root and in again: the panel shows the values in force.
  holdClass("gui_general_bReturn2LastLayer");
  ASSERT_EQ(currentPanel(world())->className(), "gui_layer_main");
  open();
  EXPECT_FLOAT_EQ(float(damping().slider_value), d);
  EXPECT_FLOAT_EQ(float(density().slider_value), rho);
  EXPECT_EQ(damping().labelText(), "Water Damping: " + numberToText(d));

  // A tap in the world places nothing.
  const size_t before = world().all().size();
  holdWorld(600, 900);
  int elements = 0;
  world().each<map>([&](map&) { ++elements; });
  EXPECT_EQ(elements, 0);
  EXPECT_LE(world().all().size(), before);
}

TEST_F(WorldSettings, AVectorDrawnFiveHundredDownSetsGravityZeroTenAndReportsOneG) {
  holdWidget(gravityButton());
  EXPECT_EQ(gravityButton().isChangingGrav, 1);
  EXPECT_EQ(gravityButton().text, "Cancel");
  EXPECT_EQ(gravityButton().isPressed, 0);  // the release that armed it began no vector
  // The hand shows where to draw, inside the world view.
  auto hint = dump()["hint"];
  ASSERT_FALSE(hint.is_null());
  EXPECT_EQ(hint["text"], "draw gravity vector");
  const Rect& v = runner->engine().camera(0).view;
  EXPECT_TRUE(v.contains(hint["xMid"].get<float>(), hint["yMid"].get<float>()));
  EXPECT_NEAR(hint["xMid"].get<float>(), v.x + 0.5f * v.w, 1e-3);
  EXPECT_NEAR(hint["yMid"].get<float>(), v.y + 0.5f * v.h, 1e-3);
  EXPECT_EQ(gravity(), (Vec2{0, 10}));  // nothing yet

  // The drag wanders on its way; only its two ends count.
  run("pressw 400 600\nframes 2");
  EXPECT_EQ(gravityButton().isPressed, 1);
  EXPECT_FLOAT_EQ(gravityButton().mouseStartX, 400);
  EXPECT_FLOAT_EQ(gravityButton().mouseStartY, 600);
  for (Vec2 p : {Vec2{430, 760}, Vec2{370, 930}, Vec2{410, 1060}}) run("movew " + num(p.x) + " " + num(p.y) + "\nframes 2");
  EXPECT_EQ(gravity(), (Vec2{0, 10}));  // not before the release
  run("movew 400 1100\nframes 1\nrelease\nframes 1");
  EXPECT_NEAR(gravity().x, 0, 1e-3);
  EXPECT_NEAR(gravity().y, 10, 1e-3);
  EXPECT_EQ(gravityButton().isChangingGrav, 0);
  EXPECT_EQ(gravityButton().isPressed, 0);
  EXPECT_EQ(gravityButton().text, "set Gravity");
  auto texts = floatingTexts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0]["text"], "X: 0 g     Y: 1 g");

  // The next press starts nothing: the mode is off.
  run("pressw 400 600\nframes 2\nmovew 900 600\nframes 2\nrelease\nframes 1");
  EXPECT_NEAR(gravity().y, 10, 1e-3);
  EXPECT_NEAR(gravity().x, 0, 1e-3);
}

TEST_F(WorldSettings, AnyDirectionAndAPointVector) {
  struct Case {
    Vec2 a, b;
    Vec2 g;
    const char* text;
  } cases[] = {{{700, 900}, {200, 900}, {-10, 0}, "X: -1 g     Y: 0 g"},
               {{300, 1000}, {450, 800}, {3, -4}, "X: 0.3 g     Y: -0.4 g"},
               {{500, 700}, {500, 700}, {0, 0}, "X: 0 g     Y: 0 g"}};  // a press and release in one place
  for (const Case& k : cases) {
    SCOPED_TRACE(k.text);
    holdWidget(gravityButton());
    run("pressw " + num(k.a.x) + " " + num(k.a.y) + "\nframes 3\nmovew " + num(k.b.x) + " " + num(k.b.y) +
        "\nframes 2\nrelease\nframes 1");
    EXPECT_NEAR(gravity().x, k.g.x, 1e-3);
    EXPECT_NEAR(gravity().y, k.g.y, 1e-3);
    auto texts = floatingTexts();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back()["text"], k.text);
  }
}

TEST_F(WorldSettings, CancelLeavesGravityAsItWas) {
  physics().setGravity(Vec2{2, 5});
  holdWidget(gravityButton());
  ASSERT_EQ(gravityButton().text, "Cancel");
  // The press on "Cancel" is a press like any other, but the tap disarms before its release
  // could end a vector.
  holdWidget(gravityButton());
  EXPECT_EQ(gravityButton().isChangingGrav, 0);
  EXPECT_EQ(gravityButton().isPressed, 0);
  EXPECT_EQ(gravityButton().text, "set Gravity");
  EXPECT_EQ(gravity(), (Vec2{2, 5}));
  run("pressw 300 600\nframes 2\nmovew 300 1100\nframes 2\nrelease\nframes 1");
  EXPECT_EQ(gravity(), (Vec2{2, 5}));
  EXPECT_TRUE(floatingTexts().empty());
}

TEST_F(WorldSettings, SixTextureTapsComeBackToTheStartAndTheFileHoldsTheOneShown) {
  // Terrain texture 72 (the default) is the last of the cycle.
  EXPECT_EQ(textureButton().current_sprite, 5);
  EXPECT_EQ(textureButton().text_enable, 0);
  const int cycle[] = {74, 76, 78, 77, 73, 72};
  for (int id : cycle) {
    SCOPED_TRACE(id);
    holdWidget(textureButton());
    EXPECT_EQ(st().terrainTexture, id);
    EXPECT_EQ(textureButton().sprites[size_t(textureButton().current_sprite)], id);
    EXPECT_EQ(dump()["settings_file"]["terrainTexture"], std::to_string(id));
  }
  EXPECT_EQ(textureButton().current_sprite, 5);

  // The next start of the game reads it back, and the cycle goes on from there.
  holdWidget(textureButton());
  holdWidget(textureButton());
  holdWidget(textureButton());
  holdWidget(textureButton());
  ASSERT_EQ(st().terrainTexture, 77);
  runner.reset();
  enter();
  open();
  EXPECT_EQ(st().terrainTexture, 77);
  EXPECT_EQ(textureButton().current_sprite, 3);
  holdWidget(textureButton());
  EXPECT_EQ(st().terrainTexture, 73);
}

}  // namespace
}  // namespace tess::test
