#include "logic/ItemBehaviours.h"

#include "items/Item.h"
#include "platform/physics/PhysicsWorld.h"

namespace tess {

namespace {

/// End modes of a mover, as its panel's check boxes add them up.
enum MoverEnd : int { kEndNone = 0, kEndRestart = 1, kEndLoop = 2, kEndOscillate = 3 };

Vec2 pathPoint(const Path& p, int i) {
  const PathPoint q = p.point(i);
  return Vec2{float(q.x), float(q.y)};
}

void setSegment(map_item& item, Vec2 from, Vec2 to) {
  item.movinator_x = from.x;
  item.movinator_y = from.y;
  item.movinator_nextX = to.x;
  item.movinator_nextY = to.y;
}

/// The body of an item with a physics body that exists, or null.
BodyId liveBody(const map_item& item, PhysicsWorld*& w) {
  w = item.par_isPhysics ? item.physics() : nullptr;
  return (w && w->exists(item.body)) ? item.body : BodyId{};
}

}  // namespace

void mover_step(map_item& item) {
  if (!item.movinator_isActive || !item.movinator_path) return;
  PhysicsWorld* w = nullptr;
  const BodyId body = liveBody(item, w);
  if (body.isNull()) return;
  const Path& path = *item.movinator_path;
  const int n = path.count();

  if (item.onGame_begin) {
    // Every run starts from the first point, wherever the last one stopped.
    w->setFixedRotation(body, true);
    item.movinator_lerpVal = 0;
    item.movinator_add = 1;
    item.movinator_pathN = 1;
    setSegment(item, pathPoint(path, 0), pathPoint(path, 1));
  }
  if (!item.onGame_run) return;

  // A velocity that brings the body to the interpolated point in this frame's step, whatever
  // pushes it.
  const Vec2 from{item.movinator_x, item.movinator_y}, to{item.movinator_nextX, item.movinator_nextY};
  const Vec2 target = from + (to - from) * item.movinator_lerpVal;
  w->setLinearVelocity(body, target - w->position(body));
  item.movinator_lerpVal += item.movinator_speed;
  if (item.movinator_lerpVal < 1) return;

  item.movinator_lerpVal = 0;
  int& k = item.movinator_pathN;
  int& d = item.movinator_add;
  const int type = item.movinator_type;
  if (k >= n - 1) {
    switch (type) {
      case kEndRestart:
        // Put on the first point at once: it stands there after this frame's step.
        k = 0;
        w->setPosition(body, pathPoint(path, 0));
        w->setLinearVelocity(body, Vec2{0, 0});
        break;
      case kEndOscillate: d = -1; break;
      case kEndLoop:
        // The closing segment from the last point back to the first.
        setSegment(item, pathPoint(path, n - 1), pathPoint(path, 0));
        k = 0;
        return;
      default:
        // No end mode: the item stays on the last point until the run ends.
        setSegment(item, pathPoint(path, n - 1), pathPoint(path, n - 1));
        k = n - 1;
        return;
    }
  }
  // On the way back the item turns at the second point; the first is only the run's start.
  if (type == kEndOscillate && k + d <= 0) d = 1;
  const Vec2 start = pathPoint(path, k);
  k += d;
  setSegment(item, start, pathPoint(path, k));
}

void rotator_step(map_item& item) {
  if (!item.rotator_isActive) return;
  PhysicsWorld* w = nullptr;
  const BodyId body = liveBody(item, w);
  if (body.isNull()) return;
  auto pinHere = [&] {
    const Vec2 p = item.elementPosition();
    item.rotator_startX = p.x;
    item.rotator_startY = p.y;
  };
  // A drag moves the pin to where the item is let go; while dragged the rotator keeps off.
  if (item.onGrab_end) pinHere();
  if (item.onGrab) return;
  if (item.onGame_begin) pinHere();
  if (item.onGame_run) {
    if (!item.movinator_isActive) {
      w->setLinearVelocity(body, Vec2{0, 0});
      w->setPosition(body, Vec2{item.rotator_startX, item.rotator_startY});
    }
    w->setAngularVelocity(body, item_spinPerStep(item.rotator_spd));
  }
  if (item.onGame_end) {
    w->setLinearVelocity(body, Vec2{0, 0});
    w->setAngularVelocity(body, 0);
  }
}

bool destroyer_removes(const map& other) { return other.is<map_item>() && other.par_isPhysics == 1; }

void destroyer_touch(map_item& item, map& other) {
  if (!item.destroyer_isActive || !other.alive() || !other.active() || !destroyer_removes(other)) return;
  // A contact of the step that follows a stop would otherwise remove an element after the stop
  // has brought every removed element back, and nothing would bring this one back.
  if (!item.state().simulationIsRunning) return;
  mapInst_deleteOrDeactivate(other, 0);
}

}  // namespace tess
