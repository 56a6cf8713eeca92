/*
 * Lays out a menu panel's buttons and gives each button its target and look. The panel asks the
 * registry by its own class name which buttons to create; each button then finds its own row the
 * same way and keeps the panel name that a tap hands to panelsChangeTo.
 */
#include "ui/MenuPanel.h"

#include <nlohmann/json.hpp>

#include "platform/app/Engine.h"

namespace tess {

void gui_layer_menu::onCreate() {
  gui_layer::onCreate();
  auto buttons = menuButtons(className());
  // The first row alone decides between the main and the category layout.
  bool labelled = !buttons.empty() && !buttons.front().label.empty();
  float top = labelled ? kMainButtonTop : kCategoryButtonTop;
  float step = labelled ? kMainButtonStep : kCategoryButtonStep;
  ClassRegistry& reg = engine().registry();
  for (size_t i = 0; i < buttons.size(); ++i) {
    const bool extra = labelled && i >= size_t(kMainTreeButtons);
    // On the main panel i = 5 gives 250 + 500 = 750, i = 6 gives 824 and i = 7 gives 924.
    const float rowY = extra ? kMainExtraButtonY + step * float(i - kMainTreeButtons) : top + step * float(i);
    Entity* b = addWidget(reg.find(std::string(buttons[i].cls)), centreX(), rowY);
    if (b && extra) {
      b->xscale *= kMainExtraButtonScaleX;
      b->yscale *= kMainExtraButtonScaleY;
    } else if (b && labelled) {
      b->yscale *= kMainTreeButtonScaleY;
    }
  }
}

void gui_menuButton::onCreate() {
  gui_button::onCreate();
  const MenuButtonInfo* info = menuButtonInfo(className());
  if (!info) return;
  opens = info->opens;
  std::string label(info->label);
  if (!info->icon.empty()) {
    ImageStore& images = engine().images();
    ImageId icon = images.find(std::string(info->icon));
    const Image* img = images.get(icon);
    if (img && !img->placeholder) {
      sprite = icon;
    } else if (const PanelInfo* target = panelInfo(opens)) {
      // No icon in the art set: name the target by the last part of its title instead.
      std::string_view t = target->title;
      // A title "A>B" gives "B"; one without '>' is used whole.
      label = std::string(t.substr(t.rfind('>') == std::string_view::npos ? 0 : t.rfind('>') + 1));
    }
  }
  if (!label.empty()) {
    text = label;
    text_enable = 1;
    resizeLabel();
  }
}

void gui_menuButton::onClick() {
  gui_button::onClick();
  panelsChangeTo(world(), opens);
}

void gui_menuButton::dump(nlohmann::json& out) const {
  gui_button::dump(out);
  out["opens"] = opens;
}

}  // namespace tess
