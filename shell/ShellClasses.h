#pragma once
// Registers the shell's classes: cameras, command buttons, world settings, ads, the benchmark,
// screen effects.
namespace tess {
class ClassRegistry;
class Engine;
class Notices;
/// Registers the shell's classes (and, last, the placeholder panels of the registry).
void registerShellClasses(ClassRegistry& r);
/// The shell's reactions: command buttons show the state, the cameras re-lay the view, the screen
/// effects start shockwaves and composite the frame.
void registerShellNotices(Notices& n);
/// Creates the shell's part of the sandbox scene: the view controller, the cached panel image
/// and the top-bar command buttons. The sandbox controller opens the root panel itself.
void createSandboxShell(Engine& engine);
/// Creates the ad controller and the frame-rate benchmark once per application start (both
/// persist across scenes; later calls find them and do nothing).
void createAppServices(Engine& engine);
/// Creates a scene's screen effects (the final composite with its shockwaves and wave) and, in a
/// scene with the background layer Background2, the animated backdrop on it.
void createScreenEffects(Engine& engine);
/// Adds the settings and link command buttons to the main menu.
void createMainMenuCommands(Engine& engine);
}  // namespace tess
