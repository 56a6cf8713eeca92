/*
 * Runs a blast in two phases. Creation notes the terrains alive and camera 0's view, then detonate
 * does the instant part: shockwave, sound, sensor body, the push on items and the erased lines.
 * After that onMain shakes the view and handles one noted terrain a frame, until timer 0 restores
 * the view and destroys the object, whose onDestroy gives back the body.
 */
#include "terrain/explosion/Explosion.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "core/Element.h"
#include "core/Physics.h"
#include "core/geometry/Plane.h"
#include "terrain/edge/EdgeShape.h"
#include "terrain/element/MapTerrain.h"
#include "terrain/explosion/Crater.h"
#include "terrain/explosion/ExplosionNotices.h"

namespace tess {

namespace {

constexpr const char* kSound = "explosion.wav";
constexpr int kSoundPriority = 5;
constexpr int kShockwaveDeadTime = 30;
/// The rigid items an explosion pushes (a class of a layer above this one, known by name).
constexpr const char* kItemClass = "map_item";
/// A thrown dynamic terrain moves this fraction of its distance from the centre each step.
constexpr double kThrowFactor = 0.1;

}  // namespace

void misc_explosion::onCreate() {
  GameObject::onCreate();
  index = 0;
  expRad = 0;
  killTerrain = 0;
  pushPull = 1;
  expShakeMultiplier = 0.02;
  forceMultiplier = 0.1;
  terrainInst.clear();
  // Handles are kept, not pointers, because a terrain may be gone before its turn comes. Pieces
  // carved later are not in this list, so the blast does not cut them again.
  world().each<map_terrain>([this](map_terrain& t) { terrainInst.push_back(t.handle()); });
  const Rect& v = engine().camera(0).view;
  viewXDefault = v.x;
  viewYDefault = v.y;
}

void misc_explosion::onDestroy() {
  GameObject::onDestroy();
  if (PhysicsWorld* p = scenePhysics(world()); p && !body.isNull()) p->destroyBody(body);
  body = BodyId{};
}

// Gives the list about one frame for each terrain the limit allows; a limit of 4 still lives 10
// frames.
int misc_explosion::lifetime() const { return std::max(int(state().TERRAIN_MAX), 10); }

void misc_explosion::detonate() {
  const Rect& view = engine().camera(0).view;
  ShockwaveRequested wave{x - view.x, y - view.y, kShockwaveDeadTime};
  notify(wave);
  // The answer is written into wave itself, so the slot is read only after notify returns.
  shockwave = wave.slot;
  game().playSound(kSound, kSoundPriority);

  PhysicsWorld* physics = scenePhysics(world());
  if (physics) {
    // The blast circle senses what it covers and pushes nothing: the impulse below does the push.
    if (body.isNull() || !physics->exists(body)) {
      BodyDef def;
      def.type = BodyType::Static;
      def.position = Vec2{x, y};
      def.owner = handle().packed();
      body = physics->createBody(def);
    }
    FixtureDef fd;
    fd.sensor = true;
    // The sensor reaches twice expRad, while the push below tests expRad itself; a zero radius
    // adds no circle.
    if (expRad > 0) physics->addCircle(body, float(2 * expRad), Vec2{0, 0}, fd);
  }
  timer[0] = lifetime();

  if (physics) {
    const ClassId items = engine().registry().find(kItemClass);
    if (items != kNoClass)
      world().forEachOf(items, false, [&](Entity& e) {
        // Relies on the class found by name being derived from map.
        auto& item = static_cast<map&>(e);
        if (!item.par_isPhysics || !physics->exists(item.body)) return;
        const Vec2 p = physics->position(item.body);
        const double d = point_distance(x, y, p.x, p.y);
        if (!(d < expRad)) return;
        const double theta = pushPull == 1 ? point_direction(x, y, p.x, p.y) : point_direction(p.x, p.y, x, y);
        // The push fades linearly to nothing at the rim: with radius 300 and factor 0.1, an item
        // 100 away gets (300 - 100) * 0.1 = 20.
        const PathPoint j = point_offset((expRad - d) * forceMultiplier, theta);
        physics->applyLinearImpulse(item.body, Vec2{float(j.x), float(j.y)}, p);
      });
  }
  if (logic_edgeShape* lines = edgeShape(world())) lines->explodeEdges(x, y, expRad);
}

void misc_explosion::onMain() {
  GameObject::onMain();
  // The shake: the view jumps about where it stood, as far as the blast is large.
  const int reach = int(std::floor(expRad * expShakeMultiplier));
  Random& random = engine().random();
  Rect& view = engine().camera(0).view;
  view.x = viewXDefault + float(random.integer(2 * reach) - reach);
  view.y = viewYDefault + float(random.integer(2 * reach) - reach);

  if (index >= int(terrainInst.size())) return;
  map_terrain* t = world().get<map_terrain>(terrainInst[size_t(index)]);
  // Advanced before the checks below, so a terrain that is gone or static uses up its frame and is
  // not tried again.
  ++index;
  // From here t is the last piece made, or null if the terrain was removed or left uncut, so after
  // a crater only that piece can be thrown.
  if (killTerrain == 1) t = terrain_explosion(engine(), x, y, expRad, t);
  if (!t || !t->alive() || !t->active() || !t->isDynamic) return;
  PhysicsWorld* physics = t->physics();
  if (!physics || !physics->exists(t->body)) return;
  // Sets the velocity outright and does not test the radius: a terrain 50 to the right of the
  // centre gets 5, one 400 away gets 40.
  physics->setLinearVelocity(t->body, Vec2{float(kThrowFactor * (t->x - x)), float(kThrowFactor * (t->y - y))});
}

void misc_explosion::onTimer(int i) {
  GameObject::onTimer(i);
  if (i != 0) return;
  Rect& view = engine().camera(0).view;
  view.x = viewXDefault;
  view.y = viewYDefault;
  world().destroy(handle());
}

void misc_explosion::dump(nlohmann::json& out) const {
  GameObject::dump(out);
  nlohmann::json list = nlohmann::json::array();
  for (Handle h : terrainInst) list.push_back(h.packed());
  out["terrainInst"] = list;
  out["index"] = index;
  out["expRad"] = expRad;
  out["killTerrain"] = killTerrain;
  out["pushPull"] = pushPull;
  out["expShakeMultiplier"] = expShakeMultiplier;
  out["forceMultiplier"] = forceMultiplier;
  out["viewXDefault"] = viewXDefault;
  out["viewYDefault"] = viewYDefault;
  out["shockwave"] = shockwave;
  out["timer0"] = timer[0];
}

misc_explosion* create_explosion(World& world, float x, float y, const std::string& layer, double radius,
                                 int killTerrain, int pushPull) {
  const LayerId id = world.engine().layerId(layer);
  auto* e = world.create<misc_explosion>(x, y, id == kNone ? 0 : id);
  // onCreate resets these three to defaults, so they are filled in after creation and before
  // detonate, which reads the radius and pushPull.
  e->expRad = radius;
  e->killTerrain = killTerrain;
  e->pushPull = pushPull;
  e->detonate();
  return e;
}

}  // namespace tess
