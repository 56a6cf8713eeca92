#include "shell/Benchmark.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "ui/TextUtil.h"

namespace tess {

void logic_benchmark::onCreate() {
  GameObject::onCreate();
  persistent = true;
  benchmarkState = 1;
  steps = 0;
  fpsSum = fpsRealSum = 0;
  // Shown from the first F7 on.
  visible = false;
  realText_.reserve(32);
  fpsText_.reserve(32);
}

void logic_benchmark::onMain() {
  GameObject::onMain();
  if (engine().input().keyReleased(Key::F7)) {
    visible = true;
    if (!benchmarkState) {
      steps = 0;
      fpsSum = fpsRealSum = 0;
      benchmarkState = 1;
    }
  }
  if (benchmarkState) measure(std::min(engine().fps(), double(R)), engine().fpsReal());
}

void logic_benchmark::measure(double fps, double fpsReal) {
  fpsSum += fps;
  fpsRealSum += fpsReal;
  // The old count against 6·R: past it, the sums become averages over every frame measured.
  const int old = steps++;
  if (old > 6 * R) {
    fpsSum /= steps;
    fpsRealSum /= steps;
    benchmarkState = 0;
  }
}

void logic_benchmark::onOverlay() {
  GameObject::onOverlay();
  // The labels reuse their storage: drawing them every frame allocates nothing.
  realText_.assign("fps_real: ").append(numberToText(fpsRealSum));
  fpsText_.assign("fps: ").append(numberToText(fpsSum));
  Renderer& r = renderer();
  r.setColor(colors::white);
  r.drawText(50, 100, realText_);
  r.drawText(50, 150, fpsText_);
  r.setColor(colors::black);
}

void logic_benchmark::dump(nlohmann::json& out) const {
  GameObject::dump(out);
  out["benchmarkState"] = benchmarkState;
  out["steps"] = steps;
  // Not the unthrottled rate: it is the machine's timing, and a dump must repeat exactly.
  out["fpsSum"] = fpsSum;
  out["visible"] = visible;
}

}  // namespace tess
