#include "items/PhysicsObject.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "items/PhysicsObjectPanel.h"
#include "platform/core/Log.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/physics/PhysicsWorld.h"

namespace tess {

namespace {
constexpr const char* kAbstractCall = "abstrakte Funktion!";
}  // namespace

// --- creation ---------------------------------------------------------------------------------

void map_item_box2D::onCreate() {
  map_item::onCreate();
  par_gui_id = "gui_layer_element_item_box2D";
  par_view_id = 0;
  par_isGrabable = par_isDeletable = par_isFocusable = kHitImage;
  par_isPhysics = 1;
  par_skip_onGrab = 0;

  box2D_density = box2D_friction = box2D_restitution = 0.1f;
  box2D_speedX = box2D_speedY = 0;
  box2D_SpeedAng = 0;
  box2D_rotation = 0;
  const bool running = state().simulationIsRunning != 0;
  box2D_forceNewFixture = running ? 1 : 0;
  box2D_fixture.assign(1, FixtureId{});
  fix.clear();

  if (const ItemKind* k = kind()) sprite = engine().images().find(std::string(k->image));
  if (PhysicsWorld* w = physics()) {
    BodyDef def;
    def.type = BodyType::Dynamic;
    def.position = Vec2{x, y};
    def.active = running;  // bodies take part only while running
    def.owner = handle().packed();
    body = w->createBody(def);
  }
  rebuildFixtures();
}

// --- fixtures ---------------------------------------------------------------------------------

void map_item_box2D::buildShapes() {
  // Only the eight subclasses have shapes; the body stays without fixtures and the game goes on.
  debugLog(kAbstractCall);
  engine().dialogs().message(kAbstractCall);
}

void map_item_box2D::buildShapesOf(const ItemKind& k) {
  fix.clear();
  if (k.radius > 0) {
    ItemFixShape c;
    c.radius = k.radius;
    fix.push_back(c);
    return;
  }
  for (std::span<const Vec2> piece : k.pieces) {
    ItemFixShape s;
    s.count = int(std::min(piece.size(), s.points.size()));
    std::copy_n(piece.begin(), s.count, s.points.begin());
    fix.push_back(s);
  }
}

void map_item_box2D::rebuildFixtures() {
  PhysicsWorld* w = physics();
  if (!w || !w->exists(body)) return;
  for (FixtureId f : box2D_fixture)
    if (w->exists(f)) w->removeFixture(f);
  box2D_fixture.clear();
  buildShapes();

  FixtureDef fd;
  fd.density = box2D_density;
  fd.friction = box2D_friction;
  fd.restitution = box2D_restitution;
  fd.group = kItemCollisionGroup;
  for (const ItemFixShape& s : fix) {
    if (s.count == 0) box2D_fixture.push_back(w->addCircle(body, s.radius, Vec2{0, 0}, fd));
    else box2D_fixture.push_back(w->addPolygon(body, std::span<const Vec2>(s.points.data(), size_t(s.count)), fd));
  }
  // The launch. A stopped item stands still whatever its panel says (a knob let go in the frame
  // of a stop would otherwise leave it moving): the start's own rebuild launches it.
  if (state().simulationIsRunning) {
    w->setLinearVelocity(body, Vec2{box2D_speedX, box2D_speedY});
    w->setAngularVelocity(body, item_spinPerStep(box2D_SpeedAng));
  } else {
    w->setLinearVelocity(body, Vec2{0, 0});
    w->setAngularVelocity(body, 0);
  }
  w->setAngle(body, -box2D_rotation);
}

// --- main phase and the panel -----------------------------------------------------------------

gui_layer_element_item_box2D* map_item_box2D::panel() const { return physicsObjectPanel(world()); }

void map_item_box2D::onMain() {
  map_item::onMain();
  if (!alive() || !active()) return;
  // Its creator takes its products away at a stop; one whose creator was deleted during the run
  // goes by itself, so nothing a creator made outlives the run.
  if (onGame_end && creator_owner && !world().get(creator_owner)) {
    world().destroy(handle());
    return;
  }
  // Fresh fixtures with the current values, and the launch.
  if (onGame_begin) rebuildFixtures();
  // After the framework's applyPanel of this frame: a knob let go now rebuilds on the next
  // focused frame, with the value the slider has taken from its knob by then.
  if (onFocus)
    if (const gui_layer_element_item_box2D* p = panel()) box2D_forceNewFixture = p->anyKnobReleased() ? 1 : 0;
}

void map_item_box2D::applyPanel() {
  map_item::applyPanel();
  const gui_layer_element_item_box2D* p = panel();
  if (!p) return;
  if (state().simulationIsRunning && !box2D_forceNewFixture) return;
  float* fields[kPhysicsSliderCount] = {&box2D_density, &box2D_friction, &box2D_restitution, &box2D_speedX,
                                        &box2D_speedY,  &box2D_SpeedAng, &box2D_rotation};
  for (int i = 0; i < kPhysicsSliderCount; ++i)
    if (const gui_slider* s = p->slider(i)) *fields[i] = float(s->slider_value);
  if (PhysicsWorld* w = physics(); w && w->exists(body)) w->setAngle(body, -box2D_rotation);
  if (box2D_forceNewFixture) {
    box2D_forceNewFixture = 0;
    rebuildFixtures();
  }
}

void map_item_box2D::loadPanel() {
  map_item::loadPanel();
  gui_layer_element_item_box2D* p = panel();
  if (!p) return;
  // The panel shows the focused item's kind, as its sliders show its values; like them, it is
  // what the next tap places.
  p->spawnObject_Id = className();
  if (auto* b = world().get<gui_itemButton>(p->bItems)) b->updateIcon();
  const float values[kPhysicsSliderCount] = {box2D_density, box2D_friction, box2D_restitution, box2D_speedX,
                                             box2D_speedY,  box2D_SpeedAng, box2D_rotation};
  for (int i = 0; i < kPhysicsSliderCount; ++i)
    if (gui_slider* s = p->slider(i)) {
      s->slider_value = values[i];
      s->syncKnob();
    }
}

// --- saved scenes -----------------------------------------------------------------------------

namespace {
/// The field each slider of the panel feeds, in PhysicsSliderIndex order, by its game name.
constexpr const char* kSliderFields[kPhysicsSliderCount] = {"box2D_density", "box2D_friction", "box2D_restitution",
                                                           "box2D_speedX",  "box2D_speedY",   "box2D_SpeedAng",
                                                           "box2D_rotation"};
}  // namespace

void map_item_box2D::saveScene(SceneWriter& out) const {
  map_item::saveScene(out);
  const float values[kPhysicsSliderCount] = {box2D_density, box2D_friction, box2D_restitution, box2D_speedX,
                                             box2D_speedY,  box2D_SpeedAng, box2D_rotation};
  for (int i = 0; i < kPhysicsSliderCount; ++i) out.number(kSliderFields[i], values[i]);
}

void map_item_box2D::loadScene(SceneReader& in) {
  map_item::loadScene(in);
  float* fields[kPhysicsSliderCount] = {&box2D_density, &box2D_friction, &box2D_restitution, &box2D_speedX,
                                        &box2D_speedY,  &box2D_SpeedAng, &box2D_rotation};
  const auto sliders = physicsSliders();
  for (int i = 0; i < kPhysicsSliderCount; ++i)
    *fields[i] = in.numberf(kSliderFields[i], Range{sliders[size_t(i)].min, sliders[size_t(i)].max}, *fields[i]);
  box2D_forceNewFixture = 0;
  rebuildFixtures();
}

// --- dump -------------------------------------------------------------------------------------

void map_item_box2D::dump(nlohmann::json& out) const {
  map_item::dump(out);
  out["box2D_density"] = box2D_density;
  out["box2D_friction"] = box2D_friction;
  out["box2D_restitution"] = box2D_restitution;
  out["box2D_speedX"] = box2D_speedX;
  out["box2D_speedY"] = box2D_speedY;
  out["box2D_SpeedAng"] = box2D_SpeedAng;
  out["box2D_rotation"] = box2D_rotation;
  out["box2D_forceNewFixture"] = box2D_forceNewFixture;
  out["fix"] = fix.size();
  out["creatorDeathTimer"] = creatorDeathTimer ? nlohmann::json(*creatorDeathTimer) : nlohmann::json(nullptr);
  out["creatorDeathTimer_i"] = creatorDeathTimer_i;
  out["creator_owner"] = creator_owner.packed();
  PhysicsWorld* w = physics();
  int bound = 0;
  for (FixtureId f : box2D_fixture) bound += (w && w->exists(f)) ? 1 : 0;
  out["box2D_fixture"] = bound;
  if (w && w->exists(body)) {
    out["body_mass"] = w->mass(body);
    out["body_angularVelocity"] = w->angularVelocity(body);
    if (auto b = w->bounds(body)) out["body_bounds"] = {b->x, b->y, b->w, b->h};
  }
}

}  // namespace tess
