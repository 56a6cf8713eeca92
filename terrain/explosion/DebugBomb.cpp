/*
 * Arms a bomb at creation, lets its body take part only in a running simulation, and on timer 0
 * replaces it with an explosion at its current position.
 */
#include "terrain/explosion/DebugBomb.h"

#include <nlohmann/json.hpp>

#include "core/Physics.h"
#include "terrain/explosion/Explosion.h"

namespace tess {

namespace {
constexpr float kBodyRadius = 30;
constexpr float kImageScale = 0.6f;
}  // namespace

void map_debug_bomb::onCreate() {
  map::onCreate();
  par_isPhysics = 1;
  // Always part of the scene: it asks no keep-or-drop question and a stop leaves it in place.
  var_isConsisting = 1;
  var_start_x = x;
  var_start_y = y;
  rad = 200 + int(engine().random().integer(400));
  timer[0] = 2 * R;
  sprite = engine().images().find("spr_item_bomb");
  xscale = yscale = kImageScale;
  tint = Color::rgb(0xE5484D);
  // The timer is set before this, so without a physics world the bomb has no body but still goes
  // off.
  if (PhysicsWorld* w = physics()) {
    BodyDef def;
    def.position = Vec2{x, y};
    // A bomb dropped while stopped starts inactive; onMain wakes it when the run begins.
    def.active = state().simulationIsRunning != 0;
    def.owner = handle().packed();
    body = w->createBody(def);
    FixtureDef fd;
    fd.density = 1;
    fd.friction = 0.5f;
    fd.group = 1;
    w->addCircle(body, kBodyRadius, Vec2{0, 0}, fd);
  }
}

void map_debug_bomb::onMain() {
  map::onMain();
  PhysicsWorld* w = physics();
  if (!w || !w->exists(body)) return;
  if (onGame_begin) w->setActive(body, true);
  if (onGame_end) w->setActive(body, false);
}

void map_debug_bomb::onTimer(int index) {
  map::onTimer(index);
  if (index != 0) return;
  const Vec2 p = elementPosition();
  // The two zeros are killTerrain and pushPull: no craters are carved, and items are pulled toward
  // the centre.
  create_explosion(world(), p.x, p.y, "Instances", rad, 0, 0);
  world().destroy(handle());
}

void map_debug_bomb::dump(nlohmann::json& out) const {
  map::dump(out);
  out["rad"] = rad;
  out["timer0"] = timer[0];
}

}  // namespace tess
