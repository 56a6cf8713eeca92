/*
 * Lets the user join two elements by dragging from one to the other. A click flips state and
 * copies it into the shared freezeInput; while state is on, onEnd reads the pointer and stores
 * handles and world points, and onDraw turns those into lines. A finished drag leaves the mode on,
 * so another drag can choose again until a click or onDestroy ends it.
 */
#include "logic/ConnectorSelect.h"

#include <nlohmann/json.hpp>
#include <string>

#include "core/Element.h"
#include "logic/ItemPickButton.h"
#include "logic/PanelRows.h"
#include "logic/Picking.h"
#include "ui/Messages.h"
#include "ui/Panel.h"

namespace tess {

namespace {
constexpr const char* kIdle = "New Connector";
constexpr const char* kTooFew = "to few items (min 2)";
constexpr const char* kDrawing = "draw a connection";
constexpr const char* kHintCaption = "draw connection";
constexpr const char* kMissHint = "Draw from Item to Item";
constexpr float kLineWidth = 10;
}  // namespace

void gui_connectorSelect::onCreate() {
  gui_button::onCreate();
  xscale = yscale = kLogicButtonScale;
  state = 0;
  inst1 = inst2 = Handle{};
  x1 = y1 = x2 = y2 = 0;
  drawLine = 0;
  panelRow_label(*this, kIdle);
}

// Undoes what the mode leaves outside the button: the highlights on both ends and the freeze,
// which is shared state and would otherwise go on blocking the world after the panel closes.
void gui_connectorSelect::onDestroy() {
  gui_button::onDestroy();
  World& w = world();
  pick_highlight(w, inst1, false);
  pick_highlight(w, inst2, false);
  GameObject::state().freezeInput = 0;
}

map* gui_connectorSelect::end1() const { return world().get<map>(inst1); }
map* gui_connectorSelect::end2() const { return world().get<map>(inst2); }


void gui_connectorSelect::onClick() {
  gui_button::onClick();
  World& w = world();
  // One pass counts the candidates and keeps the first and last met. From two up these are
  // non-null and distinct, which the hand hint below relies on; with one, the toast reads "Items:
  // 1/2".
  int n = 0;
  const map* first = nullptr;
  const map* last = nullptr;
  w.each<map>([&](map& m) {
    if (!pick_isConnectable(m) || m.par_isFocusable == kHitNever) return;
    ++n;
    if (!first) first = &m;
    last = &m;
  });
  if (n < 2) {
    panelRow_label(*this, kTooFew);
    toast(engine(), "Items: " + std::to_string(n) + "/2");
    return;
  }
  draw_userhelp_hand(engine(), first->x, first->y, last->x, last->y, 2 * R, kHintCaption);
  state = state ? 0 : 1;
  GameObject::state().freezeInput = state;
  panelRow_label(*this, kDrawing);
  refreshCurrentPanel(w);
}

void gui_connectorSelect::onEnd() {
  gui_button::onEnd();
  if (!state) return;
  World& w = world();
  const PointerState& p = engine().input().pointer();
  const Vec2 at = game().pointerWorld();
  if (p.pressed) {
    pick_highlight(w, inst1, false);
    pick_highlight(w, inst2, false);
    if (map* m = pick_connectableUnderPointer(w)) {
      // The touched point is kept, not the element's position, so the line starts under the
      // finger. The physics joint is anchored at element positions instead.
      x1 = at.x;
      y1 = at.y;
      drawLine = 1;
      pick_highlight(w, m->handle(), true);
      inst1 = m->handle();
    } else if (hintsOnMiss() && mouse_get_camera(game()) == 0) {
      draw_text_anim(engine(), kMissHint, 2 * R, at.x, at.y, colors::red);
    }
  }
  // Not an else of the press: if both flags are set in one frame, both ends are handled.
  if (p.released) {
    drawLine = 0;
    if (map* m = pick_connectableUnderPointer(w)) {
      pick_highlight(w, m->handle(), true);
      x2 = at.x;
      y2 = at.y;
      inst2 = m->handle();
      refreshCurrentPanel(w);
    }
  }
}

void gui_connectorSelect::onDraw(int camera) {
  gui_button::onDraw(camera);
  if (!state) return;
  Renderer& r = renderer();
  r.setColor(colors::black);
  if (bothEnds()) r.drawLine(x1, y1, x2, y2, kLineWidth);
  if (drawLine) {
    const Vec2 p = game().pointerWorld();
    r.drawLine(x1, y1, p.x, p.y, kLineWidth);
  }
}

void gui_connectorSelect::dump(nlohmann::json& out) const {
  gui_button::dump(out);
  out["state"] = state;
  out["inst1"] = inst1.packed();
  out["inst2"] = inst2.packed();
  out["x1"] = x1;
  out["y1"] = y1;
  out["x2"] = x2;
  out["y2"] = y2;
  out["drawLine"] = drawLine;
}

}  // namespace tess
