/*
 * Searches the world's elements for the physics element or item under the pointer, and marks a
 * picked one by its scale and a red arrow.
 */
#include "logic/Picking.h"

#include "core/Element.h"
#include "items/Item.h"

namespace tess {

namespace {
constexpr float kHighlightScale = 1.1f;
constexpr float kArrowHead = 100, kArrowLine = 5;
}  // namespace

bool pick_isConnectable(const map& m) { return m.par_isPhysics == 1; }

map* pick_connectableUnderPointer(World& w) {
  map* found = nullptr;
  w.each<map>([&](map& m) {
    // The search does not stop at a hit; a later one overwrites it.
    if (pick_isConnectable(m) && m.pointerHits(m.par_isFocusable)) found = &m;
  });
  return found;
}

map_item* pick_itemUnderPointer(World& w) {
  map_item* found = nullptr;
  w.each<map_item>([&](map_item& m) {
    if (m.par_isPhysics == 1 && m.pointerHits(m.par_isFocusable)) found = &m;
  });
  return found;
}

void pick_highlight(World& w, Handle h, bool on) {
  if (map* m = w.get<map>(h)) m->xscale = m->yscale = on ? kHighlightScale : 1.0f;
}

void pick_drawArrowTo(Engine& e, float x, float y) {
  const Rect& v = e.camera(0).view;
  // A view at (100, 0) of 800 by 600 starts the arrow at (900, 300).
  const float px = v.x + v.w, py = v.y + v.h / 2;
  Renderer& r = e.renderer();
  r.drawArrow(px, py, x, y, kArrowHead, 1);
  r.drawLine(px, py, x, y, kArrowLine);
}

}  // namespace tess
