#include "core/Element.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "core/Physics.h"
#include "core/SceneData.h"
#include "core/Undo.h"
#include "core/geometry/Polygon.h"

namespace tess {

namespace {

void clearFlags(map& m) {
  m.onGame_run = m.onGame_break = m.onGame_begin = m.onGame_end = 0;
  m.onFocus_begin = m.onFocus = m.onFocus_end = 0;
  m.onDelete = 0;
  m.onGrab_begin = m.onGrab = m.onGrab_end = 0;
}

}  // namespace

// --- helpers ------------------------------------------------------------------------------

PhysicsWorld* map::physics() const { return scenePhysics(world()); }

Vec2 map::elementPosition() const {
  if (par_isPhysics && !body.isNull())
    if (PhysicsWorld* p = physics(); p && p->exists(body)) return p->position(body);
  return Vec2{x, y};
}

void map::setElementPosition(Vec2 p) {
  if (par_isPhysics && !body.isNull())
    if (PhysicsWorld* w = physics(); w && w->exists(body)) w->setPosition(body, p);
  x = p.x;
  y = p.y;
}

float map::elementAngle() const {
  if (par_isPhysics && !body.isNull())
    if (PhysicsWorld* p = physics(); p && p->exists(body)) return p->angle(body);
  return angle;
}

void map::followBody() {
  if (!par_isPhysics || body.isNull()) return;
  PhysicsWorld* p = physics();
  if (!p || !p->exists(body)) return;
  Vec2 pos = p->position(body);
  x = pos.x;
  y = pos.y;
  angle = -p->angle(body);  // the image angle is the body angle's negative
}

bool map::pointerHits(int mode) const {
  if (mode == kHitNever) return false;
  // The panel column's view shows the scene's right strip, where a body thrown over the world's
  // edge can lie: a press on the column is the panel's, never the element's behind it.
  if (game().cameraUnderPointer() == 1) return false;
  Vec2 p = game().pointerWorld();
  if (mode == kHitImage) {
    if (sprite == kNone) return false;
    return engine().images().hitTest(sprite, int(frame), p.x - x, p.y - y, xscale, yscale, angle);
  }
  if (mode == kHitPolygon) return pointList_count(polygon) >= 3 && point_in_polygon(p.x, p.y, polygon) == 1;
  return false;
}

bool map::outsideScene() const {
  const Rect scene{0, 0, float(engine().sceneWidth()), float(engine().sceneHeight())};
  if (par_isPhysics && !body.isNull())
    if (PhysicsWorld* p = physics(); p && p->exists(body)) return p->aabbOutside(body, scene);
  Rect b = bbox();
  return b.x + b.w < scene.x || b.x > scene.x + scene.w || b.y + b.h < scene.y || b.y > scene.y + scene.h;
}

Vec2 map::insideWorld(Vec2 p) const {
  // Half-open ranges: the last whole pixel inside is the furthest an element goes.
  const float right = std::max(0.0f, float(state().SANDBOX_WIDTH) - 1);
  const float bottom = std::max(0.0f, float(engine().sceneHeight()) - 1);
  return Vec2{std::clamp(p.x, 0.0f, right), std::clamp(p.y, 0.0f, bottom)};
}

// --- hooks --------------------------------------------------------------------------------

void map::onCreate() {
  GameObject::onCreate();
  var_undoPos_x = x;
  var_undoPos_y = y;
}

void map::onDestroy() {
  GameObject::onDestroy();
  notify(ElementRemoved{handle()});
  if (!body.isNull())
    if (PhysicsWorld* p = physics()) p->destroyBody(body);
  body = {};
}

void map::onDeactivate() {
  GameObject::onDeactivate();
  // Nothing of the frame it left may act when it comes back, and no drag outlives it.
  clearFlags(*this);
  priv_event_storeOnGrab = 0;
}

void map::onBegin() {
  GameObject::onBegin();
  const SharedState& s = state();
  const PointerState& ptr = engine().input().pointer();

  clearFlags(*this);
  if (s.simulationIsRunning) onGame_run = 1;
  else onGame_break = 1;
  if (trigger_onGame_begin) onGame_begin = 1;
  if (trigger_onGame_end) onGame_end = 1;

  if (s.freezeInput == 0) {
    // Focus: a release focuses what it hits; a release elsewhere in the world ends focus, while a
    // release over the panel column keeps it so that the panel's widgets can be used.
    // A release counts only where its press began: on this element to focus it, outside the
    // panel column to end its focus, and never after the layout changed under the finger.
    const bool edge = ptr.pressed || ptr.released;
    const bool tapHere = edge && priv_focusTap.tap(ptr, pointerHits(par_isFocusable));
    const bool tapOutsideColumn = edge && priv_worldTap.tap(ptr, mouse_get_camera(game()) != 1);
    if (tapHere || tapOutsideColumn || trigger_onFocus_begin || trigger_onFocus_end) {
      if (trigger_onFocus_begin || tapHere) {
        onFocus_begin = 1;
        priv_event_storeOnFocus = 1;
      } else if (priv_event_storeOnFocus == 1 && (tapOutsideColumn || trigger_onFocus_end)) {
        priv_event_storeOnFocus = 0;
        onFocus_end = 1;
      }
    }
    if (priv_event_storeOnFocus == 1 && !onFocus_begin && !onFocus_end) onFocus = 1;

    if (s.deleteState == 1 && (ptr.down || ptr.pressed) && pointerHits(par_isDeletable)) onDelete = 1;

    if (priv_event_storeOnGrab == 1) onGrab = 1;
    // In delete and cut mode a press erases or cuts; it never drags.
    if (s.deleteState == 0 && s.cutState == 0 && ptr.pressed && pointerHits(par_isGrabable)) {
      priv_event_storeOnGrab = 1;
      onGrab_begin = 1;
    }
    if (priv_event_storeOnGrab == 1 && ptr.released) {
      priv_event_storeOnGrab = 0;
      onGrab_end = 1;
    }
  }

  // Also while input is frozen: focus triggers that arrive then are lost.
  trigger_onGame_begin = trigger_onGame_end = 0;
  trigger_onFocus_begin = trigger_onFocus_end = 0;
}

void map::onMain() {
  GameObject::onMain();
  if (onGame_begin) {
    Vec2 p = elementPosition();
    var_start_x = p.x;
    var_start_y = p.y;
    var_start_angle = elementAngle();
  }
  if (onGame_end) {
    angle = 0;
    PhysicsWorld* w = par_isPhysics ? physics() : nullptr;
    if (w && w->exists(body)) {
      w->setTransform(body, Vec2{var_start_x, var_start_y}, var_start_angle);
      w->setLinearVelocity(body, Vec2{0, 0});
      w->setAngularVelocity(body, 0);
      followBody();
    } else {
      x = var_start_x;
      y = var_start_y;
      angle = var_start_angle;
    }
  }
  // The panels switch to this element's panel, load it from the element and refresh.
  if (onFocus_begin) notify(ElementFocused{handle(), par_gui_id});
  if (onFocus) applyPanel();

  if (!par_skip_onGrab) {
    Vec2 ptr = game().pointerWorld();
    if (onGrab_begin) {
      Vec2 p = elementPosition();
      priv_grab_offsetX = ptr.x - p.x;
      priv_grab_offsetY = ptr.y - p.y;
    }
    if (onGrab) {
      setElementPosition(insideWorld(Vec2{ptr.x - priv_grab_offsetX, ptr.y - priv_grab_offsetY}));
      if (par_isPhysics)
        if (PhysicsWorld* w = physics(); w && w->exists(body)) w->setLinearVelocity(body, Vec2{0, 0});
    }
    if (onGrab_end) {
      if (!state().simulationIsRunning) notify(ElementPlaced{handle()});
      Vec2 p = elementPosition();
      if (std::fabs(var_undoPos_x - p.x) > 10 || std::fabs(var_undoPos_y - p.y) > 10) {
        // Refused while running; the recorded position moves on all the same.
        undo_push(world(), handle(), kUndoPosition);
        var_undoPos_x = p.x;
        var_undoPos_y = p.y;
      }
    }
  }

  if (onDelete) {
    undo_push(world(), handle(), kUndoDelete);
    mapInst_deleteOrDeactivate(*this, 0);
    // A removed element does nothing more this frame, whatever its class would do next.
    clearFlags(*this);
  }
}

void map::onEnd() {
  GameObject::onEnd();
  // An element brought back by a stop is still where it left the scene until its start pose
  // returns next frame, so it is not judged while that is pending.
  if (trigger_onGame_end) return;
  if (outsideScene()) mapInst_deleteOrDeactivate(*this, 1);
}

void map::drawElement() { drawSelf(); }

bool map::editMarksHidden() const { return state().thumbnailFrame != 0; }

void map::onDraw(int camera) {
  GameObject::onDraw(camera);
  if (camera != par_view_id) return;
  drawElement();
  drawnInFrame_ = engine().frameCount();
  if (editMarksHidden()) return;
  if (var_isConsisting == 0) {
    Renderer& r = renderer();
    r.setColor(colors::red);
    r.drawCircle(x, y, 10, false);
    r.setColor(colors::black);
  }
}

namespace {
/// Size of the focus arrow's head, world units.
constexpr float kFocusHead = 100;
}  // namespace

void map::drawFocusMark(int camera) {
  // Only over an element that drew itself in this frame (some show nothing during a run).
  if (camera != par_view_id || priv_event_storeOnFocus != 1 || drawnInFrame_ != engine().frameCount() ||
      editMarksHidden())
    return;
  Renderer& r = renderer();
  // The ring with an arrow from the middle of the world view's right edge.
  const Rect& v = engine().camera(0).view;
  const float px = v.x + v.w, py = v.y + v.h / 2;
  const bool wasSmooth = r.smooth();
  r.setSmooth(true);
  r.setColor(colors::red);
  r.drawCircle(x, y, spriteWidth(), true);
  r.drawArrow(px, py, x, y, kFocusHead, 1);
  r.drawLine(px, py, x, y, 5);
  r.setColor(colors::black);
  r.setSmooth(wasSmooth);
  // An element no larger than the head would vanish under it: it is drawn once more on top.
  if (sprite != kNone && std::max(spriteWidth(), spriteHeight()) <= 2 * kFocusHead) drawElement();
}

void map_drawFocusMarks(World& world, int camera) {
  world.each<map>([camera](map& m) {
    if (m.visible) m.drawFocusMark(camera);
  });
}

void map::dump(nlohmann::json& out) const {
  GameObject::dump(out);
  out["par_gui_id"] = par_gui_id;
  out["par_view_id"] = par_view_id;
  out["par_isGrabable"] = par_isGrabable;
  out["par_isDeletable"] = par_isDeletable;
  out["par_isFocusable"] = par_isFocusable;
  out["par_isPhysics"] = par_isPhysics;
  out["par_skip_onGrab"] = par_skip_onGrab;
  out["var_isConsisting"] = var_isConsisting;
  out["var_start_x"] = var_start_x;
  out["var_start_y"] = var_start_y;
  out["var_start_angle"] = var_start_angle;
  out["var_undoPos_x"] = var_undoPos_x;
  out["var_undoPos_y"] = var_undoPos_y;
  out["focus"] = priv_event_storeOnFocus;
  out["priv_event_storeOnFocus"] = priv_event_storeOnFocus;
  out["priv_event_storeOnGrab"] = priv_event_storeOnGrab;
  out["flags"] = {{"onGame_run", onGame_run},       {"onGame_break", onGame_break},
                  {"onGame_begin", onGame_begin},   {"onGame_end", onGame_end},
                  {"onFocus_begin", onFocus_begin}, {"onFocus", onFocus},
                  {"onFocus_end", onFocus_end},     {"onDelete", onDelete},
                  {"onGrab_begin", onGrab_begin},   {"onGrab", onGrab},
                  {"onGrab_end", onGrab_end}};
  if (cuttedTerrain || explodedTerrain) {
    out["cuttedTerrain"] = cuttedTerrain;
    out["explodedTerrain"] = explodedTerrain;
  }
  if (par_isPhysics) {
    PhysicsWorld* p = physics();
    bool has = p && p->exists(body);
    out["body_active"] = has && p->active(body);
    if (has) {
      Vec2 v = p->linearVelocity(body);
      out["body_angle"] = p->angle(body);
      out["body_velocity"] = {v.x, v.y};
    }
  }
}

// --- saved scenes -----------------------------------------------------------------------------

void map::saveScene(SceneWriter& out) const {
  // The pose the next run starts from: where the element stands while stopped, its start pose
  // while running (the stop brings it back there).
  const bool running = state().simulationIsRunning != 0;
  Vec2 p = running ? Vec2{var_start_x, var_start_y} : elementPosition();
  // A body's position exactly, so that the loaded body stands where this one stands.
  if (!running && par_isPhysics)
    if (PhysicsWorld* w = physics(); w && w->exists(body)) p = w->exactPosition(body);
  out.number("x", p.x);
  out.number("y", p.y);
  out.number("angle", running ? var_start_angle : elementAngle());
}

void map::loadScene(SceneReader& in) {
  const float a = in.numberf("angle", kSceneAngleRange, 0);
  if (par_isPhysics) {
    // A class that builds its body only from its record (terrain) finds the angle, as image
    // angles go, in `angle`.
    angle = -a;
    if (PhysicsWorld* w = physics(); w && w->exists(body)) w->setAngle(body, a);
    followBody();
  } else {
    angle = a;
  }
  // Loaded while stopped: the next start records the start pose afresh from here.
  const Vec2 p = elementPosition();
  var_start_x = var_undoPos_x = p.x;
  var_start_y = var_undoPos_y = p.y;
  var_start_angle = a;
  var_isConsisting = 1;
}

// --- framework operations -------------------------------------------------------------------

void mapInst_deleteOrDeactivate(map& element, int d) {
  World& w = element.world();
  if (element.var_isConsisting == 0 || (element.state().simulationIsRunning == 0 && d == 1)) {
    w.destroy(element.handle());
    return;
  }
  if (element.par_isPhysics && !element.body.isNull())
    if (PhysicsWorld* p = element.physics()) p->setActive(element.body, false);
  w.deactivate(element.handle());
}

int mouse_get_camera(Game& game) {
  const Engine& e = game.engine();
  Vec2 p = game.pointerWorld();
  for (int cam = 0; cam < 2; ++cam) {
    const Camera& c = e.camera(cam);
    if (!c.enabled) continue;
    const Rect& v = c.view;
    if (p.x > v.x && p.x < v.x + v.w && p.y > v.y && p.y < v.y + v.h) return cam;
  }
  return -1;
}

}  // namespace tess
