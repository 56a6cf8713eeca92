#include "app/runner/Runner.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Element.h"
#include "core/Physics.h"
#include "liquid/Water.h"
#include "platform/app/Paths.h"
#include "platform/core/Log.h"
#include "shell/SceneStore.h"

namespace tess {

namespace {

std::string makeTempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "tessaly-sim-XXXXXX").string();
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back('\0');
  if (!mkdtemp(buf.data())) return {};
  return buf.data();
}

std::string defaultAssetDir() { return executableDir() + "assets"; }

std::vector<std::string> words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> w;
  for (std::string s; in >> s;) w.push_back(s);
  return w;
}

bool number(const std::string& s, float& out) {
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  if (end == s.c_str() || *end != '\0' || !std::isfinite(v)) return false;
  out = float(v);
  return true;
}

/// FNV-1a over raw bytes, continuing from h.
uint64_t fnv(uint64_t h, const void* data, size_t n) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 0x100000001b3ULL;
  return h;
}

template <class T>
uint64_t fnvValue(uint64_t h, const T& v) {
  return fnv(h, &v, sizeof v);
}

bool integer(const std::string& s, int& out) {
  char* end = nullptr;
  long v = std::strtol(s.c_str(), &end, 10);
  if (end == s.c_str() || *end != '\0' || v < 0 || v > 100000000) return false;
  out = int(v);
  return true;
}

}  // namespace

Runner::Runner(RunnerOptions opts) : opts_(std::move(opts)) {
  configDir_ = opts_.configDir;
  if (configDir_.empty()) {
    configDir_ = makeTempDir();
    ownConfigDir_ = !configDir_.empty();
  }
  if (opts_.quietLog) setLogToStderr(false);
  takeLogLines();  // the dump's log starts with this run
  if (opts_.gl && !std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
    setenv("SDL_VIDEODRIVER", "offscreen", 0);  // real GL frames without an X server
  HostOptions ho;
  ho.engine.assetDir = opts_.assetDir.empty() ? defaultAssetDir() : opts_.assetDir;
  ho.engine.configDir = configDir_;
  ho.engine.audioDevice = false;
  ho.engine.dryRunServices = true;
  ho.gl = opts_.gl;
  ho.hiddenWindow = true;
  host_ = std::make_unique<Host>(ho);
  engine().random().forceSeed(opts_.seed);
  // A scripted run's wall clock is its own frames, R a second from noon, so that what depends on
  // the time of day (routine ads) repeats exactly.
  Engine* e = &engine();
  engine().services().setWallClock([e] {
    const uint64_t s = 12 * 3600 + e->frameCount() / R;
    return WallTime{int(s / 3600 % 24), int(s / 60 % 60), int(s % 60)};
  });
  game_ = installGame(engine());
}

Runner::~Runner() {
  game_.reset();
  host_.reset();
  if (ownConfigDir_) {
    std::error_code ec;
    std::filesystem::remove_all(configDir_, ec);
  }
  if (opts_.quietLog) setLogToStderr(true);
}

void Runner::frames(int n) {
  for (int i = 0; i < n && !engine().quitRequested(); ++i) {
    host_->pumpEvents();
    engine().frame();
    host_->present();
    engine().input().newFrame();
  }
}

uint64_t Runner::stateHash() {
  World& w = engine().world();
  uint64_t h = 0xcbf29ce484222325ULL;
  // Every element's body, in world order: pose and velocity, bit for bit. Elements are told apart
  // by their place in that order, not by their handles, so that a scene loaded from a file, whose
  // elements have other handles, hashes as the scene it was saved from.
  if (PhysicsWorld* phys = scenePhysics(w)) {
    uint64_t place = 0;
    for (Entity* e : w.all()) {
      if (!e->is<map>()) continue;
      BodyId b = static_cast<map*>(e)->body;
      if (!phys->exists(b)) continue;
      h = fnvValue(h, place++);
      h = fnvValue(h, phys->position(b));
      h = fnvValue(h, phys->angle(b));
      h = fnvValue(h, phys->linearVelocity(b));
      h = fnvValue(h, phys->angularVelocity(b));
    }
  }
  // Every particle's fields.
  if (logic_water* water = w.first<logic_water>()) h = fnvValue(h, water->liquid().stateHash());
  return h;
}

nlohmann::json Runner::dump() {
  nlohmann::json j;
  engine().dump(j);
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(stateHash()));
  j["hash"] = hex;
  return j;
}

Vec2 Runner::worldToDisplay(Vec2 w, int cam) {
  Engine& e = engine();
  if (cam < 0 || !e.camera(cam).enabled)
    return Vec2{w.x * kDisplayW / float(e.sceneWidth()), w.y * kDisplayH / float(e.sceneHeight())};
  const Camera& c = e.camera(cam);
  if (c.view.w <= 0 || c.view.h <= 0) return Vec2{c.port.x, c.port.y};
  return Vec2{c.port.x + (w.x - c.view.x) * c.port.w / c.view.w, c.port.y + (w.y - c.view.y) * c.port.h / c.view.h};
}

std::optional<Vec2> Runner::displayPointOf(Vec2 w) {
  Engine& e = engine();
  if (!e.usesCameras()) return worldToDisplay(w, kNoCamera);
  for (int i = 1; i >= 0; --i)
    if (e.camera(i).enabled && e.camera(i).view.contains(w.x, w.y)) return worldToDisplay(w, i);
  return std::nullopt;
}

bool Runner::png(const std::string& path, std::string& why) {
  if (!host_->glReady()) {
    why = "png needs --gl";
    return false;
  }
  int w = 0, h = 0;
  std::vector<uint8_t> px = engine().renderer().readPixels(w, h);
  if (px.empty() || w <= 0 || h <= 0) {
    why = "no frame to write yet";
    return false;
  }
  return savePng(path, px, w, h, why);
}

std::optional<std::string> Runner::click(const std::string& cls, int k) {
  Engine& e = engine();
  ClassId id = e.registry().find(cls);
  if (id == kNoClass) return "click: unknown class " + cls;
  Entity* target = nullptr;
  int seen = 0;
  e.world().forEachOf(id, false, [&](Entity& ent) {
    if (!target && seen++ == k) target = &ent;
  });
  if (!target) return "click: no live instance " + std::to_string(k) + " of " + cls;
  Rect b = target->bbox();
  const std::optional<Vec2> shown = displayPointOf(Vec2{b.x + b.w / 2, b.y + b.h / 2});
  if (!shown) return "click: " + cls + " is not on screen";
  const Vec2 d = *shown;
  e.input().pointerPress(d.x, d.y);
  frames(1);
  e.input().pointerRelease(d.x, d.y);
  frames(1);
  return std::nullopt;
}

namespace {

/// One script line: its command word, its arguments, and the readers the commands share.
struct Line {
  Runner& runner;
  const std::string& cmd;
  const std::vector<std::string>& arg;  ///< the words after the command
  bool worldPoints;                     ///< points are world points seen through camera 0

  Input& in() { return runner.engine().input(); }
  /// Reads arg[at], arg[at + 1] as a point in logical display pixels.
  std::optional<std::string> point(size_t at, Vec2& out, bool worldPoint) {
    float px, py;
    if (!number(arg[at], px) || !number(arg[at + 1], py)) return cmd + ": coordinates must be numbers";
    Engine& e = runner.engine();
    out = worldPoint ? runner.worldToDisplay(Vec2{px, py}, e.usesCameras() ? 0 : kNoCamera) : Vec2{px, py};
    return std::nullopt;
  }
  std::optional<std::string> point(size_t at, Vec2& out) { return point(at, out, worldPoints); }
};

using Handler = std::optional<std::string> (*)(Line&);

/// A script command: its name, how many arguments it takes, what to say when the count is wrong
/// (empty: "expects N arguments"), and what it does.
struct Command {
  std::string_view name;
  size_t minArgs, maxArgs;
  bool worldPoints;
  std::string_view usage;
  Handler run;
};

using Result = std::optional<std::string>;
constexpr Result kOk = std::nullopt;

Result cmdFrames(Line& l) {
  int n;
  if (!integer(l.arg[0], n)) return "frames: expects a count";
  l.runner.frames(n);
  return kOk;
}

Result cmdPress(Line& l) {
  Vec2 p;
  if (auto err = l.point(0, p)) return err;
  l.in().pointerPress(p.x, p.y);
  return kOk;
}

Result cmdMove(Line& l) {
  Vec2 p;
  if (auto err = l.point(0, p)) return err;
  l.in().pointerMove(p.x, p.y);
  return kOk;
}

Result cmdTap(Line& l) {
  Vec2 p;
  if (auto err = l.point(0, p)) return err;
  l.in().pointerPress(p.x, p.y);
  l.runner.frames(1);
  l.in().pointerRelease(p.x, p.y);
  l.runner.frames(1);
  return kOk;
}

Result cmdRelease(Line& l) {
  l.in().pointerRelease(l.in().pointer().x, l.in().pointer().y);
  return kOk;
}

Result cmdDrag(Line& l) {
  Vec2 a, b;
  int n;
  if (auto err = l.point(0, a)) return err;
  if (auto err = l.point(2, b)) return err;
  if (!integer(l.arg[4], n) || n < 1) return "drag: expects a frame count of at least 1";
  Input& in = l.in();
  in.pointerPress(a.x, a.y);
  for (int i = 1; i <= n; ++i) {
    l.runner.frames(1);
    float t = float(i) / float(n);
    in.pointerMove(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
  }
  in.pointerRelease(b.x, b.y);
  l.runner.frames(1);
  return kOk;
}

Result cmdClick(Line& l) {
  int k = 0;
  if (l.arg.size() == 2 && !integer(l.arg[1], k)) return "click: the index must be a whole number";
  return l.runner.click(l.arg[0], k);
}

constexpr std::string_view kTouch2Usage = "expects 'press X Y', 'move X Y' or 'release'";

Result cmdTouch2(Line& l) {
  const std::string& what = l.arg[0];
  Vec2 p;
  if (l.arg.size() == 3 && (what == "press" || what == "move")) {
    if (auto err = l.point(1, p, false)) return err;
    if (what == "press") l.in().touch2Press(p.x, p.y);
    else l.in().touch2Move(p.x, p.y);
  } else if (l.arg.size() == 1 && what == "release") {
    l.in().touch2Release();
  } else {
    return "touch2: " + std::string(kTouch2Usage);
  }
  return kOk;
}

Result cmdPinch(Line& l) {
  const std::string& a = l.arg[0];
  float s;
  if (a == "begin") l.in().pinch(PinchKind::Begin);
  else if (a == "end") l.in().pinch(PinchKind::End);
  else if (number(a, s) && s > 0) l.in().pinch(PinchKind::Scale, s);
  else return "pinch: expects begin, end or a positive scale";
  return kOk;
}

Result cmdWheel(Line& l) {
  if (l.arg.size() == 2 && l.arg[1] != "ctrl") return "wheel: expects up or down, and optionally ctrl";
  const bool ctrl = l.arg.size() == 2;
  if (l.arg[0] == "up") l.in().wheel(1, ctrl);
  else if (l.arg[0] == "down") l.in().wheel(-1, ctrl);
  else return "wheel: expects up or down, and optionally ctrl";
  return kOk;
}

Result cmdKey(Line& l) {
  const KeyChord chord = parseKeyChord(l.arg[0]);
  if (chord.key == Key::Count) return "key: unknown key " + l.arg[0];
  if (l.arg.size() == 2 && l.arg[1] != "press" && l.arg[1] != "release") return "key: expects press or release";
  Input& in = l.in();
  // Modifiers go down first and come up last, as fingers do.
  auto press = [&] {
    for (Key m : chord.modifiers) in.keyPress(m);
    in.keyPress(chord.key);
  };
  auto release = [&] {
    in.keyRelease(chord.key);
    for (auto m = chord.modifiers.rbegin(); m != chord.modifiers.rend(); ++m) in.keyRelease(*m);
  };
  if (l.arg.size() == 1) {
    press();
    l.runner.frames(1);
    release();
    l.runner.frames(1);
  } else if (l.arg[1] == "press") {
    press();
  } else {
    release();
  }
  return kOk;
}

// The mouse's right button: it pans the world; moving the mouse moves the pointer with it.
Result cmdRPress(Line& l) {
  Vec2 p;
  if (auto err = l.point(0, p)) return err;
  l.in().pointerMove(p.x, p.y);
  l.in().panPress(p.x, p.y);
  return kOk;
}

Result cmdRMove(Line& l) {
  Vec2 p;
  if (auto err = l.point(0, p)) return err;
  l.in().pointerMove(p.x, p.y);
  l.in().panMove(p.x, p.y);
  return kOk;
}

Result cmdRRelease(Line& l) {
  l.in().panRelease();
  return kOk;
}

Result cmdAnswer(Line& l) {
  if (l.arg[0] != "yes" && l.arg[0] != "no") return "answer: expects yes or no";
  l.runner.engine().dialogs().answerOldest(l.arg[0] == "yes");  // no dialog open: nothing happens
  return kOk;
}

Result cmdDropTargets(Line& l) {
  l.runner.engine().renderer().dropAllTargets();
  return kOk;
}

// The system sends the game to the background between two frames, as a phone's home key does.
Result cmdSuspend(Line& l) {
  if (EngineClient* c = l.runner.engine().client()) c->suspending();
  return kOk;
}

Result cmdDump(Line& l) {
  std::ofstream f(l.arg[0]);
  if (!f) return "dump: cannot write " + l.arg[0];
  // Strings that are not UTF-8 (a folder name, a value in the settings file) are written with
  // U+FFFD in place of their bad bytes: a dump never fails on them.
  f << l.runner.dump().dump(1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  return kOk;
}

constexpr std::string_view kSceneUsage = "expects 'save FILE' or 'load FILE'";

// Saves or loads the sandbox scene as the scenes panel's Save and Load do, without their
// questions. A file the game refuses is the game's business (it shows why), not the script's.
Result cmdScene(Line& l) {
  Engine& e = l.runner.engine();
  const std::string& what = l.arg[0];
  if (what != "save" && what != "load") return "scene: " + std::string(kSceneUsage);
  if (e.sceneName() != kSceneSandbox) return "scene: the sandbox is not open";
  if (what == "save") {
    std::string why;
    if (!scenes_save(e.world(), l.arg[1], why)) return "scene: cannot save: " + why;
  } else {
    scenes_load(e.world(), l.arg[1]);
  }
  return kOk;
}

Result cmdPng(Line& l) {
  std::string why;
  if (!l.runner.png(l.arg[0], why)) return "png: " + why;
  return kOk;
}

// The script language, one row a command (the README's runner section lists them for people).
// clang-format off
constexpr Command kCommands[] = {
  {"frames",      1, 1, false, "", cmdFrames},
  {"press",       2, 2, false, "", cmdPress},
  {"pressw",      2, 2, true,  "", cmdPress},
  {"move",        2, 2, false, "", cmdMove},
  {"movew",       2, 2, true,  "", cmdMove},
  {"tap",         2, 2, false, "", cmdTap},
  {"tapw",        2, 2, true,  "", cmdTap},
  {"release",     0, 0, false, "", cmdRelease},
  {"drag",        5, 5, false, "", cmdDrag},
  {"dragw",       5, 5, true,  "", cmdDrag},
  {"click",       1, 2, false, "expects a class and an optional index", cmdClick},
  {"touch2",      1, 3, false, kTouch2Usage, cmdTouch2},
  {"pinch",       1, 1, false, "", cmdPinch},
  {"rpress",      2, 2, false, "", cmdRPress},
  {"rmove",       2, 2, false, "", cmdRMove},
  {"rrelease",    0, 0, false, "", cmdRRelease},
  {"wheel",       1, 2, false, "expects up or down, and optionally ctrl", cmdWheel},
  {"key",         1, 2, false, "expects a key name and an optional press or release", cmdKey},
  {"answer",      1, 1, false, "", cmdAnswer},
  {"droptargets", 0, 0, false, "", cmdDropTargets},
  {"suspend",     0, 0, false, "", cmdSuspend},
  {"dump",        1, 1, false, "", cmdDump},
  {"png",         1, 1, false, "", cmdPng},
  {"scene",       2, 2, false, kSceneUsage, cmdScene},
};
// clang-format on

}  // namespace

std::optional<std::string> Runner::runLine(const std::string& raw) {
  std::vector<std::string> w = words(raw.substr(0, raw.find('#')));
  if (w.empty()) return std::nullopt;
  const std::string cmd = w[0];
  w.erase(w.begin());
  for (const Command& c : kCommands) {
    if (c.name != cmd) continue;
    if (w.size() < c.minArgs || w.size() > c.maxArgs) {
      if (!c.usage.empty()) return cmd + ": " + std::string(c.usage);
      const size_t n = c.minArgs;
      return cmd + ": expects " + std::to_string(n) + " argument" + (n == 1 ? "" : "s");
    }
    Line line{*this, cmd, w, c.worldPoints};
    return c.run(line);
  }
  return "unknown command '" + cmd + "'";
}

std::optional<ScriptError> Runner::runScript(const std::string& text) {
  std::istringstream in(text);
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    ++n;
    if (auto err = runLine(line)) return ScriptError{n, *err};
    if (engine().quitRequested()) break;
  }
  return std::nullopt;
}

}  // namespace tess
