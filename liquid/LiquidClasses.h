#pragma once
// Registers the liquid world and the liquid elements with their panels.
namespace tess {
class ClassRegistry;
class Notices;
/// Registers every class of the liquid folder (after the UI and core classes they derive from).
void registerLiquidClasses(ClassRegistry& r);
/// The liquid's reactions: the palette at the sandbox's start, clearing all liquid at a stop.
void registerLiquidNotices(Notices& n);
}  // namespace tess
