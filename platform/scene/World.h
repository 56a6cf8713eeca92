#pragma once
// The live entities of the running scene, in creation order. Creation runs the creation hook at
// once but the newcomer joins phase iteration from the next phase; destruction runs the destroy
// hook at once and frees the slot at the next phase boundary. Handles never dangle: a handle of a
// destroyed entity resolves to nullptr, also after its slot is reused (generations).
#include <memory>
#include <vector>

#include "platform/core/HandlePool.h"
#include "platform/scene/Entity.h"

namespace tess {

class World {
 public:
  explicit World(Engine& engine, const ClassRegistry& registry);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  /// The engine the world belongs to.
  Engine& engine() const { return engine_; }

  /// Creates an entity of type T at (x, y) on a layer and runs its creation hook.
  template <class T>
  T* create(float x, float y, LayerId layer = 0) {
    auto e = std::make_unique<T>();
    T* raw = e.get();
    adopt(std::move(e), ClassTag<T>::id, x, y, layer);
    return raw;
  }
  /// Creates an entity of a registered class by id (nullptr for an unknown class).
  Entity* createByClass(ClassId cls, float x, float y, LayerId layer = 0);

  /// Destroys an entity: runs its destroy hook once; it is gone for every query at once.
  void destroy(Handle h);
  void destroy(Entity* e) { if (e) destroy(e->handle()); }
  void deactivate(Handle h);
  void activate(Handle h);

  /// The entity of a handle, active or not; nullptr when destroyed or never existed.
  Entity* get(Handle h) const;
  template <class T>
  T* get(Handle h) const {
    Entity* e = get(h);
    return (e && e->is<T>()) ? static_cast<T*>(e) : nullptr;
  }

  /// Calls f on every live, active instance of T and its descendants in creation order
  /// (including those created during this phase). Safe when f creates or destroys entities.
  template <class T, class F>
  void each(F&& f) {
    forEachOf(ClassTag<T>::id, false, [&](Entity& e) { f(static_cast<T&>(e)); });
  }
  /// The same, including deactivated instances.
  template <class T, class F>
  void eachIncludingInactive(F&& f) {
    forEachOf(ClassTag<T>::id, true, [&](Entity& e) { f(static_cast<T&>(e)); });
  }
  /// Calls f on every live instance of a class id and its descendants (no allocation).
  template <class F>
  void forEachOf(ClassId cls, bool includeInactive, F&& f) {
    iterate([&](Entity& e) {
      if ((includeInactive || e.active_) && registry_.isA(e.class_, cls)) f(e);
    });
  }
  /// First live active instance of T (singletons), or nullptr.
  template <class T>
  T* first() const {
    Entity* e = firstOf(ClassTag<T>::id);
    return static_cast<T*>(e);
  }
  /// Number of live active instances of T and descendants.
  template <class T>
  int count() const { return countOf(ClassTag<T>::id); }

  Entity* firstOf(ClassId cls) const;
  int countOf(ClassId cls) const;
  /// Every live entity in creation order (active and not), for dumps.
  std::vector<Entity*> all() const;

  // --- driven by the engine ------------------------------------------------------------
  enum class Phase { Begin, Main, End };
  void runPhase(Phase p);
  void runTimers();
  /// Draw hooks: world draw of every visible active entity on a layer, in creation order.
  void drawLayer(LayerId layer, int camera);
  /// Draw-end and overlay of every visible active entity whose layer is shown (bit per layer id).
  void drawEnd(int camera, uint64_t shownLayers);
  void overlay(uint64_t shownLayers);
  void deliverDialog(const DialogAnswer& a);
  void sceneStarted();
  /// Destroys every entity that is not persistent (scene change), runs their destroy hooks.
  void clearForSceneChange();
  /// Destroys everything (engine shutdown).
  void clearAll();
  /// Applies pending joins and frees destroyed slots. Called between phases.
  void settle();

  const ClassRegistry& registry() const { return registry_; }
  size_t liveCount() const;

 private:
  void adopt(std::unique_ptr<Entity> e, ClassId cls, float x, float y, LayerId layer);
  /// The entity of a slot in order_ or joining_ (nullptr once destroyed).
  Entity* at(uint32_t index) const {
    const std::unique_ptr<Entity>* e = entities_.atIndex(index);
    return e ? e->get() : nullptr;
  }
  /// Visits every live entity: the settled ones in creation order, then this phase's newcomers.
  /// order_ is frozen while anything iterates, so creation and destruction inside f are safe.
  template <class F>
  void iterate(F&& f) {
    ++iterating_;
    for (size_t i = 0; i < order_.size(); ++i)
      if (Entity* e = at(order_[i])) f(*e);
    for (size_t i = 0; i < joining_.size(); ++i)
      if (Entity* e = at(joining_[i])) f(*e);
    --iterating_;
  }
  /// Whole-world consistency after a settle (validation builds): the pool agrees with itself,
  /// every live entity is listed once in order_, in creation order, and its handle names it.
  void validate() const;

  Engine& engine_;
  const ClassRegistry& registry_;
  /// Destroyed entities are retired: their handles go stale at once, their objects and slots
  /// stay until settle() so that hooks still running on them and phase iteration stay safe.
  HandlePool<Handle, std::unique_ptr<Entity>> entities_;
  std::vector<uint32_t> order_;    ///< slot indices that take part in phases, by (phaseOrder, seq)
  std::vector<uint32_t> joining_;  ///< created since the last settle
  uint64_t nextSeq_ = 1;
  int iterating_ = 0;
};

}  // namespace tess
