/*
 * Drives one in-process game for a test: settings go to a file in the test's folder, a runner is
 * built on that folder, and scripts then advance it. Results are read back from JSON dumps, either
 * fetched afresh or passed in by the caller. Settings must be written before the start, and
 * scripts and dumps need a started runner.
 */
#include "support/RunnerFixture.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "shell/SceneStore.h"

namespace tess::test {

void RunnerFixture::writeSettings(const std::string& text) {
  std::ofstream f(dir.file("configs.ini"));
  f << text;
}

std::string RunnerFixture::readSettings() {
  if (runner) runner->game().settings().flush();  // the game writes its settings behind the frame
  std::ifstream f(dir.file("configs.ini"));
  // Stream-buffer iterators keep whitespace and line breaks; a file that can't be opened gives "".
  return std::string(std::istreambuf_iterator<char>(f), {});
}

void RunnerFixture::start(uint64_t seed, bool gl) {
  if (runner && !keepLastSession) runner.reset();  // the game that ends leaves its autosave now
  if (!keepLastSession) {
    const std::string autosave = scenes_autosaveFileIn(dir.path() + "/");
    std::remove(autosave.c_str());
    std::remove(scenes_thumbOf(autosave).c_str());
  }
  RunnerOptions o;
  o.configDir = dir.path();
  o.assetDir = TESSALY_ASSET_DIR;
  o.seed = seed;
  o.gl = gl;
  o.quietLog = true;
  runner = std::make_unique<Runner>(o);
}

void RunnerFixture::run(const std::string& script) {
  auto err = runner->runScript(script);
  // The assertion leaves only this function, so the caller's next statements still run after a bad
  // line.
  ASSERT_FALSE(err) << "line " << err->line << ": " << err->message;
}

nlohmann::json RunnerFixture::dump() { return runner->dump(); }

std::string RunnerFixture::toastText() {
  auto t = dump()["toast"];
  return t.is_null() ? std::string() : t["text"].get<std::string>();
}

std::vector<std::string> RunnerFixture::floatingTexts() {
  std::vector<std::string> out;
  // Named so that the JSON outlives the loop that refers into it.
  const nlohmann::json d = dump();
  for (const auto& f : d["floating_texts"]) out.push_back(f["text"].get<std::string>());
  return out;
}

// The result points into `d`, so `d` must outlive it. `k` counts from 0 and drops only on a class
// match: k = 1 skips the first match and returns the second.
const nlohmann::json* RunnerFixture::entity(const nlohmann::json& d, const std::string& cls, int k) {
  for (const auto& e : d["entities"])
    if (e["class"] == cls && k-- == 0) return &e;
  return nullptr;
}

int RunnerFixture::count(const nlohmann::json& d, const std::string& cls) {
  int n = 0;
  for (const auto& e : d["entities"])
    if (e["class"] == cls) ++n;
  return n;
}

bool RunnerFixture::layerVisible(const nlohmann::json& d, const std::string& name) {
  for (const auto& l : d["layers"])
    if (l["name"] == name) return l["visible"].get<bool>();
  // An unknown name fails the test, so it can't pass for a hidden layer.
  ADD_FAILURE() << "no layer " << name;
  return false;
}

}  // namespace tess::test
