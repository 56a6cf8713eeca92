#pragma once
// Registers joints and item behaviours, and the joint registry's reactions to the editor.
namespace tess {
class ClassRegistry;
class Notices;
void registerLogicClasses(ClassRegistry& r);
void registerLogicNotices(Notices& n);
}  // namespace tess
