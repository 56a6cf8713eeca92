#pragma once
// A table of slots addressed by index + generation. Freeing a slot bumps its generation, so every
// handle taken before resolves to nothing; freed slots are reused, newest first.
#include <cstdint>
#include <vector>

namespace tess {

/// Slots of T addressed by PhysicsHandle-like (index, generation) pairs.
template <class T>
class SlotPool {
 public:
  /// One slot: its payload, its generation (0 while never used) and whether it is live.
  struct Slot {
    T value{};                ///< the payload
    uint32_t generation = 0;  ///< bumped at each allocate and release
    bool live = false;        ///< in use
  };

  /// Takes a free slot (or a new one), marks it live with a fresh generation, returns its index.
  uint32_t allocate() {
    uint32_t index;
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
    } else {
      index = uint32_t(slots_.size());
      slots_.emplace_back();
    }
    Slot& s = slots_[index];
    s.value = T{};
    s.live = true;
    if (++s.generation == 0) s.generation = 1;  // 0 stays the null handle
    return index;
  }

  /// Frees a live slot; a slot that is not live is left alone.
  void release(uint32_t index) {
    if (index >= slots_.size() || !slots_[index].live) return;
    Slot& s = slots_[index];
    s.live = false;
    s.value = T{};
    if (++s.generation == 0) s.generation = 1;
    free_.push_back(index);
  }

  /// The payload named by (index, generation), or nullptr when it is gone.
  T* find(uint32_t index, uint32_t generation) {
    if (index >= slots_.size()) return nullptr;
    Slot& s = slots_[index];
    return (s.live && s.generation == generation && generation != 0) ? &s.value : nullptr;
  }
  /// Read-only form of find().
  const T* find(uint32_t index, uint32_t generation) const {
    return const_cast<SlotPool*>(this)->find(index, generation);
  }

  /// The payload of a live slot by index alone (engine user data carries only the index).
  T* live(uint32_t index) { return (index < slots_.size() && slots_[index].live) ? &slots_[index].value : nullptr; }

  /// The current generation of a slot (to build a handle for it).
  uint32_t generation(uint32_t index) const { return index < slots_.size() ? slots_[index].generation : 0; }

  /// Number of live slots.
  size_t count() const { return slots_.size() - free_.size(); }

  /// Every slot, live or not, for walks over the table.
  std::vector<Slot>& slots() { return slots_; }

 private:
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
};

}  // namespace tess
