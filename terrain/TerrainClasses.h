#pragma once
// Registers terrain: drawing tool, terrain element, cut, explosions, line terrain.
namespace tess {
class ClassRegistry;
class Notices;
void registerTerrainClasses(ClassRegistry& r);
/// The line terrain's section of saved scenes.
void registerTerrainNotices(Notices& n);
}  // namespace tess
