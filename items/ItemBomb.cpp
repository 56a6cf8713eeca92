#include "items/ItemBomb.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "core/geometry/Plane.h"
#include "items/ItemBombPanel.h"
#include "items/ItemShapes.h"
#include "liquid/LiquidKinds.h"
#include "liquid/LiquidOps.h"
#include "platform/physics/PhysicsWorld.h"
#include "terrain/edge/EdgeShape.h"
#include "terrain/explosion/Explosion.h"

namespace tess {

namespace {

constexpr const char* kWorldLayer = "Instances";
// The bomb's material: a heavy iron ball that rolls and hardly bounces.
constexpr float kDensity = 1.5f, kFriction = 0.6f, kRestitution = 0.1f;
constexpr int16_t kCollisionGroup = 1;  // with terrain, line terrain and the other items
// A successor is thrown off at a random speed in this range, pixels per step.
constexpr double kThrowMin = 10, kThrowMax = 30;

}  // namespace

void map_item_utils_bomb::onCreate() {
  map_item::onCreate();
  par_gui_id = "gui_layer_element_item_utils_bomb";
  par_view_id = 0;
  par_isGrabable = par_isDeletable = par_isFocusable = kHitImage;
  par_isPhysics = 1;
  par_skip_onGrab = 0;
  expTimer = 0;
  expRad = 0;
  expWater = 0;
  expKiller = 0;
  expColorIndex = 0;
  expNumber = 1;
  expContact = 0;
  expImEx = 0;
  exp_i = 0;
  sprite = engine().images().find("spr_item_bomb");

  PhysicsWorld* w = physics();
  if (!w) return;
  BodyDef def;
  def.type = BodyType::Dynamic;
  def.position = Vec2{x, y};
  def.active = state().simulationIsRunning != 0;  // bodies take part only while running
  def.owner = handle().packed();
  body = w->createBody(def);
  FixtureDef fd;
  fd.density = kDensity;
  fd.friction = kFriction;
  fd.restitution = kRestitution;
  fd.group = kCollisionGroup;
  const BombShape shape = bombShape();
  w->addCircle(body, shape.radius, Vec2{0, 0}, fd);
  w->addPolygon(body, shape.cap, fd);
}

void map_item_utils_bomb::onMain() {
  map_item::onMain();
  if (!alive() || !active()) return;
  if (onGame_begin) exp_i = 0;
  if (onGame_run) {
    const double old = exp_i;
    exp_i += 1;
    if (old > expTimer && expContact == 0) explode();
  }
}

void map_item_utils_bomb::onContact(map& other) {
  map_item::onContact(other);
  // Any element's body sets a contact bomb off: terrain, items, other bombs ...
  if (expContact == 1 && alive() && active()) explode();
}

void map_item_utils_bomb::onContactScenery(Entity& other) {
  map_item::onContactScenery(other);
  // ... and line terrain, but not the circle of a blast going off nearby.
  if (expContact == 1 && other.is<logic_edgeShape>() && alive() && active()) explode();
}

void map_item_utils_bomb::explode() {
  PhysicsWorld* w = physics();
  if (!w || !w->exists(body)) return;
  const Vec2 p = w->position(body);
  const float bodyAngle = w->angle(body);
  w->setActive(body, false);

  SharedState& s = state();
  if (expWater == 1) {
    const int colour = std::clamp(expColorIndex, 0, int(s.water_colors.size()) - 1);
    liquid_createGroup(world(), s.water_flag, 0, p.x, p.y, bodyAngle, 0, 0, 0, s.water_colors[size_t(colour)], 1,
                       LiquidShape::disc(float(expRad)));
  }

  // Timed bombs near this one go off shortly after it (a contact bomb keeps waiting for contact).
  world().each<map_item_utils_bomb>([&](map_item_utils_bomb& b) {
    if (!w->exists(b.body)) return;
    const Vec2 q = w->position(b.body);
    if (point_distance(p.x, p.y, q.x, q.y) < expRad) b.exp_i = b.expTimer - kBombChainLead;
  });

  create_explosion(world(), p.x, p.y, kWorldLayer, expRad, expKiller, expImEx);

  // The successor carries the count on; this bomb keeps its own, so that a kept bomb comes back at
  // the stop with the number the user set and the next run goes off as often as the first.
  const int left = expNumber - 1;
  if (left > 0) {
    Random& random = engine().random();
    const double theta = double(random.integer(360));
    const double speed = random.range(kThrowMin, kThrowMax);
    auto* next = world().create<map_item_utils_bomb>(p.x, p.y, layer);
    next->expTimer = expTimer;
    next->expRad = expRad;
    next->expWater = expWater;
    next->expKiller = expKiller;
    next->expColorIndex = expColorIndex;
    next->expContact = expContact;
    next->expImEx = expImEx;
    next->expNumber = left;
    // Made during the run: not yet kept, it returns here at the stop if it is kept.
    next->var_isConsisting = 0;
    next->var_start_x = p.x;
    next->var_start_y = p.y;
    if (w->exists(next->body)) {
      w->setActive(next->body, s.simulationIsRunning != 0);
      const PathPoint v = point_offset(speed, theta);
      w->setLinearVelocity(next->body, Vec2{float(v.x), float(v.y)});
    }
  }

  mapInst_deleteOrDeactivate(*this, 0);
}

void map_item_utils_bomb::onDraw(int camera) {
  map_item::onDraw(camera);
  // The blast radius around the focused bomb.
  if (camera != 0 || onFocus != 1 || editMarksHidden()) return;
  Renderer& r = renderer();
  const Vec2 p = elementPosition();
  r.setColor(colors::black);
  r.drawCircle(p.x, p.y, float(expRad), true);
}

void map_item_utils_bomb::applyPanel() {
  map_item::applyPanel();
  const gui_layer_element_item_utils_bomb* panel = bombPanel(world());
  if (!panel) return;
  if (const gui_slider* t = panel->slider(panel->sTimer)) expTimer = t->slider_value * R;
  if (const gui_slider* r = panel->slider(panel->sRadius)) expRad = r->slider_value;
  if (const gui_checkBox* b = panel->box(panel->rWater)) expWater = b->checkBoxState;
  if (const gui_checkBox* b = panel->box(panel->rKiller)) expKiller = b->checkBoxState;
  if (const gui_colorButton* c = panel->colorButton()) expColorIndex = c->color_index;
  if (const gui_slider* n = panel->slider(panel->sNumber)) expNumber = int(n->slider_value);
  if (const gui_checkBox* b = panel->box(panel->rColl)) expContact = b->checkBoxState;
  if (const gui_checkBox* b = panel->box(panel->rImEx)) expImEx = b->checkBoxState;
}

void map_item_utils_bomb::loadPanel() {
  map_item::loadPanel();
  gui_layer_element_item_utils_bomb* panel = bombPanel(world());
  if (!panel) return;
  gui_slider* fuse = panel->slider(panel->sTimer);
  gui_slider* radius = panel->slider(panel->sRadius);
  gui_slider* number = panel->slider(panel->sNumber);
  gui_checkBox* water = panel->box(panel->rWater);
  gui_checkBox* killer = panel->box(panel->rKiller);
  gui_checkBox* contact = panel->box(panel->rColl);
  gui_checkBox* imEx = panel->box(panel->rImEx);
  gui_colorButton* colour = panel->colorButton();
  if (fuse) fuse->slider_value = expTimer / R;
  if (radius) radius->slider_value = expRad;
  if (water) water->checkBoxState = expWater;
  if (killer) killer->checkBoxState = expKiller;
  if (colour) colour->color_index = expColorIndex;
  if (number) number->slider_value = expNumber;
  if (contact) contact->checkBoxState = expContact;
  if (imEx) imEx->checkBoxState = expImEx;
  if (colour) colour->isActive = expWater;
  if (fuse) fuse->isActive = expContact ? 0 : 1;
  for (gui_slider* s : {fuse, radius, number})
    if (s) s->syncKnob();
  for (gui_checkBox* b : {water, killer, contact, imEx})
    if (b) b->syncImage();
}

void map_item_utils_bomb::saveScene(SceneWriter& out) const {
  map_item::saveScene(out);
  out.number("expTimer", expTimer);
  out.number("expRad", expRad);
  out.integer("expWater", expWater);
  out.integer("expKiller", expKiller);
  out.integer("expColorIndex", expColorIndex);
  out.integer("expNumber", expNumber);
  out.integer("expContact", expContact);
  out.integer("expImEx", expImEx);
  out.number("exp_i", exp_i);
}

void map_item_utils_bomb::loadScene(SceneReader& in) {
  map_item::loadScene(in);
  expTimer = in.number("expTimer", Range{kBombTimerRange.lo * R, kBombTimerRange.hi * R}, expTimer);
  expRad = in.number("expRad", kBombRadiusRange, expRad);
  expWater = in.flag("expWater", expWater);
  expKiller = in.flag("expKiller", expKiller);
  expColorIndex = in.integer("expColorIndex", 0, int(kWaterColorCount) - 1, expColorIndex);
  // A bomb that went off in a run comes back at the stop with the explosions it has used up
  // taken off; below one it still goes off once (with no successor), so any count up to the
  // slider's top is a bomb's.
  expNumber = in.integer("expNumber", int(-kSceneCounterRange.hi), kBombNumberMax, expNumber);
  expContact = in.flag("expContact", expContact);
  expImEx = in.flag("expImEx", expImEx);
  exp_i = in.number("exp_i", kSceneCounterRange, exp_i);
}

void map_item_utils_bomb::dump(nlohmann::json& out) const {
  map_item::dump(out);
  out["expTimer"] = expTimer;
  out["expRad"] = expRad;
  out["expWater"] = expWater;
  out["expKiller"] = expKiller;
  out["expColorIndex"] = expColorIndex;
  out["expNumber"] = expNumber;
  out["expContact"] = expContact;
  out["expImEx"] = expImEx;
  out["exp_i"] = exp_i;
}

}  // namespace tess
