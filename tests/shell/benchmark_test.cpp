// The frame-rate benchmark: one measurement of 6·R + 2 frames from its creation, another on each
// F7 released while none runs, and its two figures in the corner from the first F7 on.
#include <nlohmann/json.hpp>

#include "shell/Benchmark.h"
#include "support/RecordingRenderer.h"
#include "support/RunnerFixture.h"
#include "ui/TextUtil.h"

namespace tess::test {
namespace {

class Benchmark : public RunnerFixture {
 protected:
  void SetUp() override {
    writeSettings("[settings]\nperformance_question=0\n");
    start();
    Engine& e = runner->engine();
    auto rec = std::make_unique<RecordingRenderer>(e.images(), e.fonts());
    recorder = rec.get();
    e.setRenderer(std::move(rec));
  }
  logic_benchmark& bench() { return *runner->engine().world().first<logic_benchmark>(); }
  /// Releases F7 after holding it a few frames.
  void f7() { run("key F7 press\nframes 3\nkey F7 release\nframes 1"); }
  /// The overlay texts drawn in the last frame, by position.
  std::vector<DrawnItem> cornerTexts() {
    std::vector<DrawnItem> out;
    for (const DrawnItem& d : recorder->of("text"))
      if (d.camera == -1 && d.x1 == 50 && (d.y1 == 100 || d.y1 == 150)) out.push_back(d);
    return out;
  }
  RecordingRenderer* recorder = nullptr;
};

TEST_F(Benchmark, TheFirstMeasurementAveragesSixRPlusTwoFramesFromCreation) {
  logic_benchmark& b = bench();
  EXPECT_TRUE(b.persistent);
  EXPECT_EQ(b.benchmarkState, 1);
  // What the benchmark adds each frame is the rate the engine reports as that frame begins.
  double realSum = b.fpsRealSum;
  int frames = b.steps;
  while (b.benchmarkState == 1 && frames < 10 * R) {
    const double real = runner->engine().fpsReal();
    run("frames 1");
    if (b.benchmarkState == 1) realSum += real;
    else realSum = (realSum + real) / (frames + 1);
    ++frames;
  }
  EXPECT_EQ(b.benchmarkState, 0);
  EXPECT_EQ(b.steps, 6 * R + 2);
  EXPECT_EQ(frames, 6 * R + 2);
  EXPECT_DOUBLE_EQ(b.fpsSum, R);  // headless, every frame runs at the full rate
  EXPECT_NEAR(b.fpsRealSum, realSum, 1e-9 * realSum);
  EXPECT_GT(b.fpsRealSum, 0);
  // Averages stay put once measured.
  run("frames 30");
  EXPECT_EQ(b.steps, 6 * R + 2);
  EXPECT_DOUBLE_EQ(b.fpsSum, R);
}

TEST_F(Benchmark, F7ShowsTheFiguresAndStartsANewMeasurementOnlyWhenNoneRuns) {
  recorder->items.clear();
  run("frames 2");
  EXPECT_TRUE(cornerTexts().empty());  // out of the player's sight until asked for
  logic_benchmark& b = bench();
  f7();  // during the first measurement: shown, not restarted
  const int during = b.steps;
  EXPECT_GT(during, 4);
  EXPECT_EQ(b.benchmarkState, 1);
  recorder->items.clear();
  run("frames 1");
  auto texts = cornerTexts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].text.rfind("fps_real: ", 0), 0u);
  EXPECT_EQ(texts[1].text, "fps: " + numberToText(b.fpsSum));  // the running sum
  EXPECT_EQ(b.steps, during + 1);

  run("frames " + std::to_string(6 * R));
  ASSERT_EQ(b.benchmarkState, 0);
  recorder->items.clear();
  run("frames 1");
  texts = cornerTexts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[1].text, "fps: 60");  // the average
  f7();
  EXPECT_EQ(b.benchmarkState, 1);
  EXPECT_EQ(b.steps, 1);  // the release frame starts it and is its first
  EXPECT_DOUBLE_EQ(b.fpsSum, R);
  // It lives across scenes, measurement and all.
  run("click gui_general_bStartSandbox\nframes 1");
  EXPECT_EQ(&bench(), &b);
  EXPECT_EQ(b.steps, 4);
}

}  // namespace
}  // namespace tess::test
