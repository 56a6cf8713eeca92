#include "logic/Mover.h"

#include <nlohmann/json.hpp>

#include "core/Element.h"
#include "core/geometry/Plane.h"
#include "items/Item.h"
#include "logic/MoverPanel.h"
#include "ui/Panel.h"

namespace tess {

namespace {
constexpr float kDashWidth = 10;
const Color kSheet = colors::white;
}  // namespace

logic_createMovinator* createMovinator(World& world) { return world.first<logic_createMovinator>(); }

void logic_createMovinator::onCreate() {
  GameObject::onCreate();
  MIN_DIST = 50;
  path.reset();
  dashes.clear();
  lastX = lastY = -1000;
  active = 0;
}

bool logic_createMovinator::panelOpen() const { return world().first<gui_layer_element_logic_mov>() != nullptr; }

void logic_createMovinator::beginPath() {
  path.emplace();
  active = 1;
  // The last point stays: after a reset the first point is taken only 50 away from the old stroke.
  renderPath();
}

void logic_createMovinator::discardPath() {
  path.reset();
  dashes.clear();
  lastX = lastY = -1000;
  active = 0;
}

void logic_createMovinator::saveMover() {
  World& w = world();
  const gui_layer_element_logic_mov* panel = moverPanel(w);
  map_item* item = panel ? panel->picked() : nullptr;
  if (item && path) {
    item->movinator_path = *path;  // the item's own copy
    item->movinator_isActive = 1;
    item->movinator_type = panel->endMode();
    item->movinator_speed = panel->speed();
  }
  discardPath();
}

void logic_createMovinator::renderPath() {
  dashes.clear();
  if (!path) return;
  // Every other segment, so the path shows as a dashed line.
  for (int i = 0; i + 1 < path->count(); i += 2) {
    const PathPoint a = path->point(i), b = path->point(i + 1);
    dashes.push_back(PreviewLine{float(a.x), float(a.y), float(b.x), float(b.y), colors::black});
  }
}

void logic_createMovinator::onMain() {
  GameObject::onMain();
  // Drawing is suspended while the mover panel is closed; the path waits for it.
  if (!active || !path || !panelOpen()) return;
  if (!engine().input().pointer().down || mouse_get_camera(game()) != 0) return;
  const Vec2 p = game().pointerWorld();
  if (!(point_distance(p.x, p.y, lastX, lastY) > MIN_DIST)) return;
  path->append(p.x, p.y);
  renderPath();
  lastX = p.x;
  lastY = p.y;
  refreshCurrentPanel(world());
}

void logic_createMovinator::onDraw(int camera) {
  GameObject::onDraw(camera);
  if (!active || !panelOpen()) return;
  Renderer& r = renderer();
  // The sheet covers the whole world (not the panel column); the elements drawn after it stay
  // in sight on it.
  r.setColor(kSheet);
  r.drawRect(0, 0, float(state().SANDBOX_WIDTH), float(engine().sceneHeight()), false);
  r.setColor(colors::black);
  for (const PreviewLine& d : dashes) r.drawLine(d.x1, d.y1, d.x2, d.y2, kDashWidth);
}

void logic_createMovinator::dump(nlohmann::json& out) const {
  GameObject::dump(out);
  out["MIN_DIST"] = MIN_DIST;
  if (path) {
    nlohmann::json pts = nlohmann::json::array();
    for (const PathPoint& q : path->points()) {
      pts.push_back(q.x);
      pts.push_back(q.y);
    }
    out["path"] = pts;
  } else {
    out["path"] = nullptr;
  }
  out["dashes"] = dashes.size();
  out["lastX"] = lastX;
  out["lastY"] = lastY;
  out["active"] = active;
}

}  // namespace tess
