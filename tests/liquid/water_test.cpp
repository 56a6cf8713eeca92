// logic_water in the sandbox: its set-up from the main menu's choices, the deletion of liquid
// outside the scene, the delete brush, the counter and its warning, drawing in the world view
// only, the stop that clears everything, and the liquid operations outside the sandbox.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "liquid/LiquidSupport.h"

namespace tess::test {
namespace {

using Water = LiquidSandbox;

/// Index of a particle within half a pixel of (x, y), or -1.
int particleAt(LiquidWorld& l, float x, float y) {
  for (int i = 0; i < l.count(); ++i)
    if (std::fabs(l.position(i).x - x) < 0.5f && std::fabs(l.position(i).y - y) < 0.5f) return i;
  return -1;
}

TEST_F(Water, TheMainMenusChoicesTakeEffectAtTheNextSandboxVisit) {
  // Back to the menu: the limit goes 6000 -> 8000 and the kind Water -> Oil.
  runner.reset();
  start();
  run("click gui_general_bWaterMax\nclick gui_general_bWaterFlag\nclick gui_general_bStartSandbox\nframes 2");
  ASSERT_NE(water(), nullptr);
  EXPECT_EQ(liquid().maxCount(), 8000);
  EXPECT_FLOAT_EQ(liquid().radius(), 9);
  EXPECT_FLOAT_EQ(liquid().density(), 0.5f);
  EXPECT_FLOAT_EQ(liquid().gravityScale(), 0.5f);
  EXPECT_FLOAT_EQ(liquid().damping(), 1);
  EXPECT_EQ(water()->sin_i, 0);

  // The liquid is the physics world's: it falls with it. It is drawn with the kind as the mask.
  BatchRecorder& r = record();
  liquid_createParticle(world(), 288, 300, 700, 0, 0, colors::red);
  liquid_createParticle(world(), 256, 400, 700, 0, 0, colors::red);
  run("frames 10");
  ASSERT_EQ(liquid().count(), 2);
  EXPECT_GT(liquid().position(0).y, 702);
  ASSERT_EQ(r.batches.size(), 1u);
  EXPECT_EQ(r.batches[0].tints.size(), 1u);
}

TEST_F(Water, LiquidOutsideTheSceneGoesExceptInTheOpenBandAbove) {
  physics().setGravity({0, 0});
  const float W = 2975, H = 1350;
  struct Case {
    float x, y;
    bool survives;
  } cases[] = {
      {1000, -599, true},    {1000, -601, false},  // the open band above the world
      {1000, -1799, false},  {2800, 600, true},    // high above; the panel strip keeps its liquid
      {1000, H - 1, true},   {1000, H + 1, false},  // the floor of the scene
      {-1, 600, false},      {W + 1, 600, false},   // left and right
      {-10, -1349, false},   {W + 10, -1349, false},  // the corner boxes beside the top band
      {-10, H + 10, false},  {W + 10, H + 10, false},
  };
  for (const Case& c : cases) liquid_createParticle(world(), 256, c.x, c.y, 0, 0, colors::white);
  run("frames 1");
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    EXPECT_EQ(particleAt(liquid(), c.x, c.y) >= 0, c.survives);
  }
}

TEST_F(Water, TheBrushWipesADiscEveryFrameThePointerIsHeldInDeleteMode) {
  physics().setGravity({0, 0});
  auto make = [&](float x, float y) { liquid_createParticle(world(), 256, x, y, 0, 0, colors::white); };
  make(600 + 39, 800);
  make(600, 800 - 41);
  make(600, 800 + 39);
  st().deleteState = 1;
  run("pressw 600 800\nframes 1");
  EXPECT_EQ(liquid().count(), 1);
  EXPECT_GE(particleAt(liquid(), 600, 759), 0);
  // Held still: what arrives in the disc goes the next frame, and the next.
  for (int k = 0; k < 2; ++k) {
    make(610, 810);
    run("frames 1");
    EXPECT_EQ(liquid().count(), 1);
  }
  // Released, or out of delete mode, the brush rests.
  run("release\nframes 1");
  make(610, 810);
  run("frames 1");
  EXPECT_EQ(liquid().count(), 2);
  st().deleteState = 0;
  run("pressw 600 800\nframes 2\nrelease\nframes 1");
  EXPECT_EQ(liquid().count(), 2);
}

TEST_F(Water, TheCounterTurnsIntoTheSwayingWarningFiftyBelowTheLimit) {
  physics().setGravity({0, 0});
  BatchRecorder& r = record();
  // 5950 particles on a lattice wider than a diameter: nothing moves, nothing is lost.
  for (int i = 0; i < 5950; ++i) liquid_createParticle(world(), 256, 100 + 20.0f * (i % 100), 100 + 20.0f * (i / 100), 0, 0, colors::white);
  run("frames 1");
  auto counter = r.overlayTexts("Water: ");
  ASSERT_EQ(counter.size(), 1u);
  EXPECT_EQ(counter[0].text, "Water: 5950");
  EXPECT_FLOAT_EQ(counter[0].x, 10);
  EXPECT_FLOAT_EQ(counter[0].y, 10);
  EXPECT_FLOAT_EQ(counter[0].xs, 2);
  EXPECT_TRUE(r.overlayTexts("WATER MAX!!!").empty());

  liquid_createParticle(world(), 256, 50, 50, 0, 0, colors::white);
  for (int f = 0; f < 3; ++f) {
    run("frames 1");
    auto warning = r.overlayTexts("WATER MAX!!!");
    ASSERT_EQ(warning.size(), 1u);
    EXPECT_TRUE(r.overlayTexts("Water: ").empty());
    EXPECT_NEAR(warning[0].x, 20 + 20 * std::sin(0.1 * f), 1e-4);
    EXPECT_FLOAT_EQ(warning[0].y, 10);
    EXPECT_EQ(warning[0].color, colors::red);
  }
  EXPECT_NEAR(water()->sin_i, 0.3, 1e-9);

  // Below the margin again the counter is back and the sway keeps its phase.
  liquid_deleteCircle(world(), 50, 50, 5);
  run("frames 1");
  EXPECT_EQ(r.overlayTexts("Water: ").at(0).text, "Water: 5950");
  EXPECT_NEAR(water()->sin_i, 0.3, 1e-9);
}

TEST_F(Water, LiquidIsOneBatchInTheWorldViewAndNeverInThePanelColumn) {
  physics().setGravity({0, 0});
  BatchRecorder& r = record();
  liquid_createParticle(world(), 256, 300, 900, 0, 0, colors::red);
  liquid_createParticle(world(), 256, 500, 900, 0, 0, Color::rgb(0x00FF00));
  liquid_createParticle(world(), 256, 2800, 600, 0, 0, colors::white);  // in the panel strip
  run("frames 1");
  ASSERT_EQ(r.batches.size(), 1u);
  const auto& b = r.batches[0];
  EXPECT_EQ(b.camera, 0);
  EXPECT_EQ(b.image, runner->engine().images().find("spr_drop"));
  EXPECT_EQ(b.frame, 0);
  ASSERT_EQ(b.tints.size(), 2u);
  EXPECT_EQ(b.tints[0], colors::red);
  EXPECT_EQ(b.tints[1], Color::rgb(0x00FF00));
  EXPECT_EQ(liquid().count(), 3);
}

TEST_F(Water, TheStopClearsAllLiquidAndTheCountReachesTheOverlayAndTheDump) {
  run("click gui_general_bStartStop\nframes 1");
  ASSERT_EQ(st().simulationIsRunning, 1);
  for (float x : {-200.0f, 300.0f, 1500.0f, 2900.0f})
    for (float y : {-500.0f, 200.0f, 1300.0f}) liquid_createParticle(world(), 256, x, y, 0, 0, colors::white);
  liquid_createGroup(world(), 256, 1, 700, 700, 30, 0, 0, 0, colors::white, 1, LiquidShape::box(100, 50));
  const int before = liquid_count(world());
  EXPECT_GT(before, 50);
  const std::string threads = std::to_string(liquid().threads());
  const std::string overlay = runner->game().overlayStats();
  EXPECT_EQ(overlay.substr(0, overlay.find('#')), "particles " + std::to_string(before));
  // The overlay's next line: the liquid step's time and its threads.
  EXPECT_NE(overlay.find("#liquid step "), std::string::npos) << overlay;
  EXPECT_NE(overlay.find(" ms on " + threads + " thread"), std::string::npos) << overlay;
  EXPECT_EQ(dump()["liquid"]["count"], before);
  run("click gui_general_bStartStop");
  EXPECT_EQ(st().simulationIsRunning, 0);
  EXPECT_EQ(liquid_count(world()), 0);
  EXPECT_EQ(dump()["liquid"]["count"], 0);
}

TEST_F(Water, TheLiquidStepsOnTheThreadsTheSettingOrTheCoresAllow) {
  // No setting (or 0): the cores less one, at most 8, and one thread on two cores or fewer.
  struct Case {
    const char* setting;
    int cores;
    int threads;
  };
  for (const Case c : {Case{"", 1, 1}, Case{"", 2, 1}, Case{"", 4, 3}, Case{"", 15, 8},
                       Case{"liquid_threads=0\n", 6, 5}, Case{"liquid_threads=5\n", 2, 5},
                       Case{"liquid_threads=99\n", 4, 3}}) {
    runner.reset();
    writeSettings(std::string("[settings]\nperformance_question=0\n") + c.setting);
    start();
    runner->engine().setCpuCount(c.cores);
    run("click gui_general_bStartSandbox\nframes 2");
    ASSERT_NE(water(), nullptr);
    EXPECT_EQ(liquid().threads(), c.threads) << c.setting << " on " << c.cores << " cores";
    EXPECT_EQ(dump()["liquid"]["threads"], c.threads);
  }
}

TEST_F(Water, TheOperationsDoNothingWhereThereIsNoLiquid) {
  runner->engine().gotoScene(kSceneMainMenu);
  run("frames 2");
  ASSERT_EQ(runner->engine().sceneName(), kSceneMainMenu);
  World& w = world();
  EXPECT_FALSE(liquid_createParticle(w, 256, 10, 10, 0, 0, colors::white));
  EXPECT_EQ(liquid_createGroup(w, 256, 0, 10, 10, 0, 0, 0, 0, colors::white, 1, LiquidShape::disc(50)), 0);
  EXPECT_EQ(liquid_deleteBox(w, 0, 0, 100, 100), 0);
  EXPECT_EQ(liquid_deleteCircle(w, 0, 0, 100), 0);
  EXPECT_EQ(liquid_count(w), 0);
  EXPECT_EQ(liquid_draw(w, 256, kNone, 0), 0);
  liquid_setDamping(w, 2);
  EXPECT_EQ(liquid_getDamping(w), 0);
  EXPECT_EQ(dump()["liquid"]["count"], 0);
}

TEST_F(Water, DampingAndDensityCanBeReadAndSetAndFlagsComeAsStored) {
  liquid_setDamping(world(), 1.5f);
  liquid_setDensity(world(), 0.2f);
  EXPECT_FLOAT_EQ(liquid_getDamping(world()), 1.5f);
  EXPECT_FLOAT_EQ(liquid_getDensity(world()), 0.2f);
  // A kind from the settings file that is no kind at all is used as it stands, or as no bits.
  struct Case {
    double stored;
    uint32_t bits;
  } cases[] = {{416, 416}, {300.7, 300}, {0, 0}, {-5, 0}, {NAN, 0}, {1e20, 0}};
  for (const Case& c : cases) EXPECT_EQ(liquid_flagBits(c.stored), c.bits) << c.stored;
  // A new scene visit sets both back.
  runner->engine().restartScene();
  run("frames 2");
  EXPECT_FLOAT_EQ(liquid_getDamping(world()), 1);
  EXPECT_FLOAT_EQ(liquid_getDensity(world()), 0.5f);
}

}  // namespace
}  // namespace tess::test
