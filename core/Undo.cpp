#include "core/Undo.h"

#include <nlohmann/json.hpp>

#include "core/Element.h"
#include "core/Physics.h"
#include "platform/core/Log.h"

namespace tess {

namespace {

nlohmann::json handleList(const std::vector<Handle>& list) {
  auto out = nlohmann::json::array();
  for (Handle h : list) out.push_back(h.packed());
  return out;
}

}  // namespace

const char* logic_undo::undoText(int type) {
  switch (type) {
    case kUndoPosition: return "undo: position";
    case kUndoCreation: return "undo: creation";
    case kUndoDelete: return "undo: delete";
    case kUndoCut: return "undo: cut";
  }
  return "";
}

const char* logic_undo::redoText(int type) {
  switch (type) {
    case kUndoPosition: return "redo: position";
    case kUndoCreation: return "redo: creation";
    case kUndoDelete: return "redo: delete";
    case kUndoCut: return "redo: cut";
  }
  return "";
}

namespace {

/// Takes an element out of the scene so that it can come back: body off, deactivated.
void retire(World& w, Handle h) {
  map* m = w.get<map>(h);
  if (!m || !m->active()) return;
  if (m->par_isPhysics && !m->body.isNull())
    if (PhysicsWorld* p = m->physics()) p->setActive(m->body, false);
  w.deactivate(h);
}

/// Destroys an element for good (it is woken first, so its removal runs as for any other).
void settle(World& w, Handle h) {
  w.activate(h);
  w.destroy(h);
}

}  // namespace

void logic_undo::onCreate() {
  GameObject::onCreate();
  Engine& e = engine();
  game().addDumpSection("undo", [&e](nlohmann::json& out) {
    logic_undo* u = e.world().first<logic_undo>();
    if (!u) {
      out = nullptr;
      return;
    }
    out = {{"stackLen", u->stackLen}, {"types", u->undoStack}};
  });
  game().addDumpSection("redo", [&e](nlohmann::json& out) {
    logic_undo* u = e.world().first<logic_undo>();
    if (!u) {
      out = nullptr;
      return;
    }
    out = {{"stackLen", int(u->redoStack.size()) - 1}, {"types", u->redoStack}};
  });
  refreshUndoButton();
}

void logic_undo::pushUndo(int type, UndoRecord rec) {
  debugLog("undoType: " + std::to_string(type));
  undoStack.push_back(type);
  ++stackLen;
  stack_maps.resize(size_t(stackLen));
  stack_maps.push_back(std::move(rec));
}

void logic_undo::pushEntry() {
  if (state().simulationIsRunning) return;
  UndoRecord rec;
  if (pending_type == kUndoCut) {
    rec.pieces = pending_pieces;
    rec.removed = pending_removed;
  } else {
    rec.element = pending_id;
    if (pending_type == kUndoPosition)
      if (map* m = world().get<map>(pending_id)) {
        rec.x = m->var_undoPos_x;
        rec.y = m->var_undoPos_y;
      }
  }
  // A new edit: what was undone before it can no longer be redone.
  settleRedo();
  pushUndo(pending_type, std::move(rec));
  refreshUndoButton();
}

namespace {

/// Applies an entry backwards (an undo) or forwards again (a redo). True when it acted, with
/// `inverse` the record of the entry that takes back what it did; an element destroyed since
/// the push is skipped, and then there is nothing to take back.
bool applyEntry(World& w, int type, UndoRecord& rec, bool forward, UndoRecord& inverse) {
  map* m = w.get<map>(rec.element);
  inverse.element = rec.element;
  // A creation undone and a deletion redone take the element away; the other two bring it back.
  const bool takesAway = (type == kUndoCreation) != forward;
  switch (type) {
    case kUndoPosition: {
      if (!m || !m->active()) return false;
      const Vec2 now = m->elementPosition();
      m->setElementPosition(Vec2{rec.x, rec.y});
      inverse.x = now.x;
      inverse.y = now.y;
      return true;
    }
    case kUndoCreation:
    case kUndoDelete:
      if (!m || (takesAway && !m->active())) return false;
      if (takesAway) retire(w, m->handle());
      else w.activate(m->handle());
      return true;
    case kUndoCut:
      // Undone, the pieces go aside and the uncut terrain is the surviving version again;
      // redone, the other way round.
      for (Handle h : forward ? rec.removed : rec.pieces) {
        if (map* t = w.get<map>(h); t && forward) t->cuttedTerrain = 1;
        retire(w, h);
      }
      for (Handle h : forward ? rec.pieces : rec.removed)
        if (map* t = w.get<map>(h)) {
          w.activate(h);
          if (!forward) t->cuttedTerrain = 0;
        }
      inverse.pieces = std::move(rec.pieces);
      inverse.removed = std::move(rec.removed);
      return true;
    default: return false;
  }
}

}  // namespace

void logic_undo::undoLast() {
  if (stackLen < 0 || undoStack.empty()) return;
  const int type = undoStack.back();
  undoStack.pop_back();
  UndoRecord rec = std::move(stack_maps[size_t(stackLen)]);
  UndoRecord inverse;
  // The entry pops and toasts even when its element is gone; then nothing waits for a redo.
  const bool acted = applyEntry(world(), type, rec, false, inverse);
  notify(ToastRequested{undoText(type)});
  stack_maps.pop_back();
  --stackLen;
  if (acted) {
    redoStack.push_back(type);
    redo_maps.push_back(std::move(inverse));
  }
  refreshUndoButton();
}

void logic_undo::redoLast() {
  if (redoStack.empty() || state().simulationIsRunning) return;
  const int type = redoStack.back();
  UndoRecord rec = std::move(redo_maps.back());
  redoStack.pop_back();
  redo_maps.pop_back();
  UndoRecord back;
  const bool acted = applyEntry(world(), type, rec, true, back);
  notify(ToastRequested{redoText(type)});
  if (acted) pushUndo(type, std::move(back));
  refreshUndoButton();
}

void logic_undo::settleRedo() {
  World& w = world();
  for (size_t i = redoStack.size(); i-- > 0;) {
    const UndoRecord& rec = redo_maps[i];
    if (redoStack[i] == kUndoCreation) {
      if (map* m = w.get<map>(rec.element); m && !m->active()) settle(w, rec.element);
    } else if (redoStack[i] == kUndoCut) {
      for (Handle h : rec.pieces)
        if (map* m = w.get<map>(h); m && !m->active()) settle(w, h);
    }
  }
  redoStack.clear();
  redo_maps.clear();
}

void logic_undo::commitAll() {
  World& w = world();
  for (int i = stackLen; i >= 0 && !undoStack.empty(); --i) {
    const int type = undoStack.back();
    undoStack.pop_back();
    const UndoRecord& rec = stack_maps[size_t(i)];
    if (type == kUndoDelete) {
      settle(w, rec.element);
    } else if (type == kUndoCut) {
      for (Handle h : rec.removed) settle(w, h);
    }
  }
  undoStack.clear();
  stack_maps.clear();
  stackLen = -1;
  settleRedo();
  refreshUndoButton();
}

void logic_undo::clearAll() {
  undoStack.clear();
  stack_maps.clear();
  stackLen = -1;
  redoStack.clear();
  redo_maps.clear();
  refreshUndoButton();
}

void logic_undo::refreshUndoButton() {
  notify(CommandStateChanged{CommandStateChanged::Command::Undo, stackLen >= 0 ? 1 : 0});
  notify(CommandStateChanged{CommandStateChanged::Command::Redo, redoStack.empty() ? 0 : 1});
}

void logic_undo::dump(nlohmann::json& out) const {
  GameObject::dump(out);
  out["stackLen"] = stackLen;
  out["undoStack"] = undoStack;
  auto recs = nlohmann::json::array();
  for (const UndoRecord& r : stack_maps)
    recs.push_back({{"0", r.element.packed()}, {"1", handleList(r.removed)}, {"2", handleList(r.pieces)},
                    {"3", r.x}, {"4", r.y}});
  out["stack_maps"] = recs;
  auto redo = nlohmann::json::array();
  for (const UndoRecord& r : redo_maps)
    redo.push_back({{"0", r.element.packed()}, {"1", handleList(r.removed)}, {"2", handleList(r.pieces)},
                    {"3", r.x}, {"4", r.y}});
  out["redoStack"] = redoStack;
  out["redo_maps"] = redo;
}

void undo_push(World& world, Handle element, int type) {
  logic_undo* u = world.first<logic_undo>();
  if (!u || type < kUndoPosition || type > kUndoDelete) return;
  u->pending_id = element;
  u->pending_type = type;
  u->pushEntry();
}

void undo_push(World& world, const std::vector<Handle>& pieces, const std::vector<Handle>& removed) {
  logic_undo* u = world.first<logic_undo>();
  if (!u) return;
  u->pending_pieces = pieces;
  u->pending_removed = removed;
  u->pending_type = kUndoCut;
  u->pushEntry();
  u->pending_pieces.clear();
  u->pending_removed.clear();
}

}  // namespace tess
