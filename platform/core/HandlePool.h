#pragma once
// Generational handles. Everything the game addresses by handle (entities, bodies, fixtures,
// joints, render targets, static buffers) lives in a HandlePool: a dense table of slots with a
// free list, where each slot counts its generation. An id is (slot index, generation); freeing a
// slot bumps its generation, so every id taken before resolves to nothing, also after the slot is
// reused. Generation 0 never names anything: a default id is the null id.
//
// Ids of different kinds are different types (Id<BodyTag> is not Id<JointTag>), so a stale id of
// one kind cannot be handed where another is expected; none converts from or to a number.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/core/Assert.h"

namespace tess {

/// The id of one kind of pooled thing, named by its Tag.
template <class Tag>
struct Id {
  uint32_t index = 0;       ///< slot in the pool
  uint32_t generation = 0;  ///< 0: the null id
  /// True for the null id, which never named anything.
  bool isNull() const { return generation == 0; }
  /// False for the null id (a live-looking id may still be stale: ask its pool).
  explicit operator bool() const { return generation != 0; }
  bool operator==(const Id&) const = default;
  auto operator<=>(const Id&) const = default;
  /// The id as one number (generation high, index low), for dumps and opaque owner fields.
  uint64_t packed() const { return (uint64_t(generation) << 32) | index; }
  /// The id of a packed() number.
  static Id unpack(uint64_t v) { return Id{uint32_t(v), uint32_t(v >> 32)}; }
};

/// Dumps write an id as its packed() number (0 for the null id). A template on the JSON type, so
/// this header needs no JSON include; the JSON library finds it by argument-dependent lookup.
template <class Json, class Tag>
void to_json(Json& j, const Id<Tag>& id) {
  j = id.packed();
}

/// "No object": converts to the null id of every kind, and to -1 for the plain numeric ids
/// (images, fonts, shaders, layers) that index fixed tables.
struct NoneId {
  constexpr operator int32_t() const { return -1; }
  template <class Tag>
  constexpr operator Id<Tag>() const { return Id<Tag>{}; }
};

/// Slots of T addressed by IdT. Generations run 1 .. MaxGeneration and then start at 1 again
/// (never 0); tests lower MaxGeneration to see the wrap.
template <class IdT, class T, uint32_t MaxGeneration = 0xFFFFFFFFu>
class HandlePool {
  static_assert(MaxGeneration >= 1, "a pool needs at least one live generation");

 public:
  /// The generation that follows g.
  static constexpr uint32_t nextGeneration(uint32_t g) { return g >= MaxGeneration ? 1 : g + 1; }

  /// Stores a value in the most recently freed slot (or a new one) and returns its id.
  IdT add(T value) {
    uint32_t index;
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
    } else {
      TESS_ASSERT(slots_.size() < 0xFFFFFFFFu, "handle pool: out of slot indices");
      index = uint32_t(slots_.size());
      slots_.emplace_back();
    }
    Slot& s = slots_[index];
    TESS_ASSERT(s.state == State::Free, "handle pool: a slot on the free list is in use");
    TESS_ASSERT(s.generation != 0, "handle pool: generation 0 is the null id");
    s.value = std::move(value);
    s.state = State::Live;
    ++live_;
    return IdT{index, s.generation};
  }

  /// The value of a live id; nullptr for the null id, a stale or a foreign one.
  T* get(IdT id) {
    Slot* s = liveSlot(id.index);
    return (s && s->generation == id.generation) ? &s->value : nullptr;
  }
  const T* get(IdT id) const {
    const Slot* s = liveSlot(id.index);
    return (s && s->generation == id.generation) ? &s->value : nullptr;
  }
  /// True while the id names a live value.
  bool contains(IdT id) const { return get(id) != nullptr; }

  /// Frees a live id now: its value is reset and its slot may be taken by the next add().
  /// False (nothing happens) for an id that is not live.
  bool remove(IdT id) {
    if (!get(id)) return false;
    Slot& s = slots_[id.index];
    s.value = T{};
    retireSlot(s);
    s.state = State::Free;
    free_.push_back(id.index);
    return true;
  }

  /// Makes a live id stale now but keeps its value and its slot until recycle(): for owners
  /// whose objects must outlive their id until a safe point (the World frees destroyed
  /// entities at the phase boundary). False for an id that is not live.
  bool retire(IdT id) {
    if (!get(id)) return false;
    Slot& s = slots_[id.index];
    retireSlot(s);
    s.state = State::Retired;
    retired_.push_back(id.index);
    return true;
  }
  /// The value of a retired slot by index (nullptr when the slot is not retired).
  T* retiredAt(uint32_t index) {
    return (index < slots_.size() && slots_[index].state == State::Retired) ? &slots_[index].value : nullptr;
  }
  /// Frees every retired slot in the order they were retired (values reset, slots reusable).
  void recycle() {
    // By index: resetting a value may retire more (an owner destroying what it owns).
    for (size_t i = 0; i < retired_.size(); ++i) {
      const uint32_t index = retired_[i];
      Slot& s = slots_[index];
      TESS_ASSERT(s.state == State::Retired, "handle pool: a retired slot changed state");
      s.value = T{};
      s.state = State::Free;
      free_.push_back(index);
    }
    retired_.clear();
  }
  /// True while some slot waits for recycle().
  bool hasRetired() const { return !retired_.empty(); }

  /// Frees every live id now (retired slots stay retired).
  void clear() {
    for (uint32_t i = 0; i < slots_.size(); ++i)
      if (slots_[i].state == State::Live) remove(IdT{i, slots_[i].generation});
  }

  /// The value of a live slot by index alone (engine user data carries only the index).
  T* atIndex(uint32_t index) {
    Slot* s = liveSlot(index);
    return s ? &s->value : nullptr;
  }
  const T* atIndex(uint32_t index) const {
    const Slot* s = liveSlot(index);
    return s ? &s->value : nullptr;
  }
  /// The id of a live slot; the null id when the slot is not live.
  IdT idAt(uint32_t index) const {
    const Slot* s = liveSlot(index);
    return s ? IdT{index, s->generation} : IdT{};
  }

  /// Calls f(id, value) for every live value, in slot order.
  template <class F>
  void forEach(F&& f) {
    for (uint32_t i = 0; i < slots_.size(); ++i)
      if (slots_[i].state == State::Live) f(IdT{i, slots_[i].generation}, slots_[i].value);
  }
  template <class F>
  void forEach(F&& f) const {
    for (uint32_t i = 0; i < slots_.size(); ++i)
      if (slots_[i].state == State::Live) f(IdT{i, slots_[i].generation}, slots_[i].value);
  }

  /// Number of live values.
  size_t size() const { return live_; }
  /// Number of slots, live or not (slot indices run below it).
  uint32_t slotCount() const { return uint32_t(slots_.size()); }
  /// Makes room for n slots so that adding up to n values allocates nothing.
  void reserve(size_t n) {
    slots_.reserve(n);
    free_.reserve(n);
    retired_.reserve(n);
  }

  /// Whole-pool consistency (for validation builds): the live count, the free list and the
  /// retired list agree with the slots' states, and no slot has generation 0.
  bool consistent() const {
    size_t live = 0, freeSlots = 0, retired = 0;
    for (const Slot& s : slots_) {
      if (s.generation == 0) return false;
      if (s.state == State::Live) ++live;
      if (s.state == State::Free) ++freeSlots;
      if (s.state == State::Retired) ++retired;
    }
    if (live != live_ || freeSlots != free_.size() || retired != retired_.size()) return false;
    for (uint32_t i : free_)
      if (i >= slots_.size() || slots_[i].state != State::Free) return false;
    for (uint32_t i : retired_)
      if (i >= slots_.size() || slots_[i].state != State::Retired) return false;
    return true;
  }

 private:
  enum class State : uint8_t { Free, Live, Retired };
  struct Slot {
    T value{};
    uint32_t generation = 1;  ///< the generation of the slot's current or next value
    State state = State::Free;
  };

  Slot* liveSlot(uint32_t index) {
    return (index < slots_.size() && slots_[index].state == State::Live) ? &slots_[index] : nullptr;
  }
  const Slot* liveSlot(uint32_t index) const {
    return (index < slots_.size() && slots_[index].state == State::Live) ? &slots_[index] : nullptr;
  }
  void retireSlot(Slot& s) {
    TESS_ASSERT(live_ > 0, "handle pool: more values freed than added");
    --live_;
    s.generation = nextGeneration(s.generation);
    TESS_ASSERT(s.generation != 0, "handle pool: a generation wrapped to the null id");
  }

  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
  std::vector<uint32_t> retired_;
  size_t live_ = 0;
};

}  // namespace tess
