/*
 * Keeps classes in a vector whose index is the class id, with a map from name to id beside it.
 * Registration appends to both, and lookups by id share one range check. A parent must be
 * registered before its children, because a child's ancestry is copied from entries already
 * stored.
 */
#include "platform/scene/ClassRegistry.h"

#include <algorithm>

#include "platform/scene/Entity.h"

namespace tess {

ClassId ClassRegistry::addRoot(const std::string& name, std::function<std::unique_ptr<Entity>()> factory) {
  if (auto it = byName_.find(name); it != byName_.end()) return it->second;
  return addInfo(name, kNoClass, std::move(factory));
}

// Does not check for an existing name, so callers look in byName_ first; a duplicate would append
// a second Info while emplace kept the old id.
ClassId ClassRegistry::addInfo(const std::string& name, ClassId parent,
                               std::function<std::unique_ptr<Entity>()> f) {
  ClassId id = ClassId(infos_.size());
  Info info;
  info.name = name;
  info.parent = parent;
  info.factory = std::move(f);
  info.ancestry.push_back(id);
  // With root 0, child 1 and grandchild 2, the grandchild stores {2, 1, 0}, which is all isA has
  // to search.
  for (ClassId p = parent; p != kNoClass; p = infos_[size_t(p)].parent) info.ancestry.push_back(p);
  infos_.push_back(std::move(info));
  byName_.emplace(name, id);
  return id;
}

ClassId ClassRegistry::find(const std::string& name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? kNoClass : it->second;
}

// The pointer leads into infos_, so a later registration that grows the vector can invalidate it.
const ClassRegistry::Info* ClassRegistry::info(ClassId id) const {
  if (id < 0 || size_t(id) >= infos_.size()) return nullptr;
  return &infos_[size_t(id)];
}

const std::string& ClassRegistry::name(ClassId id) const {
  static const std::string unknown = "?";
  const Info* i = info(id);
  return i ? i->name : unknown;
}

bool ClassRegistry::isA(ClassId cls, ClassId ancestor) const {
  const Info* i = info(cls);
  if (!i || ancestor == kNoClass) return false;
  return std::find(i->ancestry.begin(), i->ancestry.end(), ancestor) != i->ancestry.end();
}

std::unique_ptr<Entity> ClassRegistry::make(ClassId id) const {
  const Info* i = info(id);
  if (!i || !i->factory) return nullptr;
  return i->factory();
}

}  // namespace tess
