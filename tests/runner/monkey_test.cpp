// The monkey's own parts (tests/support/Monkey.h): a short game in-process that uses every kind
// of gesture and replays from its lines to the same state; the dialog checks its script carries,
// caught by a replay however the script is cut; and delta debugging that cuts a failing script
// down to the lines that matter. The long games themselves run as tessaly-monkey (the `monkey`
// entries).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/Monkey.h"

namespace tess::test {
namespace {

TEST(Monkey, AShortGameUsesEveryGestureAndItsLinesReplayToTheSameState) {
  MonkeyOptions o;
  o.seed = 31;
  o.frames = 6000;
  o.homeEvery = 1500;
  std::vector<uint64_t> hashes;  // each game's state when it ended
  std::vector<std::vector<std::string>> games;
  std::vector<uint64_t> seeds;
  std::vector<std::string> settings;
  o.onLifeEnd = [&](uint64_t seed, const std::string& s, const std::vector<std::string>& lines) {
    seeds.push_back(seed);
    settings.push_back(s);
    games.push_back(lines);
  };
  Runner* current = nullptr;
  o.onStart = [&](Runner& r) { current = &r; };
  o.hook = [&](Runner& r) {
    if (hashes.size() < games.size() + 1) hashes.resize(games.size() + 1);
    hashes[games.size()] = r.stateHash();
  };
  Monkey m(o);
  const std::optional<MonkeyFault> fault = m.play();
  ASSERT_FALSE(fault) << fault->kind << ": " << fault->detail;
  m.endLife();
  ASSERT_NE(current, nullptr);

  const MonkeyFigures& f = m.figures();
  EXPECT_GE(f.frames, o.frames);
  for (const char* kind : {"widget", "world-press", "drag", "element", "pan2", "pinch", "wheel", "key", "right-drag",
                           "dialog"})
    EXPECT_GT(f.gestureKinds.count(kind) ? f.gestureKinds.at(kind) : 0, 0) << kind;
  EXPECT_GE(f.panels.size(), 8u);
  EXPECT_GT(f.dialogAnswers, 0);
  EXPECT_FALSE(f.menuHeap.empty()) << "the monkey went home to the main menu";
  EXPECT_FALSE(f.placed.empty());
  EXPECT_GT(f.runningFrames, 0u);

  // Each game replays from its lines and settings to the state it ended in.
  ASSERT_EQ(games.size(), hashes.size());
  for (size_t i = 0; i < games.size(); ++i) {
    uint64_t replayed = 0;
    EXPECT_FALSE(replayLines(games[i], seeds[i], settings[i], [&](Runner& r) { replayed = r.stateHash(); }));
    EXPECT_EQ(replayed, hashes[i]) << "game " << i << " of " << games.size();
  }
}

// A question asked with the back key in the main menu, then a press held off its buttons while the
// script answers it: the check lines of the press report that a press off the buttons answered
// the dialog, in a replay as in play.
const std::vector<std::string> kAnsweredOffItsButtons = {
    "frames 2",  "answer yes",  "key Escape press", "frames 1", "key Escape release", "frames 2", "press 5 5",
    "# monkey dialog-press",    "frames 2",         "# monkey dialog-release", "answer no", "release",
    "frames 1",  "# monkey dialog-check"};

TEST(Monkey, TheScriptsDialogChecksHoldInAReplay) {
  // As written: the dialog was answered by the script, not by the press.
  std::optional<MonkeyFault> f = replayLines(kAnsweredOffItsButtons, 1);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->kind, "dialog-closed");
  // Without the answer the press off the buttons leaves the question open: no fault.
  std::vector<std::string> unanswered = kAnsweredOffItsButtons;
  unanswered.erase(std::find(unanswered.begin(), unanswered.end(), "answer no"));
  EXPECT_FALSE(replayLines(unanswered, 1));
  // Without the press the check has nothing to judge.
  std::vector<std::string> noPress = kAnsweredOffItsButtons;
  noPress.erase(std::find(noPress.begin(), noPress.end(), "press 5 5"));
  EXPECT_FALSE(replayLines(noPress, 1));
}

TEST(Monkey, DeltaDebuggingCutsAFailingScriptDownToWhatStillFails) {
  // A failure that needs two lines, in order, among many.
  std::vector<std::string> lines;
  for (int i = 0; i < 200; ++i) lines.push_back("frames " + std::to_string(i));
  lines[37] = "press 1 1";
  lines[151] = "release";
  int tries = 0;
  auto fails = [&](const std::vector<std::string>& c) {
    ++tries;
    const auto p = std::find(c.begin(), c.end(), "press 1 1");
    return p != c.end() && std::find(p, c.end(), "release") != c.end();
  };
  EXPECT_EQ(shrinkLines(lines, fails), (std::vector<std::string>{"press 1 1", "release"}));
  EXPECT_LT(tries, 200);
  // The budget of tries is kept, and what comes back still fails.
  tries = 0;
  const std::vector<std::string> cut = shrinkLines(lines, fails, 10);
  EXPECT_LE(tries, 10);
  EXPECT_TRUE(fails(cut));

  // In the game: the dialog fault's script cut down by replays keeps the lines it needs.
  const std::vector<std::string> small = shrinkLines(kAnsweredOffItsButtons, [](const std::vector<std::string>& c) {
    const std::optional<MonkeyFault> f = replayLines(c, 1);
    return f && f->kind == "dialog-closed";
  });
  for (const char* needed : {"press 5 5", "# monkey dialog-press", "# monkey dialog-release", "answer no", "release",
                             "# monkey dialog-check"})
    EXPECT_NE(std::find(small.begin(), small.end(), needed), small.end()) << needed;
  EXPECT_LT(small.size(), kAnsweredOffItsButtons.size());
}

}  // namespace
}  // namespace tess::test
