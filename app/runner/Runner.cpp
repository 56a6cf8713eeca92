#include "app/runner/Runner.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/app/Paths.h"
#include "platform/core/Log.h"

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

nlohmann::json Runner::dump() {
  nlohmann::json j;
  engine().dump(j);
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
  Vec2 c{b.x + b.w / 2, b.y + b.h / 2};
  // Through the topmost camera whose view shows the widget.
  int cam = kNoCamera;
  if (e.usesCameras()) {
    for (int i = 1; i >= 0 && cam == kNoCamera; --i)
      if (e.camera(i).enabled && e.camera(i).view.contains(c.x, c.y)) cam = i;
    if (cam == kNoCamera) return "click: " + cls + " is not on screen";
  }
  Vec2 d = worldToDisplay(c, cam);
  e.input().pointerPress(d.x, d.y);
  frames(1);
  e.input().pointerRelease(d.x, d.y);
  frames(1);
  return std::nullopt;
}

std::optional<std::string> Runner::runLine(const std::string& raw) {
  std::string line = raw.substr(0, raw.find('#'));
  auto w = words(line);
  if (w.empty()) return std::nullopt;
  Engine& e = engine();
  Input& in = e.input();
  const std::string& cmd = w[0];
  auto want = [&](size_t n) -> std::optional<std::string> {
    if (w.size() != n + 1) return cmd + ": expects " + std::to_string(n) + " argument" + (n == 1 ? "" : "s");
    return std::nullopt;
  };
  auto point = [&](size_t at, bool worldPoint, Vec2& out) -> std::optional<std::string> {
    float px, py;
    if (!number(w[at], px) || !number(w[at + 1], py)) return cmd + ": coordinates must be numbers";
    out = worldPoint ? worldToDisplay(Vec2{px, py}, e.usesCameras() ? 0 : kNoCamera) : Vec2{px, py};
    return std::nullopt;
  };
  bool worldCmd = cmd.size() > 1 && cmd.back() == 'w' && cmd != "answer";
  std::string base = worldCmd ? cmd.substr(0, cmd.size() - 1) : cmd;

  if (cmd == "frames") {
    if (auto err = want(1)) return err;
    int n;
    if (!integer(w[1], n)) return "frames: expects a count";
    frames(n);
  } else if (base == "press" || base == "move" || base == "tap") {
    if (auto err = want(2)) return err;
    Vec2 p;
    if (auto err = point(1, worldCmd, p)) return err;
    if (base == "press") in.pointerPress(p.x, p.y);
    if (base == "move") in.pointerMove(p.x, p.y);
    if (base == "tap") {
      in.pointerPress(p.x, p.y);
      frames(1);
      in.pointerRelease(p.x, p.y);
      frames(1);
    }
  } else if (cmd == "release") {
    if (auto err = want(0)) return err;
    in.pointerRelease(in.pointer().x, in.pointer().y);
  } else if (base == "drag") {
    if (auto err = want(5)) return err;
    Vec2 a, b;
    int n;
    if (auto err = point(1, worldCmd, a)) return err;
    if (auto err = point(3, worldCmd, b)) return err;
    if (!integer(w[5], n) || n < 1) return "drag: expects a frame count of at least 1";
    in.pointerPress(a.x, a.y);
    for (int i = 1; i <= n; ++i) {
      frames(1);
      float t = float(i) / float(n);
      in.pointerMove(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
    }
    in.pointerRelease(b.x, b.y);
    frames(1);
  } else if (cmd == "click") {
    if (w.size() != 2 && w.size() != 3) return "click: expects a class and an optional index";
    int k = 0;
    if (w.size() == 3 && !integer(w[2], k)) return "click: the index must be a whole number";
    return click(w[1], k);
  } else if (cmd == "touch2") {
    if (w.size() == 4 && w[1] == "press") {
      Vec2 p;
      if (auto err = point(2, false, p)) return err;
      in.touch2Press(p.x, p.y);
    } else if (w.size() == 4 && w[1] == "move") {
      Vec2 p;
      if (auto err = point(2, false, p)) return err;
      in.touch2Move(p.x, p.y);
    } else if (w.size() == 2 && w[1] == "release") {
      in.touch2Release();
    } else {
      return "touch2: expects 'press X Y', 'move X Y' or 'release'";
    }
  } else if (cmd == "pinch") {
    if (auto err = want(1)) return err;
    float s;
    if (w[1] == "begin") in.pinch(PinchKind::Begin);
    else if (w[1] == "end") in.pinch(PinchKind::End);
    else if (number(w[1], s) && s > 0) in.pinch(PinchKind::Scale, s);
    else return "pinch: expects begin, end or a positive scale";
  } else if (cmd == "wheel") {
    if (auto err = want(1)) return err;
    if (w[1] == "up") in.wheel(1);
    else if (w[1] == "down") in.wheel(-1);
    else return "wheel: expects up or down";
  } else if (cmd == "key") {
    if (w.size() != 2 && w.size() != 3) return "key: expects a key name and an optional press or release";
    Key k = keyFromName(w[1]);
    if (k == Key::Count) return "key: unknown key " + w[1];
    if (w.size() == 2) {
      in.keyPress(k);
      frames(1);
      in.keyRelease(k);
      frames(1);
    } else if (w[2] == "press") {
      in.keyPress(k);
    } else if (w[2] == "release") {
      in.keyRelease(k);
    } else {
      return "key: expects press or release";
    }
  } else if (cmd == "answer") {
    if (auto err = want(1)) return err;
    if (w[1] != "yes" && w[1] != "no") return "answer: expects yes or no";
    e.dialogs().answerOldest(w[1] == "yes");  // no dialog open: nothing happens
  } else if (cmd == "droptargets") {
    if (auto err = want(0)) return err;
    e.renderer().dropAllTargets();
  } else if (cmd == "dump") {
    if (auto err = want(1)) return err;
    std::ofstream f(w[1]);
    if (!f) return "dump: cannot write " + w[1];
    f << dump().dump(1) << '\n';
  } else if (cmd == "png") {
    if (auto err = want(1)) return err;
    std::string why;
    if (!png(w[1], why)) return "png: " + why;
  } else {
    return "unknown command '" + cmd + "'";
  }
  return std::nullopt;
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
