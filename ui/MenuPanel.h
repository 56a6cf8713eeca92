#pragma once
// The menu panels of the menu tree (the main panel and the category panels) and their buttons.
// Each menu panel creates its buttons from the panel registry; each button opens one panel.
#include <string>
#include <string_view>

#include "ui/Button.h"
#include "ui/Panel.h"
#include "ui/PanelRegistry.h"

namespace tess {

/// A menu panel: its buttons top to bottom on the column's centre line.
class gui_layer_menu : public gui_layer {
 public:
  void onCreate() override;
};

/// A menu button: a tap replaces the current panel by the one the button opens. The main panel's
/// buttons carry text labels; the category buttons show icons.
class gui_menuButton : public gui_button {
 public:
  std::string opens;  ///< the panel class this button opens

  void onCreate() override;
  void onClick() override;
  void dump(nlohmann::json& out) const override;
};

/// The registry row of a menu button class, or nullptr.
const MenuButtonInfo* menuButtonInfo(std::string_view buttonCls);

/// y of the first main-panel button and the step between them.
inline constexpr float kMainButtonTop = 250, kMainButtonStep = 100;
/// The main panel's buttons after the menu tree's six ("Scenes") sit in the strip between the
/// sixth and the title, lower than the others so that the title stays clear, and narrower so
/// that the column's bottom-right corner stays free for the redo button. To fit that strip a
/// finger's height (60 units, 64 pixels) the six are a little lower than their art (72 units).
inline constexpr int kMainTreeButtons = 6;
inline constexpr float kMainTreeButtonScaleY = 0.9f;
inline constexpr float kMainExtraButtonY = 824, kMainExtraButtonScaleX = 0.78f, kMainExtraButtonScaleY = 0.75f;
/// y of the first category button and the step between them.
inline constexpr float kCategoryButtonTop = 300, kCategoryButtonStep = 140;

}  // namespace tess
