#include "shell/ViewController.h"

#include <nlohmann/json.hpp>

namespace tess {

void logic_viewController::onCreate() {
  GameObject::onCreate();
  const Camera& c0 = engine().camera(0);
  zoom_level = 1;
  zoom_max = 1.5;
  canMove = 1;
  startX = startY = 0;
  view_0W = c0.view.w;
  view_0H = c0.view.h;
  midX = midY = 0;
  lastDelState = 0;
  state().zoom_level = zoom_level;
}

void logic_viewController::applyViewLayout() {
  const ViewLayout& l = kViewLayouts[state().viewHideState ? 1 : 0];
  Camera& c0 = engine().camera(0);
  Camera& c1 = engine().camera(1);
  c1.view.w = l.view1W;
  c1.view.h = l.view1H;
  c1.port.x = l.port1X;
  c1.port.w = l.port1W;
  c0.port.w = l.port0W;
}

void logic_viewController::dump(nlohmann::json& out) const {
  GameObject::dump(out);
  out["zoom_level"] = zoom_level;
  out["zoom_max"] = zoom_max;
  out["canMove"] = canMove;
  out["startX"] = startX;
  out["startY"] = startY;
  out["view_0W"] = view_0W;
  out["view_0H"] = view_0H;
  out["midX"] = midX;
  out["midY"] = midY;
  out["lastDelState"] = lastDelState;
}

void applyViewLayout(World& world) {
  if (auto* v = world.first<logic_viewController>()) v->applyViewLayout();
}

}  // namespace tess
