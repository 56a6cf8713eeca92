#include "core/Undo.h"

#include <nlohmann/json.hpp>

#include "core/Element.h"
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
  refreshUndoButton();
}

void logic_undo::pushEntry() {
  if (state().simulationIsRunning) return;
  debugLog("undoType: " + std::to_string(pending_type));
  undoStack.push_back(pending_type);
  ++stackLen;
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
  stack_maps.resize(size_t(stackLen));
  stack_maps.push_back(std::move(rec));
  refreshUndoButton();
}

void logic_undo::undoLast() {
  if (stackLen < 0 || undoStack.empty()) return;
  World& w = world();
  const int type = undoStack.back();
  undoStack.pop_back();
  UndoRecord rec = std::move(stack_maps[size_t(stackLen)]);
  // An element destroyed since the push is skipped; the entry still pops and toasts.
  map* m = w.get<map>(rec.element);
  switch (type) {
    case kUndoPosition:
      if (m && m->active()) m->setElementPosition(Vec2{rec.x, rec.y});
      break;
    case kUndoDelete:
      if (m) w.activate(m->handle());
      break;
    case kUndoCreation:
      if (m && m->active()) w.destroy(m->handle());
      break;
    case kUndoCut:
      for (Handle h : rec.pieces) w.destroy(h);
      for (Handle h : rec.removed)
        if (map* t = w.get<map>(h)) {
          w.activate(h);
          t->cuttedTerrain = 0;  // the surviving version again
        }
      break;
    default: break;
  }
  notify(ToastRequested{undoText(type)});
  stack_maps.pop_back();
  --stackLen;
  refreshUndoButton();
}

void logic_undo::commitAll() {
  if (stackLen < 0) return;
  World& w = world();
  for (int i = stackLen; i >= 0 && !undoStack.empty(); --i) {
    const int type = undoStack.back();
    undoStack.pop_back();
    const UndoRecord& rec = stack_maps[size_t(i)];
    if (type == kUndoDelete) {
      w.activate(rec.element);
      w.destroy(rec.element);
    } else if (type == kUndoCut) {
      for (Handle h : rec.removed) {
        w.activate(h);
        w.destroy(h);
      }
    }
  }
  undoStack.clear();
  stack_maps.clear();
  stackLen = -1;
  refreshUndoButton();
}

void logic_undo::refreshUndoButton() {
  notify(CommandStateChanged{CommandStateChanged::Command::Undo, stackLen >= 0 ? 1 : 0});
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
