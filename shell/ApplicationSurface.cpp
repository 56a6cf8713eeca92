/*
 * Draws the application target with up to two effects: shockwaves, then a full-picture wave.
 * shockwave_start() claims a free slot in the parallel sWave arrays, onMain() advances the slots'
 * clocks and counts them in amount, and composite() passes those arrays to the shader. When waves
 * run, the picture is first built in shockWaveSurf, with worldSurf holding the world port;
 * otherwise the application target is drawn directly.
 */
#include "shell/ApplicationSurface.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace tess {

namespace {
constexpr float kClockStep = 0.001f;  ///< a running wave's clock advance a frame
constexpr float kWaveStep = 0.5f;     ///< the wave shader's clock advance a frame
constexpr float kNoWave = -10000;     ///< centre of a slot that never ran
const Color kClearColor{0, 0, 0, 0};

/// Makes `t` a live target of w x h, re-creating it when the platform dropped it.
void keepTarget(Renderer& r, TargetId& t, int w, int h) {
  // An id can outlive its target, so having one is not enough: the renderer is asked as well, and
  // a lost target gets a new id.
  if (t != kNone && r.targetExists(t)) {
    r.resizeTarget(t, w, h);
    return;
  }
  t = r.createTarget(w, h);
}
}  // namespace

void logic_applicationSurface::onCreate() {
  GameObject::onCreate();
  sWaveIndex.fill(0);
  sWaveX.fill(kNoWave);
  sWaveY.fill(kNoWave);
  time.fill(1);
  sWaveDeadTime.fill(0);
  counter = 0;
  amount = 0;
  wave_time = 0;
  shd_shockwave = game().effectShader("shd_shockwave.frag");
  shd_wave = game().effectShader("shd_wave.frag");
  // Both shaders are required: if either is missing, composite() draws the plain picture and
  // neither effect appears.
  supportsShader = (shd_shockwave != kNone && shd_wave != kNone) ? 1 : 0;
}

void logic_applicationSurface::onDestroy() {
  GameObject::onDestroy();
  Renderer& r = renderer();
  if (shockWaveSurf != kNone) r.freeTarget(shockWaveSurf);
  if (worldSurf != kNone) r.freeTarget(worldSurf);
  shockWaveSurf = worldSurf = kNone;
}

int logic_applicationSurface::shockwave_start(float cx, float cy, int deadTime) {
  for (int i = 0; i < SHOCKWAVE_COUNT; ++i) {
    if (sWaveIndex[size_t(i)] != 0) continue;
    // The clock is left as it is: a slot's first wave starts at 1, later ones at 0.
    sWaveIndex[size_t(i)] = 1;
    sWaveX[size_t(i)] = cx;
    sWaveY[size_t(i)] = cy;
    // An end time on the counter, not a duration. Started at counter 100 with deadTime 30, the
    // slot holds 130 and is freed when the counter reaches 131.
    sWaveDeadTime[size_t(i)] = counter + deadTime;
    return i;
  }
  return -1;
}

void logic_applicationSurface::onMain() {
  GameObject::onMain();
  ++counter;
  int running = 0;
  for (size_t i = 0; i < size_t(SHOCKWAVE_COUNT); ++i) {
    if (sWaveIndex[i] == 0) continue;
    // Counted before the end test, so a wave that ends in this step is still in amount until the
    // next one.
    ++running;
    time[i] += kClockStep;
    if (sWaveDeadTime[i] < counter) {
      sWaveIndex[i] = 0;
      time[i] = 0;
    }
  }
  amount = running;
}

void logic_applicationSurface::composite(Renderer& r) {
  const TargetId app = r.appTarget();
  if (state().graphics == 0 || app == kNone || !r.targetExists(app)) return;
  if (!supportsShader) {
    r.drawTarget(app, 0, 0, 1, 1, 0, colors::white, 1);
    return;
  }

  TargetId shown = app;
  if (amount != 0) {
    const Camera& world = engine().camera(0);
    const Rect& port = world.port;
    const int portW = std::max(1, int(std::lround(port.w))), portH = std::max(1, int(std::lround(port.h)));
    keepTarget(r, worldSurf, portW, portH);
    keepTarget(r, shockWaveSurf, r.targetWidth(app), r.targetHeight(app));

    // The world port on its own, so that the shader's coordinates are those of camera 0's view.
    r.setTarget(worldSurf);
    r.clear(kClearColor);
    // The negative offset moves the port's corner to the origin: with a port at (100, 40), the
    // pixel there lands at (0, 0).
    r.drawTarget(app, -port.x, -port.y, 1, 1, 0, colors::white, 1);
    r.resetTarget();

    r.setTarget(shockWaveSurf);
    r.clear(kClearColor);
    // The whole picture goes down first, without a shader, so that what lies outside the world
    // port is kept when the distorted port is drawn over it.
    r.drawTarget(app, 0, 0, 1, 1, 0, colors::white, 1);
    r.setShader(shd_shockwave);
    r.setUniform(shd_shockwave, "time", time.data(), SHOCKWAVE_COUNT);
    r.setUniform(shd_shockwave, "posX", sWaveX.data(), SHOCKWAVE_COUNT);
    r.setUniform(shd_shockwave, "posY", sWaveY.data(), SHOCKWAVE_COUNT);
    const float n = float(amount);
    r.setUniform(shd_shockwave, "amount", &n, 1);
    const float screen[2] = {world.view.w, world.view.h};
    r.setUniform(shd_shockwave, "screen", screen, 2);
    // The scale undoes the rounding of the target's size: a port 640.4 wide has a 640 pixel
    // target, drawn at 1.000625 to fill the port again.
    r.drawTarget(worldSurf, port.x, port.y, port.w / float(portW), port.h / float(portH), 0, colors::white, 1);
    r.setShader(kNone);
    r.resetTarget();
    shown = shockWaveSurf;
  }

  if (state().wave_shader != 0) {
    r.setShader(shd_wave);
    r.setUniform(shd_wave, "time", &wave_time, 1);
    // Advances here rather than in onMain(), so this clock stands still whenever the wave is not
    // drawn. The shader has already been given the value before the step.
    wave_time += kWaveStep;
  }
  r.drawTarget(shown, 0, 0, 1, 1, 0, colors::white, 1);
  r.setShader(kNone);
}

void logic_applicationSurface::dump(nlohmann::json& out) const {
  GameObject::dump(out);
  out["sWaveIndex"] = sWaveIndex;
  out["sWaveX"] = sWaveX;
  out["sWaveY"] = sWaveY;
  out["time"] = time;
  out["sWaveDeadTime"] = sWaveDeadTime;
  out["counter"] = counter;
  out["amount"] = amount;
  out["supportsShader"] = supportsShader;
  out["wave_time"] = wave_time;
  out["shockWaveSurf"] = shockWaveSurf;
  out["worldSurf"] = worldSurf;
}

}  // namespace tess
