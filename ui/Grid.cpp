/*
 * Draws a grid of colour or image cells once into a render target, shows that target while the
 * grid is open, and turns a tap on a cell into a choice. toggleGrid sets the cell size from the
 * zoom, renders, and only then centres the grid, because rendering may lower the column count.
 * Drawing and hit test share grid_x, grid_y and the cell size, so picture and tap areas agree. A
 * choice is stored as the cell's position in the lists, not as its id.
 */
#include "ui/Grid.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace tess {

namespace {
const Color kSwatchEdge = Color::rgb(0xF2F5F7, 110);
const Color kCurrentFrame = Color::rgb(0xFFB23F);  // the accent of what is on or chosen
}  // namespace

void gui_grid::onCreate() {
  GameObject::onCreate();
  phaseOrder = -1;  // owns the pointer: picks before anything else reads the release
  grid_default_cell_w = grid_default_cell_h = 200;
}

void gui_grid::onDestroy() {
  GameObject::onDestroy();
  grid_cell_images.clear();
  grid_cell_id.clear();
  if (grid_surf != kNone) renderer().freeTarget(grid_surf);
  grid_surf = kNone;
  state().freezeInput = 0;
}

void gui_grid::addImageCell(ImageId img, int id) {
  grid_cell_images.push_back(Cell{img, colors::white});
  grid_cell_id.push_back(id);
}

void gui_grid::addColorCell(Color c, int id) {
  grid_cell_images.push_back(Cell{kNone, c});
  grid_cell_id.push_back(id);
}

float gui_grid::imageHeight() const {
  int n = cellCount();
  int cols = std::max(1, std::min(grid_cellsX, std::max(1, n)));
  // Rounds up to whole rows: 7 cells in 3 columns give (7 + 2) / 3 = 3. No cells give 0 rows and
  // so height 0.
  int rows = (n + cols - 1) / cols;
  return grid_cell_h * float(rows);
}

void gui_grid::toggleGrid() {
  grid_isActive = grid_isActive ? 0 : 1;
  float z = float(state().zoom_level);
  grid_cell_w = grid_default_cell_w * z;
  grid_cell_h = grid_default_cell_h * z;
  renderGrid();
  Rect view = engine().usesCameras() ? engine().camera(0).view
                                     : Rect{0, 0, float(engine().sceneWidth()), float(engine().sceneHeight())};
  grid_x = view.x + view.w / 2 - imageWidth() / 2;
  grid_y = view.y + view.h / 2 - imageHeight() / 2;
}

void gui_grid::renderGrid() {
  Renderer& r = renderer();
  int n = cellCount();
  // The clamp is kept in the field, so imageWidth and cellUnderPointer count the same columns as
  // the drawing: 3 cells with 5 columns asked for make a grid 600 wide at a cell width of 200, not
  // 1000.
  if (grid_cellsX > n) grid_cellsX = n;
  if (grid_surf != kNone) r.freeTarget(grid_surf);
  grid_surf = kNone;
  // When onDraw asked for the render, this return leaves renderPending_ set, so an empty grid is
  // not tried again every frame.
  if (n == 0 || grid_cellsX <= 0) return;
  int rows = (n + grid_cellsX - 1) / grid_cellsX;
  int w = std::max(1, int(std::lround(grid_cell_w * float(grid_cellsX))));
  int h = std::max(1, int(std::lround(grid_cell_h * float(rows))));
  grid_surf = r.createTarget(w, h);
  r.setTarget(grid_surf);
  r.clear(Color{0x40, 0x40, 0x40, uint8_t(0.3 * 255 + 0.5)});
  // One scale for every image cell: the smallest that fits each image into its cell.
  float scale = 0;
  bool first = true;
  if (!grid_useColor) {
    for (const Cell& c : grid_cell_images) {
      const Image* img = engine().images().get(c.image);
      if (!img || img->frameW <= 0 || img->frameH <= 0) continue;
      float s = std::min(grid_cell_w / float(img->frameW), grid_cell_h / float(img->frameH));
      // Cells of 200 x 200 with images of 100 x 50 and 400 x 200 give 2 and 0.5, so both are drawn
      // at 0.5.
      scale = first ? s : std::min(scale, s);
      first = false;
    }
  }
  Color keep = r.color();
  for (int i = 0; i < n; ++i) {
    float cx = float(i % grid_cellsX) * grid_cell_w;
    float cy = float(i / grid_cellsX) * grid_cell_h;
    const Cell& c = grid_cell_images[size_t(i)];
    if (grid_useColor) {
      const float x1 = cx + grid_cell_w * 0.1f, y1 = cy + grid_cell_h * 0.1f;
      const float x2 = cx + grid_cell_w * 0.9f, y2 = cy + grid_cell_h * 0.9f;
      r.setColor(c.color);
      r.drawRect(x1, y1, x2, y2, false);
      // A light edge, so that black and the dark greys stand out from the dark backdrop.
      r.setColor(kSwatchEdge);
      r.drawRect(x1, y1, x2, y2, true);
      r.drawRect(x1 + 1, y1 + 1, x2 - 1, y2 - 1, true);
    } else if (const Image* img = engine().images().get(c.image)) {
      // Centre the frame in its cell, whatever the image's origin.
      float dw = float(img->frameW) * scale, dh = float(img->frameH) * scale;
      float ox = cx + (grid_cell_w - dw) / 2 + img->xorigin * scale;
      float oy = cy + (grid_cell_h - dh) / 2 + img->yorigin * scale;
      r.drawSprite(c.image, 0, ox, oy, scale, scale, 0, colors::white, 1);
    }
  }
  if (grid_markCurrent && grid_currentId >= 0 && grid_currentId < n) {
    // The current choice: an amber frame in the gap round its cell's swatch or image.
    const float cx = float(grid_currentId % grid_cellsX) * grid_cell_w;
    const float cy = float(grid_currentId / grid_cellsX) * grid_cell_h;
    // At a cell width of 200 the gap is 4 and the frame 11 thick: outlines at insets 4 to 14,
    // clear of a swatch that starts at 20.
    const float g = std::max(1.0f, std::round(grid_cell_w * 0.02f));
    const float thick = std::max(2.0f, std::round(grid_cell_w * 0.055f));
    r.setColor(kCurrentFrame);
    for (float k = 0; k < thick; k += 1)
      r.drawRect(cx + g + k, cy + g + k, cx + grid_cell_w - g - k, cy + grid_cell_h - g - k, true);
  }
  r.setColor(keep);
  r.resetTarget();
  renderPending_ = false;
}

void gui_grid::onMain() {
  GameObject::onMain();
  // Set before the tap is handled, so input stays frozen on the frame that picks a cell; the next
  // onMain lifts it.
  state().freezeInput = grid_isActive;
  if (!grid_isActive) return;
  const PointerState& p = engine().input().pointer();
  if (!p.pressed && !p.released) return;
  // A cell is chosen by a press and a release on that same cell.
  const int index = cellUnderPointer();
  if (p.pressed) pressCell_ = index;
  // The index >= 0 test matters: a press and a release both outside the grid compare equal at -1.
  if (!cellTap_.tap(p, index >= 0 && index == pressCell_)) return;
  // Set before toggleGrid, which renders with the new choice and closes the grid; onCellChosen
  // then runs on a closed grid.
  grid_currentId = index;
  toggleGrid();
  onCellChosen();
}

int gui_grid::cellUnderPointer() const {
  Vec2 w = game().pointerWorld();
  float dx = w.x - grid_x, dy = w.y - grid_y;
  if (dx <= 0 || dy <= 0 || dx >= imageWidth() || dy >= imageHeight()) return -1;
  if (grid_cell_w <= 0 || grid_cell_h <= 0) return -1;
  // With 3 columns of 200 x 200 cells, dx 450 and dy 250 give 3 * 1 + 2 = 5; in a grid of 5 cells
  // that is the blank slot of the last row, hence the check below.
  int index = grid_cellsX * int(std::floor(dy / grid_cell_h)) + int(std::floor(dx / grid_cell_w));
  return index >= 0 && index < cellCount() ? index : -1;
}

void gui_grid::onDraw(int camera) {
  GameObject::onDraw(camera);
  if (!grid_isActive) return;
  Renderer& r = renderer();
  if (!r.targetExists(grid_surf)) {
    // A lost image is rendered again and shown from the next frame on.
    if (!renderPending_) {
      renderPending_ = true;
      renderGrid();
    }
    return;
  }
  r.drawTarget(grid_surf, grid_x, grid_y, 1, 1, 0, colors::white, 1);
}

void gui_grid::dump(nlohmann::json& out) const {
  GameObject::dump(out);
  out["kind"] = "grid";
  out["grid_isActive"] = grid_isActive;
  out["grid_useColor"] = grid_useColor;
  out["grid_currentId"] = grid_currentId;
  out["grid_markCurrent"] = grid_markCurrent;
  out["grid_cellsX"] = grid_cellsX;
  out["grid_cell_w"] = grid_cell_w;
  out["grid_cell_h"] = grid_cell_h;
  out["grid_x"] = grid_x;
  out["grid_y"] = grid_y;
  out["cells"] = cellCount();
  out["grid_cell_id"] = grid_cell_id;
}

}  // namespace tess
