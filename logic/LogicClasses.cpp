#include "logic/LogicClasses.h"

#include "core/Notices.h"
#include "logic/Joints.h"
#include "platform/scene/ClassRegistry.h"

namespace tess {

void registerLogicClasses(ClassRegistry& r) { r.add<logic_handleJoints, GameObject>("logic_handleJoints"); }

void registerLogicNotices(Notices& n) {
  // A record naming an element that is gone for good would join a stale handle at the next start.
  n.on<ElementRemoved>([](World& w, ElementRemoved& e) {
    if (logic_handleJoints* j = handleJoints(w)) j->handleJoint_remove(e.element);
  });
  n.on<ElementPlaced>([](World& w, ElementPlaced&) {
    if (logic_handleJoints* j = handleJoints(w)) j->renderJoints();
  });
  // The joints follow one frame after a start, before the main phase in which bodies switch on.
  n.on<SimulationStarted>([](World& w, SimulationStarted&) {
    if (logic_handleJoints* j = handleJoints(w)) j->timer[0] = 1;
  });
  n.on<SimulationStopped>([](World& w, SimulationStopped&) {
    if (logic_handleJoints* j = handleJoints(w)) j->deleteJoints();
  });
}

}  // namespace tess
