#pragma once
// The top-bar toggles of the sandbox: start/stop, delete mode, terrain-cut mode and narrowing
// the panel column. Each shows its state in its image frame (0 off, 1 on), re-renders the cached
// panel image after a change and toasts the new state.
#include "ui/Button.h"

namespace tess {

/// Starts and stops the simulation.
class gui_general_bStartStop : public gui_button {
 public:
  void onCreate() override;
  void onClick() override;
};

/// Switches delete mode.
class gui_general_bDelete : public gui_button {
 public:
  void onCreate() override;
  void onClick() override;
};

/// Switches terrain-cut mode.
class gui_general_bCut : public gui_button {
 public:
  void onCreate() override;
  void onClick() override;
};

/// Narrows the panel column and shows it again.
class gui_general_bHideView : public gui_button {
 public:
  void onCreate() override;
  void onClick() override;
};

}  // namespace tess
