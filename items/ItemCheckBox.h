#pragma once
// gui_itemCheckBox: a check box of the item panels. It sits 25 pixels right of the place its
// panel gives it (its caption is drawn to its left), starts unticked and shows its caption.
// Concrete boxes set checkBox_text before this creation runs, and say whether a tap re-applies
// their panel's rule of which widgets are active.
#include "ui/CheckBox.h"

namespace tess {

/// A captioned check box of an item panel.
class gui_itemCheckBox : public gui_checkBox {
 public:
  void onCreate() override {
    x += 25;
    gui_checkBox::onCreate();
    checkBoxState = 0;
    syncImage();
    checkBox_text_enable = 1;
  }
};

/// A check box with a fixed caption; `Refreshes` makes a tap run the panel's refreshPanel.
template <const char* Caption, bool Refreshes>
class gui_captionCheckBox : public gui_itemCheckBox {
 public:
  void onCreate() override {
    checkBox_text = Caption;
    gui_itemCheckBox::onCreate();
  }
  bool refreshesPanel() const override { return Refreshes; }
};

/// The same, starting ticked.
template <const char* Caption, bool Refreshes>
class gui_tickedCheckBox : public gui_captionCheckBox<Caption, Refreshes> {
 public:
  void onCreate() override {
    gui_captionCheckBox<Caption, Refreshes>::onCreate();
    this->checkBoxState = 1;
    this->syncImage();
  }
};

}  // namespace tess
