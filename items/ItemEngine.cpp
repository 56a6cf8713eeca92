/*
 * Turns an engine's settings into motion: on running frames the main phase pushes the body along
 * its facing, then puts a locked axis back on its pinned coordinate. The settings live in the
 * item's fields, which the panel and saved scenes write; both of these paths also pass the angle
 * and the rotation lock on to the body. The pinned position is taken at creation, when a scene is
 * loaded and again when a run begins. Without a physics world or an existing body the fields still
 * change, but the physics steps are skipped.
 */
#include "items/ItemEngine.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "items/ItemEnginePanel.h"
#include "items/ItemShapes.h"
#include "items/PhysicsObject.h"
#include "platform/physics/PhysicsWorld.h"

namespace tess {

void map_item_utils_engine::onCreate() {
  map_item::onCreate();
  par_gui_id = "gui_layer_element_item_utils_engine";
  par_view_id = 0;
  par_isGrabable = par_isDeletable = par_isFocusable = kHitImage;
  par_isPhysics = 1;
  par_skip_onGrab = 0;

  // With zero force a new engine does not push until the panel or a loaded scene sets a thrust.
  engine_force = 0;
  engine_rot = 0;
  engine_fixedRot = engine_fixedX = engine_fixedY = 0;
  engine_x = x;
  engine_y = y;
  // Read once for three settings that must agree: whether the panel reaches the engine during
  // runs, whether the flame burns and whether the body starts active.
  const bool running = state().simulationIsRunning != 0;
  force_gui2here = running ? 1 : 0;

  sprite = engine().images().find("spr_item_utils_engine");
  // The flame burns only while the world runs.
  image_speed = running ? 1.0f : 0.0f;
  frame = 0;

  PhysicsWorld* w = physics();
  // Fields and image are set before this point, so an engine without a physics world still has
  // them and merely lacks a body.
  if (!w) return;
  BodyDef def;
  def.type = BodyType::Dynamic;
  def.position = Vec2{x, y};
  def.active = running;
  def.owner = handle().packed();
  body = w->createBody(def);
  FixtureDef fd;
  fd.density = kEngineDensity;
  fd.friction = kEngineFriction;
  fd.restitution = kEngineRestitution;
  fd.group = kItemCollisionGroup;  // collides with every physics object
  for (std::span<const Vec2> piece : engineShape()) w->addPolygon(body, piece, fd);
}

void map_item_utils_engine::onMain() {
  map_item::onMain();
  if (!alive() || !active()) return;
  // Handled before the run step: if both flags are set in one frame, the locks already hold this
  // run's start position, not an older one.
  if (onGame_begin) {
    image_speed = 1;
    frame = 0;
    const Vec2 p = elementPosition();
    engine_x = p.x;
    engine_y = p.y;
  }
  if (onGame_run) thrustStep();
  if (onGame_end) {
    image_speed = 0;
    frame = 0;
  }
}

// Example at body angle 90: theta is -90 degrees, its cosine 0 and its negated sine 1, so the
// whole force goes to +y, down on screen.
void map_item_utils_engine::thrustStep() {
  PhysicsWorld* w = physics();
  if (!w || !w->exists(body) || !w->active(body)) return;
  // The image angle, counter-clockwise on screen: the direction the nose points.
  const float theta = -w->angle(body) * kPi / 180.0f;
  // At the centre of mass, so the thrust adds no turn of its own.
  w->applyForceToCenter(body, Vec2{engine_force * std::cos(theta), -engine_force * std::sin(theta)});
  if (engine_fixedX || engine_fixedY) {
    Vec2 v = w->linearVelocity(body);
    Vec2 p = w->position(body);
    // Speed is cleared along with the position, or the locked axis would keep the motion it had
    // gathered; the free axis gets back the values just read.
    if (engine_fixedX) {
      v.x = 0;
      p.x = engine_x;
    }
    if (engine_fixedY) {
      v.y = 0;
      p.y = engine_y;
    }
    w->setLinearVelocity(body, v);
    w->setPosition(body, p);
    x = p.x;
    y = p.y;
  }
}

void map_item_utils_engine::applyPanel() {
  map_item::applyPanel();
  const gui_layer_element_item_utils_engine* p = enginePanel(world());
  if (!p) return;
  // While stopped, the panel applies whatever the flag says.
  if (state().simulationIsRunning && !force_gui2here) return;
  if (const gui_checkBox* b = p->box(p->fixedAngle)) engine_fixedRot = b->checkBoxState;
  if (const gui_checkBox* b = p->box(p->fixedX)) engine_fixedX = b->checkBoxState;
  if (const gui_checkBox* b = p->box(p->fixedY)) engine_fixedY = b->checkBoxState;
  if (const gui_slider* s = p->slider(p->force)) engine_force = float(s->slider_value);
  if (const gui_slider* s = p->slider(p->angle)) engine_rot = float(s->slider_value);
  if (PhysicsWorld* w = physics(); w && w->exists(body)) {
    w->setAngle(body, engine_rot);
    w->setFixedRotation(body, engine_fixedRot != 0);
    followBody();
  }
}

void map_item_utils_engine::loadPanel() {
  map_item::loadPanel();
  const gui_layer_element_item_utils_engine* p = enginePanel(world());
  if (!p) return;
  const std::pair<Handle, int> boxes[] = {
      {p->fixedAngle, engine_fixedRot}, {p->fixedX, engine_fixedX}, {p->fixedY, engine_fixedY}};
  for (auto [h, v] : boxes)
    if (gui_checkBox* b = p->box(h)) {
      // applyPanel copies whatever the widgets hold, so they must take this engine's values first.
      b->checkBoxState = v;
      b->syncImage();
    }
  const std::pair<Handle, float> sliders[] = {{p->angle, engine_rot}, {p->force, engine_force}};
  for (auto [h, v] : sliders)
    if (gui_slider* s = p->slider(h)) {
      s->slider_value = v;
      s->syncKnob();
    }
}

void map_item_utils_engine::saveScene(SceneWriter& out) const {
  // The pinned position is not written; loadScene takes it from the element's position.
  map_item::saveScene(out);
  out.number("engine_force", engine_force);
  out.number("engine_rot", engine_rot);
  out.integer("engine_fixedRot", engine_fixedRot);
  out.integer("engine_fixedX", engine_fixedX);
  out.integer("engine_fixedY", engine_fixedY);
  out.integer("force_gui2here", force_gui2here);
}

void map_item_utils_engine::loadScene(SceneReader& in) {
  map_item::loadScene(in);
  engine_force = in.numberf("engine_force", kEngineForceRange, engine_force);
  engine_rot = in.numberf("engine_rot", kEngineAngleRange, engine_rot);
  engine_fixedRot = in.flag("engine_fixedRot", engine_fixedRot);
  engine_fixedX = in.flag("engine_fixedX", engine_fixedX);
  engine_fixedY = in.flag("engine_fixedY", engine_fixedY);
  force_gui2here = in.flag("force_gui2here", force_gui2here);
  // The fields alone do not turn the body, so the loaded angle and lock are handed over here.
  if (PhysicsWorld* w = physics(); w && w->exists(body)) {
    w->setAngle(body, engine_rot);
    w->setFixedRotation(body, engine_fixedRot != 0);
    followBody();
  }
  const Vec2 p = elementPosition();
  engine_x = p.x;
  engine_y = p.y;
}

void map_item_utils_engine::dump(nlohmann::json& out) const {
  map_item::dump(out);
  out["engine_force"] = engine_force;
  out["engine_rot"] = engine_rot;
  out["engine_fixedRot"] = engine_fixedRot;
  out["engine_fixedX"] = engine_fixedX;
  out["engine_fixedY"] = engine_fixedY;
  out["engine_x"] = engine_x;
  out["engine_y"] = engine_y;
  out["force_gui2here"] = force_gui2here;
  out["image_speed"] = image_speed;
  out["frame"] = frame;
  if (PhysicsWorld* w = physics(); w && w->exists(body)) out["body_fixedRotation"] = w->fixedRotation(body);
}

}  // namespace tess
