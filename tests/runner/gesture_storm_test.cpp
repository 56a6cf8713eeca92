// Any sequence of taps and gestures leaves the game standing: seeded storms of taps on the panel
// column and the world, drags, two-finger gestures, the wheel, keys and dialog answers, with
// the simulation started and stopped along the way. Run under the sanitizers this catches
// memory faults that no single scripted path reaches.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>
#include <nlohmann/json.hpp>

#include "liquid/LiquidOps.h"
#include "support/Dice.h"
#include "support/RunnerFixture.h"

namespace tess::test {
namespace {

std::string point(float x, float y) { return std::to_string(int(x)) + " " + std::to_string(int(y)); }

/// One random gesture as runner lines, with the frames it takes.
std::string gesture(Dice& d) {
  const int kind = d.below(100);
  const auto column = [&] { return point(d.in(1200, 1600), d.in(0, 900)); };
  const auto world = [&] { return point(d.in(0, 1200), d.in(0, 900)); };
  if (kind < 40) return "tap " + column() + "\n";
  if (kind < 58) return "tap " + world() + "\n";
  if (kind < 70) return "drag " + world() + " " + world() + " " + std::to_string(1 + d.below(6)) + "\n";
  if (kind < 78) {
    // Along a slider row of the column.
    const float y = d.in(0, 900);
    return "drag " + point(d.in(1200, 1600), y) + " " + point(d.in(1200, 1600), y) + " 3\n";
  }
  if (kind < 82) {
    return "press " + world() + "\nframes 1\ntouch2 press " + world() + "\nframes 1\npinch begin\npinch " +
           std::to_string(d.in(0.5f, 2.0f)) + "\ntouch2 move " + world() + "\nframes 2\npinch end\ntouch2 release\n" +
           "release\n";
  }
  if (kind < 86) return std::string("wheel ") + (d.below(2) ? "up" : "down") + "\n";
  if (kind < 90) {
    static const char* keys[] = {"Backspace", "Enter", "F3", "Space"};
    return std::string("key ") + keys[d.below(4)] + "\n";
  }
  if (kind < 97) return std::string("answer ") + (d.below(3) == 0 ? "yes" : "no") + "\n";
  return "click gui_general_bStartStop\n";
}

class GestureStorm : public RunnerFixture {};

TEST_F(GestureStorm, NoSequenceOfGesturesBreaksTheGame) {
  for (uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    runner.reset();
    std::filesystem::remove(dir.file("configs.ini"));  // each seed from a first start
    start(seed);
    run("answer no\nframes 2\nclick gui_general_bStartSandbox\nframes 2\n");
    Dice d(seed);
    int applied = 0, tried = 0;
    for (int i = 0; i < 600 && !runner->quitRequested(); ++i, ++tried) {
      std::string lines = gesture(d);
      if (d.below(3) == 0) {
        // Or a press of one of the buttons that exist now, so the storm reaches every panel.
        const nlohmann::json state = dump();
        std::vector<std::string> buttons;
        for (const auto& e : state["entities"]) {
          const std::string cls = e["class"];
          if (cls.rfind("gui_", 0) == 0 && cls.find("_b") != std::string::npos) buttons.push_back(cls);
        }
        if (!buttons.empty()) lines = "click " + buttons[size_t(d.below(int(buttons.size())))] + "\n";
      }
      lines += "frames " + std::to_string(1 + d.below(4)) + "\n";
      // A click on a button that is not shown is refused by the runner: that is no fault.
      if (!runner->runScript(lines)) ++applied;
      if (i % 50 == 49) {
        // The state stays sound as it goes: liquid within its limit, every entity at a
        // finite place, one of the two scenes showing.
        World& w = runner->engine().world();
        EXPECT_LE(liquid_count(w), runner->game().state().water_count);
        const nlohmann::json state = dump();
        const std::string scene = state["scene"];
        EXPECT_TRUE(scene == "tessaly_room_sandbox" || scene == "tessaly_room_mainMenu") << scene;
        for (const auto& e : state["entities"]) {
          if (!e.contains("x")) continue;
          ASSERT_TRUE(e["x"].is_number() && std::isfinite(e["x"].get<double>())) << e.dump();
          ASSERT_TRUE(e["y"].is_number() && std::isfinite(e["y"].get<double>())) << e.dump();
        }
      }
    }
    EXPECT_GT(applied, tried / 2) << "most gestures reach the game";
  }
}

}  // namespace
}  // namespace tess::test
