/*
 * Plays the game through lines of a runner script and checks it as it goes. Monkey::play starts a
 * life, then alternates between building a gesture as queued lines from what is on the screen and
 * running those lines. LinePlayer interprets the lines, steps the game frame by frame, fills the
 * figures and returns the first fault found. The figures feed back into the choices: what has been
 * shown, placed, tuned or pressed sets the weights of the next gesture. Since a gesture acts on
 * the game through its recorded text alone, replayLines can put the same lines through the same
 * player, and shrinkLines can cut them down with any test that says whether a list still fails.
 */
#include "support/Monkey.h"

#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <unordered_set>

#include "core/Element.h"
#include "core/Game.h"
#include "core/Physics.h"
#include "liquid/Water.h"
#include "platform/core/Log.h"
#include "shell/SceneStore.h"
#include "support/Dice.h"
#include "support/TempDir.h"
#include "ui/Button.h"
#include "ui/Grid.h"
#include "ui/MenuPanel.h"
#include "ui/Panel.h"
#include "ui/PanelRegistry.h"
#include "ui/Slider.h"

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's runtime counts what is allocated (its headers may be absent).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace tess::test {

// --- measures and checks --------------------------------------------------------------------

long long heapInUse() {
#if defined(__SANITIZE_ADDRESS__)
  return static_cast<long long>(__sanitizer_get_current_allocated_bytes());
#else
  // uordblks leaves out blocks the allocator maps straight from the system, which mallinfo2 counts
  // in hblkhd, so a very large buffer may not show in this figure.
  return static_cast<long long>(mallinfo2().uordblks);
#endif
}

namespace {

bool finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Stamps the fault with the game's frame count at the moment of the call, so it has to be built
// while the runner is still alive.
MonkeyFault fault(Runner& r, std::string kind, std::string detail) {
  return MonkeyFault{std::move(kind), std::move(detail), r.engine().frameCount()};
}

}  // namespace

// Stops at the first fault, so the order of the checks decides which kind is reported when several
// things are wrong at once. It only reads the game and can run after any frame.
std::optional<MonkeyFault> checkGame(Runner& r) {
  Engine& e = r.engine();
  if (!e.hasScene(e.sceneName())) return fault(r, "scene", "no such scene: " + e.sceneName());
  World& w = e.world();
  PhysicsWorld* phys = scenePhysics(w);
  for (Entity* ent : w.all()) {
    if (!std::isfinite(ent->x) || !std::isfinite(ent->y) || !std::isfinite(ent->angle))
      return fault(r, "nan", ent->className() + " stands at " + std::to_string(ent->x) + ", " + std::to_string(ent->y));
    // Bodies are looked at on map entities alone, and only when the scene has a physics world; the
    // entity's own coordinates were already tested above for everything.
    if (!phys || !ent->is<map>()) continue;
    const BodyId b = static_cast<map*>(ent)->body;
    // An entity may hold an id whose body is not in the physics world, so existence is settled
    // before position or velocity is asked for.
    if (!phys->exists(b)) continue;
    if (!finite(phys->position(b)) || !std::isfinite(phys->angle(b)) || !finite(phys->linearVelocity(b)) ||
        !std::isfinite(phys->angularVelocity(b)))
      return fault(r, "nan", "the body of " + ent->className() + " is not finite");
  }
  if (logic_water* water = w.first<logic_water>()) {
    const LiquidWorld& l = water->liquid();
    const int32_t n = l.count();
    // Being exactly at a limit is allowed. The two limits are separate: the liquid's own maximum,
    // and the count in the game's settings, which may be lower.
    if (n > l.maxCount())
      return fault(r, "liquid-limit", std::to_string(n) + " particles over the limit " + std::to_string(l.maxCount()));
    if (n > r.game().state().water_count)
      return fault(r, "liquid-limit", std::to_string(n) + " particles over the setting " +
                                          std::to_string(r.game().state().water_count));
    for (int32_t i = 0; i < n; ++i)
      if (!finite(l.position(i)) || !finite(l.velocity(i)))
        return fault(r, "nan", "particle " + std::to_string(i) + " is not finite");
  }
  return std::nullopt;
}

// Works on whole thirds and drops the remainder between them: with 7 samples third is 2, so the
// middle is samples 2 and 3, the late part is samples 5 and 6, and sample 4 is in neither. Taking
// the least of each part keeps one high sample from counting as growth. The result is negative
// when the heap shrank.
long long MonkeyFigures::heapGrowth() const {
  if (menuHeap.size() < 6) return 0;
  const long third = long(menuHeap.size() / 3);
  const long long middle = *std::min_element(menuHeap.begin() + third, menuHeap.begin() + 2 * third);
  const long long late = *std::min_element(menuHeap.end() - third, menuHeap.end());
  return late - middle;
}

// --- the line player ------------------------------------------------------------------------

namespace {

// Splits on whitespace, so repeated or leading blanks give no empty words, and a blank text gives
// an empty list.
std::vector<std::string> words(const std::string& s) {
  std::istringstream in(s);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

/// The button of the top dialog under a display point, or -1.
int dialogButtonAt(Runner& r, float x, float y) {
  const auto& open = r.engine().dialogs().open();
  if (open.empty()) return -1;
  const auto buttons = Dialogs::buttonsOf(open.back());
  // The first button containing the point wins, and dialogs beneath the top one are not consulted.
  for (size_t i = 0; i < buttons.size(); ++i)
    if (buttons[i].rect.contains(x, y)) return int(i);
  return -1;
}

// Looks through the whole stack rather than its top, so a dialog covered by a newer one still
// counts as open.
bool dialogOpen(Runner& r, int id) {
  for (const auto& d : r.engine().dialogs().open())
    if (d.id == id) return true;
  return false;
}

// The id of the newest open dialog, or -1 for none; directive() relies on that by testing for ids
// of 0 and up.
int topDialog(Runner& r) {
  const auto& open = r.engine().dialogs().open();
  return open.empty() ? -1 : open.back().id;
}

}  // namespace

// Steps the game once and then measures that step. Each frame of a "frames N" line passes through
// here, so the hook and the figures see single frames and not the whole batch.
void LinePlayer::frame() {
  Engine& e = r_.engine();
  // A copy, because the scene's name has to be compared across the step that may change it.
  const std::string before = e.sceneName();
  r_.frames(1);
  if (hook_) hook_(r_);
  // Without figures, as in replayLines, the hook has already run and nothing below is needed: what
  // follows only measures.
  if (!fig_) return;
  MonkeyFigures& f = *fig_;
  const std::string& scene = e.sceneName();
  ++f.frames;
  // A frame that changed the scene, or the first of a new scene, is loading.
  const bool loading = scene != before || scene != lastScene_;
  static const std::string kExplosion = "misc_explosion";
  // The class may be absent from the registry, so the id is checked before instances are counted.
  const ClassId blast = e.registry().find(kExplosion);
  const bool explosion = blast != kNoClass && e.world().countOf(blast) > 0;
  const double ms = e.times().total;
  // Loading and explosion frames are kept out of the sum, the slow count and the worst frame
  // alike, so a long scene change does not hide a slow ordinary frame.
  if (!loading && !explosion) {
    f.totalFrameMs += ms;
    if (ms > 100) ++f.slowFrames;
    if (ms > f.worstFrameMs) {
      f.worstFrameMs = ms;
      f.worstFrameAt = e.frameCount();
      f.worstFrameLife = life_;
      f.worstFrameScene = scene;
      const FrameTimes& t = e.times();
      char parts[160];
      std::snprintf(parts, sizeof parts, "input %.1f, logic %.1f, physics %.1f, liquid %.1f, draw %.1f, present %.1f",
                    t.input, t.logic, t.physics, t.liquid, t.draw, t.present);
      f.worstFrameParts = parts;
      if (gui_layer* p = currentPanel(e.world())) f.worstFrameParts += "; panel " + p->className();
      f.worstFrameParts += "; after " + lastAction_;
      // runGesture() clears this flag after copying the lines. Several frames may pass before it
      // looks, but a later frame gets here only by being slower still, so a flag once raised is
      // not lowered by a later frame of the same line.
      f.worstFrameNew = ms > MonkeyFigures::kSlowFrameKeptMs;
    }
  }
  // Coming from the sandbox to the main menu starts a count of menu frames; arrivals from other
  // scenes start none.
  if (scene == kSceneMainMenu && lastScene_ == kSceneSandbox) {
    settleMenu_ = true;
    menuFrames_ = 0;
  }
  // The arrival frame counts as 1, so the sample is taken on the 30th menu frame. The flag is
  // dropped then, giving at most one sample for each visit to the sandbox.
  if (settleMenu_ && scene == kSceneMainMenu && ++menuFrames_ == 30) {
    settleMenu_ = false;
    takeLogLines();  // the debug lines kept for the next dump are no part of the game's memory
    f.menuHeap.push_back(heapInUse());
  }
  if (scene == kSceneSandbox && r_.game().state().simulationIsRunning) ++f.runningFrames;
  lastScene_ = scene;
  World& w = e.world();
  // These figures are sampled on every eighth frame, so a shorter peak can be missed. A panel or
  // element that came and went between samples also stays unrecorded, and wantedPanels() goes on
  // asking for it.
  if (f.frames % 8 == 0) {
    f.peakHeap = std::max(f.peakHeap, heapInUse());
    f.maxEntities = std::max(f.maxEntities, int(w.liveCount()));
    f.maxDialogs = std::max(f.maxDialogs, int(e.dialogs().open().size()));
    if (logic_water* water = w.first<logic_water>()) f.maxParticles = std::max(f.maxParticles, int(water->liquidCount()));
    if (gui_layer* p = currentPanel(w)) f.panels.insert(p->className());
    w.each<map>([&](map& m) { f.placed.insert(m.className()); });
  }
}

// Handles lines starting with '#'. The mark must stand apart from the word "monkey"; other
// comments, the script's header among them, fall through without effect.
std::optional<MonkeyFault> LinePlayer::directive(const std::string& text) {
  // The monkey's checks of a dialog, read off the game as the lines run, so that they hold in
  // any replay, however cut down: `# monkey dialog-press` after a press notes the top dialog and
  // its button under the finger; `# monkey dialog-release` before the release notes the button
  // under the finger then and whether that dialog is still on top; `# monkey dialog-check` after
  // the release checks that a press and release on one button answered it and any other left it.
  const std::vector<std::string> w = words(text);
  if (w.size() < 3 || w[1] != "monkey") return std::nullopt;
  const std::string& what = w[2];
  const PointerState& p = r_.engine().input().devicePointer();
  if (what == "dialog-press") {
    // When the press line has been cut from a replay the pointer is not down; -1 then makes the
    // later release and check lines do nothing.
    noted_ = p.down ? topDialog(r_) : -1;
    pressedOn_ = dialogButtonAt(r_, p.x, p.y);
    releasedOn_ = -1;
    unchanged_ = false;
    if (fig_ && noted_ >= 0 && pressedOn_ >= 0) ++fig_->dialogTaps;
  } else if (what == "dialog-release") {
    // Must run while the finger is still down. A dialog that closed, or was covered by another,
    // during the press makes the case undecidable, and the check is then skipped.
    unchanged_ = noted_ >= 0 && p.down && topDialog(r_) == noted_;
    releasedOn_ = dialogButtonAt(r_, p.x, p.y);
  } else if (what == "dialog-check") {
    // The id is taken before noted_ is cleared, so a check line uses up its press and the next one
    // needs a new press.
    const int id = noted_;
    noted_ = -1;
    // A button may end the game, and after that the state of its dialogs says nothing, so a
    // requested quit is not judged.
    if (!unchanged_ || p.down || r_.quitRequested()) return std::nullopt;
    unchanged_ = false;
    // Pressed on button 1 and released on button 1: the dialog has to be gone. Pressed on 1 and
    // released on 0 or off the buttons (-1), or pressed off them to begin with: it has to be still
    // open.
    if (pressedOn_ >= 0 && pressedOn_ == releasedOn_) {
      if (fig_) ++fig_->dialogAnswers;
      if (dialogOpen(r_, id)) return fault(r_, "dialog-open", "a tap on a button left its dialog open");
    } else if (!dialogOpen(r_, id)) {
      return fault(r_, "dialog-closed", "a press off the dialog's buttons answered it");
    }
  }
  return std::nullopt;
}

// Comment lines and "frames N" are handled here, and everything else goes to the runner as it
// stands. A runner error becomes a "script" fault carrying the line's text.
std::optional<MonkeyFault> LinePlayer::line(const std::string& text) {
  const size_t start = text.find_first_not_of(' ');
  if (start == std::string::npos) return std::nullopt;
  if (text[start] == '#') return directive(text.substr(start));
  const std::vector<std::string> w = words(text);
  if (w[0] == "frames" && w.size() == 2) {
    const int n = std::atoi(w[1].c_str());
    // The quit request is looked at before each frame, so a game that ends in the middle of
    // "frames 12" is not stepped further.
    for (int i = 0; i < n && !r_.quitRequested(); ++i) frame();
    // A game that has quit is not checked; that is an ordinary end and no fault.
    return r_.quitRequested() ? std::nullopt : checkGame(r_);
  }
  // Set before the line runs, so the frames that follow it are reported as coming after this
  // action.
  lastAction_ = text;
  if (auto err = r_.runLine(text)) return fault(r_, "script", text + ": " + *err);
  return std::nullopt;
}

// --- starting and replaying -----------------------------------------------------------------

std::unique_ptr<Runner> startGame(uint64_t seed, const std::string& configDir, const std::string& assetDir, bool gl) {
  RunnerOptions o;
  o.configDir = configDir;
  o.assetDir = assetDir;
  o.seed = seed;
  o.quietLog = true;
  o.gl = gl;
  return std::make_unique<Runner>(o);
}

std::optional<MonkeyFault> replayLines(const std::vector<std::string>& lines, uint64_t seed,
                                       const std::string& settings, FrameHook hook) {
  // Declared ahead of the runner, so it is destroyed after it: the settings folder outlives the
  // game that uses it.
  TempDir dir;
  // The stream is a temporary that closes at the end of this statement, so the file is complete
  // before startGame() reads the folder.
  if (!settings.empty()) std::ofstream(dir.file("configs.ini")) << settings;
  std::unique_ptr<Runner> r = startGame(seed, dir.path());
  LinePlayer p(*r, std::move(hook));
  for (const std::string& l : lines) {
    if (auto f = p.line(l)) return f;
    // Lines left over after the game ends are ignored, and the replay counts as having held.
    if (r->quitRequested()) break;
  }
  return std::nullopt;
}

// Each line starts with '#', and none has "monkey" alone as its second word, so a player reading
// the file takes the header for plain comments.
std::string monkeyScriptHeader(uint64_t monkeySeed, int life, uint64_t gameSeed) {
  return "# A monkey's game: seed " + std::to_string(monkeySeed) + ", life " + std::to_string(life) +
         ". Replay it with\n#   tessaly-sim --seed " + std::to_string(gameSeed) +
         " FILE      (the game alone)\n#   tessaly-monkey --replay FILE --game-seed " + std::to_string(gameSeed) +
         "   (with the monkey's checks)\n";
}

// --- delta debugging ------------------------------------------------------------------------

std::vector<std::string> shrinkLines(std::vector<std::string> lines,
                                     const std::function<bool(const std::vector<std::string>&)>& fails, int budget) {
  // Candidates already asked about, as joined text, so the costly test does not run twice on the
  // same list.
  std::unordered_set<std::string> tried;
  auto test = [&](const std::vector<std::string>& c) {
    std::string key;
    for (const std::string& l : c) key += l + '\n';
    // A repeated candidate answers false without using budget. That is sound because a candidate
    // that failed became the current list at once, and later candidates are shorter than it, so a
    // repeat can only be one that did not fail. With the budget used up every candidate answers
    // false, which lets the loops run out.
    if (!tried.insert(key).second || budget <= 0) return false;
    --budget;
    return fails(c);
  };
  // The number of chunks the list is cut into: 2 at first, doubled when nothing could be removed.
  size_t n = 2;
  while (lines.size() >= 2 && budget > 0) {
    const size_t size = lines.size();
    // No more chunks than lines, so no chunk is empty.
    n = std::min(n, size);
    auto chunk = [&](size_t i) {
      // Half-open bounds that cover the list without gaps even when it does not divide evenly: 5
      // lines in 2 chunks give 0 to 2 and 2 to 5.
      return std::pair<size_t, size_t>{size * i / n, size * (i + 1) / n};
    };
    bool reduced = false;
    // A chunk alone, then everything but a chunk.
    for (size_t i = 0; i < n && !reduced; ++i) {
      auto [a, b] = chunk(i);
      std::vector<std::string> c(lines.begin() + long(a), lines.begin() + long(b));
      // With two chunks, one alone is the same list as everything but the other, which the second
      // loop tries anyway.
      if (n > 2 && test(c)) {
        lines = std::move(c);
        n = 2;
        reduced = true;
      }
    }
    for (size_t i = 0; i < n && !reduced; ++i) {
      auto [a, b] = chunk(i);
      std::vector<std::string> c(lines.begin(), lines.begin() + long(a));
      c.insert(c.end(), lines.begin() + long(b), lines.end());
      if (test(c)) {
        lines = std::move(c);
        // One chunk is gone, so one fewer keeps the chunk size: 8 lines in 4 chunks lose one and
        // become 6 lines in 3 chunks, still 2 lines each.
        n = std::max<size_t>(n - 1, 2);
        reduced = true;
      }
    }
    if (!reduced) {
      // The chunks are single lines here and none could be left out, so the list is minimal and
      // the search ends.
      if (n >= size) break;
      n = std::min(size, 2 * n);
    }
  }
  // When the budget ran out first, this is the shortest failing list reached so far. A list that
  // had lines is not cut below one.
  return lines;
}

// --- the monkey -----------------------------------------------------------------------------

namespace {

// One decimal, as 12.34 becomes "12.3". The live game is driven by this same text, so rounding
// cannot make a replay differ from the run.
std::string num(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", double(v));
  return buf;
}

std::string at(Vec2 p) { return num(p.x) + " " + num(p.y); }

/// Something on the screen the monkey may press.
struct Target {
  enum Kind { Button, Knob, Cell, Element } kind;
  std::string cls;  ///< what the weights count it as
  Vec2 at;          ///< display point of its centre
  Vec2 half;        ///< half its size on the display
  float trackFrom = 0, trackTo = 0;  ///< a knob's track, display x
  double weight = 1;
  /// A knob of a panel whose sliders the monkey has not moved yet, or a cell of a grid none of
  /// whose cells it has picked.
  bool untried = false;
};

}  // namespace

// Binds references to the Monkey's own members, so what it changes is visible through the public
// getters at once. The runner is declared after the folder and the player after the runner, which
// makes them go in the reverse order.
struct Monkey::Impl {
  MonkeyOptions& o;
  MonkeyFigures& fig;
  std::vector<std::string>& lines;
  uint64_t& lifeSeed;
  std::string& lifeSettings;
  Dice dice;
  TempDir dir;
  std::unique_ptr<Runner> runner;
  std::unique_ptr<LinePlayer> player;
  std::ofstream script;
  // Presses by class over the whole run: a new life does not reset it, so the monkey does not go
  // back to what it has already used much.
  std::map<std::string, int> uses;
  std::vector<std::string> g;  ///< the gesture being made
  uint64_t sandboxFrames = 0;  ///< frames in the sandbox since the last main menu
  // Set while the monkey is making its way out of the sandbox; it limits gestures to the back key
  // and to agreeing with dialogs.
  bool homing = false;

  Impl(MonkeyOptions& opt, MonkeyFigures& f, std::vector<std::string>& l, uint64_t& ls, std::string& st)
      : o(opt), fig(f), lines(l), lifeSeed(ls), lifeSettings(st), dice(opt.seed) {}

  Engine& engine() { return runner->engine(); }

  // The callback runs first, while the game still exists, and the player goes before the runner it
  // refers to. The lines stay readable until newLife() clears them. Without a game this does
  // nothing.
  void endLife() {
    if (runner && o.onLifeEnd) o.onLifeEnd(lifeSeed, lifeSettings, lines);
    player.reset();
    runner.reset();
  }

  void newLife() {
    // Comes before the seed, settings and lines are replaced, since the callback reports those of
    // the old life.
    endLife();
    ++fig.lives;
    // Seed 7 gives its second life the game seed 7002, so runs with neighbouring seeds do not
    // share games during their first thousand lives.
    lifeSeed = o.seed * 1000 + uint64_t(fig.lives);
    // The settings persist from game to game, as on a phone; a replay starts from the same file.
    std::ifstream in(dir.file("configs.ini"));
    // Read before the game starts, because the game may rewrite the file. A missing file, as in
    // the first life, leaves the string empty.
    lifeSettings.assign(std::istreambuf_iterator<char>(in), {});
    // The saved scenes do not: a replay starts from the settings alone, so each life starts with
    // no autosave to continue and no scenes in the panel's grid, as its replay does.
    std::error_code gone;
    // Removes the whole folder the autosave lies in. The error code keeps a folder that does not
    // exist from throwing.
    std::filesystem::remove_all(std::filesystem::path(scenes_autosaveFileIn(dir.path() + "/")).parent_path(), gone);
    runner = startGame(lifeSeed, dir.path(), o.assetDir, o.gl);
    if (o.onStart) o.onStart(*runner);
    player = std::make_unique<LinePlayer>(*runner, o.hook);
    player->setFigures(&fig, fig.lives);
    lines.clear();
    if (!o.scriptPath.empty()) {
      script.close();
      // Truncated for each life, so the file holds only the game being played.
      script.open(o.scriptPath, std::ios::trunc);
      script << monkeyScriptHeader(o.seed, fig.lives, lifeSeed);
      script.flush();
      std::error_code ec;
      // A life without settings must not leave the previous life's settings file beside its
      // script, or a replay would start from the wrong one.
      if (lifeSettings.empty()) std::filesystem::remove(o.scriptPath + ".ini", ec);
      else std::ofstream(o.scriptPath + ".ini", std::ios::trunc) << lifeSettings;
    }
  }

  // --- what is on the screen ---

  Rect worldPort() {
    if (!engine().usesCameras()) return Rect{0, 0, float(kDisplayW), float(kDisplayH)};
    return engine().camera(0).port;
  }
  // The rectangle must be wider and taller than twice the margin, or the ranges turn around. The
  // braces fix the order of the two draws, x before y, so a seed gives the same points.
  Vec2 inRect(const Rect& r, float margin = 4) {
    return Vec2{dice.in(r.x + margin, r.x + r.w - margin), dice.in(r.y + margin, r.y + r.h - margin)};
  }
  Vec2 anywhere() { return Vec2{dice.in(0, kDisplayW), dice.in(0, kDisplayH)}; }
  bool onDisplay(Vec2 p) { return p.x >= 0 && p.y >= 0 && p.x < kDisplayW && p.y < kDisplayH; }
  // An entity whose layer is not found counts as shown.
  bool layerShown(const Entity& e) {
    const Layer* l = engine().layer(e.layer);
    return !l || l->visible;
  }
  /// Half the display size of a world box seen through the camera that shows its centre.
  Vec2 halfOnDisplay(const Rect& b, Vec2 centre) {
    // Measured from the centre to one mapped corner. A corner that no camera shows gives 4 by 4,
    // and neither half goes below 2, so tiny widgets still have an area to press.
    std::optional<Vec2> corner = runner->displayPointOf(Vec2{b.x, b.y});
    if (!corner) return Vec2{4, 4};
    return Vec2{std::max(2.0f, std::fabs(centre.x - corner->x)), std::max(2.0f, std::fabs(centre.y - corner->y))};
  }

  // Lists the buttons, knobs and grid cells that can be pressed now, with their weights. It also
  // records in the figures the cells and slider panels it sees, so calling it is not free of
  // effects.
  std::vector<Target> widgets() {
    std::vector<Target> out;
    World& w = engine().world();
    // The classes of this panel's buttons that lead toward a panel still wanted; they get a higher
    // weight below.
    std::set<std::string> unseen;
    if (gui_layer* p = currentPanel(w)) {
      const std::set<std::string> wanted = wantedPanels();
      for (const MenuButtonInfo& b : menuButtons(p->className()))
        if (wanted.count(std::string(b.opens))) unseen.insert(std::string(b.cls));
    }
    for (Entity* e : w.all()) {
      if (!e->active() || !e->visible || !layerShown(*e)) continue;
      Target t{Target::Button, e->className(), {}, {}};
      if (e->is<gui_button>()) {
        t.kind = Target::Button;
      } else if (e->is<misc_knob>()) {
        t.kind = Target::Knob;
        auto* k = static_cast<misc_knob*>(e);
        // A knob is counted under its slider's class, so that different sliders are told apart in
        // the weights and figures.
        if (gui_slider* s = w.get<gui_slider>(k->slider)) t.cls = s->className();
        std::optional<Vec2> a = runner->displayPointOf(Vec2{k->minX, k->y});
        std::optional<Vec2> b = runner->displayPointOf(Vec2{k->maxX, k->y});
        // Both ends of the track must be on the display, since pressTarget() draws the end of its
        // drag from them.
        if (!a || !b) continue;
        if (gui_layer* p = currentPanel(w)) {
          fig.sliderPanels.insert(p->className());
          if (!fig.tunedPanels.count(p->className())) {
            t.weight = 10;  // a panel not tuned yet
            t.untried = true;
          }
        }
        t.trackFrom = a->x;
        t.trackTo = b->x;
      } else if (e->is<gui_grid>()) {
        auto* grid = static_cast<gui_grid*>(e);
        // An inactive grid offers no cells, and the column count is a divisor below, so it has to
        // be above zero.
        if (!grid->grid_isActive || grid->grid_cellsX <= 0) continue;
        for (int i = 0; i < grid->cellCount(); ++i) {
          // Cells run row by row: with 3 columns, cell 5 is column 2 of row 1, and its centre lies
          // 2.5 cell widths and 1.5 cell heights from the grid's origin.
          const Vec2 c{grid->grid_x + (float(i % grid->grid_cellsX) + 0.5f) * grid->grid_cell_w,
                       grid->grid_y + (float(i / grid->grid_cellsX) + 0.5f) * grid->grid_cell_h};
          std::optional<Vec2> d = runner->displayPointOf(c);
          if (!d || !onDisplay(*d)) continue;
          Rect cell{c.x - grid->grid_cell_w / 2, c.y - grid->grid_cell_h / 2, grid->grid_cell_w, grid->grid_cell_h};
          fig.cells.insert(e->className() + "#" + std::to_string(i));
          // An open grid asks for a pick: its cells weigh more than the widgets around it.
          out.push_back(Target{Target::Cell, e->className() + "#" + std::to_string(i), *d, halfOnDisplay(cell, *d)});
          out.back().weight = 3;
          const std::string prefix = e->className() + "#";
          // The set is sorted, so the first entry at or after the prefix either starts with it or
          // no cell of this grid has been pressed.
          const auto picked = fig.pressed.lower_bound(prefix);
          out.back().untried = picked == fig.pressed.end() || picked->compare(0, prefix.size(), prefix) != 0;
        }
        continue;
      } else {
        continue;
      }
      const Rect b = e->bbox();
      if (b.w <= 0 || b.h <= 0) continue;
      std::optional<Vec2> d = runner->displayPointOf(Vec2{b.x + b.w / 2, b.y + b.h / 2});
      if (!d || !onDisplay(*d)) continue;
      t.at = *d;
      t.half = halfOnDisplay(b, *d);
      out.push_back(t);
      if (unseen.count(t.cls)) out.back().weight = 4;
    }
    // The least used weigh most, but the much used stay in reach: start and stop, undo, back.
    for (Target& t : out) t.weight *= std::max(0.25, 1.0 / (1.0 + uses[t.cls]));
    return out;
  }

  /// The panels the monkey still has reason to open: one not shown yet, or one that places an
  /// element it has not placed, and the panels on the way to them.
  std::set<std::string> wantedPanels() {
    std::set<std::string> out;
    const ClassRegistry& reg = engine().registry();
    const auto parent = [](std::string_view cls) -> const PanelInfo* {
      for (const PanelInfo& p : panelRegistry())
        if (p.cls == cls) return &p;
      return nullptr;
    };
    for (const PanelInfo& p : panelRegistry()) {
      const std::string places(p.places);
      // A panel already shown stays wanted only if its element's class is registered and has not
      // been seen placed.
      const bool wanted = !fig.panels.count(std::string(p.cls)) ||
                          (!places.empty() && reg.find(places) != kNoClass && !fig.placed.count(places));
      if (!wanted) continue;
      // The panel and the panels above it (a back of "return" or none ends the way up).
      for (const PanelInfo* q = &p; q && out.insert(std::string(q->cls)).second; q = parent(q->back)) {
      }
    }
    return out;
  }

  // Only elements seen through camera 0 are listed: the centre has to be in its view in world
  // units, and then in its port on the display.
  std::vector<Target> elements() {
    std::vector<Target> out;
    if (!engine().usesCameras()) return out;
    const Camera& c0 = engine().camera(0);
    engine().world().each<map>([&](map& m) {
      const Rect b = m.bbox();
      const Vec2 c = b.w > 0 ? Vec2{b.x + b.w / 2, b.y + b.h / 2} : Vec2{m.x, m.y};
      if (!c0.view.contains(c.x, c.y)) return;
      const Vec2 d = runner->worldToDisplay(c, 0);
      // The fixed half size of 6 keeps presses within 3.6 of the centre, as pressTarget() uses 0.6
      // of it.
      if (c0.port.contains(d.x, d.y)) out.push_back(Target{Target::Element, m.className(), d, Vec2{6, 6}});
    });
    return out;
  }

  // A draw in proportion to weight: with weights 1 and 3 and a draw of 0.5, x starts at 2, falls
  // to 1 after the first item and below zero at the second, which is taken. The pointer leads into
  // the given vector, which must outlive its use. Null when there is nothing to pick.
  template <class T>
  T* pick(std::vector<T>& items) {
    double sum = 0;
    for (const T& t : items) sum += t.weight;
    if (items.empty() || sum <= 0) return nullptr;
    double x = double(dice.in(0, 1)) * sum;
    for (T& t : items) {
      x -= t.weight;
      if (x <= 0) return &t;
    }
    // Rounding can leave a little of x after the last subtraction.
    return &items.back();
  }

  // --- gestures as lines ---

  void emit(std::string l) { g.push_back(std::move(l)); }
  // Queues a line and runs nothing. Zero frames give no line.
  void frames(int n) {
    if (n > 0) emit("frames " + std::to_string(n));
  }
  int held() { return 1 + dice.below(12); }

  /// A press at `from` held along `path` (one point a frame), then released where it ends.
  void stroke(Vec2 from, const std::vector<Vec2>& path) {
    // Decided while the gesture is built, before any of its lines has run, so all three check
    // lines are written or none.
    const bool dialog = !engine().dialogs().open().empty();
    emit("press " + at(from));
    if (dialog) emit("# monkey dialog-press");
    for (const Vec2& p : path) {
      // The frame comes before the move, so the game sees the press where it began. It also means
      // the last move and the release fall into the same frame.
      frames(1);
      emit("move " + at(p));
    }
    if (path.empty()) frames(1);
    if (dialog) emit("# monkey dialog-release");
    emit("release");
    // The game needs a frame to act on the release before the check looks at the dialog.
    frames(1);
    if (dialog) emit("# monkey dialog-check");
  }
  /// A press held n frames, still or with a little wobble.
  void hold(Vec2 p, int n, float wobble) {
    std::vector<Vec2> path;
    for (int i = 0; i < n; ++i) path.push_back(Vec2{p.x + dice.in(-wobble, wobble), p.y + dice.in(-wobble, wobble)});
    if (wobble == 0 && !path.empty()) path.back() = p;
    stroke(p, path);
  }
  /// A drag from a to b over n frames that wanders off the straight line.
  std::vector<Vec2> wander(Vec2 a, Vec2 b, int n, float sway) {
    std::vector<Vec2> path;
    for (int i = 1; i <= n; ++i) {
      const float t = float(i) / float(n);
      // The last point has no sway, so the path ends exactly at b; with n of 4 the others lie near
      // a quarter, a half and three quarters of the way.
      const float s = i == n ? 0.0f : sway;
      path.push_back(Vec2{a.x + (b.x - a.x) * t + dice.in(-s, s), a.y + (b.y - a.y) * t + dice.in(-s, s)});
    }
    return path;
  }

  // Counts the press when the gesture is built and then chooses the movement by kind: knobs are
  // dragged, elements are dragged half of the time, and the rest is held in place.
  void pressTarget(Target& t) {
    ++uses[t.cls];
    fig.pressed.insert(t.cls);
    // Stays within the middle 60 percent of the target, so that a press does not land on its edge.
    const Vec2 p{t.at.x + dice.in(-0.6f, 0.6f) * t.half.x, t.at.y + dice.in(-0.6f, 0.6f) * t.half.y};
    if (t.kind == Target::Knob) {
      if (gui_layer* panel = currentPanel(engine().world())) fig.tunedPanels.insert(panel->className());
      // May end up to 20 beyond either end of the track, so the slider's limits are exercised. The
      // drag begins at the knob's exact centre instead of at p.
      const Vec2 to{dice.in(std::min(t.trackFrom, t.trackTo) - 20, std::max(t.trackFrom, t.trackTo) + 20),
                    t.at.y + dice.in(-15, 15)};
      stroke(t.at, wander(t.at, to, 2 + dice.below(11), 3));
    } else if (t.kind == Target::Element && dice.below(2) == 0) {
      stroke(p, wander(p, inRect(worldPort()), 3 + dice.below(18), 10));
    } else {
      hold(p, held(), dice.below(4) == 0 ? 4.0f : 0.0f);
    }
  }

  // Needs at least one open dialog. One without buttons adds no lines.
  void dialogGesture() {
    const auto& open = engine().dialogs().open();
    const auto buttons = Dialogs::buttonsOf(open.back());
    if (buttons.empty()) return;
    size_t i = size_t(dice.below(int(buttons.size())));
    // On the way home the random choice gives way to the button that agrees, so the dialog does
    // not keep the monkey in the sandbox.
    if (homing)
      for (size_t k = 0; k < buttons.size(); ++k)
        if (buttons[k].label == "Yes" || buttons[k].label == "OK") i = k;
    const Rect& b = buttons[i].rect;
    const Vec2 p = inRect(b, 2);
    if (dice.below(4) == 0 && !homing) {
      stroke(p, wander(p, anywhere(), held(), 8));  // a press that leaves the button
    } else {
      hold(p, held(), dice.below(3) == 0 ? 1.5f : 0.0f);
    }
    ++fig.gestureKinds["dialog"];
  }

  void twoFingers(bool pinch) {
    const Rect port = worldPort();
    Vec2 a = inRect(port, 40), b = inRect(port, 40);
    const bool dialog = !engine().dialogs().open().empty();
    const int n = 2 + dice.below(11);
    const Vec2 shift{dice.in(-200, 200), dice.in(-200, 200)};
    emit("press " + at(a));
    if (dialog) emit("# monkey dialog-press");
    frames(1);
    emit("touch2 press " + at(b));
    frames(1);
    if (pinch) emit("pinch begin");
    for (int i = 1; i <= n; ++i) {
      // The shift is divided over the n steps, so a pan moves both fingers by the whole of it in
      // the end. A pinch multiplies a new scale onto the fingers' distance at each step.
      const float t = 1.0f / float(n);
      if (pinch) {
        const float s = dice.in(0.85f, 1.15f);
        // The fingers spread or close about their middle as the scale says.
        const Vec2 mid{(a.x + b.x) / 2, (a.y + b.y) / 2};
        a = Vec2{mid.x + (a.x - mid.x) * s, mid.y + (a.y - mid.y) * s};
        b = Vec2{mid.x + (b.x - mid.x) * s, mid.y + (b.y - mid.y) * s};
        // Cut to five characters, as 1.034567 becomes "1.034"; the fingers themselves move by the
        // full value.
        emit("pinch " + std::to_string(s).substr(0, 5));
      } else {
        a = Vec2{a.x + shift.x * t, a.y + shift.y * t};
        b = Vec2{b.x + shift.x * t, b.y + shift.y * t};
      }
      emit("move " + at(a));
      emit("touch2 move " + at(b));
      frames(1);
    }
    if (pinch) emit("pinch end");
    // The second finger lifts first, because the dialog-release line needs the first one still
    // down.
    emit("touch2 release");
    frames(1);
    if (dialog) emit("# monkey dialog-release");
    emit("release");
    frames(1);
    if (dialog) emit("# monkey dialog-check");
    ++fig.gestureKinds[pinch ? "pinch" : "pan2"];
  }

  void keyGesture() {
    static const char* keys[] = {"Backspace", "Escape", "Enter", "F3",  "Space", "Ctrl+Z", "Ctrl+Y", "Ctrl+Shift+Z",
                                 "Left",      "Right",  "Up",    "Down", "Plus",  "Minus",  "F7",     "F11",
                                 "F1",        "Z",      "Y",     "Shift"};
    std::string k = homing ? "Backspace" : keys[dice.below(int(std::size(keys)))];
    // Replaced instead of drawn again, so the number of draws is the same with and without the
    // overlay.
    if ((k == "F3" || k == "F7") && !o.timingOverlay) k = "Y";
    emit("key " + k + " press");
    frames(1 + dice.below(8));
    emit("key " + k + " release");
    frames(1);
    ++fig.gestureKinds["key"];
  }

  // Only fills the queue from the screen as it is now; runGesture() plays it. The choice goes by
  // precedence: heading home, an open dialog half of the time, untried widgets, then the shares of
  // kind.
  void gesture() {
    g.clear();
    Engine& e = engine();
    const bool inSandbox = e.sceneName() == kSceneSandbox;
    // Leaving the sandbox ends the way home, whatever scene came next.
    if (homing && !inSandbox) homing = false;
    if (inSandbox && sandboxFrames > uint64_t(o.homeEvery)) homing = true;
    const bool dialog = !e.dialogs().open().empty();
    if (homing) {
      if (dialog) dialogGesture();
      else keyGesture();
    } else if (dialog && dice.below(2) == 0) {
      dialogGesture();
    } else {
      const int kind = dice.below(100);
      gui_layer* panel = currentPanel(e.world());
      // While the panel's element has not been placed, plain presses on the world take 26 of 100
      // instead of 14, and the wandering drags give up their share for them.
      const bool placing = panel && !panel->spawnObject_Id.empty() && !fig.placed.count(panel->spawnObject_Id);
      std::vector<Target> untried;
      if (panel) {
        // Sliders never moved and grids never picked from may be shown only briefly (a
        // connection's panel, a grid that the next tap closes): a hand that sees one reaches
        // for it first.
        for (Target& t : widgets())
          if (t.untried) untried.push_back(t);
      }
      // Comes before kind is looked at, so an untried knob or grid wins over every other share.
      if (!untried.empty()) {
        pressTarget(*pick(untried));
        ++fig.gestureKinds["widget"];
      } else if (kind < 40) {
        std::vector<Target> t = widgets();
        if (Target* w = pick(t)) pressTarget(*w);
        else hold(anywhere(), held(), 0);
        ++fig.gestureKinds["widget"];
      } else if (kind < (placing ? 66 : 54)) {
        const Vec2 p = inRect(worldPort());
        hold(p, held(), dice.below(4) == 0 ? 5.0f : 0.0f);
        ++fig.gestureKinds["world-press"];
      } else if (kind < 66) {
        // A wandering drag through several points: drawing, connecting, cutting.
        const Rect port = worldPort();
        Vec2 p = inRect(port);
        std::vector<Vec2> path;
        for (int legs = 2 + dice.below(5); legs > 0; --legs) {
          std::vector<Vec2> leg = wander(path.empty() ? p : path.back(), inRect(port), 2 + dice.below(8), 12);
          path.insert(path.end(), leg.begin(), leg.end());
        }
        stroke(p, path);
        ++fig.gestureKinds["drag"];
      } else if (kind < 74) {
        std::vector<Target> t = elements();
        // When no element is in view the gesture may come out as nothing but the resting frames.
        if (Target* el = pick(t)) pressTarget(*el);
        ++fig.gestureKinds["element"];
      } else if (kind < 78) {
        twoFingers(false);
      } else if (kind < 82) {
        twoFingers(true);
      } else if (kind < 85) {
        emit(std::string("wheel ") + (dice.below(2) ? "up" : "down") + (dice.below(2) ? " ctrl" : ""));
        frames(1);
        ++fig.gestureKinds["wheel"];
      } else if (kind < 91) {
        keyGesture();
      } else if (kind < 94) {
        const Rect port = worldPort();
        const Vec2 a = inRect(port);
        emit("rpress " + at(a));
        for (const Vec2& p : wander(a, inRect(port), 2 + dice.below(10), 6)) {
          frames(1);
          emit("rmove " + at(p));
        }
        emit("rrelease");
        frames(1);
        ++fig.gestureKinds["right-drag"];
      } else {
        const Vec2 p = anywhere();
        if (dice.below(2) == 0) hold(p, held(), 0);
        else stroke(p, wander(p, anywhere(), held(), 20));
        ++fig.gestureKinds["anywhere"];
      }
    }
    // Between gestures the hand rests for a few frames.
    frames(dice.below(4));
  }

  // Plays the queued lines, recording each before it runs, so after a fault the last entry of
  // lines is the one that showed it.
  std::optional<MonkeyFault> runGesture() {
    const uint64_t before = fig.frames;
    ++fig.gestures;
    for (const std::string& l : g) {
      lines.push_back(l);
      // Each line reaches the file before it runs, so a crash leaves the script that led to it.
      if (script.is_open()) script << l << std::endl;
      if (auto f = player->line(l)) return f;
      if (fig.worstFrameNew) {
        fig.worstFrameNew = false;
        // Copies the life's script up to and including the line that held the slow frame, with the
        // seed and settings a replay needs.
        fig.worstFrameLines = lines;
        fig.worstFrameGameSeed = lifeSeed;
        fig.worstFrameSettings = lifeSettings;
      }
      // The rest of the gesture is neither played nor recorded, and play() starts a new life.
      if (runner->quitRequested()) break;
    }
    // The whole gesture is credited to the scene it ended in. Ending anywhere but the sandbox
    // starts the count anew.
    if (engine().sceneName() == kSceneSandbox) sandboxFrames += fig.frames - before;
    else sandboxFrames = 0;
    return std::nullopt;
  }
};

Monkey::Monkey(MonkeyOptions o) : o_(std::move(o)) {
  // Built in the body because impl_ is declared ahead of the members it refers to, and its
  // constructor already reads the seed from o_.
  impl_ = std::make_unique<Impl>(o_, fig_, lines_, lifeSeed_, lifeSettings_);
}

void Monkey::endLife() { impl_->endLife(); }

// impl_ is destroyed after the options, figures and lines it refers to, so nothing in Impl's
// destruction may touch those references.
Monkey::~Monkey() = default;

std::optional<MonkeyFault> Monkey::play() {
  Impl& m = *impl_;
  // Looked at between gestures, so a run can go past the limit by the length of its last gesture.
  // The figures carry on from one call to the next.
  while (fig_.frames < o_.frames) {
    if (!m.runner || m.runner->quitRequested()) {
      // The game ended through one of its dialogs: a person starts it again.
      m.newLife();
      // The opening frames pass through runGesture() like a gesture, so they are part of the
      // recorded script, and gesture() then finds a screen to look at.
      m.g = {"frames 2"};
      if (auto f = m.runGesture()) return f;
    }
    m.gesture();
    if (auto f = m.runGesture()) return f;
  }
  return std::nullopt;
}

}  // namespace tess::test
