/*
 * Answers questions about the current panel and entities from a JSON dump requested anew by each
 * helper call.
 */
#include "support/SandboxUiFixture.h"

#include <nlohmann/json.hpp>

namespace tess::test {

void test_panel_wall::dump(nlohmann::json& out) const {
  gui_layer::dump(out);
  out["refreshes"] = refreshes;
}

nlohmann::json SandboxUiFixture::panel() { return dump()["panel"]; }

std::string SandboxUiFixture::panelClass() {
  auto p = panel();
  return p.is_null() ? std::string() : p["class"].get<std::string>();
}

nlohmann::json SandboxUiFixture::field(const std::string& cls, const std::string& key, int k) {
  auto d = dump();
  const nlohmann::json* e = entity(d, cls, k);
  // Without a k-th entity the result is null; [] on a const json needs an existing key.
  return e ? (*e)[key] : nlohmann::json();
}

}  // namespace tess::test
