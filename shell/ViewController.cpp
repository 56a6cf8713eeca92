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
  handleDesktop();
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

Vec2 logic_viewController::viewSize(double z) const { return Vec2{view_0W * float(z), view_0H * float(z)}; }

double logic_viewController::zoomLimit() const {
  // Zooming out keeps the picture's proportions, so the view grows in both directions and stops
  // where it would no longer fit the scene's height or the world's width.
  double limit = zoom_max;
  if (view_0H > 0) limit = std::min(limit, double(engine().sceneHeight()) / view_0H);
  if (view_0W > 0) limit = std::min(limit, state().SANDBOX_WIDTH / view_0W);
  return std::max(limit, kZoomMin);
}

void logic_viewController::zoomStep(ZoomGesture gesture) {
  zoom_level = std::clamp(zoom_level, kZoomMin, zoomLimit());
  state().zoom_level = zoom_level;
  Camera& c0 = engine().camera(0);
  const Camera& c1 = engine().camera(1);
  const Vec2 size = viewSize(zoom_level);
  const float w = size.x, h = size.y;
  const float sceneW = float(engine().sceneWidth()), sceneH = float(engine().sceneHeight());
  // Pinching in stays within the world; pinching out and the wheel may also show the strip that
  // a narrowed panel column gives up.
  const float xmax = gesture == ZoomGesture::PinchIn ? float(state().SANDBOX_WIDTH) - w
                                                     : sceneW - w - c1.view.w;
  c0.view = Rect{clampTo(midX - w / 2, 0, xmax), clampTo(midY - h / 2, 0, sceneH - h), w, h};
}

void logic_viewController::zoomAbout(Vec2 at, double delta) {
  Camera& c0 = engine().camera(0);
  const Rect v = c0.view;
  if (v.w <= 0 || v.h <= 0) return;
  const Vec2 p = engine().displayToWorld(at, 0);
  const float fx = (p.x - v.x) / v.w, fy = (p.y - v.y) / v.h;
  zoom_level = std::clamp(zoom_level + delta, kZoomMin, zoomLimit());
  state().zoom_level = zoom_level;
  const Vec2 size = viewSize(zoom_level);
  const float sceneW = float(engine().sceneWidth()), sceneH = float(engine().sceneHeight());
  // The same room to the right as the wheel has.
  const float xmax = sceneW - size.x - engine().camera(1).view.w;
  c0.view = Rect{clampTo(p.x - fx * size.x, 0, xmax), clampTo(p.y - fy * size.y, 0, sceneH - size.y), size.x, size.y};
}

void logic_viewController::panBy(float dx, float dy) {
  Camera& c0 = engine().camera(0);
  c0.view.x = clampTo(c0.view.x + dx, 0, float(state().SANDBOX_WIDTH) - c0.view.w);
  c0.view.y = clampTo(c0.view.y + dy, 0, float(engine().sceneHeight()) - c0.view.h);
}

void logic_viewController::handleDesktop() {
  Engine& e = engine();
  const Input& in = e.input();
  const PointerState& m = in.panButton();
  if (state().freezeInput != 0) {
    mousePanning_ = false;
    return;
  }
  const Camera& c0 = e.camera(0);
  auto overWorld = [&](float px, float py) {
    return c0.port.contains(px, py) && !(e.camera(1).enabled && e.camera(1).port.contains(px, py));
  };

  // The right or middle button dragged over the world: the point it grabbed follows the mouse.
  if (m.pressed) {
    mousePanning_ = overWorld(m.x, m.y);
    mouseAnchor_ = e.displayToWorld(Vec2{m.x, m.y}, 0);
  }
  if (!m.down) mousePanning_ = false;
  if (mousePanning_) {
    const Vec2 now = e.displayToWorld(Vec2{m.x, m.y}, 0);
    panBy(mouseAnchor_.x - now.x, mouseAnchor_.y - now.y);
  }

  // Arrow keys, at a steady speed on the screen whatever the zoom.
  const float step = c0.port.w > 0 ? kArrowPanSpeed * c0.view.w / c0.port.w : 0;
  const float dx = float(in.keyDown(Key::Right) - in.keyDown(Key::Left)) * step;
  const float dy = float(in.keyDown(Key::Down) - in.keyDown(Key::Up)) * step;
  if (dx != 0 || dy != 0) panBy(dx, dy);

  // Ctrl + wheel over the world and the + / - keys zoom about the pointer (the keys about the
  // view's centre while the pointer is elsewhere), a pinch's step at a time.
  const PointerState& p = in.pointer();
  const bool pointerOnWorld = overWorld(p.x, p.y);
  if (pointerOnWorld) {
    for (int i = 0; i < in.ctrlWheelUp(); ++i) zoomAbout(Vec2{p.x, p.y}, -kWheelStep);
    for (int i = 0; i < in.ctrlWheelDown(); ++i) zoomAbout(Vec2{p.x, p.y}, kWheelStep);
  }
  const int keys = int(in.keyPressed(Key::Minus)) - int(in.keyPressed(Key::Plus));
  if (keys != 0) {
    const Vec2 at = pointerOnWorld ? Vec2{p.x, p.y} : Vec2{c0.port.x + c0.port.w / 2, c0.port.y + c0.port.h / 2};
    zoomAbout(at, keys * kWheelStep);
  }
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
