#pragma once
// Registers the editor interface's classes: widgets, panels, messages.
namespace tess {
class ClassRegistry;
void registerUiClasses(ClassRegistry& r);
}  // namespace tess
