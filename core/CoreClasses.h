#pragma once
// Registers the sandbox core's classes: controller, element framework, undo.
namespace tess {
class ClassRegistry;
void registerCoreClasses(ClassRegistry& r);
}  // namespace tess
