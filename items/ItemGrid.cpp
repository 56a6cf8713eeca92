/*
 * Fills a pick grid with one cell per rigid item kind and repaints its image with cards. The table
 * order from itemKinds fixes the cell indices, and class ids link a cell to its element class in
 * both directions. Drawing first checks whether the grid image is new, paints it if so, then lets
 * the plain grid draw it.
 */
#include "items/ItemGrid.h"

#include <algorithm>

#include "items/ItemButton.h"
#include "items/ItemShapes.h"

namespace tess {

void gui_itemGrid::onCreate() {
  gui_grid::onCreate();
  grid_default_cell_w = grid_default_cell_h = 200;
  grid_cellsX = 5;
  ImageStore& images = engine().images();
  const ClassRegistry& reg = engine().registry();
  for (const ItemKind& k : itemKinds())
    addImageCell(images.find(std::string(k.image)), reg.find(std::string(k.cls)));
  card_ = images.find("spr_item_cell");
}

// Should several buttons name this grid as theirs, the last one visited wins.
std::string gui_itemGrid::ownerChoice() const {
  std::string cls;
  const Handle self = handle();
  world().each<gui_itemButton>([&](gui_itemButton& b) {
    if (b.grid == self) cls = b.chosenItem();
  });
  return cls;
}

void gui_itemGrid::paintCards() {
  Renderer& r = renderer();
  const ImageStore& images = engine().images();
  const int n = cellCount();
  if (n == 0 || grid_cellsX <= 0 || grid_cell_w <= 0 || grid_cell_h <= 0) return;
  // One scale for every item, as the plain grid has it, a little smaller so each sits on its card.
  constexpr float kOnCard = 0.82f;
  // The tightest fit of all images wins. In a 200 x 200 cell a 400 x 200 image allows 0.5 and a
  // 100 x 100 one allows 2, so both use 0.5 * 0.82 = 0.41.
  float scale = 0;
  bool first = true;
  for (const Cell& c : grid_cell_images)
    if (const Image* img = images.get(c.image); img && img->frameW > 0 && img->frameH > 0) {
      const float s = std::min(grid_cell_w / float(img->frameW), grid_cell_h / float(img->frameH));
      scale = first ? s : std::min(scale, s);
      first = false;
    }
  scale *= kOnCard;
  const int chosen = cellOf(ownerChoice());
  const Image* cardImg = images.get(card_);
  Color keep = r.color();
  r.setTarget(grid_surf);
  r.clear(Color{0x40, 0x40, 0x40, uint8_t(0.3 * 255 + 0.5)});
  for (int i = 0; i < n; ++i) {
    // With five cells a row, index 7 is column 2, row 1: at 200 pixels a cell its corner is (400,
    // 200).
    const float cx = float(i % grid_cellsX) * grid_cell_w, cy = float(i / grid_cellsX) * grid_cell_h;
    if (cardImg && cardImg->frameW > 0 && !cardImg->placeholder)
      r.drawSprite(card_, i == chosen ? 1 : 0, cx + cardImg->xorigin * grid_cell_w / float(cardImg->frameW),
                   cy + cardImg->yorigin * grid_cell_h / float(cardImg->frameH), grid_cell_w / float(cardImg->frameW),
                   grid_cell_h / float(cardImg->frameH), 0, colors::white, 1);
    const ImageId id = grid_cell_images[size_t(i)].image;
    if (const Image* img = images.get(id)) {
      // The sprite is placed by its origin, so the scaled origin is added to the margin that
      // centres it.
      const float dw = float(img->frameW) * scale, dh = float(img->frameH) * scale;
      r.drawSprite(id, 0, cx + (grid_cell_w - dw) / 2 + img->xorigin * scale,
                   cy + (grid_cell_h - dh) / 2 + img->yorigin * scale, scale, scale, 0, colors::white, 1);
    }
  }
  r.resetTarget();
  r.setColor(keep);
}

// The highlighted card shows the choice at painting time and stays so until the image is made
// again.
void gui_itemGrid::onDraw(int camera) {
  // A fresh grid image (opened, or made again after a loss) gets its cards once.
  if (!grid_isActive || !renderer().targetExists(grid_surf)) {
    painted_ = false;
  } else if (!painted_) {
    paintCards();
    painted_ = true;
  }
  gui_grid::onDraw(camera);
}

std::string gui_itemGrid::cellClass(int index) const {
  if (index < 0 || index >= cellCount()) return {};
  const int id = grid_cell_id[size_t(index)];
  return id == kNoClass ? std::string() : engine().registry().name(id);
}

int gui_itemGrid::cellOf(const std::string& cls) const {
  const ClassId id = engine().registry().find(cls);
  // Without this return an unknown class would match a cell whose own class is not registered.
  if (id == kNoClass) return -1;
  for (int i = 0; i < cellCount(); ++i)
    if (grid_cell_id[size_t(i)] == id) return i;
  return -1;
}

}  // namespace tess
