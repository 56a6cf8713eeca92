/*
 * Caches the sprites of the column's buttons and sliders in one render target and draws it in
 * camera 1 over a backdrop painted each frame. Timer 0, a released Space, the game's dirty flag or
 * a changed camera view lead to invalidate, which drops the target and renders at once through
 * renderPanels. That in turn clears the flag and notes the view, which settles the checks in
 * onDraw.
 */
#include "ui/GuiSurface.h"

#include <nlohmann/json.hpp>

#include "ui/Button.h"
#include "ui/Panel.h"
#include "ui/Slider.h"

namespace tess {

namespace {
const Color kColumnFill = Color::rgb(0x1E242B, 235);  // dark slate at 92 %
const Color kColumnEdge = Color::rgb(0x3A4550);
}  // namespace

void logic_guiSurface::onCreate() {
  GameObject::onCreate();
  Engine& e = engine();
  const Camera& cam = e.camera(1);
  surfWidth = e.usesCameras() ? cam.view.w : float(e.sceneWidth());
  surfHeight = e.usesCameras() ? cam.view.h : float(e.sceneHeight());
  surfGUI = kNone;
  // Timer 0 renders the image one frame on, which takes in widgets created after this object.
  timer[0] = 1;
}

void logic_guiSurface::onDestroy() {
  GameObject::onDestroy();
  if (surfGUI != kNone) renderer().freeTarget(surfGUI);
  surfGUI = kNone;
}

void logic_guiSurface::onMain() {
  GameObject::onMain();
  if (engine().input().keyReleased(Key::Space)) invalidate();
}

void logic_guiSurface::onTimer(int index) {
  GameObject::onTimer(index);
  if (index == 0) invalidate();
}

void logic_guiSurface::invalidate() {
  if (surfGUI != kNone) renderer().freeTarget(surfGUI);
  surfGUI = kNone;
  renderPanels();
}

void logic_guiSurface::renderPanels() {
  Renderer& r = renderer();
  World& w = world();
  int tw = std::max(1, int(surfWidth)), th = std::max(1, int(surfHeight));
  if (!r.targetExists(surfGUI)) surfGUI = r.createTarget(tw, th);
  // Turns world x into image x: a widget 100 units right of the sandbox's edge lands at 100.
  float left = float(state().SANDBOX_WIDTH);
  r.setTarget(surfGUI);
  r.clear(Color{0, 0, 0, 0});
  // The narrowed column's image holds only what it shows (column_showsWidget).
  w.each<gui_button>([&](gui_button& b) {
    if (b.visible && b.sprite != kNone && column_showsWidget(b))
      r.drawSprite(b.sprite, int(b.frame), b.x - left, b.y, b.xscale, b.yscale, b.angle, b.tint, b.alpha);
  });
  w.each<gui_slider>([&](gui_slider& s) {
    if (s.visible && s.sprite != kNone && column_showsWidget(s))
      r.drawSprite(s.sprite, int(s.frame), s.x - left, s.y, s.xscale, s.yscale, s.angle, s.tint, s.alpha);
  });
  r.resetTarget();
  // The view and the dirty flag are settled here, whoever called: left stale, they would make
  // onDraw render again every frame.
  drawnView_ = engine().camera(1).view;
  game().clearPanelImageDirty();
  ++renders_;
}

void logic_guiSurface::onDraw(int camera) {
  GameObject::onDraw(camera);
  if (camera != 1) return;
  Renderer& r = renderer();
  Engine& e = engine();
  const Camera& cam = e.camera(1);
  // The column's backdrop, so that white labels read on it.
  float left = float(state().SANDBOX_WIDTH);
  r.setColor(kColumnFill);
  r.drawRect(left, cam.view.y, float(e.sceneWidth()), cam.view.y + cam.view.h, false);
  r.setColor(kColumnEdge);
  // The half unit puts the one-unit line on left to left + 1, inside the column.
  r.drawLine(left + 0.5f, cam.view.y, left + 0.5f, cam.view.y + cam.view.h, 1);
  r.setColor(colors::black);
  // Widgets whose look changed this frame (active state) asked for a new image; a narrowed or
  // widened column shows other widgets.
  if (game().panelImageDirty() || cam.view != drawnView_) invalidate();
  if (!r.targetExists(surfGUI)) {
    renderPanels();
    return;  // shown from the next frame on
  }
  // renderPanels subtracted SANDBOX_WIDTH from each x; drawing at scene width minus surfWidth puts
  // the widgets back on their world places as long as the two are equal.
  r.drawTarget(surfGUI, float(e.sceneWidth()) - surfWidth, 0, 1, 1, 0, colors::white, 1);
}

void logic_guiSurface::dump(nlohmann::json& out) const {
  GameObject::dump(out);
  out["surfWidth"] = surfWidth;
  out["surfHeight"] = surfHeight;
  out["surfGUI"] = surfGUI;
  out["renders"] = renders_;
}

void guiSurface_renderPanels(World& world) {
  if (auto* s = world.first<logic_guiSurface>()) s->renderPanels();
}

void guiSurface_invalidate(World& world) {
  if (auto* s = world.first<logic_guiSurface>()) s->invalidate();
}

void guiSurface_invalidateNextFrame(World& world) {
  // Only arms the timer, so several calls before it fires cost one render.
  if (auto* s = world.first<logic_guiSurface>()) s->timer[0] = 1;
}

}  // namespace tess
