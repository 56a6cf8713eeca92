#pragma once
// Runs the game in-process through the headless runner, with its own settings folder. Dumps come
// back as JSON; only the tests that read their fields include the JSON header.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "app/runner/Runner.h"
#include "support/TempDir.h"

namespace tess::test {

class RunnerFixture : public ::testing::Test {
 protected:
  TempDir dir;
  std::unique_ptr<Runner> runner;
  /// A game the fixture starts starts as after a fresh install: the autosave a previous game of
  /// the test left in the folder is removed first, so that no "Continue where you left off?"
  /// comes up. Tests of the autosave keep it.
  bool keepLastSession = false;

  /// Writes configs.ini before the game starts.
  void writeSettings(const std::string& text);
  std::string readSettings();
  /// Starts the game; with `gl`, real frames off-screen (check the renderer: it may be null).
  void start(uint64_t seed = 1, bool gl = false);
  /// Runs script lines; a bad line fails the test.
  void run(const std::string& script);
  nlohmann::json dump();
  /// Clicks the start/stop button and runs one frame more.
  void startStop() { run("click gui_general_bStartStop\nframes 1"); }

  /// The toast's text, or "" when none is shown.
  std::string toastText();
  /// The floating texts now shown, by text.
  std::vector<std::string> floatingTexts();

  static const nlohmann::json* entity(const nlohmann::json& d, const std::string& cls, int k = 0);
  static int count(const nlohmann::json& d, const std::string& cls);
  static bool layerVisible(const nlohmann::json& d, const std::string& name);
  static std::string num(float v) { return std::to_string(v); }
};

}  // namespace tess::test
