#pragma once
// The panel registry and the menu tree: every panel class with its title, back target, the
// element class it places and its help image, and every menu button with the panel it opens.
// Panels are opened by class name; a class that is not registered is refused with one log line.
#include <span>
#include <string>
#include <string_view>

#include "platform/scene/Entity.h"

namespace tess {

class Engine;
class gui_layer;

/// One row of the panel registry.
struct PanelInfo {
  std::string_view cls;          ///< panel class
  std::string_view title;        ///< layer_text
  std::string_view back;         ///< layer_before: a class, "return", or empty
  std::string_view places;       ///< spawnObject_Id, or empty
  std::string_view help;         ///< help image name, or empty
  std::string_view helpCaption;  ///< the help card's caption
};

/// One menu button: its class, its label (empty for icon buttons), the panel it opens, its icon.
struct MenuButtonInfo {
  std::string_view cls;
  std::string_view label;
  std::string_view opens;
  std::string_view icon;
};

/// Every panel of the game.
std::span<const PanelInfo> panelRegistry();
/// The registry row of a panel class, or nullptr.
const PanelInfo* panelInfo(std::string_view cls);
/// The menu buttons of a menu panel, top to bottom (empty for other panels).
std::span<const MenuButtonInfo> menuButtons(std::string_view panelCls);

/// Creates a panel of a registered class at (x, y) on a layer (the sandbox controller opens the
/// root panel "gui_layer_main" this way). nullptr and one log line for an unknown class.
gui_layer* openPanel(Engine& engine, const std::string& cls, float x, float y, LayerId layer);

/// Registers the menu panels and menu buttons.
void registerPanelClasses(ClassRegistry& r);
/// Registers a plain panel (title and back button only) for every registry row whose class no
/// folder has registered yet. Runs after every other registration, so real panels win.
void registerPanelPlaceholders(ClassRegistry& r);

}  // namespace tess
