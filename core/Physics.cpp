#include "core/Physics.h"

#include <nlohmann/json.hpp>

#include "core/Element.h"

namespace tess {

void logic_physics::onCreate() {
  GameObject::onCreate();
  world_ = std::make_unique<PhysicsWorld>();
  game().setStepper(this);
}

void logic_physics::onDestroy() {
  GameObject::onDestroy();
  game().setStepper(nullptr);
  // Elements destroyed after us find no physics world and leave their stale bodies alone.
  world_.reset();
}

void logic_physics::stepPhysics() {
  if (!world_) return;
  world_->step();
  // Physics elements stand where their bodies stand, for drawing and hit tests.
  world().each<map>([](map& m) { m.followBody(); });
  deliverContacts();
}

void logic_physics::deliverContacts() {
  // A contact hook may destroy elements (and so bodies): resolve both ends afresh each time.
  // The list itself stays untouched until the next step.
  World& w = world();
  for (const Contact& c : world_->contacts()) {
    if (c.ownerA == 0 || c.ownerB == 0 || c.ownerA == c.ownerB) continue;
    Handle ha = Handle::unpack(c.ownerA), hb = Handle::unpack(c.ownerB);
    map* a = w.get<map>(ha);
    map* b = w.get<map>(hb);
    if ((a == nullptr) != (b == nullptr)) {
      // An element and a body of the scene that is no element.
      map* element = a ? a : b;
      Entity* other = w.get(a ? hb : ha);
      if (other && other->active() && element->active()) element->onContactScenery(*other);
      continue;
    }
    if (!a || !b || !a->active() || !b->active()) continue;
    a->onContact(*b);
    // The first hook may have removed either element.
    a = w.get<map>(ha);
    b = w.get<map>(hb);
    if (a && b && a->active() && b->active()) b->onContact(*a);
  }
}

LiquidHost* logic_physics::liquid() const {
  return dynamic_cast<LiquidHost*>(world().get(liquid_));
}

void logic_physics::stepLiquid() {
  if (!world_) return;
  if (LiquidHost* l = liquid()) l->liquidStep(*world_);
}

void logic_physics::onDrawEnd(int camera) {
  GameObject::onDrawEnd(camera);
  if (camera != 0 || !world_ || state().debug == 0) return;
  world_->setDebugDraw(true);
  world_->drawDebug(renderer());
}

void logic_physics::dump(nlohmann::json& out) const {
  GameObject::dump(out);
  if (!world_) return;
  Vec2 g = world_->gravity();
  out["gravity"] = {g.x, g.y};
  out["bodies"] = world_->bodyCount();
  out["joints"] = world_->jointCount();
}

PhysicsWorld* scenePhysics(World& world) {
  logic_physics* p = world.first<logic_physics>();
  return p ? &p->physicsWorld() : nullptr;
}

}  // namespace tess
