#include "support/RunnerFixture.h"

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

namespace tess::test {

void RunnerFixture::writeSettings(const std::string& text) {
  std::ofstream f(dir.file("configs.ini"));
  f << text;
}

std::string RunnerFixture::readSettings() {
  std::ifstream f(dir.file("configs.ini"));
  return std::string(std::istreambuf_iterator<char>(f), {});
}

void RunnerFixture::start(uint64_t seed) {
  RunnerOptions o;
  o.configDir = dir.path();
  o.assetDir = TESSALY_ASSET_DIR;
  o.seed = seed;
  o.quietLog = true;
  runner = std::make_unique<Runner>(o);
}

void RunnerFixture::run(const std::string& script) {
  auto err = runner->runScript(script);
  ASSERT_FALSE(err) << "line " << err->line << ": " << err->message;
}

nlohmann::json RunnerFixture::dump() { return runner->dump(); }

std::string RunnerFixture::toastText() {
  auto t = dump()["toast"];
  return t.is_null() ? std::string() : t["text"].get<std::string>();
}

std::vector<std::string> RunnerFixture::floatingTexts() {
  std::vector<std::string> out;
  const nlohmann::json d = dump();
  for (const auto& f : d["floating_texts"]) out.push_back(f["text"].get<std::string>());
  return out;
}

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
  ADD_FAILURE() << "no layer " << name;
  return false;
}

}  // namespace tess::test
