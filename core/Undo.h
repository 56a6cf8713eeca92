#pragma once
// logic_undo: the single undo stack of the sandbox scene, with its redo stack. It records moves,
// creations, deletions and terrain cuts made while stopped, undoes the newest on request, and
// settles them all at every start, after which deleted elements are gone for good. Deleted and
// cut-away elements are only deactivated until then, which is what makes them restorable.
//
// Undoing an entry pushes its inverse on the redo stack, and redoing it applies the edit again
// and puts it back on the undo stack. So that a redo can bring back what an undo took away, an
// undone creation and the pieces of an undone cut are deactivated, not destroyed; they go for
// good when their redo entry is dropped: by a new edit (which empties the redo stack) or by the
// start that settles both stacks.
#include <vector>

#include "core/GameObject.h"

namespace tess {

/// Entry types of the undo stack.
enum UndoType : int { kUndoPosition = 0, kUndoCreation = 1, kUndoDelete = 2, kUndoCut = 3 };

/// One entry's record: the element (types 0 to 2) with the position before a move (type 0), or
/// the new pieces and the removed terrain of a cut (type 3).
struct UndoRecord {
  Handle element;             ///< key "0"
  std::vector<Handle> removed;  ///< key "1": terrain the cut removed
  std::vector<Handle> pieces;   ///< key "2": terrain the cut made
  float x = 0, y = 0;         ///< keys "3" and "4"
};

/// The undo stack singleton.
class logic_undo : public GameObject {
 public:
  std::vector<int> undoStack;          ///< entry types, newest last
  std::vector<UndoRecord> stack_maps;  ///< record n belongs to the n-th type from the bottom
  int stackLen = -1;                   ///< index of the newest entry; -1 when empty
  /// The push in progress (set by undo_push): the element of types 0 to 2 ...
  Handle pending_id;
  /// ... or the lists of a cut (type 3) ...
  std::vector<Handle> pending_pieces, pending_removed;
  /// ... and the type.
  int pending_type = 0;
  std::vector<int> redoStack;         ///< entry types that a redo applies again, newest last
  std::vector<UndoRecord> redo_maps;  ///< record n belongs to redoStack[n]

  void onCreate() override;
  void dump(nlohmann::json& out) const override;

  /// Records the pending push, a new edit, which empties the redo stack; refused while running.
  void pushEntry();
  /// Undoes the newest entry, toasts it and pushes its inverse on the redo stack; nothing when empty.
  void undoLast();
  /// Applies the newest redo entry again, toasts it and puts it back on the undo stack; nothing
  /// when empty.
  void redoLast();
  /// Settles every entry of both stacks: deleted and cut-away elements, undone creations and the
  /// pieces of undone cuts are destroyed for good.
  void commitAll();
  /// Drops every entry of both stacks without acting on it (a scene load, whose old elements are gone).
  void clearAll();
  /// The undo and redo buttons are active exactly while there is something to undo or redo.
  void refreshUndoButton();
  /// The texts the toast shows for each type.
  static const char* undoText(int type);
  static const char* redoText(int type);

 private:
  /// Puts an entry on the undo stack.
  void pushUndo(int type, UndoRecord rec);
  /// Settles the redo entries and empties the stack.
  void settleRedo();
};

/// Pushes an entry of type 0, 1 or 2 for an element (refused while running).
void undo_push(World& world, Handle element, int type);
/// Pushes a cut entry (type 3) with copies of the new pieces and of the removed terrain.
void undo_push(World& world, const std::vector<Handle>& pieces, const std::vector<Handle>& removed);

}  // namespace tess
