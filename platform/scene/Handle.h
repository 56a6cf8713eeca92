#pragma once
// Handles address entities (and other owned things) without pointers: a slot index and the
// slot's generation. A handle to something destroyed resolves to nothing.
#include <cstdint>
#include <functional>

namespace tess {

struct Handle {
  uint32_t index = 0;
  uint32_t gen = 0;  ///< 0 is never a live generation, so a default handle is "none"
  explicit operator bool() const { return gen != 0; }
  bool operator==(const Handle&) const = default;
  uint64_t packed() const { return (uint64_t(gen) << 32) | index; }
  static Handle unpack(uint64_t v) { return Handle{uint32_t(v), uint32_t(v >> 32)}; }
};

}  // namespace tess
