// The headless runner as a program and as a library: errors name their line, the same script
// and seed give the same state, and gestures reach the game.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <nlohmann/json.hpp>

#include "support/RunnerFixture.h"

namespace tess::test {
namespace {

// Checks the script runner in two ways. The first tests start the simulator as a child process and
// judge it by exit code, standard error and the dump file it leaves behind. The later ones drive a
// Runner object in-process, where a refused line comes back as a message and the state can be read
// directly as JSON. Both work in temporary folders, so settings written by one test never reach
// another. Reading a dump also empties its log, so a test that needs log lines must keep the dump
// that holds them.
struct Proc {
  int code;
  std::string err;
};

Proc runSim(const std::string& args) {
  // The order of the redirections matters: standard error is first pointed at the pipe, then
  // standard output alone is thrown away. The other way round, both would end in /dev/null and err
  // would always be empty.
  std::string cmd = std::string(TESSALY_SIM) + " " + args + " 2>&1 >/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  std::array<char, 256> buf{};
  while (p && fgets(buf.data(), buf.size(), p)) out += buf.data();
  // Called after reading to the end of the pipe; it waits for the child and yields the wait
  // status, which is not yet the exit code.
  int status = p ? pclose(p) : -1;
  // An exit code exists only if the child ended normally. A failed popen or a death by signal
  // gives -1, which no test expects, so a crash can't pass for a refusal with code 2.
  return Proc{WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

TEST(RunnerProgram, ABadLineStopsWithItsLineNumberAndExitCodeTwo) {
  TempDir dir;
  struct Case {
    std::string script;
    std::string where;
  } cases[] = {
      {"frames 2\nfly away\n", ":2: unknown command 'fly'"},
      {"# comment\n\nframes x\n", ":3: frames: expects a count"},
      {"answer no\nframes 1\nclick gui_slider\n", ":3: click: no live instance 0 of gui_slider"},
      {"tap 10\n", ":1: tap: expects 2 arguments"},
      {"key Pause\n", ":1: key: unknown key Pause"},
      {"png out.png\n", ":1: png: png needs --gl"},
  };
  for (const Case& c : cases) {
    std::string path = dir.file("s.sim");
    // The temporary stream closes at the end of this statement, so the script is fully on disk
    // before the child opens it.
    std::ofstream(path) << c.script;
    Proc r = runSim("--config-dir " + dir.file("cfg") + " " + path);
    EXPECT_EQ(r.code, 2) << c.script;
    EXPECT_NE(r.err.find(c.where), std::string::npos) << r.err;
  }
  // The same code 2 covers failures that have no script line: an option without its value and a
  // script that can't be found.
  EXPECT_EQ(runSim("--seed").code, 2);
  EXPECT_EQ(runSim(dir.file("missing.sim")).code, 2);
}

TEST(RunnerProgram, DumpsAreWrittenAndAnswerWithoutADialogDoesNothing) {
  TempDir dir;
  std::string path = dir.file("s.sim");
  // Three answers come before any frame. The extra no and the yes must neither stop the script nor
  // change the outcome of the first.
  std::ofstream(path) << "answer no\nanswer no\nanswer yes\nframes 1\ndump " << dir.file("d.json") << "\n";
  // An assertion, because without a finished run there may be no file to parse below.
  ASSERT_EQ(runSim("--config-dir " + dir.file("cfg") + " " + path).code, 0);
  std::ifstream f(dir.file("d.json"));
  auto d = nlohmann::json::parse(f);
  EXPECT_EQ(d["scene"], "tessaly_room_mainMenu");
  EXPECT_EQ(d["state"]["water_count"], 6000);  // the first answer was the no
  for (const char* key : {"frame", "state", "display", "cameras", "panel", "entities", "liquid", "toast",
                          "floating_texts", "hint", "dialogs", "undo", "settings_file", "log"})
    EXPECT_TRUE(d.contains(key)) << key;
}

TEST(RunnerProgram, DumpsWriteStringsThatAreNotUtf8Replaced) {
  // A settings folder and a stored value with bytes that are no UTF-8 (a lone continuation byte,
  // a truncated sequence): the dump is still written, as valid JSON, the bad bytes replaced.
  TempDir dir;
  const std::string cfg = dir.file("cfg\xff\xfe");
  std::filesystem::create_directory(cfg);
  std::ofstream(cfg + "/configs.ini") << "[settings]\nperformance_question=0\nterrainTexture=7\x80\xe2\x82\n";
  const std::string path = dir.file("s.sim");
  std::ofstream(path) << "frames 1\ndump " << dir.file("d.json") << "\n";
  ASSERT_EQ(runSim("--config-dir " + cfg + " " + path).code, 0);
  std::ifstream f(dir.file("d.json"));
  auto d = nlohmann::json::parse(f);
  // Three bad bytes give two replacement characters: one for the lone 0x80, and one for 0xE2 0x82
  // together, the start of a three-byte sequence that the line end cuts off.
  EXPECT_EQ(d["settings_file"]["terrainTexture"], "7\uFFFD\uFFFD");
}

using RunnerLib = RunnerFixture;

TEST_F(RunnerLib, TheSameScriptAndSeedGiveIdenticalDumps) {
  const std::string script =
      "frames 3\nanswer yes\nframes 2\nclick gui_general_bWaterFlag\nclick gui_general_bStartSandbox\n"
      "frames 5\nkey Backspace\nframes 4\n";
  nlohmann::json first;
  for (int run = 0; run < 2; ++run) {
    // A fresh settings folder for each run, otherwise whatever the first run saved could change
    // the second.
    TempDir cfg;
    RunnerOptions o;
    o.configDir = cfg.path();
    o.assetDir = TESSALY_ASSET_DIR;
    o.seed = 99;
    o.quietLog = true;
    Runner r(o);
    ASSERT_FALSE(r.runScript(script));
    nlohmann::json d = r.dump();
    // The first pass only stores its dump; the second compares against it as indented text, so a
    // failure shows the differing lines.
    if (run == 0) first = d;
    else EXPECT_EQ(d.dump(1), first.dump(1));
  }
}

TEST_F(RunnerLib, EveryCommandRefusesWrongArgumentsWithItsOwnMessage) {
  start();
  struct Case {
    const char* line;
    const char* message;
  } cases[] = {
      {"framesw 1", "unknown command 'framesw'"},
      {"frames", "frames: expects 1 argument"},
      {"frames -1", "frames: expects a count"},
      {"pressw 1", "pressw: expects 2 arguments"},
      {"movew a 2", "movew: coordinates must be numbers"},
      {"tap 1 nan", "tap: coordinates must be numbers"},
      {"release now", "release: expects 0 arguments"},
      {"dragw 1 2 3 4 0", "drag: expects a frame count of at least 1"},
      {"drag 1 2 3 4", "drag: expects 5 arguments"},
      {"click", "click: expects a class and an optional index"},
      {"click gui_slider x", "click: the index must be a whole number"},
      {"click no_such_class", "click: unknown class no_such_class"},
      {"touch2 press 1", "touch2: expects 'press X Y', 'move X Y' or 'release'"},
      {"touch2 release 1 2", "touch2: expects 'press X Y', 'move X Y' or 'release'"},
      {"touch2 move 1 y", "touch2: coordinates must be numbers"},
      {"pinch 0", "pinch: expects begin, end or a positive scale"},
      {"wheel left", "wheel: expects up or down, and optionally ctrl"},
      {"wheel up shift", "wheel: expects up or down, and optionally ctrl"},
      {"wheel", "wheel: expects up or down, and optionally ctrl"},
      {"key Ctrl+Q", "key: unknown key Ctrl+Q"},
      {"key Z+Ctrl", "key: unknown key Z+Ctrl"},
      {"key Ctrl+Z hold", "key: expects press or release"},
      {"rpress 1", "rpress: expects 2 arguments"},
      {"rmove x 1", "rmove: coordinates must be numbers"},
      {"rrelease 1", "rrelease: expects 0 arguments"},
      {"key Space hold", "key: expects press or release"},
      {"key", "key: expects a key name and an optional press or release"},
      {"answer maybe", "answer: expects yes or no"},
      {"answerw yes", "unknown command 'answerw'"},
      {"droptargets now", "droptargets: expects 0 arguments"},
      {"dump", "dump: expects 1 argument"},
      {"dump /no/such/folder/d.json", "dump: cannot write /no/such/folder/d.json"},
      {"scene save", "scene: expects 'save FILE' or 'load FILE'"},
      {"scene open a.json", "scene: expects 'save FILE' or 'load FILE'"},
      {"scene load a.json", "scene: the sandbox is not open"},
  };
  // All cases share one runner, and the last relies on it still being outside the sandbox: a
  // refused line must leave no effect behind.
  for (const Case& c : cases) {
    auto err = runner->runLine(c.line);
    // Stops here when a line is accepted, since the next check dereferences the message.
    ASSERT_TRUE(err) << c.line;
    EXPECT_EQ(*err, c.message) << c.line;
  }
  // Comments and blank lines are no commands; nothing ran above, so the game is at frame 0.
  EXPECT_FALSE(runner->runLine("  # frames x"));
  EXPECT_FALSE(runner->runLine(""));
  EXPECT_EQ(dump()["frame"], 0);
}

TEST_F(RunnerLib, WorldPointsMapThroughCameraZeroAndTheDebugLogReachesTheDump) {
  writeSettings("[settings]\nperformance_question=0\n");
  start();
  run("frames 1\nclick gui_general_bStartSandbox\nframes 2");
  const Camera& c = runner->engine().camera(0);
  // The centre of the view must land on the centre of the port at any scale, so the check needs no
  // fixed window size.
  Vec2 d = runner->worldToDisplay(Vec2{c.view.x + c.view.w / 2, c.view.y + c.view.h / 2}, 0);
  EXPECT_FLOAT_EQ(d.x, c.port.x + c.port.w / 2);
  EXPECT_FLOAT_EQ(d.y, c.port.y + c.port.h / 2);
  // A round trip: the world point is turned into a display position for the press, and the engine
  // turns it back, hence the small tolerance.
  run("pressw 100 900\nframes 1");
  Vec2 w = runner->engine().pointerWorld(0);
  EXPECT_NEAR(w.x, 100, 1e-3);
  EXPECT_NEAR(w.y, 900, 1e-3);
  run("release\nframes 1");
  // Kept in a variable because taking a dump clears the log; the second dump below proves that.
  auto dumpNow = dump();
  bool sawScreenView = false;
  for (auto& l : dumpNow["log"]) sawScreenView |= l == "analytics screen tessaly_room_sandbox";
  EXPECT_TRUE(sawScreenView);
  EXPECT_TRUE(dump()["log"].empty());  // taken by the previous dump
}

TEST_F(RunnerLib, MissingArtFontAndSoundLogAndTheGameGoesOn) {
  TempDir empty;
  RunnerOptions o;
  o.configDir = dir.path();
  // The folder exists but holds nothing, so every asset lookup fails while the script still has to
  // run through.
  o.assetDir = empty.path();
  o.quietLog = true;
  Runner r(o);
  ASSERT_FALSE(r.runScript("frames 2\nanswer no\nframes 1\nclick gui_general_bWaterMax\nclick gui_general_bStartSandbox\nframes 3"));
  auto d = r.dump();
  EXPECT_EQ(d["scene"], "tessaly_room_sandbox");
  // 8000 rather than the 6000 that a plain no leaves: the click on gui_general_bWaterMax took
  // effect even without art.
  EXPECT_EQ(d["state"]["water_count"], 8000);
  std::string log;
  // Joined into one text so that a file name can be found within any line, and a failure prints
  // the whole log.
  for (auto& l : d["log"]) log += l.get<std::string>() + "\n";
  EXPECT_NE(log.find("sprites.txt"), std::string::npos) << log;
  EXPECT_NE(log.find("DejaVuSans-Bold.ttf"), std::string::npos) << log;
}

}  // namespace
}  // namespace tess::test
