/*
 * Runs a pick mode on one button: a click flips state, and while it is on a release over an item
 * stores that item's handle in inst. Each click copies state into freezeInput, but a pick may part
 * the two: unless keepsFreezeAfterPick returns true, freezeInput drops to 0 while state stays 1.
 * The ring is therefore still drawn, and a later release on another item replaces the pick.
 */
#include "logic/ItemPickButton.h"

#include <nlohmann/json.hpp>

#include "items/Item.h"
#include "logic/PanelRows.h"
#include "logic/Picking.h"
#include "ui/Messages.h"
#include "ui/Panel.h"

namespace tess {

namespace {
constexpr const char* kNoItems = "no items found!";
constexpr const char* kDone = "Done...";
}  // namespace

void gui_itemPickButton::onCreate() {
  gui_button::onCreate();
  xscale = yscale = kLogicButtonScale;
  inst = Handle{};
  state = 0;
  panelRow_label(*this, idleLabel());
}

void gui_itemPickButton::onDestroy() {
  gui_button::onDestroy();
  // Leaving the panel, saved or not, gives the world its taps back.
  GameObject::state().freezeInput = 0;
}

map_item* gui_itemPickButton::picked() const { return world().get<map_item>(inst); }


void gui_itemPickButton::onClick() {
  gui_button::onClick();
  state = state ? 0 : 1;
  // Once an item is picked, clicks leave the label alone, so "Done..." stays while the mode is
  // switched off and on.
  if (!picked()) {
    if (!state) {
      panelRow_label(*this, idleLabel());
    } else if (world().count<map_item>() > 0) {
      panelRow_label(*this, pickLabel());
    } else {
      panelRow_label(*this, kNoItems);
      toast(engine(), kNoItems);
    }
  }
  GameObject::state().freezeInput = state;
  refreshCurrentPanel(world());
}

void gui_itemPickButton::onEnd() {
  gui_button::onEnd();
  if (!state || !engine().input().pointer().released) return;
  World& w = world();
  map_item* item = pick_itemUnderPointer(w);
  // A release over empty ground keeps the earlier pick.
  if (!item) return;
  inst = item->handle();
  panelRow_label(*this, kDone);
  if (!keepsFreezeAfterPick()) GameObject::state().freezeInput = 0;
  refreshCurrentPanel(w);
}

void gui_itemPickButton::onDraw(int camera) {
  gui_button::onDraw(camera);
  if (!state) return;
  Renderer& r = renderer();
  r.setColor(colors::red);
  if (const map_item* item = picked()) {
    r.drawCircle(item->x, item->y, item->spriteWidth(), true);
  } else {
    Engine& e = engine();
    world().each<map_item>([&](map_item& m) { pick_drawArrowTo(e, m.x, m.y); });
  }
  r.setColor(colors::black);
}

void gui_itemPickButton::dump(nlohmann::json& out) const {
  gui_button::dump(out);
  out["inst"] = inst.packed();
  out["state"] = state;
}

}  // namespace tess
