#include "logic/LogicClasses.h"

#include "platform/scene/ClassRegistry.h"

namespace tess {

void registerLogicClasses(ClassRegistry& /*r*/) {}

}  // namespace tess
