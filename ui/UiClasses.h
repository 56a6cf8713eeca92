#pragma once
// Registers the editor interface's classes: widgets, panels, messages.
namespace tess {
class ClassRegistry;
class Game;
class Notices;
/// Registers the widgets, the panel base, the menu panels and buttons, messages and the
/// cached column image.
void registerUiClasses(ClassRegistry& r);
/// The panels' and messages' reactions: focus switches the panel, toasts, placement queries.
void registerUiNotices(Notices& n);
/// Adds the panel, toast, floating-text and hint sections to the runner's dump (idempotent).
void installUiDumpSections(Game& game);
}  // namespace tess
