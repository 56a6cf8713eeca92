#include "ui/GridButton.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace tess {

void gui_gridButton::onCreate() {
  gui_button::onCreate();
  // The grid sits at the origin of the button's layer until it opens.
  Entity* e = world().createByClass(gridClass(), 0, 0, layer);
  if (e && e->is<gui_grid>()) {
    grid = e->handle();
    onGridCreated(static_cast<gui_grid&>(*e));
  } else if (e) {
    world().destroy(e);
  }
}

void gui_gridButton::onDestroy() {
  gui_button::onDestroy();
  world().destroy(grid);
}

void gui_gridButton::onClick() {
  gui_button::onClick();
  world().each<gui_grid>([](gui_grid& g) { g.toggleGrid(); });
}

void gui_gridButton::dump(nlohmann::json& out) const {
  gui_button::dump(out);
  out["kind"] = "gridbutton";
  out["grid"] = grid.packed();
}

void gui_colorButton::onGridCreated(gui_grid& g) {
  g.grid_useColor = 1;
  g.grid_markCurrent = 1;
  color_index = g.grid_cell_id.empty() ? 0 : g.grid_cell_id.front();
}

void gui_colorButton::onClick() {
  // The grid opens with the colour in use framed (an element loaded into the panel may have
  // changed it since the last pick).
  if (gui_grid* g = gridEntity()) {
    const auto& ids = g->grid_cell_id;
    const auto at = std::find(ids.begin(), ids.end(), color_index);
    if (at != ids.end()) g->grid_currentId = int(at - ids.begin());
  }
  gui_gridButton::onClick();
}

void gui_colorButton::onDraw(int camera) {
  gui_gridButton::onDraw(camera);
  if (!drawsInCamera(camera)) return;
  Renderer& r = renderer();
  const auto& cols = state().water_colors;
  Color c = cols[size_t(std::clamp(color_index, 0, int(cols.size()) - 1))];
  r.setColor(c);
  r.setAlpha(alpha);
  r.drawRect(x - 25, y - 25, x + 25, y + 25, false);
  r.setAlpha(1);
  r.setColor(colors::black);
}

void gui_colorButton::dump(nlohmann::json& out) const {
  gui_gridButton::dump(out);
  out["kind"] = "colorbutton";
  out["color_index"] = color_index;
}

}  // namespace tess
