#pragma once
// logic_undo: the single undo stack of the sandbox scene. It records moves, creations,
// deletions and terrain cuts made while stopped, undoes the newest on request, and settles them
// all at every start, after which deleted elements are gone for good. Deleted and cut-away
// elements are only deactivated until then, which is what makes them restorable.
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

  void onCreate() override;
  void dump(nlohmann::json& out) const override;

  /// Records the pending push; refused while running.
  void pushEntry();
  /// Undoes the newest entry and toasts it; nothing when empty.
  void undoLast();
  /// Settles every entry: deleted and cut-away elements are destroyed for good.
  void commitAll();
  /// The undo button is active exactly while there is something to undo.
  void refreshUndoButton();
  /// The texts the toast shows for each type.
  static const char* undoText(int type);
};

/// Pushes an entry of type 0, 1 or 2 for an element (refused while running).
void undo_push(World& world, Handle element, int type);
/// Pushes a cut entry (type 3) with copies of the new pieces and of the removed terrain.
void undo_push(World& world, const std::vector<Handle>& pieces, const std::vector<Handle>& removed);

}  // namespace tess
