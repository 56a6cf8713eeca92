// Whole frames of the game with the null renderer: the main menu and the sandbox scene as the
// headless runner drives them. Measures the game's own per-frame cost (logic and draw
// submission), without GL.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/runner/Runner.h"

namespace {

tess::RunnerOptions options(const std::string& dir) {
  tess::RunnerOptions o;
  o.configDir = dir;
  o.quietLog = true;
  o.assetDir = TESSALY_ASSET_DIR;
  return o;
}

void runScene(benchmark::State& st, const char* setup) {
  auto dir = std::filesystem::temp_directory_path() / "tessaly-bench-frame";
  std::filesystem::remove_all(dir);
  tess::Runner r(options(dir.string()));
  if (auto err = r.runScript(setup)) {
    st.SkipWithError(err->message.c_str());
    return;
  }
  for (auto _ : st) r.frames(1);
  std::filesystem::remove_all(dir);
}

void BM_MainMenuFrame(benchmark::State& st) { runScene(st, "answer no\nframes 2\n"); }
void BM_SandboxFrame(benchmark::State& st) {
  runScene(st, "answer no\nframes 2\nclick gui_general_bStartSandbox\nframes 2\n");
}

BENCHMARK(BM_MainMenuFrame);
BENCHMARK(BM_SandboxFrame);

}  // namespace

BENCHMARK_MAIN();
