#include "terrain/edge/EdgePanel.h"

#include "ui/Messages.h"

namespace tess {

void gui_layer_element_terrain_edge::onCreate() {
  gui_layer::onCreate();
  // The sweep crosses the middle of what the world view shows, wherever it has been moved to.
  const Rect& v = engine().camera(0).view;
  draw_userhelp_hand(engine(), v.x + 0.44f * v.w, v.y + 0.44f * v.h, v.x + 0.56f * v.w, v.y + 0.56f * v.h, 3 * R,
                     kEdgeHint);
}

}  // namespace tess
