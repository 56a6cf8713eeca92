#include "shell/ShellClasses.h"

#include "platform/scene/ClassRegistry.h"

namespace tess {

void registerShellClasses(ClassRegistry& /*r*/) {}
void createSandboxShell(Engine& /*engine*/) {}

}  // namespace tess
