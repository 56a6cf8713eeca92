// The screen effects: the four shockwave slots and their clock, the final composite through the
// shockwave and wave shaders (and nothing at all in rendering mode 0), the graphics and wave
// buttons taking effect, lost targets coming back, and the backdrop's shader on Background2.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "shell/ApplicationSurface.h"
#include "shell/SandboxBackground.h"
#include "support/RecordingRenderer.h"
#include "support/SandboxUiFixture.h"
#include "terrain/explosion/ExplosionNotices.h"

namespace tess::test {
namespace {

class ScreenEffects : public SandboxUiFixture {
 protected:
  logic_applicationSurface& fx() { return *world().first<logic_applicationSurface>(); }
  /// Puts a recording renderer in, the application target on as the game has it in mode 1.
  RecordingRenderer& record() {
    Engine& e = runner->engine();
    auto rec = std::make_unique<RecordingRenderer>(e.images(), e.fonts());
    RecordingRenderer* r = rec.get();
    e.setRenderer(std::move(rec));
    r->setAppTargetEnabled(true);
    return *r;
  }
  /// The composite's draws of the last frame recorded.
  static std::vector<DrawnItem> composited(const RecordingRenderer& r) {
    std::vector<DrawnItem> out;
    for (const DrawnItem& d : r.items)
      if (d.composite && d.kind == "target") out.push_back(d);
    return out;
  }
  static const RecordingRenderer::UniformSet* lastUniform(const RecordingRenderer& r, const std::string& name) {
    for (auto it = r.uniforms.rbegin(); it != r.uniforms.rend(); ++it)
      if (it->name == name) return &*it;
    return nullptr;
  }
  /// Holds a press on an entity's centre for a few frames and lets go, as a finger does.
  void holdOn(const std::string& cls) {
    const nlohmann::json d = dump();
    const auto* e = entity(d, cls);
    ASSERT_NE(e, nullptr) << cls;
    float x = (*e)["x"].get<float>(), y = (*e)["y"].get<float>();
    // In the sandbox the command buttons sit in the panel column, seen through camera 1.
    const Engine& en = runner->engine();
    if (en.usesCameras()) {
      const Camera& c = en.camera(1);
      x = c.port.x + (x - c.view.x) * c.port.w / c.view.w;
      y = c.port.y + (y - c.view.y) * c.port.h / c.view.h;
    }
    run("press " + num(x) + " " + num(y) + "\nframes 3\nrelease\nframes 1");
  }
};

TEST_F(ScreenEffects, FiveWavesInOneFrameTakeTheFourSlotsInOrderAndTheFifthGetsNone) {
  enterSandbox();
  std::vector<int> slots;
  for (int i = 0; i < 5; ++i) {
    ShockwaveRequested s{float(100 * i), 50, 30};
    runner->game().notices().raise(world(), s);
    slots.push_back(s.slot);
  }
  EXPECT_EQ(slots, (std::vector<int>{0, 1, 2, 3, -1}));
  EXPECT_EQ(fx().sWaveX[3], 300);
  // The fifth changed nothing; the slots' clocks were left as they were (1: never run).
  for (int i = 0; i < 4; ++i) EXPECT_EQ(fx().time[size_t(i)], 1);
}

TEST_F(ScreenEffects, AWaveRunsFromTheNextMainPhaseToItsDeadTimeAndItsSlotsClockRestarts) {
  enterSandbox();
  logic_applicationSurface& f = fx();
  f.counter = 100;
  ASSERT_EQ(f.shockwave_start(10, 20, 30), 0);
  EXPECT_EQ(f.sWaveDeadTime[0], 130);
  std::vector<int> counted;
  for (int k = 0; k < 33; ++k) {
    run("frames 1");
    if (f.amount == 1) counted.push_back(f.counter);
  }
  ASSERT_FALSE(counted.empty());
  EXPECT_EQ(counted.front(), 101);
  EXPECT_EQ(counted.back(), 131);
  EXPECT_EQ(counted.size(), 31u);
  // Freed in the last main phase it was counted in; its clock starts the next wave at 0.
  EXPECT_EQ(f.sWaveIndex[0], 0);
  EXPECT_EQ(f.time[0], 0);
  ASSERT_EQ(f.shockwave_start(0, 0, 5), 0);
  run("frames 1");
  EXPECT_NEAR(f.time[0], 0.001, 1e-6);
}

TEST_F(ScreenEffects, TheCompositeDrawsTheFrameAsItIsThroughTheWaveOrNotAtAll) {
  enterSandbox();
  RecordingRenderer& r = record();
  logic_applicationSurface& f = fx();
  ASSERT_EQ(f.supportsShader, 1);
  SharedState& s = runner->game().state();

  // No wave, wave shader off: the application target, plainly.
  r.items.clear();
  run("frames 1");
  auto drawn = composited(r);
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].target, r.appTarget());
  EXPECT_EQ(drawn[0].shader, kNone);
  EXPECT_FALSE(drawn[0].inTarget);

  // Wave shader on: through shd_wave, whose clock runs only while it is on and resumes.
  s.wave_shader = 1;
  r.items.clear();
  r.uniforms.clear();
  run("frames 3");
  drawn = composited(r);
  ASSERT_EQ(drawn.size(), 3u);
  EXPECT_EQ(drawn[2].shader, f.shd_wave);
  ASSERT_NE(lastUniform(r, "time"), nullptr);
  EXPECT_FLOAT_EQ(lastUniform(r, "time")->values[0], 1.0f);
  EXPECT_FLOAT_EQ(f.wave_time, 1.5f);
  s.wave_shader = 0;
  run("frames 5");
  EXPECT_FLOAT_EQ(f.wave_time, 1.5f);
  s.wave_shader = 1;
  run("frames 1");
  EXPECT_FLOAT_EQ(f.wave_time, 2.0f);
  s.wave_shader = 0;

  // Rendering mode 0: nothing goes up.
  s.graphics = 0;
  r.items.clear();
  run("frames 2");
  EXPECT_TRUE(composited(r).empty());
}

TEST_F(ScreenEffects, ARunningWaveBendsTheWorldPortWithTheTablesUniformsAndLostTargetsComeBack) {
  enterSandbox();
  RecordingRenderer& r = record();
  logic_applicationSurface& f = fx();
  Camera& world0 = runner->engine().camera(0);
  world0.view = Rect{100, 200, 1500, 1125};  // zoomed out: the view is no longer the port's size
  f.shockwave_start(300, 400, 30);
  run("frames 1");
  ASSERT_EQ(f.amount, 1);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    r.items.clear();
    r.uniforms.clear();
    r.clears.clear();
    run("frames 1");
    ASSERT_TRUE(r.targetExists(f.shockWaveSurf));
    ASSERT_TRUE(r.targetExists(f.worldSurf));
    EXPECT_EQ(r.targetWidth(f.shockWaveSurf), r.targetWidth(r.appTarget()));
    EXPECT_EQ(r.targetWidth(f.worldSurf), int(world0.port.w));
    // Both are cleared to transparent; the world port is bent into the frame's copy, which goes up.
    int transparent = 0;
    for (auto& [t, c] : r.clears) transparent += (t == f.shockWaveSurf || t == f.worldSurf) && c.a == 0;
    EXPECT_EQ(transparent, 2);
    auto drawn = composited(r);
    ASSERT_EQ(drawn.size(), 4u);
    EXPECT_EQ(drawn[0].into, f.worldSurf);
    EXPECT_EQ(drawn[1].into, f.shockWaveSurf);
    EXPECT_EQ(drawn[2].target, f.worldSurf);
    EXPECT_EQ(drawn[2].shader, f.shd_shockwave);
    EXPECT_EQ(drawn[3].target, f.shockWaveSurf);
    EXPECT_FALSE(drawn[3].inTarget);
    EXPECT_EQ(lastUniform(r, "posX")->values, (std::vector<float>{300, -10000, -10000, -10000}));
    EXPECT_EQ(lastUniform(r, "posY")->values[0], 400);
    EXPECT_EQ(lastUniform(r, "amount")->values, std::vector<float>{1});
    EXPECT_EQ(lastUniform(r, "screen")->values, (std::vector<float>{1500, 1125}));
    EXPECT_EQ(lastUniform(r, "time")->values.size(), 4u);
    EXPECT_EQ(lastUniform(r, "time")->shader, f.shd_shockwave);
    // The platform drops every target: the next frame makes them again.
    run("droptargets");
  }
}

TEST_F(ScreenEffects, ThePlayersWaveButtonBendsTheNextFrameAndTheGraphicsButtonStopsCompositingAtOnce) {
  writeSettings("[settings]\nperformance_question=0\nwave_shader=0\n");
  start();
  run("frames 1");
  RecordingRenderer& r = record();
  r.items.clear();
  holdOn("gui_general_bWaveshader");
  auto drawn = composited(r);
  ASSERT_FALSE(drawn.empty());
  EXPECT_EQ(drawn.back().shader, fx().shd_wave);
  holdOn("gui_general_bWaveshader");
  r.items.clear();
  run("frames 1");
  drawn = composited(r);
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].shader, kNone);

  // Graphics off: from this frame on the composite puts nothing up (the message says restart).
  holdOn("gui_general_bGraphics");
  r.items.clear();
  run("frames 2");
  EXPECT_TRUE(composited(r).empty());
  const nlohmann::json d = dump();
  ASSERT_EQ(d["dialogs"].size(), 1u);
  EXPECT_EQ(d["dialogs"][0]["text"], "requires a restart!");
}

TEST_F(ScreenEffects, TheBackdropGoesThroughItsShaderInCameraZeroBrighterWhileRunning) {
  enterSandbox();
  EXPECT_NE(runner->engine().layer(kBackgroundLayer), nullptr);
  EXPECT_EQ(runner->engine().layer("Background"), nullptr);
  RecordingRenderer& r = record();
  auto* bg = world().first<logic_sandboxBackground>();
  ASSERT_NE(bg, nullptr);
  ASSERT_NE(bg->shd_smooth_rgb, kNone);
  const float t0 = bg->shd_time;
  r.uniforms.clear();
  run("frames 10");
  EXPECT_NEAR(bg->shd_time - t0, 10 * 0.0002, 1e-6);
  EXPECT_FLOAT_EQ(bg->shd_brightness, 0.3f);
  int globalTimes = 0;
  for (const auto& u : r.uniforms) globalTimes += u.name == "iGlobalTime" && u.shader == bg->shd_smooth_rgb;
  EXPECT_EQ(globalTimes, 10);  // camera 0 only, once a frame
  EXPECT_FLOAT_EQ(lastUniform(r, "iBrightness")->values[0], 0.3f);
  holdOn("gui_general_bStartStop");
  run("frames 1");
  EXPECT_FLOAT_EQ(bg->shd_brightness, 0.5f);
  EXPECT_FLOAT_EQ(lastUniform(r, "iBrightness")->values[0], 0.5f);
  // The program is back to the default once the layer is drawn: nothing else in the world goes
  // through the backdrop's shader.
  r.items.clear();
  run("frames 1");
  for (const DrawnItem& d : r.items) EXPECT_NE(d.shader, bg->shd_smooth_rgb) << d.kind;
}

}  // namespace
}  // namespace tess::test
