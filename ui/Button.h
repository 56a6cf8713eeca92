#pragma once
// gui_button: the push button of panels and menus. It raises onClick when a press that began on
// it while it was active is released on it (however long it was held, and not when the layout
// changed under the finger in between), keeps its label in a render target that is drawn
// again only when the text changes, and shows an inactive look at 80 % alpha.
#include <string>

#include "core/GameObject.h"

namespace tess {

class gui_button : public GameObject {
 public:
  std::string text;
  int text_enable = 0;
  int isActive = 1;
  int isActiveLastState = 1;
  int drawEnable = 0;
  TargetId surf_text = kNone;
  float surfWidth = 0, surfHeight = 0;

  void onCreate() override;
  void onMain() override;
  void onDraw(int camera) override;
  void onDestroy() override;
  void dump(nlohmann::json& out) const override;

  /// Runs when a press that began on the active button is released on it.
  virtual void onClick() {}
  virtual void onPress() {}
  virtual void onHold() {}
  /// Renders `text` into the label target (created at the text's size if missing).
  void renderLabel();
  /// Fits the label target to the current text and renders it.
  void resizeLabel();
  /// Draws the label target centred at (cx, cy), rendering it first if it was lost.
  void drawLabelAt(float cx, float cy, Color labelTint = colors::white);
  /// True when the pointer's world position lies in the button's bounding box (edges included).
  bool pointerOver() const;

 protected:
  PressLatch tap_;  ///< the press under way began on this button
  /// Whether this frame's world draw is one buttons draw in (camera 1, or no cameras).
  bool drawsInCamera(int camera) const;
};

}  // namespace tess
