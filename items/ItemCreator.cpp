/*
 * Runs an element that makes physics objects on a timer, launches them and removes them again.
 * onMain drives it frame by frame: a begin restarts the cycle, a running frame first produces and
 * then ages, and an end destroys what is left. The list creator_instances links these steps:
 * produce appends to it, and ageing and the final clearing work from it. The settings travel
 * between the fields and the panel through applyPanel and loadPanel, and to and from a scene
 * through saveScene and loadScene.
 */
#include "items/ItemCreator.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "core/SceneFile.h"
#include "items/ItemCreatorPanel.h"
#include "items/PhysicsObject.h"
#include "platform/physics/PhysicsWorld.h"

namespace tess {

namespace {
constexpr double kDegToRad = 3.14159265358979323846 / 180.0;
}  // namespace

void map_item_utils_creator::onCreate() {
  map::onCreate();
  par_gui_id = "gui_layer_element_item_utils_creator";
  par_view_id = 0;
  par_isGrabable = par_isDeletable = par_isFocusable = kHitImage;
  par_isPhysics = 0;
  par_skip_onGrab = 0;

  creator_id.clear();
  creator_timer = 0;
  creator_kill = 0;
  creator_deathTimer = 0;
  creator_spd = creator_dir = creator_angSpd = 0;
  creator_i = 0;
  creator_instances.clear();
  // Room for 64 products before the list has to reallocate; it is no limit on their number.
  creator_instances.reserve(64);

  sprite = engine().images().find("spr_item_utils_creator");
  // A creator made in the middle of a run turns forwards at once, without waiting for a begin.
  image_speed = state().simulationIsRunning ? 1.0f : -1.0f;
}

void map_item_utils_creator::onDestroy() {
  map::onDestroy();
  // The products stay until the stop, which takes those of a creator that is gone (see
  // map_item_box2D); here the list only lets go of them.
  creator_instances.clear();
}

void map_item_utils_creator::onMain() {
  map::onMain();
  // Tested after the base's step, so an element that is no longer alive or active by then does
  // nothing more this frame.
  if (!alive() || !active()) return;
  if (onGame_begin) {
    creator_i = 0;
    image_speed = 1;
  }
  if (onGame_run) {
    // Production comes before ageing, so a product with a lifetime already ages by one in the
    // frame it is made.
    productionStep();
    lifetimeStep();
  }
  if (onGame_end) {
    image_speed = -1;
    destroyProducts();
  }
}

void map_item_utils_creator::productionStep() {
  // The old count against T, then one more: at T or more the count starts over and a product is
  // made, which makes one every ceil(T) + 1 frames.
  const double old = creator_i;
  creator_i += 1;
  // With an interval of T = 2.5 frames the old counts run 0, 1, 2, 3, and the fourth frame
  // produces: ceil(2.5) + 1 = 4. The cycle restarts even when produce makes nothing.
  if (old >= creator_timer * R) {
    creator_i = 0;
    produce();
  }
}

map_item_box2D* map_item_utils_creator::produce() {
  Engine& e = engine();
  const ClassId cls = e.registry().find(creator_id);
  // This test is what makes the static_cast below valid; a name that finds no class ends here too.
  if (cls == kNoClass || !e.registry().isA(cls, ClassTag<map_item_box2D>::id)) return nullptr;
  const LayerId inst = e.layerId("Instances");
  // Products go on the "Instances" layer, or on the creator's own layer where there is none.
  Entity* made = world().createByClass(cls, x, y, inst == kNone ? layer : inst);
  if (!made) return nullptr;
  auto* p = static_cast<map_item_box2D*>(made);
  // Built like any physics object made during a run (creation material, no panel values), then
  // launched with the creator's velocity and spin.
  if (PhysicsWorld* w = p->physics(); w && w->exists(p->body)) {
    // Screen y grows downwards, hence the minus: speed 10 at 90 degrees gives (0, -10), straight
    // up.
    w->setLinearVelocity(p->body, Vec2{float(creator_spd * std::cos(creator_dir * kDegToRad)),
                                       float(-creator_spd * std::sin(creator_dir * kDegToRad))});
    w->setAngularVelocity(p->body, item_spinPerStep(float(creator_angSpd)));
  }
  p->creatorDeathTimer.reset();
  p->creatorDeathTimer_i = 0;
  p->var_isConsisting = 1;  // so that the stop does not ask about it
  p->var_start_x = x;
  p->var_start_y = y;
  p->creator_owner = handle();
  creator_instances.push_back(p->handle());
  // The lifetime is fixed at production, in frames. Ticking "Destroy" or moving its slider later
  // affects new products only, while unticking it stops the ageing of all, since lifetimeStep then
  // returns at once.
  if (creator_kill == 1) p->creatorDeathTimer = creator_deathTimer * R;
  return p;
}

void map_item_utils_creator::lifetimeStep() {
  if (creator_kill != 1 || creator_instances.empty()) return;
  World& w = world();
  // Every product with a lifetime ages by one frame, also the one after a product removed now.
  for (size_t i = 0; i < creator_instances.size();) {
    map_item_box2D* p = w.get<map_item_box2D>(creator_instances[i]);
    // Set aside (deleted, destroyed by a destroyer, fallen out): it stays on the list.
    if (!p || !p->active() || !p->creatorDeathTimer) {
      ++i;
      continue;
    }
    const double old = p->creatorDeathTimer_i;
    p->creatorDeathTimer_i += 1;
    // The age before this frame is compared, and strictly: with a lifetime of 60 frames the
    // product goes when the old age is 61, which is 61 frames after the one that made it.
    if (old > *p->creatorDeathTimer) {
      // The index stays put here, because the erase moves the next product into this slot;
      // advancing would skip its ageing for a frame.
      creator_instances.erase(creator_instances.begin() + std::ptrdiff_t(i));
      w.destroy(p->handle());
    } else {
      ++i;
    }
  }
}

void map_item_utils_creator::destroyProducts() {
  World& w = world();
  // Also covers the products that lifetimeStep left on the list as set aside. The loop walks the
  // list itself, so nothing that destroy sets off may add to it or erase from it.
  for (Handle h : creator_instances) w.destroy(h);
  creator_instances.clear();
}

void map_item_utils_creator::onDraw(int camera) {
  map::onDraw(camera);
  if (camera != 0 || priv_event_storeOnFocus != 1 || editMarksHidden()) return;
  // The launch direction, while focused.
  const float d = float(creator_dir * kDegToRad);
  Renderer& r = renderer();
  r.setColor(colors::white);
  // Uses the same signs as the launch in produce, so the arrow points where products fly; its
  // length does not depend on the speed.
  r.drawArrow(x, y, x + kCreatorArrowLength * std::cos(d), y - kCreatorArrowLength * std::sin(d), kCreatorArrowHead,
              4);
  r.setColor(colors::black);
}

void map_item_utils_creator::applyPanel() {
  map::applyPanel();
  const gui_layer_element_item_utils_creator* p = creatorPanel(world());
  if (!p) return;
  // The order must be that of CreatorSliderIndex, with spin before speed, unlike the order of the
  // members. loadPanel repeats it, and a swap in one of them would exchange two settings without
  // any error.
  double* fields[kCreatorSliderCount] = {&creator_timer, &creator_deathTimer, &creator_angSpd, &creator_spd,
                                         &creator_dir};
  for (int i = 0; i < kCreatorSliderCount; ++i)
    if (const gui_slider* s = p->slider(i)) *fields[i] = s->slider_value;
  if (const gui_checkBox* d = p->die()) creator_kill = d->checkBoxState;
  if (const auto* b = p->items()) creator_id = b->spawn_index;
}

void map_item_utils_creator::loadPanel() {
  map::loadPanel();
  const gui_layer_element_item_utils_creator* p = creatorPanel(world());
  if (!p) return;
  const double values[kCreatorSliderCount] = {creator_timer, creator_deathTimer, creator_angSpd, creator_spd,
                                              creator_dir};
  for (int i = 0; i < kCreatorSliderCount; ++i)
    if (gui_slider* s = p->slider(i)) {
      s->slider_value = values[i];
      s->syncKnob();
    }
  if (gui_checkBox* d = p->die()) {
    d->checkBoxState = creator_kill;
    d->syncImage();
  }
  if (auto* b = p->items()) {
    b->spawn_index = creator_id;
    // The icon is looked up from spawn_index, so this has to follow the assignment.
    b->updateIcon();
  }
}

void map_item_utils_creator::saveScene(SceneWriter& out) const {
  map::saveScene(out);
  out.json()["creator_id"] = creator_id;
  out.number("creator_timer", creator_timer);
  out.integer("creator_kill", creator_kill);
  out.number("creator_deathTimer", creator_deathTimer);
  out.number("creator_spd", creator_spd);
  out.number("creator_dir", creator_dir);
  out.number("creator_angSpd", creator_angSpd);
  out.number("creator_i", creator_i);
}

void map_item_utils_creator::loadScene(SceneReader& in) {
  map::loadScene(in);
  if (in.has("creator_id")) {
    // A class name is data here like any other value: it must name a physics object.
    const nlohmann::json& id = in.record()["creator_id"];
    const ClassRegistry& reg = engine().registry();
    // The type is tested first because get<std::string>() throws on a JSON value that is not a
    // string.
    const ClassId cls = id.is_string() ? reg.find(id.get<std::string>()) : kNoClass;
    // An empty name is a valid choice, meaning no product, and is accepted before the class tests
    // that would reject it.
    if (id.is_string() && id.get<std::string>().empty()) creator_id.clear();
    else if (cls != kNoClass && reg.isA(cls, ClassTag<map_item_box2D>::id) && scene_isElementClass(reg, cls))
      creator_id = reg.name(cls);
    else
      in.fail("creator_id names no physics object");
  }
  // These ranges are the constants that also bound the panel's sliders, so a change there applies
  // to both.
  creator_timer = in.number("creator_timer", kCreatorTimerRange, creator_timer);
  creator_kill = in.flag("creator_kill", creator_kill);
  creator_deathTimer = in.number("creator_deathTimer", kCreatorDeathTimerRange, creator_deathTimer);
  creator_spd = in.number("creator_spd", kCreatorSpdRange, creator_spd);
  creator_dir = in.number("creator_dir", kCreatorDirRange, creator_dir);
  creator_angSpd = in.number("creator_angSpd", kCreatorAngSpdRange, creator_angSpd);
  creator_i = in.number("creator_i", kSceneCounterRange, creator_i);
}

void map_item_utils_creator::dump(nlohmann::json& out) const {
  map::dump(out);
  out["creator_id"] = creator_id;
  out["creator_timer"] = creator_timer;
  out["creator_kill"] = creator_kill;
  out["creator_deathTimer"] = creator_deathTimer;
  out["creator_spd"] = creator_spd;
  out["creator_dir"] = creator_dir;
  out["creator_angSpd"] = creator_angSpd;
  out["creator_i"] = creator_i;
  nlohmann::json list = nlohmann::json::array();
  // Handles are listed without being looked up, so a product that is gone but still on the list
  // appears too.
  for (Handle h : creator_instances) list.push_back(h.packed());
  out["creator_instances"] = list;
  out["image_speed"] = image_speed;
  out["frame"] = frame;
}

}  // namespace tess

