// Start-up and the settings file: the one-time performance question, the settings read at start,
// the alert layer, the back key, music and sound, analytics, and the main menu's liquid buttons.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <vector>

#include "support/DiskFull.h"
#include "support/RunnerFixture.h"

namespace tess::test {
namespace {

using Startup = RunnerFixture;

// No settings file is written beforehand, so the game finds no performance_question key and has to
// ask. The order matters: the flag must already be stored while the dialog is open, so that a game
// closed without an answer does not ask again.
TEST_F(Startup, FirstStartAsksOnceAndWritesTheFlagBeforeTheAnswer) {
  start();
  run("frames 2");
  auto d = dump();
  ASSERT_EQ(d["dialogs"].size(), 1u);
  EXPECT_EQ(d["dialogs"][0]["text"],
            "Do you have a high performance smartphone? (YES = more water; NO = less water)");
  // An exact match, taken while the question is still unanswered: the flag is the only key stored,
  // and no default has been written beside it.
  EXPECT_EQ(d["settings_file"], (nlohmann::json{{"performance_question", "0"}}));
  run("answer no\nframes 2");
  d = dump();
  EXPECT_TRUE(d["dialogs"].empty());
  EXPECT_EQ(d["state"]["water_count"], 6000);
  // "No" keeps the default limit of 6000 and stores nothing for it; only "yes" writes a
  // water_count.
  EXPECT_FALSE(d["settings_file"].contains("water_count"));
  EXPECT_FALSE(layerVisible(d, "Alert_layer"));

  // A second start never asks again.
  runner.reset();
  // Nothing rewrites the settings in between, so this start depends on the flag the first one left
  // behind.
  start();
  run("frames 2");
  EXPECT_TRUE(dump()["dialogs"].empty());
}

// The answer has to reach the running state, the file, the button's text and the alert layer
// within one frame, since each of them shows the limit separately.
TEST_F(Startup, YesSetsTwelveThousandTheButtonAndTheWarningAtOnce) {
  start();
  run("frames 1\nanswer yes\nframes 1");
  auto d = dump();
  EXPECT_EQ(d["state"]["water_count"], 12000);
  EXPECT_EQ(d["settings_file"]["water_count"], "12000");
  EXPECT_EQ((*entity(d, "gui_general_bWaterMax"))["text"], "12000");
  // The raised limit shows its warning on this first start already, not only from the next.
  EXPECT_TRUE(layerVisible(d, "Alert_layer"));
}

// The cases sit on both sides of the alert's limit: 6000 hides the layer, 7001 and 8000 show it. A
// key left out of the file takes its default (water_count 6000, water_flag 256), while a stored
// water_flag of 0 is kept as it is and gets the lower-case label.
TEST_F(Startup, StoredValuesAreReadAndTheAlertLayerFollowsTheLimit) {
  struct Case {
    const char* file;
    double waterCount, waterFlag;
    bool alert;
    const char* kindLabel;
  } cases[] = {
      {"[settings]\nperformance_question=0\nwater_count=8000\n", 8000, 256, true, "Water"},
      {"[settings]\nperformance_question=0\nwater_count=6000\nwater_flag=320\n", 6000, 320, false, "Sand"},
      {"[settings]\nperformance_question=0\nwater_flag=0\n", 6000, 0, false, "water"},
      {"[settings]\nperformance_question=0\nwater_count=7001\nwater_flag=416\n", 7001, 416, true, "Glue + Oil"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    writeSettings(c.file);
    start();
    run("frames 1");
    auto d = dump();
    EXPECT_TRUE(d["dialogs"].empty());
    EXPECT_EQ(d["state"]["water_count"], c.waterCount);
    EXPECT_EQ(d["state"]["water_flag"], c.waterFlag);
    EXPECT_EQ(layerVisible(d, "Alert_layer"), c.alert);
    EXPECT_EQ((*entity(d, "gui_general_bWaterFlag"))["text"], c.kindLabel);
    // The game must be gone before the next case writes its file, because settings are read only
    // at start.
    runner.reset();
  }
}

// Each bad value fails in its own way: a word, a number far too large, values outside the allowed
// range, a fraction and an empty value. Each key must fall back by itself. performance_question
// stays valid, so no dialog opens and nothing gives the game a reason to write.
TEST_F(Startup, BadSettingsFallBackToDefaultsWithoutRewritingTheFile) {
  const std::string garbage =
      "[settings]\nperformance_question=0\nwater_count=lots\nwater_flag=1e300\ngraphics=7\n"
      "sound=-1\nwave_shader=0.5\nterrainTexture=\n\x01\x02 junk line\n[other]\nkeep=me\n";
  writeSettings(garbage);
  start();
  run("frames 3");
  auto d = dump();
  EXPECT_EQ(d["state"]["water_count"], 6000);
  EXPECT_EQ(d["state"]["water_flag"], 256);
  EXPECT_EQ(d["state"]["graphics"], 1);
  EXPECT_EQ(d["state"]["wave_shader"], 0);
  EXPECT_EQ(d["audio"]["master_volume"], 1);
  // Compared byte for byte, so the junk line, the bad values and the foreign section must all
  // survive a start.
  EXPECT_EQ(readSettings(), garbage);  // defaults are never written back

  runner.reset();
  writeSettings("\x7f\x45\x4c\x46 not an ini file at all \xff\xfe");
  start();
  run("frames 2");
  EXPECT_EQ(dump()["state"]["water_count"], 6000);
}

// Sound off is a master volume of 0, not stopped music: the track must still be reported as
// playing.
TEST_F(Startup, SoundOffStillRunsTheMusicAtVolumeZero) {
  writeSettings("[settings]\nperformance_question=0\nsound=0\n");
  start();
  run("frames 1");
  auto d = dump();
  EXPECT_TRUE(d["audio"]["music"].get<bool>());
  EXPECT_EQ(d["audio"]["master_volume"], 0);
}

TEST_F(Startup, RenderingModeFollowsGraphics) {
  for (int g : {0, 1}) {
    writeSettings("[settings]\nperformance_question=0\ngraphics=" + std::to_string(g) + "\n");
    start();
    run("frames 1");
    EXPECT_EQ(dump()["render"]["app_target"].get<bool>(), g == 1);
    runner.reset();
  }
}

// The lists are compared whole, so an extra, missing or reordered report fails. Each scene start
// adds one screen view, while the init and the start event come once per game.
TEST_F(Startup, AnalyticsStartEventAndAScreenViewAtEverySceneStart) {
  writeSettings("[settings]\nperformance_question=0\n");
  start();
  run("frames 1\nclick gui_general_bStartSandbox\nframes 1");
  auto d = dump();
  std::vector<std::string> reported = d["services"];
  std::vector<std::string> want = {"analytics init UA-00000000-1", "analytics event Tessaly Tessaly_GameStart",
                                   "analytics screen tessaly_room_mainMenu",
                                   "analytics screen tessaly_room_sandbox"};
  EXPECT_EQ(reported, want);
  EXPECT_EQ(d["scene"], "tessaly_room_sandbox");
  // Still exactly one of each after the change from menu to sandbox: the scene change neither
  // loses nor doubles them.
  EXPECT_EQ(count(d, "logic_initApp"), 1);
  EXPECT_EQ(count(d, "logic_handyButtons"), 1);
}

TEST_F(Startup, BackKeyInTheMainMenuAsksToEndTheGame) {
  writeSettings("[settings]\nperformance_question=0\n");
  start();
  run("frames 1\nkey Backspace");
  auto d = dump();
  ASSERT_EQ(d["dialogs"].size(), 1u);
  EXPECT_EQ(d["dialogs"][0]["text"], "End Game?");
  run("answer no\nframes 1");
  d = dump();
  // The "no" must clear the remembered dialog back to -1; the second key press below then shows
  // that the question can open again.
  EXPECT_EQ((*entity(d, "logic_handyButtons"))["msg_End"], -1);
  EXPECT_FALSE(runner->quitRequested());
  run("key Backspace");
  ASSERT_EQ(dump()["dialogs"].size(), 1u);  // asks again
  run("answer yes\nframes 1");
  EXPECT_TRUE(runner->quitRequested());
}

// Steps are 2000 up to 16000. With fewer than four cores the next press wraps to 2000; with four
// it goes on through 32000, 64000 and 100000 before wrapping. Three cores is the case just below
// that threshold, and the two-core list goes all the way round to the starting 6000.
TEST_F(Startup, LimitButtonCyclesAndStoresWithTheAlertLayerFollowing) {
  // Up to 16000 on a small machine; 32000, 64000 and 100000 follow where there are four cores.
  struct Case {
    int cores;
    std::vector<double> want;
  };
  for (const Case& c : {Case{2, {8000, 10000, 12000, 14000, 16000, 2000, 4000, 6000}},
                        Case{3, {8000, 10000, 12000, 14000, 16000, 2000}},
                        Case{4, {8000, 10000, 12000, 14000, 16000, 32000, 64000, 100000, 2000, 4000}}}) {
    runner.reset();
    writeSettings("[settings]\nperformance_question=0\n");
    start();
    runner->engine().setCpuCount(c.cores);
    run("frames 1");
    for (double v : c.want) {
      run("click gui_general_bWaterMax");
      auto d = dump();
      EXPECT_EQ(d["state"]["water_count"], v) << c.cores << " cores";
      // The cast to int matters: std::to_string of the double would give "8000.000000", while the
      // file holds "8000".
      EXPECT_EQ(d["settings_file"]["water_count"], std::to_string(int(v)));
      EXPECT_EQ((*entity(d, "gui_general_bWaterMax"))["text"], std::to_string(int(v)));
      EXPECT_EQ(layerVisible(d, "Alert_layer"), v > 6000) << v;
    }
  }
}

// A press adds 2000 to whatever is stored and does not round to the grid: 7001, 9001, 11001,
// 13001, 15001. The fifth press would give 17001, which is above 16000, so it takes the wrap or
// the first large limit instead, and the odd 1 is gone.
TEST_F(Startup, LimitOffTheGridStaysOffUntilItWraps) {
  for (int cores : {2, 8}) {
    runner.reset();
    writeSettings("[settings]\nperformance_question=0\nwater_count=7001\n");
    start();
    runner->engine().setCpuCount(cores);
    run("frames 1\nclick gui_general_bWaterMax");
    EXPECT_EQ(dump()["state"]["water_count"], 9001);
    run("click gui_general_bWaterMax\nclick gui_general_bWaterMax\nclick gui_general_bWaterMax\nclick gui_general_bWaterMax");
    // 17001 is past the top of the small cycle; on a larger machine the next large limit follows.
    EXPECT_EQ(dump()["state"]["water_count"], cores >= 4 ? 32000 : 2000) << cores << " cores";
  }
}

TEST_F(Startup, HeldPressesOnTheLimitButtonReachTheLargeLimits) {
  // A limit of 16000 stored; a hand presses the button (held a few frames, then let go) twice.
  writeSettings("[settings]\nperformance_question=0\nwater_count=16000\n");
  start();
  runner->engine().setCpuCount(6);
  run("frames 1");
  // The dump is kept in a named variable because b points into it; a pointer into a temporary dump
  // would dangle after the statement.
  const nlohmann::json menu = dump();
  const nlohmann::json* b = entity(menu, "gui_general_bWaterMax");
  ASSERT_NE(b, nullptr);
  const std::string at = num(float((*b)["x"])) + " " + num(float((*b)["y"]));
  // However many frames the press is held, and even with a move on the same spot, it counts as one
  // step: 16000 to 32000, not on to 64000.
  run("press " + at + "\nframes 4\nmove " + at + "\nframes 2\nrelease\nframes 2");
  EXPECT_EQ(dump()["state"]["water_count"], 32000);
  run("press " + at + "\nframes 3\nrelease\nframes 1");
  auto d = dump();
  EXPECT_EQ(d["state"]["water_count"], 64000);
  EXPECT_EQ(d["settings_file"]["water_count"], "64000");
  EXPECT_EQ((*entity(d, "gui_general_bWaterMax"))["text"], "64000");
}

TEST_F(Startup, KindButtonCyclesLabelsAndStoredValues) {
  writeSettings("[settings]\nperformance_question=0\n");
  start();
  run("frames 1");
  // Starts from the default 256 and ends there again, so the five presses cover the whole cycle
  // including its wrap. The order of the kinds is not the order of their numbers.
  const std::pair<const char*, int> want[] = {{"Oil", 288}, {"Glue", 384}, {"Sand", 320}, {"Glue + Oil", 416}, {"Water", 256}};
  for (auto [label, flag] : want) {
    run("click gui_general_bWaterFlag");
    auto d = dump();
    EXPECT_EQ((*entity(d, "gui_general_bWaterFlag"))["text"], label);
    EXPECT_EQ(d["state"]["water_flag"], flag);
    EXPECT_EQ(d["settings_file"]["water_flag"], std::to_string(flag));
  }
}

// A stored 0 matches none of the button's kinds, so the first tap lands on the same kind as a tap
// from Water would.
TEST_F(Startup, UnknownStoredKindShowsLowerCaseWaterAndTheFirstTapSelectsOil) {
  writeSettings("[settings]\nperformance_question=0\nwater_flag=0\n");
  start();
  run("frames 1\nclick gui_general_bWaterFlag");
  auto d = dump();
  EXPECT_EQ((*entity(d, "gui_general_bWaterFlag"))["text"], "Oil");
  EXPECT_EQ(d["state"]["water_flag"], 288);
}

TEST_F(Startup, CaptionSwingsAndSwapsItsTexts) {
  writeSettings("[settings]\nperformance_question=0\n");
  start();
  // Returns a copy of the entity, made before the temporary dump is destroyed.
  auto caption = [&] { return *entity(dump(), "logic_draw_caption_AppName"); };
  float startX = caption()["startX"];
  // 150 / 0.8 is 187.5, so frame 188 is the first at the far end, and the turn has not been
  // flagged yet. With the 60 frames below the total is 248, just past the 242 of the first text,
  // so the second one is showing.
  run("frames 188");  // 150 px at 0.8 px a frame: the far end
  auto c = caption();
  EXPECT_GE(c["x"].get<float>(), startX + 149.5f);
  EXPECT_EQ(c["moveBack"], 0);
  run("frames 60");
  c = caption();
  EXPECT_EQ(c["moveBack"], 1);
  EXPECT_LT(c["x"].get<float>(), startX + 150);
  // Each text stays text_swapTime + 2 frames: 4 * 60 + 2.
  EXPECT_EQ(c["text_index"], 1);
  EXPECT_EQ(c["text"][1], "by Corvell");
}

TEST_F(Startup, AFullDiskKeepsTheSettingsFileWhileTheSessionKeepsItsChoice) {
  const std::string good = "[settings]\nperformance_question=0\nwater_count=8000\nsound=0\n";
  writeSettings(good);
  start();
  run("frames 1");
  dump();  // the log starts here
  {
    DiskFullAfter full(8);
    run("click gui_general_bWaterMax");
    // The press's frame handed the text over and went on: the disk's answer comes later.
    const nlohmann::json during = dump();
    for (const auto& l : during["log"]) EXPECT_EQ(l.get<std::string>().find("cannot write"), std::string::npos);
    run("click gui_general_bWaterMax");
    // Forces the pending write to meet the full disk before the block ends; otherwise it could be
    // tried once there is room again, and the test would prove nothing.
    runner->game().settings().flush();
  }
  EXPECT_EQ(readSettings(), good);
  auto d = dump();
  // Two presses from 8000: the failed writes do not roll the session back.
  EXPECT_EQ(d["state"]["water_count"], 12000);
  int told = 0;
  for (const auto& l : d["log"]) told += l.get<std::string>().find("cannot write configs.ini") != std::string::npos;
  // Two changes failed to reach the disk, but the log tells of it just once.
  EXPECT_EQ(told, 1);
  // With room again the next change stores what the session chose.
  run("click gui_general_bWaterMax");
  // 14000 is the session's 12000 plus one step; counting on from the file's 8000 would have given
  // 10000.
  EXPECT_NE(readSettings().find("water_count = 14000"), std::string::npos);
  EXPECT_NE(readSettings().find("sound = 0"), std::string::npos);
}

TEST_F(Startup, TheSettingsFileIsReadOnceAtStartUp) {
  writeSettings("[settings]\nperformance_question=0\nterrainTexture=76\n");
  start();
  run("frames 1");
  // Changed on disk while the game runs: the game goes on with what it read, and its next write
  // stores that.
  writeSettings("[settings]\nperformance_question=0\nterrainTexture=77\nwater_count=2000\n");
  run("click gui_general_bWaterMax");
  // One step up from the default 6000 in memory; had the new file been read, its 2000 would have
  // become 4000.
  EXPECT_EQ(dump()["state"]["water_count"], 8000);
  // The write replaces the whole file from memory: terrainTexture goes back to 76, water_count
  // follows the keys read at start, and the equals signs gain spaces.
  EXPECT_EQ(readSettings(), "[settings]\nperformance_question = 0\nterrainTexture = 76\nwater_count = 8000\n");
  run("click gui_general_bStartSandbox\nframes 2");
  // Entering the sandbox does not read the file again either.
  EXPECT_EQ(runner->game().state().terrainTexture, 76);
}

}  // namespace
}  // namespace tess::test
