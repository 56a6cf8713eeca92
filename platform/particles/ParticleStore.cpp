/*
 * Keeps the particle arrays and count_ in step through growing, shrinking, appending and
 * exchanging, so that one index means the same particle in every array.
 */
#include "platform/particles/ParticleStore.h"

namespace tess {

void ParticleStore::reserve(int32_t n) {
  // A negative n cast to size_t would ask for an enormous allocation.
  if (n <= 0) return;
  const size_t s = size_t(n);
  x.reserve(s);
  y.reserve(s);
  vx.reserve(s);
  vy.reserve(s);
  ox.reserve(s);
  oy.reserve(s);
  flags.reserve(s);
  color.reserve(s);
  group.reserve(s);
  age.reserve(s);
}

// Shrinking keeps the vectors' capacity, so a store emptied by resize(0) refills without
// allocating.
void ParticleStore::resize(int32_t n) {
  if (n < 0) n = 0;
  const size_t s = size_t(n);
  x.resize(s);
  y.resize(s);
  vx.resize(s);
  vy.resize(s);
  ox.resize(s);
  oy.resize(s);
  flags.resize(s);
  color.resize(s);
  group.resize(s);
  age.resize(s);
  count_ = n;
}

void ParticleStore::push(float px, float py, float pvx, float pvy, uint32_t kind, Color c,
                         uint32_t groupWord) {
  x.push_back(px);
  y.push_back(py);
  vx.push_back(pvx);
  vy.push_back(pvy);
  // The start-of-step position begins equal to the position, so a new particle shows no
  // displacement.
  ox.push_back(px);
  oy.push_back(py);
  flags.push_back(kind);
  color.push_back(c);
  group.push_back(groupWord);
  age.push_back(0);
  ++count_;
}

bool ParticleStore::consistent() const {
  const size_t n = size_t(count_);
  return count_ >= 0 && x.size() == n && y.size() == n && vx.size() == n && vy.size() == n && ox.size() == n &&
         oy.size() == n && flags.size() == n && color.size() == n && group.size() == n && age.size() == n;
}

// Only buffers change hands, so pointers taken from data() now belong to the other store.
void ParticleStore::swap(ParticleStore& other) {
  x.swap(other.x);
  y.swap(other.y);
  vx.swap(other.vx);
  vy.swap(other.vy);
  ox.swap(other.ox);
  oy.swap(other.oy);
  flags.swap(other.flags);
  color.swap(other.color);
  group.swap(other.group);
  age.swap(other.age);
  std::swap(count_, other.count_);
}

}  // namespace tess
