#pragma once
// Registers joints and item behaviours.
namespace tess {
class ClassRegistry;
void registerLogicClasses(ClassRegistry& r);
}  // namespace tess
