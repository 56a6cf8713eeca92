#pragma once
// Registers the shell's classes: cameras, command buttons, world settings, effects.
namespace tess {
class ClassRegistry;
class Engine;
void registerShellClasses(ClassRegistry& r);
/// Creates the shell's part of the sandbox scene (command buttons, view controller ...).
void createSandboxShell(Engine& engine);
}  // namespace tess
