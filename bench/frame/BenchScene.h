#pragma once
// What the frame benchmarks share: the game started through the headless runner with a fresh
// settings folder, the performance question answered and the sandbox entered.
#include <filesystem>
#include <memory>
#include <string>

#include "app/runner/Runner.h"

namespace tess::bench {

/// The sandbox, settings in a fresh temporary folder named `name`; nothing when it cannot be entered.
inline std::unique_ptr<Runner> sandbox(const std::string& name) {
  const auto dir = std::filesystem::temp_directory_path() / name;
  std::filesystem::remove_all(dir);
  RunnerOptions o;
  o.configDir = dir.string();
  o.quietLog = true;
  o.assetDir = TESSALY_ASSET_DIR;  // the art (the drop image above all) and the shaders
  auto r = std::make_unique<Runner>(o);
  if (r->runScript("answer no\nframes 2\nclick gui_general_bStartSandbox\nframes 2\n")) return nullptr;
  return r;
}

}  // namespace tess::bench
