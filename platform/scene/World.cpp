/*
 * Owns the entities in a handle pool and runs their hooks over two lists of slot indices. A new
 * entity enters joining_ and moves to order_ in settle(), which also deletes the destroyed ones.
 * While iterating_ is above zero settle() does nothing, so hooks may create and destroy without
 * disturbing the running loop. Phases and timers visit only order_, whereas drawing, dialogs and
 * scene starts also reach the newcomers.
 */
#include "platform/scene/World.h"

#include <algorithm>

#include "platform/app/Engine.h"
#include "platform/core/Assert.h"
#include "platform/core/Log.h"

namespace tess {

namespace {
constexpr int kMinOrder = -2;
constexpr int kMaxOrder = 2;
}  // namespace

World::World(Engine& engine, const ClassRegistry& registry) : engine_(engine), registry_(registry) {
  entities_.reserve(1024);
  order_.reserve(1024);
  joining_.reserve(256);
}

// Destroy hooks run from here too, so the engine and registry references must still be valid at
// this point.
World::~World() { clearAll(); }

// Everything is filled in and listed before onCreate, so the hook can already use its handle,
// engine and position, and queries find the entity. The raw pointer stays good after the move
// because the pool takes over the same heap object.
void World::adopt(std::unique_ptr<Entity> e, ClassId cls, float x, float y, LayerId layer) {
  Entity* raw = e.get();
  const Handle h = entities_.add(std::move(e));
  TESS_ASSERT(!h.isNull(), "a new entity has a live handle");
  raw->handle_ = h;
  raw->class_ = cls;
  raw->seq_ = nextSeq_++;
  raw->engine_ = &engine_;
  raw->x = raw->xstart = x;
  raw->y = raw->ystart = y;
  raw->layer = layer;
  joining_.push_back(h.index);
  raw->onCreate();
}

Entity* World::createByClass(ClassId cls, float x, float y, LayerId layer) {
  auto e = registry_.make(cls);
  if (!e) {
    debugLog("cannot create an entity of unknown class " + std::to_string(cls));
    return nullptr;
  }
  Entity* raw = e.get();
  adopt(std::move(e), cls, x, y, layer);
  return raw;
}

Entity* World::get(Handle h) const {
  const std::unique_ptr<Entity>* e = entities_.get(h);
  return e ? e->get() : nullptr;
}

// The handle is retired before the hook runs, so a hook that destroys its own entity again finds
// nothing and onDestroy cannot repeat. The object itself stays allocated until settle(), which
// keeps e usable here.
void World::destroy(Handle h) {
  Entity* e = get(h);
  if (!e) return;
  e->destroyed_ = true;
  entities_.retire(h);  // every copy of the handle now resolves to nothing
  TESS_ASSERT(!get(h), "a destroyed entity's handle resolves to nothing");
  e->onDestroy();
}

void World::deactivate(Handle h) {
  Entity* e = get(h);
  if (!e || !e->active_) return;
  // Changed before the hook, so a nested deactivate of the same entity returns early; activate
  // does likewise.
  e->active_ = false;
  e->onDeactivate();
}

void World::activate(Handle h) {
  Entity* e = get(h);
  if (!e || e->active_) return;
  e->active_ = true;
  e->onActivate();
}

Entity* World::firstOf(ClassId cls) const {
  // Newcomers are younger than everything in order_, so searching the lists in this sequence finds
  // the oldest match.
  for (const auto* list : {&order_, &joining_})
    for (uint32_t idx : *list) {
      Entity* e = at(idx);
      if (e && e->active_ && registry_.isA(e->class_, cls)) return e;
    }
  return nullptr;
}

int World::countOf(ClassId cls) const {
  int n = 0;
  for (const auto* list : {&order_, &joining_})
    for (uint32_t idx : *list) {
      Entity* e = at(idx);
      if (e && e->active_ && registry_.isA(e->class_, cls)) ++n;
    }
  return n;
}

std::vector<Entity*> World::all() const {
  std::vector<Entity*> out;
  for (const auto* list : {&order_, &joining_})
    for (uint32_t idx : *list) {
      if (Entity* e = at(idx)) out.push_back(e);
    }
  return out;
}

size_t World::liveCount() const { return all().size(); }

void World::runPhase(Phase p) {
  TESS_ASSERT(iterating_ == 0, "phases do not nest: a hook ran a phase");
  settle();
  // Only entities that had joined before the phase started take part in it.
  ++iterating_;
  const size_t n = order_.size();
  // One pass per order value, each in creation order. Values outside the range are clamped: a
  // phaseOrder of 5 runs in the last pass, together with 2.
  for (int pass = kMinOrder; pass <= kMaxOrder; ++pass) {
    for (size_t i = 0; i < n; ++i) {
      Entity* e = at(order_[i]);
      if (!e || !e->active_) continue;
      int ord = std::clamp(e->phaseOrder, kMinOrder, kMaxOrder);
      if (ord != pass) continue;
      switch (p) {
        case Phase::Begin: e->onBegin(); break;
        case Phase::Main: e->onMain(); break;
        case Phase::End:
          e->onEnd();
          // Still valid if onEnd destroyed the entity, because its object is not deleted before
          // the settle() below.
          e->stepAnimation();
          break;
      }
    }
  }
  TESS_ASSERT(order_.size() == n, "the phase's entity list changed while it ran");
  --iterating_;
  settle();
}

void World::runTimers() {
  TESS_ASSERT(iterating_ == 0, "timers run between phases, not inside one");
  settle();
  ++iterating_;
  const size_t n = order_.size();
  for (size_t i = 0; i < n; ++i) {
    Entity* e = at(order_[i]);
    if (!e || !e->active_) continue;
    for (int t = 0; t < kTimerCount; ++t) {
      // Zero and negative timers are idle. A timer set to 3 fires on the third call.
      if (e->timer[size_t(t)] > 0 && --e->timer[size_t(t)] == 0) {
        // Disarmed before the hook so that onTimer can set the same timer again. A timer with a
        // higher index set there is still counted down in this call, as the loop has yet to reach
        // it.
        e->timer[size_t(t)] = -1;
        e->onTimer(t);
        // A hook that destroys or deactivates its own entity stops that entity's remaining timers
        // for this call.
        if (e->destroyed_ || !e->active_) break;
      }
    }
  }
  TESS_ASSERT(order_.size() == n, "the timers' entity list changed while they ran");
  --iterating_;
  settle();
}

void World::drawLayer(LayerId layer, int camera) {
  iterate([&](Entity& e) {
    if (e.active_ && e.visible && e.layer == layer) e.onDraw(camera);
  });
}

namespace {
// Layers outside 0 to 63 have no bit and are always shown; testing that first also avoids an
// invalid shift. A mask of 5 shows layers 0 and 2 and hides 1.
bool layerShown(uint64_t mask, LayerId l) { return l < 0 || l >= 64 || ((mask >> l) & 1u); }
}  // namespace

void World::drawEnd(int camera, uint64_t shownLayers) {
  iterate([&](Entity& e) {
    if (e.active_ && e.visible && layerShown(shownLayers, e.layer)) e.onDrawEnd(camera);
  });
}

void World::overlay(uint64_t shownLayers) {
  iterate([&](Entity& e) {
    if (e.active_ && e.visible && layerShown(shownLayers, e.layer)) e.onOverlay();
  });
}

void World::deliverDialog(const DialogAnswer& a) {
  iterate([&](Entity& e) {
    if (e.active_) e.onDialog(a);
  });
  settle();
}

void World::sceneStarted() {
  iterate([&](Entity& e) {
    if (e.active_) e.onSceneStart();
  });
  settle();
}

// all() returns a snapshot of raw pointers. An entity already destroyed by another's hook remains
// allocated until the second settle(), so reading it is valid and destroying it again does
// nothing.
void World::clearForSceneChange() {
  TESS_ASSERT(iterating_ == 0, "a scene is cleared between frames, not from a hook");
  settle();
  // Destroy in creation order; destroy hooks may destroy owned entities (a slider its knob).
  for (Entity* e : all())
    if (!e->persistent) destroy(e->handle());
  settle();
  for (Entity* e : all()) e->layer = 0;
}

void World::clearAll() {
  TESS_ASSERT(iterating_ == 0, "the world is cleared between frames, not from a hook");
  settle();
  for (Entity* e : all()) destroy(e->handle());
  settle();
}

void World::settle() {
  // Inside an iteration the lists stay as they are; the phase settles when it ends.
  if (iterating_ > 0) return;
  if (entities_.hasRetired()) {
    entities_.recycle();  // the destroyed entities are deleted here
    auto gone = [&](uint32_t idx) { return at(idx) == nullptr; };
    // Both lists drop the freed indices before a new entity can take over a slot; otherwise a
    // reused index would be listed twice and its entity visited twice.
    order_.erase(std::remove_if(order_.begin(), order_.end(), gone), order_.end());
    joining_.erase(std::remove_if(joining_.begin(), joining_.end(), gone), joining_.end());
  }
  if (!joining_.empty()) {
    // Newcomers always have larger sequence numbers, so appending keeps creation order.
    order_.insert(order_.end(), joining_.begin(), joining_.end());
    joining_.clear();
  }
  if constexpr (kValidate) validate();
}

void World::validate() const {
  TESS_ASSERT(entities_.consistent(), "world: the entity pool's lists disagree with its slots");
  TESS_ASSERT(entities_.size() == order_.size() + joining_.size(), "world: a live entity is in no list");
  // Sequence numbers start at 1, so the first entity passes the strict comparison, which also
  // catches an index listed twice.
  uint64_t lastSeq = 0;
  for (uint32_t idx : order_) {
    const Entity* e = at(idx);
    TESS_ASSERT(e != nullptr, "world: a settled list names a freed slot");
    TESS_ASSERT(e->handle_ == entities_.idAt(idx), "world: an entity's handle does not name it");
    TESS_ASSERT(e->seq_ > lastSeq, "world: the phase order is not creation order");
    lastSeq = e->seq_;
  }
}

}  // namespace tess
