#include "items/ItemButton.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace tess {

void gui_itemButton::onCreate() {
  // The item frame, not the text button: its size is what the icon is fitted to.
  sprite = engine().images().find("spr_item_button");
  gui_gridButton::onCreate();
  text_enable = 0;
  updateIcon();
}

void gui_itemButton::updateIcon() {
  icon = kNone;
  iconScale = 1;
  iconForScale = xscale;
  const gui_itemGrid* g = itemGrid();
  if (!g) return;
  const int cell = g->cellOf(chosenItem());
  if (cell < 0) return;
  const ImageId img = g->grid_cell_images[size_t(cell)].image;
  const Image* im = engine().images().get(img);
  if (!im || im->frameW <= 0 || im->frameH <= 0) return;
  icon = img;
  iconScale = std::min(0.9f * spriteWidth() / float(im->frameW), 0.9f * spriteHeight() / float(im->frameH));
}

void gui_itemButton::onDraw(int camera) {
  gui_gridButton::onDraw(camera);
  if (!drawsInCamera(camera) || icon == kNone) return;
  const Image* im = engine().images().get(icon);
  if (!im) return;
  // Centre the image's frame on the button, wherever the image keeps its origin.
  // The column may have made the button smaller since (it fits a tall panel to the column).
  const float s = iconScale * (iconForScale != 0 ? xscale / iconForScale : 1.0f);
  const float ox = (float(im->frameW) / 2 - im->xorigin) * s, oy = (float(im->frameH) / 2 - im->yorigin) * s;
  renderer().drawSprite(icon, 0, x - ox, y - oy, s, s, 0, colors::white, alpha);
}

void gui_itemButton::dump(nlohmann::json& out) const {
  gui_gridButton::dump(out);
  out["kind"] = "itembutton";
  out["chosenItem"] = chosenItem();
  const Image* im = engine().images().get(icon);
  out["icon"] = im ? im->name : std::string();
  out["iconScale"] = iconScale;
}

}  // namespace tess
