#pragma once
// Registers the liquid world and the liquid elements with their panels (the sandbox scene makes
// its logic_water by that name).
namespace tess {
class ClassRegistry;
/// Registers every class of the liquid folder (after the UI and core classes they derive from).
void registerLiquidClasses(ClassRegistry& r);
}  // namespace tess
