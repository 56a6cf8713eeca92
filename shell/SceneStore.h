#pragma once
// The saved scenes on disk: the `scenes` folder beside the settings file, one scene file
// (NAME.json) and its thumbnail (NAME.png) a scene, and two slots of the game's own: the
// autosave and the "Last session" it becomes when the user declines to continue with it. A name
// the user types is cleaned into a file name that cannot leave the folder. Saving writes the file
// through a temporary and a rename, then the thumbnail (camera 0's view, small); loading shows
// what the game refused or left out.
#include <functional>
#include <string>
#include <vector>

namespace tess {

class Engine;
class World;

/// Told how a scene file's write went, once it has finished.
using SceneWritten = std::function<void(World& world, bool ok, const std::string& why)>;

/// One scene of the scenes folder.
struct StoredScene {
  std::string name;          ///< as the grid shows it
  std::string file;          ///< the scene file
  std::string thumb;         ///< its thumbnail (the file may be missing)
  bool lastSession = false;  ///< the "Last session" slot
};

/// Size of a thumbnail, pixels (camera 0's view is 4:3).
inline constexpr int kThumbW = 160, kThumbH = 120;
/// Longest name a scene may have.
inline constexpr size_t kSceneNameLength = 40;
/// Most scenes the folder lists.
inline constexpr size_t kMostStoredScenes = 500;
/// The name the grid shows for the "Last session" slot.
inline constexpr const char* kLastSessionName = "Last session";

/// The scenes folder, ending with a slash (made when missing).
std::string scenes_folder(Engine& engine);
/// A typed name made safe as a file name inside the scenes folder: letters, digits, spaces, '-'
/// and '_' are kept, anything else becomes '_', spaces at either end go, at most
/// kSceneNameLength characters, and the names the system keeps for devices get a '_'. Empty
/// when nothing usable is left.
std::string scenes_cleanName(const std::string& typed);
/// The file of a (clean) name in the scenes folder.
std::string scenes_fileOf(Engine& engine, const std::string& name);
/// The thumbnail beside a scene file: its name with ".png" for its extension.
std::string scenes_thumbOf(const std::string& file);
/// The autosave slot and the "Last session" slot.
std::string scenes_autosaveFile(Engine& engine);
/// The autosave slot of a settings folder (ending with a slash), without a running game.
std::string scenes_autosaveFileIn(const std::string& prefDir);
std::string scenes_lastSessionFile(Engine& engine);

/// The scenes of the folder: "Last session" first when it holds one, then by name.
std::vector<StoredScene> scenes_list(Engine& engine);
/// A name for the next new scene ("scene 1", "scene 2" ... the first one not taken).
std::string scenes_suggestName(Engine& engine);

/// Saves the sandbox scene into a file and its thumbnail beside it (none where nothing is drawn,
/// as headless). The file is written behind the frame where the sandbox keeps its scenes
/// (logic_scenes), and `done` is told how the write went on the frame after it finished;
/// elsewhere it is written and told at once.
void scenes_saveBehind(World& world, const std::string& file, SceneWritten done);
/// As scenes_saveBehind, waiting for the write: false, and the reason in `why`, when the file
/// cannot be written.
bool scenes_save(World& world, const std::string& file, std::string& why);
/// Loads a scene file into the sandbox scene; what the game refused or left out is shown in a
/// message, a whole load by a toast. True when the scene was replaced.
bool scenes_load(World& world, const std::string& file);
/// Deletes a scene file with its thumbnail.
void scenes_delete(const StoredScene& scene);
/// Moves a slot's scene and thumbnail to another slot (the autosave becomes "Last session").
void scenes_moveSlot(const std::string& from, const std::string& to);
/// True when the scene file holds something to continue with.
bool scenes_fileHasContent(const std::string& file);
/// Writes camera 0's last frame, small, as a PNG; false where nothing is drawn (headless).
bool scenes_writeThumbnail(Engine& engine, const std::string& path);

}  // namespace tess
