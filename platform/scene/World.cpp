#include "platform/scene/World.h"

#include <algorithm>

#include "platform/app/Engine.h"
#include "platform/core/Log.h"

namespace tess {

namespace {
constexpr int kMinOrder = -2;
constexpr int kMaxOrder = 2;
}  // namespace

World::World(Engine& engine, const ClassRegistry& registry) : engine_(engine), registry_(registry) {
  slots_.reserve(1024);
  order_.reserve(1024);
  joining_.reserve(256);
  dead_.reserve(256);
}

World::~World() { clearAll(); }

void World::adopt(std::unique_ptr<Entity> e, ClassId cls, float x, float y, LayerId layer) {
  uint32_t index;
  if (!freeSlots_.empty()) {
    index = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    index = uint32_t(slots_.size());
    slots_.push_back(Slot{});
  }
  Slot& s = slots_[index];
  Entity* raw = e.get();
  raw->handle_ = Handle{index, s.gen};
  raw->class_ = cls;
  raw->seq_ = nextSeq_++;
  raw->engine_ = &engine_;
  raw->x = raw->xstart = x;
  raw->y = raw->ystart = y;
  raw->layer = layer;
  s.entity = std::move(e);
  joining_.push_back(index);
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
  if (!h || h.index >= slots_.size()) return nullptr;
  const Slot& s = slots_[h.index];
  if (s.gen != h.gen || !s.entity || s.entity->destroyed_) return nullptr;
  return s.entity.get();
}

void World::destroy(Handle h) {
  Entity* e = get(h);
  if (!e) return;
  e->destroyed_ = true;
  slots_[h.index].gen++;  // every copy of the handle now resolves to nothing
  if (slots_[h.index].gen == 0) slots_[h.index].gen = 1;
  dead_.push_back(h.index);
  e->onDestroy();
}

void World::deactivate(Handle h) {
  Entity* e = get(h);
  if (!e || !e->active_) return;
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
  for (uint32_t idx : order_) {
    Entity* e = slots_[idx].entity.get();
    if (e && !e->destroyed_ && e->active_ && registry_.isA(e->class_, cls)) return e;
  }
  for (uint32_t idx : joining_) {
    Entity* e = slots_[idx].entity.get();
    if (e && !e->destroyed_ && e->active_ && registry_.isA(e->class_, cls)) return e;
  }
  return nullptr;
}

int World::countOf(ClassId cls) const {
  int n = 0;
  for (const auto* list : {&order_, &joining_})
    for (uint32_t idx : *list) {
      Entity* e = slots_[idx].entity.get();
      if (e && !e->destroyed_ && e->active_ && registry_.isA(e->class_, cls)) ++n;
    }
  return n;
}

std::vector<Entity*> World::all() const {
  std::vector<Entity*> out;
  for (const auto* list : {&order_, &joining_})
    for (uint32_t idx : *list) {
      Entity* e = slots_[idx].entity.get();
      if (e && !e->destroyed_) out.push_back(e);
    }
  return out;
}

size_t World::liveCount() const { return all().size(); }

void World::runPhase(Phase p) {
  settle();
  // Only entities that had joined before the phase started take part in it.
  ++iterating_;
  const size_t n = order_.size();
  for (int pass = kMinOrder; pass <= kMaxOrder; ++pass) {
    for (size_t i = 0; i < n; ++i) {
      Entity* e = slots_[order_[i]].entity.get();
      if (!e || e->destroyed_ || !e->active_) continue;
      int ord = std::clamp(e->phaseOrder, kMinOrder, kMaxOrder);
      if (ord != pass) continue;
      switch (p) {
        case Phase::Begin: e->onBegin(); break;
        case Phase::Main: e->onMain(); break;
        case Phase::End: e->onEnd(); break;
      }
    }
  }
  --iterating_;
  settle();
}

void World::runTimers() {
  settle();
  ++iterating_;
  const size_t n = order_.size();
  for (size_t i = 0; i < n; ++i) {
    Entity* e = slots_[order_[i]].entity.get();
    if (!e || e->destroyed_ || !e->active_) continue;
    for (int t = 0; t < kTimerCount; ++t) {
      if (e->timer[size_t(t)] > 0 && --e->timer[size_t(t)] == 0) {
        e->timer[size_t(t)] = -1;
        e->onTimer(t);
        if (e->destroyed_ || !e->active_) break;
      }
    }
  }
  --iterating_;
  settle();
}

void World::drawLayer(LayerId layer, int camera) {
  iterate([&](Entity& e) {
    if (e.active_ && e.visible && e.layer == layer) e.onDraw(camera);
  });
}

namespace {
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

void World::clearForSceneChange() {
  settle();
  // Destroy in creation order; destroy hooks may destroy owned entities (a slider its knob).
  for (Entity* e : all())
    if (!e->persistent) destroy(e->handle());
  settle();
  for (Entity* e : all()) e->layer = 0;
}

void World::clearAll() {
  settle();
  for (Entity* e : all()) destroy(e->handle());
  settle();
}

void World::settle() {
  if (iterating_ > 0) return;
  if (!dead_.empty()) {
    for (uint32_t idx : dead_) {
      slots_[idx].entity.reset();
      freeSlots_.push_back(idx);
    }
    dead_.clear();
    auto gone = [&](uint32_t idx) { return !slots_[idx].entity; };
    order_.erase(std::remove_if(order_.begin(), order_.end(), gone), order_.end());
    joining_.erase(std::remove_if(joining_.begin(), joining_.end(), gone), joining_.end());
  }
  if (!joining_.empty()) {
    // Newcomers always have larger sequence numbers, so appending keeps creation order.
    order_.insert(order_.end(), joining_.begin(), joining_.end());
    joining_.clear();
  }
}

}  // namespace tess
