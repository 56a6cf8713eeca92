#pragma once
// The saved scene: one JSON document {"format": "tessaly-scene", "version": 1, ...} that holds
// what the user built and nothing that runs. The framework writes the header, the world (gravity,
// terrain texture) and the element list, where each kept element writes its own fields
// (map::saveScene); the features add their sections through the SceneSaving notice (line terrain,
// joints by element index, the rain, the liquid's settings). Loading refuses a file that cannot be
// a scene of this version at all, with a message naming why, and otherwise replaces the scene,
// leaving out each part that is wrong and listing it.
//
// Rules for a bad file:
//   refused whole, the scene untouched: unreadable, larger than kSceneMaxBytes, nested deeper
//     than kSceneMaxDepth, not JSON, not a record, another format, no version or a newer one, an
//     element list that is no list or longer than kSceneMaxElements;
//   loaded without the wrong part, which the message lists: an element of an unknown class (or of
//     a class that is no element), an element with a value of the wrong type or out of range
//     (the whole element), and whatever the features leave out of their sections (see theirs).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/SceneData.h"
#include "platform/scene/ClassRegistry.h"
#include "platform/scene/Handle.h"

namespace tess {

class World;

inline constexpr const char* kSceneFormat = "tessaly-scene";
/// The version this game writes; it reads every version up to it.
inline constexpr int kSceneVersion = 1;
/// Files larger than this are refused unread.
inline constexpr size_t kSceneMaxBytes = 8 * 1024 * 1024;
/// Lists and records nested deeper than this are refused before parsing (a scene needs four).
inline constexpr int kSceneMaxDepth = 16;
/// Most elements a scene may hold.
inline constexpr int kSceneMaxElements = 1000;

/// Where each element of a scene being saved or loaded stands in the file's element list.
class SceneIndex {
 public:
  /// Appends the element at the next place (a null handle for a place whose element was left out).
  void add(Handle element) { elements_.push_back(element); }
  /// The place of an element, or -1 when it is not in the file.
  int indexOf(Handle element) const;
  /// The element at a place; a null handle for a place out of range or left out.
  Handle at(int place) const;
  int size() const { return int(elements_.size()); }

 private:
  std::vector<Handle> elements_;
};

/// True for a class a scene holds: a registered element class (derived from map) that no other
/// class derives from. The bases (map, map_item, map_item_box2D) are never placed themselves.
bool scene_isElementClass(const ClassRegistry& registry, ClassId cls);

/// The outcome of a load.
struct SceneLoadResult {
  bool loaded = false;     ///< false: refused, the scene is as it was
  std::string refused;     ///< why it was refused
  SceneProblems problems;  ///< the parts left out of a loaded scene
  int elements = 0;        ///< elements made

  /// The message the game shows: why it was refused, or what was left out (empty: all well).
  std::string message() const;
};

/// The sandbox scene as the text of a scene file.
std::string scene_save(World& world);
/// Replaces the sandbox scene by the one in a file's text: stops a run, empties the undo and redo
/// stacks, and leaves the world stopped. A refused text changes nothing.
SceneLoadResult scene_load(World& world, std::string_view text);

/// Reads a regular file of at most kSceneMaxBytes (a pipe or a device dropped onto the window
/// is refused unread); nothing, with the reason, when it cannot.
std::optional<std::string> scene_readFile(const std::string& path, std::string& why);
/// Writes a file through a temporary beside it, flushed to the disk, and a rename, so that a
/// crash or a full disk mid-write leaves the old file whole; false with the reason on failure.
bool scene_writeFile(const std::string& path, const std::string& text, std::string& why);
/// scene_readFile, then scene_load (a file that cannot be read is refused).
SceneLoadResult scene_loadFile(World& world, const std::string& path);
/// True when a scene file's text holds something to continue with (an element or a line of
/// terrain); false for an empty scene or a text that is no scene.
bool scene_textHasContent(std::string_view text);

}  // namespace tess
