#pragma once
// Registers terrain: drawing tool, terrain element, cut, explosions, line terrain.
namespace tess {
class ClassRegistry;
void registerTerrainClasses(ClassRegistry& r);
}  // namespace tess
