/*
 * Keeps the list of connections and turns it into physics joints for each run. add and loadScene
 * append to ids, and renderJoints mirrors ids into preview, entry for entry, while no run is on.
 * Timer 0 calls createJoints, which stores a joint id in each record it can bind; deleteJoints
 * clears those ids again but keeps the records. onEnd renders the preview again only when
 * previewStale finds a difference, and onDraw just reads the result.
 */
#include "logic/Joints.h"

#include <algorithm>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "core/Element.h"
#include "core/Physics.h"
#include "core/SceneFile.h"

namespace tess {

namespace {

// Motor sliders give -10 .. 10 and 0 .. 100: speed in radians a second (10 is about 1.6 turns a
// second, clockwise on screen for positive values), torque in steps of 20 N·m, enough at the top
// of the range to swing an 8 m plank of the heaviest material.
constexpr float kTorquePerUnit = 20.0f;
constexpr float kPreviewWidth = 10;

Color jointColor(int type) {
  switch (type) {
    case kJointDistance: return Color::rgb(0x0000FF);
    case kJointMotor: return Color::rgb(0xFF0000);
    case kJointRope: return Color::rgb(0x008000);
    default: return Color::rgb(0x000000);
  }
}

}  // namespace

// The slider value counts as radians a second and is converted to degrees for the joint
// definition: 10 becomes about 573.
float logic_handleJoints::motorSpeedDegreesPerSecond(float sliderSpeed) { return radToDeg(sliderSpeed); }

// Negative input is clamped to 0 before scaling: 100 gives 2000, -5 gives 0.
float logic_handleJoints::motorTorque(float sliderTorque) { return std::max(0.0f, sliderTorque) * kTorquePerUnit; }

void logic_handleJoints::onTimer(int index) {
  GameObject::onTimer(index);
  if (index == 0) createJoints();
}

// Stores the record unchecked, so adding a pair twice gives two records. No joint is made here: a
// record added during a run waits for the next createJoints, and its line for the first render
// after the stop.
void logic_handleJoints::add(int type, Handle a, Handle b, float speed, float torque) {
  JointRecord r;
  r.type = type;
  r.inst1 = a;
  r.inst2 = b;
  r.MSpeed = speed;
  r.MTorque = torque;
  ids.push_back(r);
  renderJoints();
}

void logic_handleJoints::handleJoint_addDistance(Handle a, Handle b) { add(kJointDistance, a, b, 0, 0); }
void logic_handleJoints::handleJoint_addRope(Handle a, Handle b) { add(kJointRope, a, b, 0, 0); }
void logic_handleJoints::handleJoint_addFixed(Handle a, Handle b) { add(kJointFixed, a, b, 0, 0); }
void logic_handleJoints::handleJoint_addMotor(Handle a, Handle b, float speed, float torque) {
  add(kJointMotor, a, b, speed, torque);
}

void logic_handleJoints::handleJoint_remove(Handle element) {
  auto names = [&](const JointRecord& r) { return r.inst1 == element || r.inst2 == element; };
  // Joints are not deleted here: the engine deletes them with either body.
  ids.erase(std::remove_if(ids.begin(), ids.end(), names), ids.end());
  renderJoints();
}

void logic_handleJoints::saveScene(SceneWriter& out, const SceneIndex& index) const {
  for (const JointRecord& r : ids) {
    const int a = index.indexOf(r.inst1), b = index.indexOf(r.inst2);
    // A negative index means the element has no place in the file, so the record could not be
    // resolved on loading.
    if (a < 0 || b < 0) continue;
    SceneWriter j = out.item("joints");
    j.integer("type", r.type);
    j.integer("a", a);
    j.integer("b", b);
    if (r.type == kJointMotor) {
      j.number("speed", r.MSpeed);
      j.number("torque", r.MTorque);
    }
  }
}

void logic_handleJoints::loadScene(SceneReader& in, const SceneIndex& index) {
  // Asked for without a limit so that the surplus can be counted here: of 2003 entries, 2000 are
  // read and the message names 3.
  const nlohmann::json* list = in.list("joints", SIZE_MAX);
  if (!list) return;
  const size_t n = std::min(list->size(), size_t(kSceneMaxJoints));
  if (list->size() > n)
    in.fail(std::to_string(list->size() - n) + " joints past the " + std::to_string(kSceneMaxJoints) +
            " a scene may hold");
  World& w = world();
  const int places = index.size();
  for (size_t i = 0; i < n; ++i) {
    // A fresh reader for each entry, so ok() below speaks for this joint alone and a bad one does
    // not stop the rest.
    SceneReader j;
    if (!in.entry((*list)[i], "joint " + std::to_string(i + 1), j)) continue;
    const int type = j.integer("type", kJointDistance, kJointFixed, kJointDistance);
    if (!j.has("a") || !j.has("b")) j.fail("names no two elements");
    // With an empty index the range stays 0 to 0 instead of ending at -1.
    const int a = j.integer("a", 0, std::max(0, places - 1), 0), b = j.integer("b", 0, std::max(0, places - 1), 0);
    const float speed = j.numberf("speed", kMotorSpeedRange, 0), torque = j.numberf("torque", kMotorTorqueRange, 0);
    if (!j.ok()) continue;
    const map* ma = w.get<map>(index.at(a));
    const map* mb = w.get<map>(index.at(b));
    // Messages count from one, so index 4 is reported as element 5. The null test must come before
    // the body test, which dereferences both pointers.
    if (a == b) j.fail("joins element " + std::to_string(a + 1) + " to itself");
    else if (!ma || !mb) j.fail("names an element that was left out");
    else if (!ma->par_isPhysics || !mb->par_isPhysics) j.fail("joins an element that has no body");
    if (!j.ok()) continue;
    JointRecord r;
    r.type = type;
    r.inst1 = ma->handle();
    r.inst2 = mb->handle();
    r.MSpeed = type == kJointMotor ? speed : 0;
    r.MTorque = type == kJointMotor ? torque : 0;
    // Pushed directly rather than through add, which would render the whole preview again for
    // every joint loaded; one render follows the loop.
    ids.push_back(r);
  }
  renderJoints();
}

void logic_handleJoints::renderJoints() {
  if (state().simulationIsRunning) return;
  World& w = world();
  preview.clear();  // keeps its storage: rendering again allocates nothing
  for (const JointRecord& rec : ids) {
    JointPreview p;
    p.inst1 = rec.inst1;
    p.inst2 = rec.inst2;
    const map* a = w.get<map>(rec.inst1);
    const map* b = w.get<map>(rec.inst2);
    if (a && b) {
      const Vec2 p1 = a->elementPosition(), p2 = b->elementPosition();
      p.line = PreviewLine{p1.x, p1.y, p2.x, p2.y, jointColor(rec.type)};
      p.known = true;
    }
    // Pushed even when an element is missing, so that preview keeps the length and order of ids;
    // previewStale compares the lengths first.
    preview.push_back(p);
  }
  ++previewRenders;
}

bool logic_handleJoints::previewStale() const {
  if (preview.size() != ids.size()) return true;
  World& w = world();
  for (const JointPreview& p : preview) {
    const map* a = w.get<map>(p.inst1);
    const map* b = w.get<map>(p.inst2);
    if (!a || !b) {
      // A line that was known has lost an element and needs a new render. One already rendered as
      // unknown is not stale, or onEnd would render it again every frame while the element stays
      // away.
      if (p.known) return true;
      continue;
    }
    // A line follows its elements only when a drag of theirs ends.
    if (a->priv_event_storeOnGrab || b->priv_event_storeOnGrab) continue;
    const Vec2 p1 = a->elementPosition(), p2 = b->elementPosition();
    // Exact float comparison works because renderJoints copied these same values: an element that
    // has not moved compares equal. An unknown line is stale here because both its elements are
    // back.
    if (!p.known || p1.x != p.line.x1 || p1.y != p.line.y1 || p2.x != p.line.x2 || p2.y != p.line.y2) return true;
  }
  return false;
}

void logic_handleJoints::onEnd() {
  GameObject::onEnd();
  // After every element's main phase, so an undo or a restored start pose shows this frame.
  if (!state().simulationIsRunning && previewStale()) renderJoints();
}

void logic_handleJoints::createJoints() {
  PhysicsWorld* phys = scenePhysics(world());
  if (!phys) return;
  World& w = world();
  for (JointRecord& rec : ids) {
    // A record whose joint still exists is left alone, so a second call does not double it.
    // Otherwise the old id is cleared first, and a record skipped below holds null.
    if (phys->exists(rec.joint)) continue;
    rec.joint = {};
    map* a = w.get<map>(rec.inst1);
    map* b = w.get<map>(rec.inst2);
    // A record of an element with itself cannot become a joint; it is skipped at every start.
    if (!a || !b || a == b || !a->active() || !b->active()) continue;
    if (!phys->exists(a->body) || !phys->exists(b->body)) continue;
    const Vec2 p1 = a->elementPosition(), p2 = b->elementPosition();
    switch (rec.type) {
      case kJointDistance: {
        DistanceJointDef d;
        d.bodyA = a->body;
        d.bodyB = b->body;
        d.anchorA = p1;
        d.anchorB = p2;
        rec.joint = phys->addDistanceJoint(d);
        break;
      }
      case kJointMotor: {
        RevoluteJointDef d;
        d.bodyA = a->body;
        d.bodyB = b->body;
        // The pivot is the first element's position, so the order in which the ends were picked
        // matters: the second turns about the first.
        d.anchor = p1;
        d.enableMotor = true;
        d.motorSpeed = motorSpeedDegreesPerSecond(rec.MSpeed);
        d.maxMotorTorque = motorTorque(rec.MTorque);
        rec.joint = phys->addRevoluteJoint(d);
        break;
      }
      case kJointRope: {
        RopeJointDef d;
        d.bodyA = a->body;
        d.bodyB = b->body;
        d.anchorA = p1;
        d.anchorB = p2;
        rec.joint = phys->addRopeJoint(d);
        break;
      }
      case kJointFixed: {
        RevoluteJointDef d;
        d.bodyA = a->body;
        d.bodyB = b->body;
        d.anchor = p1;
        // The same kind of joint as the motor, pivoting on the first element, but with the limit
        // on instead of the motor; the limit angles keep the definition's defaults.
        d.enableLimit = true;
        rec.joint = phys->addRevoluteJoint(d);
        break;
      }
      default: break;
    }
  }
}

void logic_handleJoints::deleteJoints() {
  PhysicsWorld* phys = scenePhysics(world());
  for (JointRecord& rec : ids) {
    // The engine may already have deleted this joint along with one of its bodies, so it is looked
    // up before being destroyed. The id is cleared either way, even when there is no physics
    // world.
    if (phys && phys->exists(rec.joint)) phys->destroyJoint(rec.joint);
    rec.joint = {};
  }
}

void logic_handleJoints::onDraw(int camera) {
  GameObject::onDraw(camera);
  if (camera != 0 || state().simulationIsRunning || preview.empty()) return;
  Renderer& r = renderer();
  World& w = world();
  for (const JointPreview& p : preview) {
    if (!p.known) continue;
    // An element deleted but not yet settled hides its lines; an undo brings them back.
    const map* a = w.get<map>(p.inst1);
    const map* b = w.get<map>(p.inst2);
    if (!a || !b || !a->active() || !b->active()) continue;
    r.setColor(p.line.color);
    r.drawLine(p.line.x1, p.line.y1, p.line.x2, p.line.y2, kPreviewWidth);
  }
  // Puts the colour back to black so the last connection's colour does not carry over into later
  // drawing.
  r.setColor(colors::black);
}

void logic_handleJoints::dump(nlohmann::json& out) const {
  GameObject::dump(out);
  // The dump gives each joint as true or false, whether the physics world holds it now, rather
  // than as an id; a record that could not be bound shows false even during a run.
  PhysicsWorld* phys = scenePhysics(world());
  auto list = nlohmann::json::array();
  for (const JointRecord& r : ids)
    list.push_back({{"type", r.type},
                    {"inst1", r.inst1.packed()},
                    {"inst2", r.inst2.packed()},
                    {"joint", phys && phys->exists(r.joint)},
                    {"MSpeed", r.MSpeed},
                    {"MTorque", r.MTorque}});
  out["ids"] = list;
  auto lines = nlohmann::json::array();
  for (const JointPreview& p : preview)
    lines.push_back({{"known", p.known}, {"x1", p.line.x1}, {"y1", p.line.y1}, {"x2", p.line.x2}, {"y2", p.line.y2},
                     {"color", p.line.color.hex()}});
  out["preview"] = lines;
  out["previewRenders"] = previewRenders;
}

logic_handleJoints* handleJoints(World& world) { return world.first<logic_handleJoints>(); }

}  // namespace tess
