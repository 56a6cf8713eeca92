#pragma once
// The rotator panel (Logic > Rotator: pick button, speed slider, save) and the destroyer panel
// (Logic > Destroyer: pick button, save). A save gives the picked item its behaviour, toasts
// "Done" and opens the panel afresh. Both pick buttons free the world at once after a pick, so a
// tap on another element then opens that element's panel and leaves this one unsaved.
#include "logic/ItemPickButton.h"
#include "ui/Panel.h"
#include "ui/Slider.h"

namespace tess {

class map_item;

/// The common base: a pick button, optional slider, a save button, and the refresh rule.
class gui_layer_element_logic_behaviour : public gui_layer {
 public:
  Handle bSelectId, sSpeed, bFinish;

  void onCreate() override;
  void refreshPanel() override;

  /// The picked item while it exists, else nullptr.
  map_item* picked() const;
  /// Gives the item the panel's behaviour.
  virtual void giveBehaviour(map_item& /*item*/) {}
};

class gui_layer_element_logic_rot final : public gui_layer_element_logic_behaviour {
 public:
  void onCreate() override;
  void giveBehaviour(map_item& item) override;
};

class gui_layer_element_logic_des final : public gui_layer_element_logic_behaviour {
 public:
  void onCreate() override;
  void giveBehaviour(map_item& item) override;
};

class gui_layer_element_logic_rot_bSelectId final : public gui_itemPickButton {
 protected:
  const char* idleLabel() const override { return "Create Rotator"; }
};

class gui_layer_element_logic_des_bSelectId final : public gui_itemPickButton {
 protected:
  const char* idleLabel() const override { return "Create Destroyer"; }
};

/// The spin, degrees a second clockwise on screen, −600 to 600.
class gui_layer_element_logic_rot_sSpeed final : public gui_slider {
 public:
  void onCreate() override;
};

/// Saves the behaviour of the current panel on its picked item ("Done" even with nothing picked).
class gui_behaviourFinish : public gui_button {
 public:
  void onClick() override;
 protected:
  void setUp(const char* label);
};

class gui_layer_element_logic_rot_bFinishRotator final : public gui_behaviourFinish {
 public:
  void onCreate() override;
};

class gui_layer_element_logic_des_bFinishDestroyer final : public gui_behaviourFinish {
 public:
  void onCreate() override;
};

}  // namespace tess
