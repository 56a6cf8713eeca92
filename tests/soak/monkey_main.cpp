// tessaly-monkey: the monkey (tests/support/Monkey.h) as a program, and the runs built on its
// scripts. Each game is played in a child process, so that a crash or a sanitizer's report is a
// child's death that the parent can study: it then cuts the child's script down by delta
// debugging, replaying every candidate in a child of its own, and writes what still fails.
//
//   tessaly-monkey [--seed N]... [--frames N] [--out DIR] [--coverage] [--max-heap-growth BYTES]
//       plays each seed; a fault writes DIR/monkey-N.min.sim and exits 1
//   tessaly-monkey --replay FILE [--game-seed N] [--settings FILE]
//       replays a script with the monkey's checks; exit 3 and the fault on stdout when one fails
//   tessaly-monkey --determinism --sim PATH [--seed N] [--frames N] [--out DIR]
//       plays, then runs each game's script in two tessaly-sim processes: every dump's hash agrees
//   tessaly-monkey --drop-targets [--drop-every K] [--gl] [--seed N] [--frames N]
//       plays, then replays each game dropping every render target after every K-th frame (2
//       when not given): nothing crashes or draws a lost target, and from the second frame after
//       a drop the picture is the one the undisturbed game drew
//
// Frame counts are multiplied by TESSALY_SOAK_SCALE when it is set (a long run cut short).
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/Monkey.h"
#include "support/PictureRenderer.h"
#include "support/TempDir.h"
#include "ui/PanelRegistry.h"
#include "core/Element.h"

namespace fs = std::filesystem;
using namespace tess;
using namespace tess::test;

namespace {

struct Args {
  std::vector<uint64_t> seeds;
  uint64_t frames = 20000;
  std::string out = ".";
  std::string mode = "play";  ///< play, play-child, replay, determinism, drop-targets
  std::string file, settings, sim;
  uint64_t gameSeed = 1;
  bool coverage = false, gl = false;
  int dropEvery = 2;
  long long maxHeapGrowth = -1;
  double shrinkMinutes = 20;
};

int usage() {
  std::fprintf(stderr,
               "usage: tessaly-monkey [--seed N]... [--frames N] [--out DIR] [--coverage] [--max-heap-growth B]\n"
               "       tessaly-monkey --replay FILE [--game-seed N] [--settings FILE]\n"
               "       tessaly-monkey --determinism --sim PATH [--seed N] [--frames N] [--out DIR]\n"
               "       tessaly-monkey --drop-targets [--drop-every K] [--gl] [--seed N] [--frames N]\n");
  return 2;
}

std::string readFile(const std::string& path) {
  std::ifstream f(path);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

std::vector<std::string> readLines(const std::string& path) {
  std::ifstream f(path);
  std::vector<std::string> out;
  for (std::string l; std::getline(f, l);) out.push_back(l);
  return out;
}

void writeScript(const std::string& path, const std::string& header, const std::vector<std::string>& lines) {
  std::ofstream f(path, std::ios::trunc);
  f << header;
  for (const std::string& l : lines) f << l << '\n';
}

/// The settings folder a replay starts from: a fresh one holding the saved settings, if any.
void seedSettings(const std::string& dir, const std::string& settingsText) {
  fs::create_directories(dir);
  if (!settingsText.empty()) std::ofstream(dir + "/configs.ini") << settingsText;
}

// --- children ---------------------------------------------------------------------------------

struct Exit {
  int code = 0;    ///< the exit code, or 128 + the signal
  bool signal = false;
};

/// Runs a program with its output and error output going to files.
Exit runChild(const std::vector<std::string>& argv, const std::string& outFile, const std::string& errFile) {
  std::vector<char*> a;
  for (const std::string& s : argv) a.push_back(const_cast<char*>(s.c_str()));
  a.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  if (!outFile.empty()) posix_spawn_file_actions_addopen(&fa, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (!errFile.empty()) posix_spawn_file_actions_addopen(&fa, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, a[0], &fa, nullptr, a.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  if (rc != 0) return Exit{127, false};
  int status = 0;
  waitpid(pid, &status, 0);
  if (WIFSIGNALED(status)) return Exit{128 + WTERMSIG(status), true};
  return Exit{WEXITSTATUS(status), false};
}

std::string self() { return fs::read_symlink("/proc/self/exe").string(); }

/// What a child's end says about the game: "ok", "fault KIND" or "crash CODE [sanitizer's word]".
std::string outcome(const Exit& e, const std::string& outFile, const std::string& errFile) {
  if (e.code == 0 && !e.signal) return "ok";
  if (e.code == 3 && !e.signal) {
    std::istringstream s(readFile(outFile));
    std::string word, kind;
    while (s >> word)
      if (word == "fault" && s >> kind) return "fault " + kind;
    return "fault ?";
  }
  std::string sig = "crash " + std::to_string(e.code);
  const std::string err = readFile(errFile);
  std::smatch m;
  static const std::regex asan("ERROR: AddressSanitizer: ([a-z-]+)"), ubsan("runtime error: ([a-z ]+)"),
      check("(Assertion|TESS_ASSERT)[^\n]*");
  if (std::regex_search(err, m, asan)) sig += " " + m[1].str();
  else if (std::regex_search(err, m, ubsan)) sig += " ub " + m[1].str();
  else if (std::regex_search(err, m, check)) sig += " assert";
  return sig;
}

// --- figures ------------------------------------------------------------------------------------

nlohmann::json figuresJson(const MonkeyFigures& f) {
  nlohmann::json j;
  j["frames"] = f.frames;
  j["gestures"] = f.gestures;
  j["lives"] = f.lives;
  j["worst_frame_ms"] = f.worstFrameMs;
  j["worst_frame"] = {{"life", f.worstFrameLife}, {"frame", f.worstFrameAt}, {"scene", f.worstFrameScene},
                      {"parts", f.worstFrameParts}};
  j["mean_frame_ms"] = f.frames ? f.totalFrameMs / double(f.frames) : 0.0;
  j["frames_over_100ms"] = f.slowFrames;
  j["running_frames"] = f.runningFrames;
  j["menu_heap"] = f.menuHeap;
  j["heap_growth"] = f.heapGrowth();
  j["peak_heap"] = f.peakHeap;
  j["max_particles"] = f.maxParticles;
  j["max_entities"] = f.maxEntities;
  j["max_dialogs"] = f.maxDialogs;
  j["dialog_taps"] = f.dialogTaps;
  j["dialog_answers"] = f.dialogAnswers;
  j["panels"] = f.panels;
  j["placed"] = f.placed;
  j["tuned_panels"] = f.tunedPanels;
  j["slider_panels"] = f.sliderPanels;
  j["cells"] = f.cells;
  j["pressed"] = f.pressed;
  j["widget_classes_pressed"] = f.pressed.size();
  j["gesture_kinds"] = f.gestureKinds;
  return j;
}

/// Frames a game needs before its coverage is judged.
constexpr uint64_t kCoverageFrames = 50000;

/// What a run of this length should have reached: every panel of the panel registry, every
/// element class a panel places (of those the class registry holds), and a slider moved on every
/// panel that has one among those shown. Empty when all were reached.
std::vector<std::string> missedCoverage(const nlohmann::json& fig) {
  std::vector<std::string> missed;
  const auto has = [&](const char* field, const std::string& v) {
    for (const auto& x : fig[field])
      if (x == v) return true;
    return false;
  };
  TempDir dir;
  std::unique_ptr<Runner> r = startGame(1, dir.path());
  const ClassRegistry& reg = r->engine().registry();
  for (const PanelInfo& p : panelRegistry()) {
    if (!has("panels", std::string(p.cls))) missed.push_back("panel " + std::string(p.cls));
    const std::string places(p.places);
    if (!places.empty() && reg.find(places) != kNoClass && !has("placed", places))
      missed.push_back("element " + places);
  }
  for (const auto& p : fig["slider_panels"])
    if (!has("tuned_panels", p)) missed.push_back("a slider of " + p.get<std::string>());
  // Every pick grid shown had one of its cells picked.
  std::set<std::string> grids, picked;
  for (const auto& c : fig["cells"]) grids.insert(c.get<std::string>().substr(0, c.get<std::string>().find('#')));
  for (const auto& c : fig["pressed"])
    if (c.get<std::string>().find('#') != std::string::npos)
      picked.insert(c.get<std::string>().substr(0, c.get<std::string>().find('#')));
  for (const std::string& g : grids)
    if (!picked.count(g)) missed.push_back("a cell of " + g);
  return missed;
}

// --- modes --------------------------------------------------------------------------------------

int playChild(const Args& a) {
  const uint64_t seed = a.seeds.empty() ? 1 : a.seeds[0];
  const std::string base = a.out + "/monkey-" + std::to_string(seed);
  MonkeyOptions o;
  o.seed = seed;
  o.frames = a.frames;
  o.scriptPath = base + ".sim";
  Monkey m(o);
  const std::optional<MonkeyFault> f = m.play();
  nlohmann::json j = figuresJson(m.figures());
  j["game_seed"] = m.lifeSeed();
  j["lines"] = m.lines().size();
  if (f) j["fault"] = {{"kind", f->kind}, {"detail", f->detail}, {"frame", f->frame}};
  std::ofstream(base + ".json") << j.dump(1) << '\n';
  const MonkeyFigures& fig = m.figures();
  if (!fig.worstFrameLines.empty()) {
    // The life of the slowest frame up to it, to replay (tessaly-monkey --replay reports the
    // slowest frame of a replay, in whatever build runs it).
    const std::string gs = std::to_string(fig.worstFrameGameSeed);
    writeScript(base + ".slowest.sim",
                "# The life of seed " + std::to_string(seed) + "'s slowest frame (" +
                    std::to_string(fig.worstFrameMs) + " ms), up to it. Replay it with\n" +
                    "#   tessaly-monkey --replay FILE --game-seed " + gs + " --settings FILE.ini\n",
                fig.worstFrameLines);
    std::ofstream(base + ".slowest.sim.ini", std::ios::trunc) << fig.worstFrameSettings;
  }
  if (f) {
    std::printf("fault %s %s (frame %llu)\n", f->kind.c_str(), f->detail.c_str(),
                static_cast<unsigned long long>(f->frame));
    return 3;
  }
  return 0;
}

int replay(const Args& a) {
  std::vector<std::string> lines = readLines(a.file);
  std::string settings = a.settings.empty() ? std::string() : readFile(a.settings);
  TempDir dir;
  seedSettings(dir.path(), settings);
  std::unique_ptr<Runner> r = startGame(a.gameSeed, dir.path());
  LinePlayer p(*r);
  MonkeyFigures fig;
  p.setFigures(&fig, 0);
  for (const std::string& l : lines) {
    if (auto f = p.line(l)) {
      std::printf("fault %s %s (frame %llu)\n", f->kind.c_str(), f->detail.c_str(),
                  static_cast<unsigned long long>(f->frame));
      return 3;
    }
    if (r->quitRequested()) break;
  }
  std::printf("slowest frame %.1f ms (frame %llu: %s), %d over 100 ms, of %llu\n", fig.worstFrameMs,
              static_cast<unsigned long long>(fig.worstFrameAt), fig.worstFrameParts.c_str(), fig.slowFrames,
              static_cast<unsigned long long>(fig.frames));
  return 0;
}

/// Cuts a failing child's script down to what fails the same way; writes BASE.min.sim.
void shrinkFailure(const Args& a, const std::string& base, uint64_t gameSeed, const std::string& signature) {
  std::vector<std::string> lines;
  for (const std::string& l : readLines(base + ".sim"))
    if (l.rfind("# A monkey", 0) != 0 && l.rfind("#   ", 0) != 0 && l.rfind("# Replay", 0) != 0) lines.push_back(l);
  const std::string settingsFile = base + ".sim.ini";
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::milliseconds(static_cast<long long>(a.shrinkMinutes * 60000));
  int tries = 0;
  auto fails = [&](const std::vector<std::string>& c) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    ++tries;
    writeScript(base + ".try.sim", "", c);
    std::vector<std::string> argv = {self(), "--replay", base + ".try.sim", "--game-seed", std::to_string(gameSeed)};
    if (fs::exists(settingsFile)) argv.insert(argv.end(), {"--settings", settingsFile});
    const Exit e = runChild(argv, base + ".try.out", base + ".try.err");
    return outcome(e, base + ".try.out", base + ".try.err") == signature;
  };
  if (!fails(lines)) {
    std::printf("  the replay of %s.sim does not fail as the game did (%s); kept as it is\n", base.c_str(),
                signature.c_str());
    return;
  }
  const std::vector<std::string> small = shrinkLines(lines, fails);
  std::string header = "# " + signature + ": cut down from " + std::to_string(lines.size()) + " lines by delta debugging (" +
                       std::to_string(tries) + " replays)\n# replay: tessaly-sim --seed " + std::to_string(gameSeed) +
                       (fs::exists(settingsFile) ? " --config-dir DIR_WITH(" + settingsFile + " as configs.ini)" : "") +
                       " FILE, or tessaly-monkey --replay FILE --game-seed " + std::to_string(gameSeed) +
                       (fs::exists(settingsFile) ? " --settings " + settingsFile : "") + "\n";
  writeScript(base + ".min.sim", header, small);
  std::printf("  cut down to %zu lines (%d replays): %s.min.sim\n", small.size(), tries, base.c_str());
  for (const std::string& l : small) std::printf("    %s\n", l.c_str());
  fs::remove(base + ".try.sim");
}

int play(const Args& a) {
  fs::create_directories(a.out);
  int failures = 0;
  nlohmann::json all = nlohmann::json::array();
  for (uint64_t seed : a.seeds) {
    const std::string base = a.out + "/monkey-" + std::to_string(seed);
    fs::remove(base + ".json");
    const Exit e = runChild({self(), "--play-child", "--seed", std::to_string(seed), "--frames", std::to_string(a.frames),
                             "--out", a.out},
                            base + ".out", base + ".err");
    const std::string sig = outcome(e, base + ".out", base + ".err");
    nlohmann::json fig = fs::exists(base + ".json") ? nlohmann::json::parse(readFile(base + ".json")) : nlohmann::json();
    std::printf("seed %llu: %s\n", static_cast<unsigned long long>(seed), sig.c_str());
    if (!fig.is_null()) {
      std::printf("  %llu frames, %d gestures, %d lives; worst frame %.1f ms (mean %.2f ms); heap growth %lld bytes over "
                  "%zu visits of the menu; %zu panels, %zu element classes placed, %zu panels tuned; %d of %d dialog taps "
                  "answered\n",
                  static_cast<unsigned long long>(fig["frames"].get<uint64_t>()), fig["gestures"].get<int>(),
                  fig["lives"].get<int>(), fig["worst_frame_ms"].get<double>(), fig["mean_frame_ms"].get<double>(),
                  fig["heap_growth"].get<long long>(), fig["menu_heap"].size(), fig["panels"].size(), fig["placed"].size(),
                  fig["tuned_panels"].size(), fig["dialog_answers"].get<int>(), fig["dialog_taps"].get<int>());
      fig["seed"] = seed;
      all.push_back(fig);
    }
    if (sig != "ok") {
      ++failures;
      const std::string err = readFile(base + ".err");
      std::printf("%s\n", readFile(base + ".out").c_str());
      std::fprintf(stderr, "%s", err.substr(0, 6000).c_str());
      if (fig.is_null()) {
        // A crash leaves no figures; the game's seed is in the script's header.
        std::smatch m;
        const std::string head = readFile(base + ".sim").substr(0, 400);
        static const std::regex seedLine("tessaly-sim --seed ([0-9]+)");
        fig["game_seed"] = std::regex_search(head, m, seedLine) ? std::stoull(m[1].str()) : 0ull;
      }
      shrinkFailure(a, base, fig["game_seed"].get<uint64_t>(), sig);
      continue;
    }
    if (a.maxHeapGrowth >= 0 && fig["menu_heap"].size() >= 3 && fig["heap_growth"].get<long long>() > a.maxHeapGrowth) {
      ++failures;
      std::printf("  the heap grew by %lld bytes between visits of the main menu (allowed %lld): %s\n",
                  fig["heap_growth"].get<long long>(), a.maxHeapGrowth, fig["menu_heap"].dump().c_str());
    }
    if (a.coverage) {
      // A shortened long run (TESSALY_SOAK_SCALE) reports what it missed without failing on it.
      const bool judged = a.frames >= kCoverageFrames;
      for (const std::string& m : missedCoverage(fig)) {
        if (judged) ++failures;
        std::printf("  never reached: %s%s\n", m.c_str(), judged ? "" : " (not judged in a run this short)");
      }
    }
  }
  std::ofstream(a.out + "/monkey-figures.json") << all.dump(1) << '\n';
  return failures ? 1 : 0;
}

/// Plays the monkey in this process with every game's lines kept.
struct Games {
  struct Game {
    uint64_t seed;
    std::string settings;
    std::vector<std::string> lines;
  };
  std::vector<Game> games;
  MonkeyFigures figures;
};

std::optional<MonkeyFault> playKeeping(const Args& a, Games& out, FrameHook hook, std::function<void(Runner&)> onStart) {
  MonkeyOptions o;
  o.seed = a.seeds.empty() ? 1 : a.seeds[0];
  o.frames = a.frames;
  o.hook = std::move(hook);
  o.onStart = std::move(onStart);
  o.gl = a.gl;
  // The timing overlay shows the wall clock's times, which no two runs share.
  o.timingOverlay = a.mode != "drop-targets";
  o.onLifeEnd = [&](uint64_t seed, const std::string& settings, const std::vector<std::string>& lines) {
    out.games.push_back(Games::Game{seed, settings, lines});
  };
  Monkey m(o);
  std::optional<MonkeyFault> f = m.play();
  m.endLife();
  out.figures = m.figures();
  return f;
}

int determinism(const Args& a) {
  if (a.sim.empty()) return usage();
  const std::string sim = fs::absolute(a.sim).string();
  fs::create_directories(a.out);
  Games g;
  if (auto f = playKeeping(a, g, {}, {})) {
    std::printf("the monkey found a fault while playing: %s %s\n", f->kind.c_str(), f->detail.c_str());
    return 1;
  }
  int compared = 0, failures = 0;
  uint64_t frames = 0;
  for (size_t i = 0; i < g.games.size(); ++i) {
    const Games::Game& game = g.games[i];
    // A dump every 1000 frames and one at the end.
    std::vector<std::string> lines;
    std::vector<std::string> dumps;
    uint64_t n = 0, next = 1000;
    for (const std::string& l : game.lines) {
      lines.push_back(l);
      if (l.rfind("frames ", 0) == 0) n += std::stoull(l.substr(7));
      if (n >= next) {
        dumps.push_back("d" + std::to_string(dumps.size()) + ".json");
        lines.push_back("dump " + dumps.back());
        next += 1000;
      }
    }
    dumps.push_back("end.json");
    lines.push_back("dump end.json");
    frames += n;
    const std::string dir = a.out + "/game" + std::to_string(i);
    fs::remove_all(dir);
    writeScript(dir + ".sim", monkeyScriptHeader(a.seeds.empty() ? 1 : a.seeds[0], int(i + 1), game.seed), lines);
    for (const char* run : {"/run1", "/run2"}) {
      seedSettings(dir + run + "/cfg", game.settings);
      const std::string cwd = fs::current_path();
      fs::current_path(dir + run);
      const Exit e = runChild({sim, "--config-dir", "cfg", "--seed", std::to_string(game.seed), fs::absolute(dir + ".sim")},
                              "out.txt", "err.txt");
      fs::current_path(cwd);
      if (e.code != 0) {
        std::printf("game %zu: tessaly-sim exited %d\n%s\n", i, e.code, readFile(dir + run + "/err.txt").c_str());
        return 1;
      }
    }
    for (const std::string& d : dumps) {
      const bool have1 = fs::exists(dir + "/run1/" + d), have2 = fs::exists(dir + "/run2/" + d);
      if (have1 != have2) {
        std::printf("game %zu: only one run wrote %s\n", i, d.c_str());
        ++failures;
        continue;
      }
      if (!have1) continue;  // the game ended before it
      const nlohmann::json j1 = nlohmann::json::parse(readFile(dir + "/run1/" + d));
      const nlohmann::json j2 = nlohmann::json::parse(readFile(dir + "/run2/" + d));
      ++compared;
      if (j1["hash"] != j2["hash"] || j1["frame"] != j2["frame"]) {
        ++failures;
        std::printf("game %zu: %s differs: frame %s hash %s / frame %s hash %s\n", i, d.c_str(), j1["frame"].dump().c_str(),
                    j1["hash"].dump().c_str(), j2["frame"].dump().c_str(), j2["hash"].dump().c_str());
      }
    }
  }
  std::printf("determinism: %zu games, %llu frames, %d dumps compared between two processes, %d differ\n", g.games.size(),
              static_cast<unsigned long long>(frames), compared, failures);
  return failures || compared == 0 ? 1 : 0;
}

/// The picture of the last frame: the draw record's digest, or a hash of the real pixels.
uint64_t picture(Runner& r, bool gl) {
  if (!gl) {
    auto* p = dynamic_cast<PictureRenderer*>(&r.engine().renderer());
    return p ? p->frameDigest() : 0;
  }
  int w = 0, h = 0;
  const std::vector<uint8_t> px = r.engine().renderer().readPixels(w, h);
  // Eight bytes at a time: a frame is millions of them.
  uint64_t x = 0xcbf29ce484222325ULL;
  size_t i = 0;
  for (; i + 8 <= px.size(); i += 8) {
    uint64_t word;
    std::memcpy(&word, px.data() + i, 8);
    x = (x ^ word) * 0x100000001b3ULL;
    x ^= x >> 29;
  }
  for (; i < px.size(); ++i) x = (x ^ px[i]) * 0x100000001b3ULL;
  return x;
}

/// Whether a drop-targets replay drops every target after frame i (counted from 0).
bool dropsAfter(size_t i, int every) { return (i + 1) % size_t(every) == 0; }

PictureRenderer* pictureRenderer(Runner& r) { return dynamic_cast<PictureRenderer*>(&r.engine().renderer()); }

/// The screen's calls of one frame of a game, its targets dropped as in the replay or not.
std::vector<std::string> traceFrame(const Games::Game& game, size_t frame, int dropEvery) {
  TempDir dir;
  seedSettings(dir.path(), game.settings);
  std::unique_ptr<Runner> r = startGame(game.seed, dir.path());
  r->engine().setRenderer(std::make_unique<PictureRenderer>(r->engine().images(), r->engine().fonts()));
  PictureRenderer* pic = pictureRenderer(*r);
  pic->setTraceTargets(true);
  std::vector<std::string> out;
  size_t k = 0;
  LinePlayer p(*r, [&](Runner& run) {
    if (k == frame) out = pic->lastTrace();
    pic->setTrace(k + 1 == frame);
    if (dropEvery > 0 && dropsAfter(k, dropEvery)) run.engine().renderer().dropAllTargets();
    ++k;
  });
  for (const std::string& l : game.lines) {
    if (k > frame || r->quitRequested()) break;
    p.line(l);
  }
  return out;
}

/// Prints where the picture of a frame differs between the undisturbed game and the replay.
void printDifference(const Games::Game& game, size_t frame, int dropEvery) {
  const std::vector<std::string> a = traceFrame(game, frame, 0);
  const std::vector<std::string> b = traceFrame(game, frame, dropEvery);
  size_t shown = 0;
  for (size_t i = 0; i < std::max(a.size(), b.size()) && shown < 40; ++i) {
    const std::string x = i < a.size() ? a[i] : "-", y = i < b.size() ? b[i] : "-";
    if (x == y) continue;
    std::printf("  call %zu: undisturbed %s | replay %s\n", i, x.c_str(), y.c_str());
    ++shown;
  }
}

/// What the replays of one game with dropped targets found.
struct DropRun {
  std::vector<bool> lossFound;  ///< per frame: an owner found its target gone (the picture may lack it)
  int compared = 0, differ = 0, firstDiffer = -1, missing = 0, foundAgain = 0, drops = 0;
  size_t frames = 0;
  std::optional<MonkeyFault> fault;
};

/// Replays a game dropping every target after every `every`-th frame, on the null renderer with
/// the picture digests (gl false) or on GL with the pixels, comparing each frame's picture with
/// `pictures` unless an owner found its target gone in that frame (as `lossFound` says for GL).
DropRun replayDropped(const Games::Game& game, bool gl, int every, const std::vector<uint64_t>& pictures,
                      const std::vector<bool>* lossFound) {
  DropRun d;
  TempDir dir;
  seedSettings(dir.path(), game.settings);
  std::unique_ptr<Runner> r = startGame(game.seed, dir.path(), TESSALY_ASSET_DIR, gl);
  if (!gl) r->engine().setRenderer(std::make_unique<PictureRenderer>(r->engine().images(), r->engine().fonts()));
  LinePlayer p(*r, [&](Runner& run) {
    const size_t k = d.frames++;
    bool found = false;
    if (PictureRenderer* pic = pictureRenderer(run)) {
      d.missing += pic->missingTargets();
      d.foundAgain = pic->lossesFoundAgain();
      found = pic->lossFoundInLastFrame();
      d.lossFound.push_back(found);
    } else {
      found = lossFound && k < lossFound->size() && (*lossFound)[k];
    }
    if (!found && k < pictures.size()) {
      ++d.compared;
      if (picture(run, gl) != pictures[k]) {
        ++d.differ;
        if (d.firstDiffer < 0) d.firstDiffer = int(k);
      }
    }
    if (dropsAfter(k, every)) {
      run.engine().renderer().dropAllTargets();
      ++d.drops;
    }
  });
  for (const std::string& l : game.lines) {
    if ((d.fault = p.line(l))) break;
    if (r->quitRequested()) break;
  }
  return d;
}

/// Plays, then replays every game dropping every render target after every `dropEvery`-th frame.
/// Nothing may crash, fail a check or draw a target that no longer exists; an owner that finds
/// its target gone makes it again at once (it never finds the same lost target gone twice); and
/// every frame in which no owner found a target gone shows the undisturbed picture. With --gl the
/// pictures are the real pixels, and the frames to leave out come from a replay on the null
/// renderer (the game's logic is the same on both).
int dropTargets(const Args& a) {
  std::vector<std::vector<uint64_t>> pictures;
  auto install = [&](Runner& r) {
    pictures.emplace_back();
    if (!a.gl) r.engine().setRenderer(std::make_unique<PictureRenderer>(r.engine().images(), r.engine().fonts()));
  };
  Games g;
  if (auto f = playKeeping(a, g, [&](Runner& r) { pictures.back().push_back(picture(r, a.gl)); }, install)) {
    std::printf("the monkey found a fault while playing: %s %s\n", f->kind.c_str(), f->detail.c_str());
    return 1;
  }
  int failures = 0, compared = 0, differ = 0, drops = 0, missing = 0, foundAgain = 0;
  uint64_t frames = 0;
  for (size_t i = 0; i < g.games.size(); ++i) {
    const Games::Game& game = g.games[i];
    DropRun d = replayDropped(game, false, a.dropEvery, a.gl ? std::vector<uint64_t>{} : pictures[i], nullptr);
    if (a.gl && !d.fault) d = [&] {
      DropRun onGl = replayDropped(game, true, a.dropEvery, pictures[i], &d.lossFound);
      onGl.missing = d.missing;
      onGl.foundAgain = d.foundAgain;
      return onGl;
    }();
    frames += d.frames;
    compared += d.compared;
    differ += d.differ;
    drops += d.drops;
    missing += d.missing;
    foundAgain += d.foundAgain;
    if (d.fault) {
      ++failures;
      std::printf("game %zu: a fault with the targets dropped: %s %s\n", i, d.fault->kind.c_str(), d.fault->detail.c_str());
    }
    if (d.frames != pictures[i].size()) {
      ++failures;
      std::printf("game %zu: %zu frames with the targets dropped, %zu without\n", i, d.frames, pictures[i].size());
    }
    if (d.firstDiffer >= 0 || d.missing || d.foundAgain) {
      ++failures;
      fs::create_directories(a.out);
      const std::string file = a.out + "/drop-" + std::to_string(game.seed) + ".sim";
      writeScript(file, monkeyScriptHeader(a.seeds[0], int(i + 1), game.seed), game.lines);
      if (!game.settings.empty()) std::ofstream(file + ".ini") << game.settings;
      std::printf("game %zu (seed %llu, %s): %d frames differ (the first is %d), %d draws of a lost target, %d lost "
                  "targets found gone twice\n",
                  i, static_cast<unsigned long long>(game.seed), file.c_str(), d.differ, d.firstDiffer, d.missing,
                  d.foundAgain);
      if (d.firstDiffer >= 0 && !a.gl) printDifference(game, size_t(d.firstDiffer), a.dropEvery);
    }
  }
  std::printf("drop-targets%s: %llu frames in %zu games, every target dropped %d times (after every %s); %d frames "
              "compared, %d differ; %d draws of a lost target; %d lost targets found gone twice\n",
              a.gl ? " (GL)" : "", static_cast<unsigned long long>(frames), g.games.size(), drops,
              a.dropEvery == 1 ? "frame" : (std::to_string(a.dropEvery) + " frames").c_str(), compared, differ, missing,
              foundAgain);
  return failures ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  Args a;
  for (int i = 1; i < argc; ++i) {
    const std::string s = argv[i];
    auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
    if (s == "--seed") a.seeds.push_back(std::stoull(next()));
    else if (s == "--frames") a.frames = std::stoull(next());
    else if (s == "--out") a.out = next();
    else if (s == "--coverage") a.coverage = true;
    else if (s == "--max-heap-growth") a.maxHeapGrowth = std::stoll(next());
    else if (s == "--shrink-minutes") a.shrinkMinutes = std::stod(next());
    else if (s == "--play-child") a.mode = "play-child";
    else if (s == "--replay") { a.mode = "replay"; a.file = next(); }
    else if (s == "--game-seed") a.gameSeed = std::stoull(next());
    else if (s == "--settings") a.settings = next();
    else if (s == "--determinism") a.mode = "determinism";
    else if (s == "--sim") a.sim = next();
    else if (s == "--drop-targets") a.mode = "drop-targets";
    else if (s == "--gl") a.gl = true;
    else if (s == "--drop-every") a.dropEvery = std::max(1, std::stoi(next()));
    else return usage();
  }
  if (a.seeds.empty()) a.seeds.push_back(1);
  if (const char* scale = std::getenv("TESSALY_SOAK_SCALE"); scale && a.mode != "play-child")
    a.frames = std::max<uint64_t>(1, uint64_t(double(a.frames) * std::atof(scale)));
  if (a.mode == "play-child") return playChild(a);
  if (a.mode == "replay") return replay(a);
  if (a.mode == "determinism") return determinism(a);
  if (a.mode == "drop-targets") return dropTargets(a);
  return play(a);
}
