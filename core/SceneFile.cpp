/*
 * Saves the sandbox's elements and world settings as JSON text, and rebuilds the scene from such
 * text. A load checks the outline of the whole text first; only then does it clear the running
 * scene, create the elements one by one and apply the world section. Both directions end by
 * raising a notice that carries the root record and a SceneIndex, through which an element is
 * known by its place in the file's list. Those places must agree between list and index, so a
 * skipped element still takes one, with an empty handle.
 */
#include "core/SceneFile.h"

#include <nlohmann/json.hpp>

#include "core/Element.h"
#include "core/Physics.h"
#include "core/SandboxController.h"
#include "core/Undo.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"

namespace tess {

namespace {

using json = nlohmann::json;

// Loaded elements are created on this layer, or on layer 0 when the engine has none of that name.
constexpr const char* kElementLayer = "Instances";
/// Gravity a file may set, m/s² a component (the gravity tool makes 0.02 of a drag across the world).
constexpr Range kGravityRange{-1000, 1000};
/// Longest piece of a name from a file that a message quotes.
constexpr size_t kQuotedLength = 40;

// The cast is unchecked: the engine's client must exist and be a Game.
Game& gameOf(World& world) { return static_cast<Game&>(*world.engine().client()); }

template <class N>
void raise(World& world, N& notice) {
  gameOf(world).notices().raise(world, notice);
}

/// A name from a file as a message may show it: printable ASCII only, and short.
std::string quoted(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (out.size() >= kQuotedLength) {
      out += "...";
      break;
    }
    out += (c >= 32 && c < 127) ? c : '?';
  }
  return "\"" + out + "\"";
}

/// The deepest nesting of lists and records in a JSON text (strings skipped), counted without
/// parsing, so that a file of a million brackets is refused before it costs anything.
int nestingDepth(std::string_view text) {
  // For [[], {}] the depth runs 1, 2, 1, 2, 1, 0, so the answer is 2. Unbalanced brackets are not
  // reported here; the parser finds them later.
  int depth = 0, deepest = 0;
  bool inString = false, escaped = false;
  for (char c : text) {
    if (inString) {
      // The character after a backslash is passed over whatever it is. Without this, an escaped
      // quote would end the string early and brackets in the rest of it would be counted.
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
      continue;
    }
    if (c == '"') inString = true;
    else if (c == '[' || c == '{') deepest = std::max(deepest, ++depth);
    else if (c == ']' || c == '}') --depth;
  }
  return deepest;
}

/// Which classes of the registry a scene holds (see scene_isElementClass), by id.
std::vector<bool> elementClasses(const ClassRegistry& reg) {
  // An element class descends from map and has no registered class below it. The first pass marks
  // each parent, the second combines both conditions. Registering a subclass of an element class
  // therefore takes its parent out of scenes, for saving and for loading.
  const int n = reg.size();
  std::vector<bool> isElement(size_t(n), false), hasChild(size_t(n), false);
  for (ClassId c = 0; c < n; ++c)
    if (const ClassRegistry::Info* info = reg.info(c); info && info->parent != kNoClass && info->parent < n)
      hasChild[size_t(info->parent)] = true;
  // When map itself is not registered, the whole table stays false.
  const ClassId base = ClassTag<map>::id;
  for (ClassId c = 0; c < n; ++c)
    isElement[size_t(c)] = c != base && base != kNoClass && reg.isA(c, base) && !hasChild[size_t(c)];
  return isElement;
}

/// Parses a scene file's text and checks what makes it a scene at all; the reason when it is none.
std::optional<json> parseScene(std::string_view text, std::string& why) {
  // The checks run from cheap to costly: length, then bracket depth, then the real parse. The
  // depth limit has to come before parsing, which is the work it is meant to spare.
  if (text.size() > kSceneMaxBytes) {
    why = "the file is larger than 8 MB";
    return std::nullopt;
  }
  if (nestingDepth(text) > kSceneMaxDepth) {
    why = "the file is nested deeper than " + std::to_string(kSceneMaxDepth) + " levels";
    return std::nullopt;
  }
  json root;
  try {
    root = json::parse(text.begin(), text.end());
  } catch (const json::parse_error& e) {
    why = "the file is not JSON (it breaks off at byte " + std::to_string(e.byte) + ")";
    return std::nullopt;
  } catch (const json::exception&) {
    // The reader's other refusal: a number beyond any double.
    why = "the file is not JSON (it holds a number too large to read)";
    return std::nullopt;
  }
  if (!root.is_object()) {
    why = "the file is not a scene (it holds no record)";
    return std::nullopt;
  }
  auto format = root.find("format");
  if (format == root.end() || !format->is_string() || format->get<std::string>() != kSceneFormat) {
    why = "the file is not a Tessaly scene (format " +
          (format != root.end() && format->is_string() ? quoted(format->get<std::string>()) : std::string("missing")) +
          ")";
    return std::nullopt;
  }
  auto version = root.find("version");
  // Only a JSON integer is accepted, so a version written as 1.0 is refused here too.
  if (version == root.end() || !version->is_number_integer()) {
    why = "the scene has no version number";
    return std::nullopt;
  }
  const int64_t v = version->get<int64_t>();
  if (v > kSceneVersion) {
    why = "the scene was made by a newer Tessaly (scene version " + std::to_string(v) + "; this one reads up to " +
          std::to_string(kSceneVersion) + ")";
    return std::nullopt;
  }
  if (v < 1) {
    why = "the scene's version " + std::to_string(v) + " does not exist";
    return std::nullopt;
  }
  auto elements = root.find("elements");
  // A missing list is accepted and loads as a scene without elements. Type and length are settled
  // here, before anything in the running world is touched, so scene_load can loop without testing
  // them again.
  if (elements != root.end()) {
    if (!elements->is_array()) {
      why = "the scene's element list is not a list";
      return std::nullopt;
    }
    if (elements->size() > size_t(kSceneMaxElements)) {
      why = "the scene holds " + std::to_string(elements->size()) + " elements, more than " +
            std::to_string(kSceneMaxElements);
      return std::nullopt;
    }
  }
  return root;
}

/// Empties the sandbox scene: a run ends without the keep-or-drop question, every element goes,
/// the undo and redo stacks empty, and the features drop what they hold.
void clearScene(World& world) {
  Game& game = gameOf(world);
  SharedState& s = game.state();
  // The flag goes to 0 before either notice is raised, so a listener that reads it already sees a
  // stopped simulation. The second notice reports the start/stop command as off.
  if (s.simulationIsRunning) {
    s.simulationIsRunning = 0;
    SimulationStopped stopped;
    raise(world, stopped);
    CommandStateChanged button{CommandStateChanged::Command::StartStop, 0};
    raise(world, button);
  }
  // Inactive elements are included; otherwise those a run had deactivated would be left behind in
  // the new scene.
  world.eachIncludingInactive<map>([&world](map& m) { world.destroy(m.handle()); });
  if (logic_undo* u = world.first<logic_undo>()) u->clearAll();
  SceneClearing clearing;
  raise(world, clearing);
}

// Gravity is left out when the scene has no physics world; a load then uses its default. The
// texture is stored as a whole number because the loader accepts nothing else.
void saveWorldSection(World& world, SceneWriter& root) {
  SceneWriter out = root.object("world");
  if (PhysicsWorld* p = scenePhysics(world)) {
    const Vec2 g = p->gravity();
    out.numbers("gravity", {g.x, g.y});
  }
  out.integer("terrainTexture", int64_t(gameOf(world).state().terrainTexture));
}

// Begins with default gravity (0, 10) and the start texture, and lets a value from the file
// replace one only after it passes its checks. Both are applied at the end in any case, so
// settings of the previous scene do not carry over when the file is silent or wrong about them.
void loadWorldSection(World& world, SceneReader& root) {
  Game& game = gameOf(world);
  Vec2 gravity{0, 10};
  double texture = sandbox_startTexture(game);
  SceneReader in;
  if (root.object("world", in)) {
    std::vector<double> g;
    if (in.numbers("gravity", g, 2, 2, kGravityRange)) gravity = Vec2{float(g[0]), float(g[1])};
    const int t = in.integer("terrainTexture", 0, 1000000, int(texture));
    // The range above merely bounds the number. Whether the art set has such a texture is a second
    // test, and failing it keeps the start texture.
    if (sandbox_hasTerrainTexture(world.engine().images(), t)) texture = t;
    else in.fail("terrainTexture " + std::to_string(t) + " is not a terrain texture");
  }
  if (PhysicsWorld* p = scenePhysics(world)) p->setGravity(gravity);
  game.state().terrainTexture = texture;
}

}  // namespace

// --- index and classes ------------------------------------------------------------------------

int SceneIndex::indexOf(Handle element) const {
  // An empty handle is answered before the search, because skipped elements are stored as empty
  // handles and the loop would match the first of those.
  if (!element) return -1;
  for (size_t i = 0; i < elements_.size(); ++i)
    if (elements_[i] == element) return int(i);
  return -1;
}

// A place outside the list gives the same empty handle as a skipped element, so callers have one
// case to test.
Handle SceneIndex::at(int place) const {
  return place >= 0 && place < int(elements_.size()) ? elements_[size_t(place)] : Handle{};
}

// Builds the whole table for a single answer. Saving and loading build it once and index it
// themselves, which matters when asking about many elements. An id outside the table gives false.
bool scene_isElementClass(const ClassRegistry& registry, ClassId cls) {
  const std::vector<bool> table = elementClasses(registry);
  return cls >= 0 && size_t(cls) < table.size() && table[size_t(cls)];
}

// An empty string means the scene loaded with nothing to report. A refused file gives its one
// reason; a partly loaded one gives the count and the kept problem lines.
std::string SceneLoadResult::message() const {
  if (!loaded) return "Scene not loaded: " + refused;
  if (problems.empty()) return {};
  return "Scene loaded without " + std::to_string(problems.count()) + (problems.count() == 1 ? " part" : " parts") +
         ":\n" + problems.text();
}

// --- save -------------------------------------------------------------------------------------

std::string scene_save(World& world) {
  Engine& e = world.engine();
  const bool running = gameOf(world).state().simulationIsRunning != 0;
  const std::vector<bool> isElement = elementClasses(e.registry());

  json root = json::object();
  root["format"] = kSceneFormat;
  root["version"] = kSceneVersion;
  json& list = root["elements"] = json::array();
  SceneIndex index;
  world.eachIncludingInactive<map>([&](map& m) {
    // Kept elements only; while stopped a deactivated one was deleted and goes at the next start,
    // while running it comes back at the stop (fallen out, cut, removed by a destroyer).
    if (m.var_isConsisting != 1 || (!m.active() && !running) || !m.savesInScene()) return;
    // Classes the loader would refuse are not written, so a saved file does not hold elements its
    // own load must drop.
    if (size_t(m.classId()) >= isElement.size() || !isElement[size_t(m.classId())]) return;
    json rec = json::object();
    rec["class"] = m.className();
    SceneWriter out(rec);
    m.saveScene(out);
    // The record and the handle are added together, after all the tests, so place i in the index
    // is entry i of the list.
    list.push_back(std::move(rec));
    index.add(m.handle());
  });

  SceneWriter out(root);
  saveWorldSection(world, out);
  // Raised once all elements have their places, so a listener can look up any saved element in the
  // index and write that number.
  SceneSaving saving{out, index};
  raise(world, saving);
  return root.dump(1) + "\n";
}

// --- load -------------------------------------------------------------------------------------

SceneLoadResult scene_load(World& world, std::string_view text) {
  SceneLoadResult result;
  // A refusal returns before clearScene(), so the running scene stays as it was.
  std::optional<json> parsed = parseScene(text, result.refused);
  if (!parsed) {
    debugLog("scene refused: " + result.refused);
    return result;
  }
  const json& root = *parsed;
  Engine& e = world.engine();
  // From here on the old scene is gone. Faults found later leave out single parts and no longer
  // stop the load.
  clearScene(world);

  const std::vector<bool> isElement = elementClasses(e.registry());
  LayerId layer = e.layerId(kElementLayer);
  if (layer == kNone) layer = 0;
  SceneIndex index;
  // Static, because elements below is a reference and needs an array that outlives this statement.
  static const json kNoElements = json::array();
  const json& elements = root.contains("elements") ? root.at("elements") : kNoElements;
  for (size_t i = 0; i < elements.size(); ++i) {
    const json& rec = elements[i];
    // Counted from 1 for the reader of the message: elements[0] is "element 1".
    std::string where = "element " + std::to_string(i + 1);
    ClassId cls = kNoClass;
    if (rec.is_object())
      if (auto c = rec.find("class"); c != rec.end() && c->is_string()) {
        const std::string name = c->get<std::string>();
        cls = e.registry().find(name);
        where += " (" + (cls == kNoClass ? quoted(name) : name) + ")";
      }
    SceneReader in(rec, result.problems, where);
    if (!rec.is_object()) {
      in.fail("is not a record");
      index.add({});
      continue;
    }
    // At most one of these class problems is reported for a record, but a missing position is
    // reported beside it.
    if (!rec.contains("class") || !rec["class"].is_string()) in.fail("has no class");
    else if (cls == kNoClass) in.fail("is of a class this game does not know");
    else if (size_t(cls) >= isElement.size() || !isElement[size_t(cls)]) in.fail("is of a class that is no element");
    if (!in.has("x") || !in.has("y")) in.fail("has no position");
    const float x = in.numberf("x", kSceneCoordRange, 0), y = in.numberf("y", kSceneCoordRange, 0);
    // Class and position are settled before anything is created, so a record that fails here
    // leaves no trace in the world. The empty handle keeps later places right: if the second of
    // three elements is bad, the third is still at place 2.
    if (!in.ok()) {
      index.add({});
      continue;
    }
    // The static_cast holds because the table admitted only classes that descend from map.
    auto* m = static_cast<map*>(world.createByClass(cls, x, y, layer));
    if (!m) {
      index.add({});
      continue;
    }
    // scene_save() keeps only elements with this value, so without it a loaded element would be
    // missing from the next save.
    m->var_isConsisting = 1;
    m->loadScene(in);
    // loadScene() reads through the same reader, so one bad field marks it as failed. The element
    // is then removed whole, as it is half filled by now; it may also have ended its own life
    // while loading.
    if (!in.ok() || !m->alive()) {
      world.destroy(m->handle());
      index.add({});
      continue;
    }
    index.add(m->handle());
    ++result.elements;
  }

  // Sections come after all elements, so references by place can be resolved. This reader has its
  // own failure flag, apart from those of the elements.
  SceneReader sections(root, result.problems, "the scene");
  loadWorldSection(world, sections);
  SceneLoading loading{sections, index};
  raise(world, loading);
  // Set even when problems were collected: loaded says that the old scene was replaced, not that
  // all parts arrived.
  result.loaded = true;
  debugLog("scene loaded: " + std::to_string(result.elements) + " elements" +
           (result.problems.empty() ? "" : ", " + std::to_string(result.problems.count()) + " parts left out"));
  return result;
}

// Any non-empty list at the top level counts, not just the elements. The world section is a
// record, so gravity and texture alone do not count, and text that parseScene() refuses has no
// content.
bool scene_textHasContent(std::string_view text) {
  std::string why;
  std::optional<json> root = parseScene(text, why);
  if (!root) return false;
  for (const auto& [key, value] : root->items())
    if (value.is_array() && !value.empty()) return true;
  return false;
}

// --- files ------------------------------------------------------------------------------------

std::optional<std::string> scene_readFile(const std::string& path, std::string& why) {
  std::string text, reason;
  // Applies the same size limit as parseScene(), here at the file. Apart from a successful read,
  // each outcome sets why and leaves the switch for the empty result.
  switch (file_readSmall(path, kSceneMaxBytes, text, reason)) {
    case SmallFileRead::Read: return text;
    case SmallFileRead::Missing: why = "the file cannot be read (there is none)"; break;
    case SmallFileRead::TooLarge: why = "the file is larger than 8 MB"; break;
    case SmallFileRead::Refused: why = "the file cannot be read (" + reason + ")"; break;
  }
  return std::nullopt;
}

bool scene_writeFile(const std::string& path, const std::string& text, std::string& why) {
  return file_replace(path, text, why);
}

SceneLoadResult scene_loadFile(World& world, const std::string& path) {
  std::string why;
  std::optional<std::string> text = scene_readFile(path, why);
  // A file that cannot be read gives the same kind of result as one refused by the parser, with
  // the scene untouched, so callers handle both through message().
  if (!text) {
    SceneLoadResult refused;
    refused.refused = why;
    return refused;
  }
  return scene_load(world, *text);
}

}  // namespace tess
