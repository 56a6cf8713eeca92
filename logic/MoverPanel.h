#pragma once
// gui_layer_element_logic_mov: the mover panel (Logic > Mover). Top to bottom: the item pick
// button, the create/reset path button, the three end-mode check boxes (loop, oscillate,
// restart, of which at most one is ticked), the speed slider and the save button.
#include "logic/ItemPickButton.h"
#include "ui/CheckBox.h"
#include "ui/Panel.h"
#include "ui/Slider.h"

namespace tess {

class map_item;

class gui_layer_element_logic_mov final : public gui_layer {
 public:
  Handle bSelectId, bCreatePath, rClosed, rBounce, rRestart, sSpeed, bFinishPath;

  void onCreate() override;
  void refreshPanel() override;
  void dump(nlohmann::json& out) const override;

  /// The picked item while it exists, else nullptr.
  map_item* picked() const;
  /// The end mode the check boxes give: restart × 1 + loop × 2 + oscillate × 3.
  int endMode() const;
  /// The speed slider's value (its default when the slider is gone).
  float speed() const;
};

/// Picks the item that gets the mover; the world stays frozen after the pick for the path.
class gui_layer_element_logic_mov_bSelectId final : public gui_itemPickButton {
 protected:
  const char* idleLabel() const override { return "Create Mover"; }
  const char* pickLabel() const override { return "Select Item"; }
  bool keepsFreezeAfterPick() const override { return true; }
};

/// Begins the path ("Create Path"), and after that begins it again ("Reset Path").
class gui_layer_element_logic_mov_bCreatePath final : public gui_button {
 public:
  void onCreate() override;
  void onClick() override;
};

/// An end-mode check box: ticking or unticking one refreshes which others may be ticked.
class gui_moverEndBox : public gui_checkBox {
 public:
  bool refreshesPanel() const override { return true; }
 protected:
  void setCaption(const char* caption, int on);
};

/// "Loop": from the last point straight on to the first (ticked when the panel opens).
class gui_layer_element_logic_mov_rClosed final : public gui_moverEndBox {
 public:
  void onCreate() override;
};

/// "oscillate": back along the path and forth again.
class gui_layer_element_logic_mov_rBounce final : public gui_moverEndBox {
 public:
  void onCreate() override;
};

/// "restart": put back on the first point at once.
class gui_layer_element_logic_mov_rRestart final : public gui_moverEndBox {
 public:
  void onCreate() override;
};

/// The fraction of a segment covered a frame, 0.001 to 0.4.
class gui_layer_element_logic_mov_sSpeed final : public gui_slider {
 public:
  void onCreate() override;
};

/// Saves the mover, toasts "Done" and opens the panel afresh.
class gui_layer_element_logic_mov_bFinishPath final : public gui_button {
 public:
  void onCreate() override;
  void onClick() override;
};

/// The current panel if it is the mover panel, else nullptr.
gui_layer_element_logic_mov* moverPanel(World& world);

}  // namespace tess
