#pragma once
// Runs the game in-process through the headless runner, with its own settings folder.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "app/runner/Runner.h"
#include "support/TempDir.h"

namespace tess::test {

class RunnerFixture : public ::testing::Test {
 protected:
  TempDir dir;
  std::unique_ptr<Runner> runner;

  /// Writes configs.ini before the game starts.
  void writeSettings(const std::string& text) {
    std::ofstream f(dir.file("configs.ini"));
    f << text;
  }
  std::string readSettings() {
    std::ifstream f(dir.file("configs.ini"));
    return std::string(std::istreambuf_iterator<char>(f), {});
  }
  void start(uint64_t seed = 1) {
    RunnerOptions o;
    o.configDir = dir.path();
    o.assetDir = TESSALY_ASSET_DIR;
    o.seed = seed;
    o.quietLog = true;
    runner = std::make_unique<Runner>(o);
  }
  /// Runs script lines; a bad line fails the test.
  void run(const std::string& script) {
    auto err = runner->runScript(script);
    ASSERT_FALSE(err) << "line " << err->line << ": " << err->message;
  }
  nlohmann::json dump() { return runner->dump(); }

  static const nlohmann::json* entity(const nlohmann::json& d, const std::string& cls, int k = 0) {
    for (const auto& e : d["entities"])
      if (e["class"] == cls && k-- == 0) return &e;
    return nullptr;
  }
  static int count(const nlohmann::json& d, const std::string& cls) {
    int n = 0;
    for (const auto& e : d["entities"])
      if (e["class"] == cls) ++n;
    return n;
  }
  static bool layerVisible(const nlohmann::json& d, const std::string& name) {
    for (const auto& l : d["layers"])
      if (l["name"] == name) return l["visible"].get<bool>();
    ADD_FAILURE() << "no layer " << name;
    return false;
  }
};

}  // namespace tess::test
