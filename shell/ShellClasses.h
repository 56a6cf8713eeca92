#pragma once
// Registers the shell's classes: cameras, command buttons, world settings, effects.
namespace tess {
class ClassRegistry;
class Engine;
class Notices;
/// Registers the shell's classes (and, last, the placeholder panels of the registry).
void registerShellClasses(ClassRegistry& r);
/// The shell's reactions: command buttons show the state, the cameras re-lay the view.
void registerShellNotices(Notices& n);
/// Creates the shell's part of the sandbox scene: the view controller, the cached panel image
/// and the top-bar command buttons. The sandbox controller opens the root panel itself.
void createSandboxShell(Engine& engine);
/// Adds the settings and link command buttons to the main menu.
void createMainMenuCommands(Engine& engine);
}  // namespace tess
