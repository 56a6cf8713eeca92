#include "terrain/cut/CutTool.h"

#include <nlohmann/json.hpp>

#include "core/Undo.h"
#include "terrain/cut/TerrainCut.h"
#include "terrain/element/MapTerrain.h"
#include "terrain/tool/TerrainCreator.h"

namespace tess {

namespace {

nlohmann::json handleList(const std::vector<Handle>& list) {
  nlohmann::json out = nlohmann::json::array();
  for (Handle h : list) out.push_back(h.packed());
  return out;
}

}  // namespace

void logic_cut::onMain() {
  GameObject::onMain();
  const SharedState& s = state();
  if (s.cutState == 0) return;
  const Input& in = engine().input();
  const PointerState& ptr = in.pointer();
  const Vec2 p = game().pointerWorld();
  if (ptr.pressed) {
    XX = p.x;
    YY = p.y;
    cutState = 1;
  }
  // A second finger turns the stroke into a view gesture: it cuts nothing.
  if (cutState == 1 && (in.touch2().down || s.viewLockState != 0)) cutState = 0;
  if (ptr.released && cutState == 1) {
    cutState = 0;
    cutAlong(XX, YY, p.x, p.y);
  }
}

int logic_cut::cutAlong(double x1, double y1, double x2, double y2) {
  World& w = world();
  Engine& e = engine();
  terrains_.clear();
  w.each<map_terrain>([this](map_terrain& t) { terrains_.push_back(t.handle()); });
  if (terrains_.empty()) return 0;

  int cut = 0;
  for (Handle h : terrains_) {
    map_terrain* t = w.get<map_terrain>(h);
    if (!t || !t->active()) continue;
    // The count is taken before each terrain: one stroke may pass the limit, but a stroke at
    // the limit cuts nothing.
    if (!(terrain_count(w) < state().TERRAIN_MAX)) {
      terrain_showLimit(e, "MAX TERRAINS", 2 * R);
      break;
    }
    cut += terrain_cut(e, x1, y1, x2, y2, *t, ids_new, ids_old);
  }
  // One entry for the whole stroke (refused during a run, where the stop question decides).
  if (cut > 0) undo_push(w, ids_new, ids_old);
  ids_new.clear();
  ids_old.clear();
  return cut;
}

void logic_cut::onDrawEnd(int camera) {
  GameObject::onDrawEnd(camera);
  // In the draw-end pass, so the line shows over the terrain it is about to cut.
  if (cutState != 1) return;
  const Vec2 p = game().pointerWorld();
  Renderer& r = renderer();
  r.setColor(kCutLineColour);
  r.drawLine(XX, YY, p.x, p.y, 1);
  r.setColor(colors::black);
}

void logic_cut::dump(nlohmann::json& out) const {
  GameObject::dump(out);
  out["XX"] = XX;
  out["YY"] = YY;
  out["cutState"] = cutState;
  out["ids_new"] = handleList(ids_new);
  out["ids_old"] = handleList(ids_old);
}

}  // namespace tess
