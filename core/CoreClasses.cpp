#include "core/CoreClasses.h"

#include "platform/scene/ClassRegistry.h"

namespace tess {

void registerCoreClasses(ClassRegistry& /*r*/) {}

}  // namespace tess
