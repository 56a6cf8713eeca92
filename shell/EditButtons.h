#pragma once
// The top-bar commands that act on the editor: undo, back, home and restart, and redo, which
// sits in the panel column's bottom-right corner beside the title (the top bar is full).
#include "ui/Button.h"

namespace tess {

/// Undoes the newest edit; active only while the undo stack holds entries.
class gui_general_bUndo : public gui_button {
 public:
  void onCreate() override;
  /// Ctrl+Z is a tap on the button (Ctrl+Shift+Z, a redo elsewhere, is not).
  void onMain() override;
  void onClick() override;
};

/// Applies the newest undone edit again; active only while there is something to redo.
class gui_general_bRedo : public gui_button {
 public:
  void onCreate() override;
  /// Ctrl+Y and Ctrl+Shift+Z are a tap on the button.
  void onMain() override;
  void onClick() override;
};

/// Leaves delete and cut mode, goes one panel back and ends the focus of the focused elements.
class gui_general_bReturn2LastLayer : public gui_button {
 public:
  void onCreate() override;
  void onClick() override;
};

/// Opens the root panel.
class gui_general_bHome : public gui_button {
 public:
  void onCreate() override;
  void onClick() override;
};

/// Asks "Restart ?" and starts the scene again on a yes.
class gui_general_bRestart : public gui_button {
 public:
  int question = -1;  ///< id of the pending question, or -1

  void onCreate() override;
  void onClick() override;
  void onDialog(const DialogAnswer& a) override;
  void dump(nlohmann::json& out) const override;
};

}  // namespace tess
