/*
 * Draws the background layer through a shader by hanging two hooks on it, one before and one after
 * each drawing. The first sets the shader with its clock and brightness, the second takes it off
 * again. Creation installs the hooks and destruction removes them.
 */
#include "shell/SandboxBackground.h"

#include <nlohmann/json.hpp>

namespace tess {

namespace {
constexpr float kClockStep = 0.0002f;
constexpr float kBrightRunning = 0.5f, kBrightEditing = 0.3f;
}  // namespace

void logic_sandboxBackground::onCreate() {
  GameObject::onCreate();
  shd_time = 0;
  shd_brightness = 0;
  shd_smooth_rgb = game().effectShader("shd_smooth_rgb.frag");
  // The hooks find the backdrop by its handle each time: once it is gone they do nothing.
  Layer* bg = engine().layer(kBackgroundLayer);
  // Without that layer no hooks are set, so the clock stays at 0.
  if (!bg) return;
  World& w = world();
  const Handle self = handle();
  bg->beginDraw = [&w, self](int camera) {
    if (auto* b = w.get<logic_sandboxBackground>(self)) b->layer_bgSandbox_begin(camera);
  };
  bg->endDraw = [&w, self](int camera) {
    if (auto* b = w.get<logic_sandboxBackground>(self)) b->layer_bgSandbox_end(camera);
  };
}

void logic_sandboxBackground::onDestroy() {
  GameObject::onDestroy();
  if (Layer* bg = engine().layer(kBackgroundLayer)) bg->beginDraw = bg->endDraw = nullptr;
}

void logic_sandboxBackground::layer_bgSandbox_begin(int camera) {
  // Leaving here also skips the clock, so other cameras do not speed it up.
  if (camera != 0 || shd_smooth_rgb == kNone) return;
  Renderer& r = renderer();
  r.setShader(shd_smooth_rgb);
  r.setUniform(shd_smooth_rgb, "iGlobalTime", &shd_time, 1);
  // Advanced after the uniform is set: the first drawing gets 0, the next 0.0002, and 5000
  // drawings add up to about 1.
  shd_time += kClockStep;
  const bool running = engine().sceneName() == kSceneSandbox && state().simulationIsRunning != 0;
  shd_brightness = running ? kBrightRunning : kBrightEditing;
  r.setUniform(shd_smooth_rgb, "iBrightness", &shd_brightness, 1);
}

// Runs for every camera, even where no shader was set, so that later drawing does not go through
// it.
void logic_sandboxBackground::layer_bgSandbox_end(int /*camera*/) { renderer().setShader(kNone); }

void logic_sandboxBackground::dump(nlohmann::json& out) const {
  GameObject::dump(out);
  out["shd_time"] = shd_time;
  out["shd_brightness"] = shd_brightness;
  out["shader"] = shd_smooth_rgb;
}

}  // namespace tess
