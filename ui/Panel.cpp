#include "ui/Panel.h"

namespace tess {

void refreshCurrentPanel(World& world) {
  world.each<gui_layer>([](gui_layer& p) { p.refreshPanel(); });
}

void panelsGoBack(World& world) {
  world.each<gui_layer>([](gui_layer& p) { p.goBack(); });
}

}  // namespace tess
