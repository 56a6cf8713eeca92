#pragma once
// Registers the items: item base, physics objects, utility items.
namespace tess {
class ClassRegistry;
void registerItemClasses(ClassRegistry& r);
}  // namespace tess
