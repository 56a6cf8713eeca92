/*
 * Gives the test walls a box body made from their image and keeps it active only during a
 * simulation run. Creation sets the flags and builds the body; onMain then passes the run's begin
 * and end on to it. The circling wall also steers its body from a phase that is saved and loaded
 * with it.
 */
#include "app/scenes/DebugWalls.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "core/SceneData.h"
#include "platform/physics/PhysicsWorld.h"

namespace tess {

namespace {

/// Gives a wall its image and a box body of the image's size, switched on only while running.
void buildWallBody(map& m, BodyType type) {
  m.sprite = m.engine().images().find("spr_item_box3");
  PhysicsWorld* w = m.physics();
  if (!w) return;
  BodyDef def;
  def.type = type;
  def.position = Vec2{m.x, m.y};
  // switchBody reacts only to a run's begin and end, so a wall created in mid-run has to start
  // active here.
  def.active = m.state().simulationIsRunning != 0;
  def.owner = m.handle().packed();
  m.body = w->createBody(def);
  const Rect b = m.bbox();
  // Corners are relative to the body's position: with x 100 and a box from 68 that is 64 wide, l
  // is -32 and r is 32.
  const float l = b.x - m.x, t = b.y - m.y, r = l + b.w, btm = t + b.h;
  const Vec2 box[4] = {{l, t}, {r, t}, {r, btm}, {l, btm}};
  FixtureDef fd;
  fd.density = 1;
  fd.friction = 0.5f;
  fd.group = 1;
  w->addPolygon(m.body, box, fd);
}

/// Bodies are on while running and off while stopped.
void switchBody(map& m) {
  PhysicsWorld* w = m.physics();
  if (!w || !w->exists(m.body)) return;
  if (m.onGame_begin) w->setActive(m.body, true);
  if (m.onGame_end) w->setActive(m.body, false);
}

}  // namespace

void map_debug_wall::onCreate() {
  map::onCreate();
  par_gui_id.clear();
  par_view_id = 0;
  par_isGrabable = kHitImage;
  par_isDeletable = kHitImage;
  par_isFocusable = kHitNever;
  par_isPhysics = 1;
  var_isConsisting = 1;
  buildWallBody(*this, BodyType::Static);
}

void map_debug_wall::onMain() {
  map::onMain();
  switchBody(*this);
}

void map_debug_wall1::onCreate() {
  map::onCreate();
  par_isDeletable = kHitImage;
  par_isPhysics = 1;
  i = 0;
  buildWallBody(*this, BodyType::Kinematic);
}

void map_debug_wall1::onMain() {
  map::onMain();
  switchBody(*this);
  // The speed stays 10 while the direction turns: phase 0 gives (0, 10), and 0.05 a call makes a
  // full turn in about 126 calls.
  if (PhysicsWorld* w = physics(); w && w->exists(body))
    w->setLinearVelocity(body, Vec2{10 * std::sin(i), 10 * std::cos(i)});
  i += 0.05f;
}

void map_debug_wall1::saveScene(SceneWriter& out) const {
  map::saveScene(out);
  out.number("i", i);
}

void map_debug_wall1::loadScene(SceneReader& in) {
  map::loadScene(in);
  i = in.numberf("i", kSceneCounterRange, i);
}

void map_debug_wall1::dump(nlohmann::json& out) const {
  map::dump(out);
  out["i"] = i;
}

}  // namespace tess
