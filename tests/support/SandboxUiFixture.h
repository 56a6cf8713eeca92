#pragma once
// The sandbox scene through the in-process runner, with helpers for the panel column: the
// current panel, the toast, and a test panel that places the debug wall and shows a help card.
#include <string>

#include "support/RunnerFixture.h"
#include "ui/Panel.h"

namespace tess::test {

/// A panel of the test's own: it places map_debug_wall, has a help card, and counts refreshes.
class test_panel_wall : public gui_layer {
 public:
  int refreshes = 0;
  void onCreate() override {
    gui_layer::onCreate();
    layer_text = "Test>Wall";
    layer_before = "gui_layer_main";
    spawnObject_Id = "map_debug_wall";
    userhelp_caption = "test help";
  }
  void refreshPanel() override { ++refreshes; }
  void dump(nlohmann::json& out) const override;
};

class SandboxUiFixture : public RunnerFixture {
 protected:
  /// Starts the game without the performance question and enters the sandbox.
  void enterSandbox() {
    writeSettings("[settings]\nperformance_question=0\n");
    start();
    runner->engine().registry().add<test_panel_wall, gui_layer>("test_panel_wall");
    run("frames 1\nclick gui_general_bStartSandbox\nframes 2");
  }
  World& world() { return runner->engine().world(); }
  /// Replaces the current panel by one of class `cls`, as a menu button does, and lets it settle.
  void openPanel(const std::string& cls) {
    panelsChangeTo(world(), cls);
    runner->frames(2);
  }
  nlohmann::json panel();
  std::string panelClass();
  /// One field of the k-th live entity of a class.
  nlohmann::json field(const std::string& cls, const std::string& key, int k = 0);
};

}  // namespace tess::test
