#pragma once
// The class registry: every entity class by name, with its parent and a factory, so code can
// create "an element of class X" from a name and ask whether an entity is an X or derives from it.
// The game fills it explicitly at start-up (one registration function per folder).
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace tess {

class Entity;
using ClassId = int32_t;
constexpr ClassId kNoClass = -1;

/// Per C++ type, the id its registration gave it.
template <class T>
struct ClassTag {
  static inline ClassId id = kNoClass;
};

class ClassRegistry {
 public:
  struct Info {
    std::string name;
    ClassId parent = kNoClass;
    std::function<std::unique_ptr<Entity>()> factory;
    std::vector<ClassId> ancestry;  ///< self first, then parent, grandparent ...
  };

  /// Registers T under `name` as a child of Parent (Entity for a root class). Registering the
  /// same name twice keeps the first registration (the registry may be filled more than once).
  template <class T, class Parent>
  ClassId add(const std::string& name) {
    if (auto it = byName_.find(name); it != byName_.end()) {
      ClassTag<T>::id = it->second;
      return it->second;
    }
    ClassId parent = ClassTag<Parent>::id;
    ClassId id = addInfo(name, parent, [] { return std::unique_ptr<Entity>(new T()); });
    ClassTag<T>::id = id;
    return id;
  }
  /// Registers the root class.
  ClassId addRoot(const std::string& name, std::function<std::unique_ptr<Entity>()> factory);

  ClassId find(const std::string& name) const;
  const Info* info(ClassId id) const;
  const std::string& name(ClassId id) const;
  /// True when `cls` is `ancestor` or derives from it.
  bool isA(ClassId cls, ClassId ancestor) const;
  std::unique_ptr<Entity> make(ClassId id) const;
  int size() const { return int(infos_.size()); }

 private:
  ClassId addInfo(const std::string& name, ClassId parent, std::function<std::unique_ptr<Entity>()> f);
  std::vector<Info> infos_;
  std::unordered_map<std::string, ClassId> byName_;
};

}  // namespace tess
