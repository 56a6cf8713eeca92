#include "shell/ViewController.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "core/Element.h"

namespace tess {

namespace {
/// v limited to [lo, hi]; when the range is empty (a view wider than the room it has) the view
/// keeps to the left or top edge.
float clampTo(float v, float lo, float hi) { return std::max(lo, std::min(v, hi)); }
}  // namespace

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
  startViewW_ = c0.view.w;
  startPortW_ = c0.port.w;
  state().zoom_level = zoom_level;
}

bool logic_viewController::pointerOverWorld() { return mouse_get_camera(game()) == 0; }

Vec2 logic_viewController::pointer() const { return engine().pointerWorld(0); }

void logic_viewController::onMain() {
  GameObject::onMain();
  if (!engine().camera(0).enabled) return;
  updateLock();
  pan();
  handlePinches();
  handleWheel();
}

void logic_viewController::updateLock() {
  SharedState& s = state();
  const Input& in = engine().input();
  const bool first = in.pointer().down, second = in.touch2().down;
  if (first && in.touch2().pressed && pointerOverWorld()) {
    // A second finger that lands again while the lock is held must not overwrite the saved
    // delete mode with the suspended one.
    if (s.viewLockState == 0) lastDelState = s.deleteState;
    s.viewLockState = 1;
    s.deleteState = 0;
  }
  if (s.viewLockState == 1 && !first && !second && pointerOverWorld()) {
    s.viewLockState = 0;
    s.deleteState = lastDelState;
  }
}

void logic_viewController::pan() {
  const SharedState& s = state();
  if (canMove != 1 || s.viewLockState != 1 || s.freezeInput != 0) return;
  const Input& in = engine().input();
  const bool first = in.pointer().down, second = in.touch2().down;
  if (first && in.touch2().pressed && pointerOverWorld()) {
    Vec2 p = pointer();
    startX = p.x;
    startY = p.y;
  }
  if (first && second && pointerOverWorld()) {
    // The pointer is measured through camera 0, so moving the view by the anchor's offset puts
    // the anchor back under the first finger.
    Camera& c0 = engine().camera(0);
    Vec2 p = pointer();
    c0.view.x = clampTo(c0.view.x + (startX - p.x), 0, float(s.SANDBOX_WIDTH) - c0.view.w);
    c0.view.y = clampTo(c0.view.y + (startY - p.y), 0, float(engine().sceneHeight()) - c0.view.h);
  }
}

void logic_viewController::handlePinches() {
  const SharedState& s = state();
  for (const PinchEvent& ev : engine().input().pinches()) {
    const bool allowed = s.viewLockState == 1 && s.freezeInput == 0;
    switch (ev.kind) {
      case PinchKind::Begin:
        if (allowed) {
          const Rect& v = engine().camera(0).view;
          canMove = 0;
          midX = v.x + v.w / 2;
          midY = v.y + v.h / 2;
        }
        break;
      case PinchKind::Scale:
        // Spreading the fingers (a scale above 1) brings the world closer.
        if (allowed && std::isfinite(ev.scale) && ev.scale > 0 && ev.scale != 1) {
          zoom_level -= double(ev.scale) - 1;
          zoomStep(ev.scale < 1 ? ZoomGesture::PinchIn : ZoomGesture::PinchOut);
        }
        break;
      case PinchKind::End: {
        // Panning resumes from where the fingers are now, without a jump.
        canMove = 1;
        Vec2 p = pointer();
        startX = p.x;
        startY = p.y;
        break;
      }
    }
  }
}

void logic_viewController::handleWheel() {
  const SharedState& s = state();
  if (s.viewLockState != 1 || s.freezeInput != 0) return;
  const Input& in = engine().input();
  for (int i = 0; i < in.wheelUp(); ++i) {
    zoom_level -= kWheelStep;
    zoomStep(ZoomGesture::Wheel);
  }
  for (int i = 0; i < in.wheelDown(); ++i) {
    zoom_level += kWheelStep;
    zoomStep(ZoomGesture::Wheel);
  }
}

void logic_viewController::zoomStep(ZoomGesture gesture) {
  zoom_level = std::clamp(zoom_level, kZoomMin, zoom_max);
  state().zoom_level = zoom_level;
  Camera& c0 = engine().camera(0);
  const Camera& c1 = engine().camera(1);
  const float z = float(zoom_level);
  // Zooming out beyond the starting size widens the view but never makes it taller.
  const float w = view_0W * z;
  const float h = z <= 1 ? view_0H * z : view_0H;
  const float sceneW = float(engine().sceneWidth()), sceneH = float(engine().sceneHeight());
  // Pinching in stays within the world; pinching out and the wheel may also show the strip that
  // a narrowed panel column gives up.
  const float xmax = gesture == ZoomGesture::PinchIn ? float(state().SANDBOX_WIDTH) - w
                                                     : sceneW - w - c1.view.w;
  c0.view = Rect{clampTo(midX - w / 2, 0, xmax), clampTo(midY - h / 2, 0, sceneH - h), w, h};
}

void logic_viewController::applyViewLayout() {
  // What lies under the finger now is not what its press began on: that press acts nowhere.
  engine().input().voidPress();
  const ViewLayout& l = kViewLayouts[state().viewHideState ? 1 : 0];
  Camera& c0 = engine().camera(0);
  Camera& c1 = engine().camera(1);
  c1.view.w = l.view1W;
  c1.view.h = l.view1H;
  c1.port.x = l.port1X;
  c1.port.w = l.port1W;
  c0.port.w = l.port0W;

  // The world port changes its width with the layout (1200 shown, 1480 narrowed) but not its
  // height. Were camera 0's view kept as it is, the world would stretch sideways by the ports'
  // ratio. Instead the view's width follows the port: the width at zoom factor 1 (view_0W) is
  // the starting width scaled by the port's growth, so a world unit stays as wide on screen as
  // it is tall and narrowing the column shows more world rather than a wider one. The zoom
  // factor, the view's height and its left edge stay; the left edge only moves when the wider
  // view would reach past the world's right edge.
  if (startPortW_ > 0 && startViewW_ > 0) {
    view_0W = startViewW_ * c0.port.w / startPortW_;
    c0.view.w = view_0W * float(zoom_level);
    c0.view.x = clampTo(c0.view.x, 0, float(state().SANDBOX_WIDTH) - c0.view.w);
  }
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
