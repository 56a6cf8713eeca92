#pragma once
// gui_checkBox: a two-frame toggle built on the button. Frame 0 is off, frame 1 on; a tap flips
// it. It always draws its own sprite, with an optional caption to its left.
#include "ui/Button.h"

namespace tess {

class gui_checkBox : public gui_button {
 public:
  int checkBoxState = 0;
  std::string checkBox_text;
  int checkBox_text_enable = 0;

  void onCreate() override;
  void onClick() override;
  void onDraw(int camera) override;
  void dump(nlohmann::json& out) const override;
  /// Sets the sprite frame to the state (code that writes checkBoxState calls it). The panel
  /// column's cached image holds the box's frame too, so a change asks for a new image.
  void syncImage();
  /// True for check boxes whose state decides whether other widgets of the panel are active.
  virtual bool refreshesPanel() const { return false; }
};

}  // namespace tess
