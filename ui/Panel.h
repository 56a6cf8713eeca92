#pragma once
// gui_layer: the base of every panel of the panel column. A panel owns its widgets, reloads
// their active states in refreshPanel and walks back up the menu tree in goBack.
#include "core/GameObject.h"

namespace tess {

class gui_layer : public GameObject {
 public:
  /// Recomputes which widgets of the panel are active.
  virtual void refreshPanel() {}
  /// The back command: the parent panel, or the question to leave the sandbox at the root.
  virtual void goBack() {}
};

/// Makes the current panel (every live panel; one exists at a time) run refreshPanel.
void refreshCurrentPanel(World& world);
/// Makes every live panel run goBack.
void panelsGoBack(World& world);

}  // namespace tess
