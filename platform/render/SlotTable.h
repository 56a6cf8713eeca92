#pragma once
// A table of backend objects addressed by small ids that carry a generation, so an id kept
// after its object was freed (or dropped with every render target) resolves to nothing
// instead of to whatever took its slot.
#include <cstdint>
#include <vector>

namespace tess {

/// Dense slots with a free list; ids are (generation << 16) | index and never negative.
template <class T>
class SlotTable {
 public:
  static constexpr int kMaxSlots = 0xFFFF;

  /// Stores a value and returns its id, or -1 when every slot is taken.
  int32_t add(const T& value) {
    uint32_t index;
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
    } else {
      if (slots_.size() >= size_t(kMaxSlots)) return -1;
      index = uint32_t(slots_.size());
      slots_.push_back(Slot{});
    }
    Slot& s = slots_[index];
    s.value = value;
    s.live = true;
    return int32_t((uint32_t(s.gen) << 16) | index);
  }

  /// The value of a live id, or nullptr for a stale, freed or malformed id.
  T* get(int32_t id) {
    if (id < 0) return nullptr;
    uint32_t index = uint32_t(id) & 0xFFFF;
    if (index >= slots_.size()) return nullptr;
    Slot& s = slots_[index];
    if (!s.live || s.gen != (uint32_t(id) >> 16)) return nullptr;
    return &s.value;
  }
  const T* get(int32_t id) const { return const_cast<SlotTable*>(this)->get(id); }

  /// Frees a live id; its slot is reused later under a new generation.
  bool remove(int32_t id) {
    if (!get(id)) return false;
    uint32_t index = uint32_t(id) & 0xFFFF;
    Slot& s = slots_[index];
    s.live = false;
    s.value = T{};
    s.gen = (s.gen + 1) & 0x7FFF;
    free_.push_back(index);
    return true;
  }

  /// Frees every live id at once.
  void removeAll() {
    for (uint32_t i = 0; i < slots_.size(); ++i) {
      Slot& s = slots_[i];
      if (!s.live) continue;
      s.live = false;
      s.value = T{};
      s.gen = (s.gen + 1) & 0x7FFF;
      free_.push_back(i);
    }
  }

  /// Slot index of an id (for backends that keep parallel arrays).
  static uint32_t indexOf(int32_t id) { return uint32_t(id) & 0xFFFF; }

  /// Calls f(id, value) for every live entry, in slot order.
  template <class F>
  void forEach(F&& f) {
    for (uint32_t i = 0; i < slots_.size(); ++i) {
      Slot& s = slots_[i];
      if (s.live) f(int32_t((uint32_t(s.gen) << 16) | i), s.value);
    }
  }

  /// Number of live entries.
  int live() const {
    return int(slots_.size() - free_.size());
  }

 private:
  struct Slot {
    T value{};
    uint32_t gen = 0;
    bool live = false;
  };
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
};

}  // namespace tess
