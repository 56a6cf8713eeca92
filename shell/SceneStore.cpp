/*
 * Maps scene names to files in one folder under the engine's preference directory, and lists,
 * saves, loads, moves and deletes them together with the PNG beside each. A scene and its picture
 * are paired by name alone, through scenes_thumbOf. Saving turns the world into text at once, then
 * hands it to logic_scenes, or writes on the spot when the world has none. Deleting and moving
 * drop file-system errors, while a failed write passes its reason to the callback.
 */
#include "shell/SceneStore.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "core/Game.h"
#include "core/SceneFile.h"
#include "platform/app/Paths.h"
#include "platform/core/Log.h"
#include "shell/SceneKeeper.h"
#include "ui/Messages.h"

namespace tess {

namespace fs = std::filesystem;

namespace {

constexpr const char* kFolder = "scenes";
constexpr const char* kExtension = ".json";
// The slots begin with a dot, which no cleaned name can: a user's scene never takes their place.
constexpr const char* kAutosave = ".autosave";
constexpr const char* kLastSession = ".last-session";

bool isDeviceName(const std::string& name) {
  static const std::array<const char*, 4> kPlain = {"CON", "PRN", "AUX", "NUL"};
  std::string upper;
  for (char c : name) upper += char(std::toupper(static_cast<unsigned char>(c)));
  for (const char* d : kPlain)
    if (upper == d) return true;
  return upper.size() == 4 && (upper.rfind("COM", 0) == 0 || upper.rfind("LPT", 0) == 0) && upper[3] >= '1' &&
         upper[3] <= '9';
}

std::string lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

std::string scenes_folder(Engine& engine) {
  const std::string folder = engine.prefDir() + kFolder + "/";
  std::error_code ec;
  fs::create_directories(folder, ec);
  return folder;
}

// Cleaning a cleaned name changes nothing, and scenes_list relies on that to recognise valid
// files. Bytes above 127 become '_' one by one, so a two-byte UTF-8 letter gives two. Leading
// spaces count towards the length limit because trimming comes later.
std::string scenes_cleanName(const std::string& typed) {
  std::string out;
  for (char c : typed) {
    if (out.size() >= kSceneNameLength) break;
    const auto u = static_cast<unsigned char>(c);
    const bool keep = u < 128 && (std::isalnum(u) || c == ' ' || c == '-' || c == '_');
    out += keep ? c : '_';
  }
  const size_t first = out.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  out = out.substr(first, out.find_last_not_of(' ') - first + 1);
  // Tested after trimming, so " con " is caught too and becomes "con_".
  if (isDeviceName(out)) out += '_';
  return out;
}

// The name is joined unchecked, so typed text must pass scenes_cleanName first.
std::string scenes_fileOf(Engine& engine, const std::string& name) { return scenes_folder(engine) + name + kExtension; }

std::string scenes_thumbOf(const std::string& file) { return fs::path(file).replace_extension(".png").string(); }

std::string scenes_autosaveFile(Engine& engine) { return scenes_fileOf(engine, kAutosave); }

std::string scenes_autosaveFileIn(const std::string& prefDir) {
  return prefDir + kFolder + "/" + kAutosave + kExtension;
}

std::string scenes_lastSessionFile(Engine& engine) { return scenes_fileOf(engine, kLastSession); }

std::vector<StoredScene> scenes_list(Engine& engine) {
  std::vector<StoredScene> out;
  std::error_code ec;
  for (fs::directory_iterator it(scenes_folder(engine), ec), end; !ec && it != end; it.increment(ec)) {
    if (out.size() >= kMostStoredScenes) break;
    const fs::path& p = it->path();
    if (p.extension() != kExtension || !it->is_regular_file(ec)) continue;
    // The autosave's stem is ".autosave", which cleaning would turn into "_autosave", so both
    // slots drop out at the test below.
    const std::string stem = p.stem().string();
    // Only names this game could have given: nothing else is shown, loaded or deleted from here.
    if (stem.empty() || stem != scenes_cleanName(stem)) continue;
    out.push_back(StoredScene{stem, p.string(), scenes_thumbOf(p.string()), false});
  }
  std::sort(out.begin(), out.end(), [](const StoredScene& a, const StoredScene& b) {
    // Case is ignored first; the exact comparison then settles names such as "Bridge" and
    // "bridge", which can coexist on a case-sensitive disk.
    const std::string la = lower(a.name), lb = lower(b.name);
    return la != lb ? la < lb : a.name < b.name;
  });
  const std::string last = scenes_lastSessionFile(engine);
  // Added after the sort to stay in front, and on top of the limit, so the result can hold 501
  // entries.
  if (fs::exists(last, ec)) out.insert(out.begin(), StoredScene{kLastSessionName, last, scenes_thumbOf(last), true});
  return out;
}

std::string scenes_suggestName(Engine& engine) {
  std::error_code ec;
  // Gaps are filled: with "scene 1" and "scene 3" on disk the result is "scene 2".
  for (int n = 1;; ++n) {
    std::string name = "scene " + std::to_string(n);
    if (!fs::exists(scenes_fileOf(engine, name), ec)) return name;
  }
}

void scenes_saveBehind(World& world, const std::string& file, SceneWritten done) {
  // The text is taken now, so edits made while the write is pending do not reach the file.
  std::string text = scene_save(world);
  if (logic_scenes* k = sceneKeeper(world)) {
    k->writeBehind(file, std::move(text), std::move(done));
    k->thumbnailFromNextFrame(scenes_thumbOf(file));
    return;
  }
  std::string why;
  const bool ok = scene_writeFile(file, text, why);
  if (!ok) debugLog("scene not saved: " + why);
  else scenes_writeThumbnail(world.engine(), scenes_thumbOf(file));
  if (done) done(world, ok, why);
}

bool scenes_save(World& world, const std::string& file, std::string& why) {
  bool saved = false;
  // The callback writes to locals by reference, so it must have run before this returns; with a
  // keeper the flush below is there for that.
  scenes_saveBehind(world, file, [&](World&, bool ok, const std::string& reason) {
    saved = ok;
    why = reason;
  });
  if (logic_scenes* k = sceneKeeper(world)) k->flushWrites();
  return saved;
}

bool scenes_load(World& world, const std::string& file) {
  Engine& e = world.engine();
  const SceneLoadResult r = scene_loadFile(world, file);
  if (const std::string text = r.message(); !text.empty()) {
    debugLog(text);
    // Dialog text breaks its lines at '#'.
    std::string shown = text;
    // The order matters: real '#' characters go first, or the line breaks would become '?' as
    // well.
    std::replace(shown.begin(), shown.end(), '#', '?');
    std::replace(shown.begin(), shown.end(), '\n', '#');
    e.dialogs().message(shown);
  }
  if (r.loaded) toast(e, "scene loaded");
  return r.loaded;
}

void scenes_delete(const StoredScene& scene) {
  std::error_code ec;
  fs::remove(scene.file, ec);
  fs::remove(scene.thumb, ec);
}

void scenes_moveSlot(const std::string& from, const std::string& to) {
  std::error_code ec;
  if (!fs::exists(from, ec)) return;
  fs::rename(from, to, ec);
  if (ec) return;
  // The target's old picture goes even when the source has none, or the moved scene would show the
  // picture of the one it replaced.
  fs::remove(scenes_thumbOf(to), ec);
  fs::rename(scenes_thumbOf(from), scenes_thumbOf(to), ec);
}

bool scenes_fileHasContent(const std::string& file) {
  std::string why;
  std::optional<std::string> text = scene_readFile(file, why);
  return text && scene_textHasContent(*text);
}

bool scenes_writeThumbnail(Engine& engine, const std::string& path) {
  Renderer& r = engine.renderer();
  int w = 0, h = 0;
  // The application target holds the last frame's world views without overlay and dialogs;
  // without it the window's frame is all there is.
  const TargetId app = r.appTarget();
  std::vector<uint8_t> px = app != kNone ? r.readTarget(app, w, h) : r.readPixels(w, h);
  if (px.empty() || w <= 0 || h <= 0) return false;
  const Rect port = engine.camera(0).port;
  const float sx = float(w) / float(kDisplayW), sy = float(h) / float(kDisplayH);
  // The middle of camera 0's port at the thumbnail's proportions.
  float cw = port.w * sx, ch = port.h * sy;
  // Compares the two aspect ratios by cross-multiplying and crops the side that is too long: an
  // 800 by 400 area becomes 533.3 by 400, starting 133.3 pixels in.
  if (cw * kThumbH > ch * kThumbW) cw = ch * kThumbW / kThumbH;
  else ch = cw * kThumbH / kThumbW;
  const float x0 = port.x * sx + (port.w * sx - cw) / 2, y0 = port.y * sy + (port.h * sy - ch) / 2;
  if (cw < 1 || ch < 1) return false;

  // Each thumbnail pixel is the mean of the frame pixels it covers.
  std::vector<uint8_t> out(size_t(kThumbW) * kThumbH * 4);
  for (int ty = 0; ty < kThumbH; ++ty)
    for (int tx = 0; tx < kThumbW; ++tx) {
      // The ranges are half-open: with cw 640 and x0 0, column 1 covers pixels 4 to 7. Each holds
      // at least one pixel, so a frame smaller than the thumbnail repeats pixels and n is never
      // zero.
      const int ax = std::clamp(int(x0 + cw * float(tx) / kThumbW), 0, w - 1);
      const int bx = std::clamp(int(x0 + cw * float(tx + 1) / kThumbW), ax + 1, w);
      const int ay = std::clamp(int(y0 + ch * float(ty) / kThumbH), 0, h - 1);
      const int by = std::clamp(int(y0 + ch * float(ty + 1) / kThumbH), ay + 1, h);
      uint32_t sum[3] = {0, 0, 0};
      for (int y = ay; y < by; ++y)
        for (int x = ax; x < bx; ++x)
          for (int c = 0; c < 3; ++c) sum[c] += px[(size_t(y) * size_t(w) + size_t(x)) * 4 + size_t(c)];
      const uint32_t n = uint32_t((bx - ax) * (by - ay));
      uint8_t* o = &out[(size_t(ty) * kThumbW + size_t(tx)) * 4];
      for (int c = 0; c < 3; ++c) o[c] = uint8_t(sum[c] / n);
      o[3] = 255;
    }
  std::string why;
  const std::string temp = path + ".part";
  if (!savePng(temp, out, kThumbW, kThumbH, why)) {
    debugLog("scene thumbnail not written: " + why);
    return false;
  }
  std::error_code ec;
  fs::rename(temp, path, ec);
  return !ec;
}

}  // namespace tess
