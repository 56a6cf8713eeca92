/*
 * Enters the core's object types in the class registry, each under a string spelled like its type
 * and paired with GameObject, whose hooks map extends.
 */
#include "core/CoreClasses.h"

#include "core/Element.h"
#include "core/Physics.h"
#include "core/SandboxController.h"
#include "core/Undo.h"
#include "platform/scene/ClassRegistry.h"

namespace tess {

void registerCoreClasses(ClassRegistry& r) {
  r.add<logic_physics, GameObject>("logic_physics");
  r.add<logic_undo, GameObject>("logic_undo");
  r.add<logic_sandboxController, GameObject>("logic_sandboxController");
  r.add<logic_console, GameObject>("logic_console");
  r.add<map, GameObject>("map");
}

}  // namespace tess
