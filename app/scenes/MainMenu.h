#pragma once
// The main menu's own entities: the swinging title caption, the version label, the start
// button, and the back-key handler that both scenes hold.
#include <string>
#include <vector>

#include "ui/Button.h"

namespace tess {

/// logic_draw_caption: a text that swings 150 px right and back and swaps between its texts.
class logic_draw_caption : public GameObject {
 public:
  std::vector<std::string> text{""};
  float stepSize = 0.8f;
  Color c_col = colors::cyan;
  int text_swapTime = 4 * R;
  int text_index = 0;
  int text_i = 0;
  int moveBack = 0;
  float startX = 0;
  float xs = 1, ys = 1;

  void onCreate() override;
  void onMain() override;
  void onDraw(int camera) override;
  void dump(nlohmann::json& out) const override;
};

/// The game's name and its maker, in white.
class logic_draw_caption_AppName : public logic_draw_caption {
 public:
  void onCreate() override;
};

/// logic_draw_version: "v" and the version, in white.
class logic_draw_version : public GameObject {
 public:
  std::string version;
  void onCreate() override;
  void onDraw(int camera) override;
};

/// The main menu's start button: enters the sandbox.
class gui_general_bStartSandbox : public gui_button {
 public:
  void onCreate() override;
  void onClick() override;
};

/// logic_handyButtons: the back key. In the main menu it asks "End Game?", elsewhere every
/// panel goes back.
class logic_handyButtons : public GameObject {
 public:
  int msg_End = -1;
  void onMain() override;
  void onDialog(const DialogAnswer& a) override;
  void dump(nlohmann::json& out) const override;
};

/// A sprite shown on a layer (backgrounds, the alert card).
class misc_decoration : public GameObject {
 public:
  void onDraw(int camera) override;
};

/// Creates the main menu's contents.
void buildMainMenu(Engine& engine);

}  // namespace tess
