// In-game dialogs (asynchronous answers reach every entity with their id; modal ones pause the
// game; a tap on a button answers) and the services (analytics to a local file, web addresses only).
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/app/Engine.h"
#include "platform/core/Log.h"
#include "support/TempDir.h"

namespace tess {
namespace {

struct Listener : Entity {
  std::vector<DialogAnswer> heard;
  int mains = 0;
  int pressesSeen = 0, heldFrames = 0, actingReleases = 0, voidedReleases = 0, keysSeen = 0;
  void onDialog(const DialogAnswer& a) override { heard.push_back(a); }
  void onMain() override {
    ++mains;
    const PointerState& p = engine().input().pointer();
    pressesSeen += p.pressed;
    heldFrames += p.down;
    actingReleases += p.tapReleased();
    voidedReleases += p.released && p.voided;
    keysSeen += engine().input().keyReleased(Key::Backspace) + engine().input().keyReleased(Key::Escape);
  }
};

struct DialogsFixture : ::testing::Test {
  test::TempDir dir;
  std::unique_ptr<Engine> engine;
  Listener* a = nullptr;
  Listener* b = nullptr;
  void SetUp() override {
    setLogToStderr(false);
    EngineConfig cfg;
    cfg.configDir = dir.path();
    cfg.assetDir = dir.path();
    cfg.audioDevice = false;
    cfg.dryRunServices = true;
    engine = std::make_unique<Engine>(cfg);
    engine->loadAssets();
    engine->registry().add<Listener, Entity>("listener");
    engine->addScene(SceneDef{"s", kDisplayW, kDisplayH, [this](Engine& e) {
                                a = e.world().create<Listener>(0, 0);
                                b = e.world().create<Listener>(0, 0);
                              }});
    engine->gotoScene("s");
  }
  void TearDown() override { setLogToStderr(true); }
  void frame() {
    engine->frame();
    engine->input().newFrame();
  }
};

TEST_F(DialogsFixture, AnswersArriveNextFrameAtEveryEntityWithTheirIds) {
  int q = engine->dialogs().ask("Sure?");
  int m = engine->dialogs().message("Saved");
  EXPECT_NE(q, m);
  frame();
  EXPECT_TRUE(a->heard.empty());
  engine->dialogs().answer(q, false);
  engine->dialogs().answerOldest(true);  // the message: acknowledged
  EXPECT_TRUE(a->heard.empty());         // nothing is delivered mid-frame
  frame();
  ASSERT_EQ(a->heard.size(), 2u);
  ASSERT_EQ(b->heard.size(), 2u);
  EXPECT_EQ(a->heard[0].id, q);
  EXPECT_EQ(a->heard[0].status, 0);
  EXPECT_EQ(a->heard[1].id, m);
  EXPECT_EQ(a->heard[1].status, 1);
  EXPECT_FALSE(engine->dialogs().answerOldest(true));  // none left
}

TEST_F(DialogsFixture, ATapOnTheButtonsAnswersAndTheTapDoesNotReachTheGame) {
  int q = engine->dialogs().ask("Quit?");
  frame();
  Rect yes = engine->dialogs().yesButton();
  Input& in = engine->input();
  in.pointerPress(yes.x + 5, yes.y + 5);
  in.pointerRelease(yes.x + 5, yes.y + 5);
  frame();
  EXPECT_FALSE(in.pointer().released);
  frame();
  ASSERT_EQ(a->heard.size(), 1u);
  EXPECT_EQ(a->heard[0].id, q);
  EXPECT_EQ(a->heard[0].status, 1);
  // A tap beside the buttons leaves a question open.
  engine->dialogs().ask("Again?");
  frame();
  in.pointerPress(5, 5);
  in.pointerRelease(5, 5);
  frame();
  EXPECT_TRUE(engine->dialogs().anyOpen());
}

// A person's tap: pressed in one frame, held for some, released in a later one.
TEST_F(DialogsFixture, APressHeldAnyNumberOfFramesAndReleasedOnTheSameButtonAnswers) {
  Input& in = engine->input();
  for (int held : {1, 4, 9}) {
    for (bool yes : {true, false}) {
      SCOPED_TRACE("held " + std::to_string(held) + (yes ? " on yes" : " on no"));
      a->heard.clear();
      int q = engine->dialogs().ask("Keep it?");
      frame();
      Rect button = yes ? engine->dialogs().yesButton() : engine->dialogs().noButton();
      in.pointerPress(button.x + 10, button.y + 10);
      for (int i = 0; i < held; ++i) {
        frame();
        in.pointerMove(button.x + 10 + float(i), button.y + 12);  // a finger never keeps still
      }
      EXPECT_TRUE(engine->dialogs().anyOpen());  // nothing is answered before the release
      in.pointerRelease(button.x + button.w - 5, button.y + button.h - 5);
      frame();
      frame();
      ASSERT_EQ(a->heard.size(), 1u);
      EXPECT_EQ(a->heard[0].id, q);
      EXPECT_EQ(a->heard[0].status, yes ? 1 : 0);
    }
  }
  // The game saw neither these presses nor their releases.
  EXPECT_EQ(a->pressesSeen, 0);
  EXPECT_EQ(a->heldFrames, 0);
  EXPECT_EQ(a->actingReleases, 0);
}

TEST_F(DialogsFixture, APressThatEndsOnAnotherButtonOrOutsideAnswersNothing) {
  Input& in = engine->input();
  engine->dialogs().ask("Keep it?");
  frame();
  const Rect yes = engine->dialogs().yesButton(), no = engine->dialogs().noButton();
  struct Case {
    const char* what;
    Vec2 from, to;
  } cases[] = {
      {"yes to no", {yes.x + 5, yes.y + 5}, {no.x + 5, no.y + 5}},
      {"no to yes", {no.x + 5, no.y + 5}, {yes.x + 5, yes.y + 5}},
      {"yes to outside", {yes.x + 5, yes.y + 5}, {20, 20}},
      {"outside to yes", {20, 20}, {yes.x + 5, yes.y + 5}},
      {"card to no", {kDisplayW / 2.0f, kDisplayH / 2.0f - 60}, {no.x + 5, no.y + 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    in.pointerPress(c.from.x, c.from.y);
    frame();
    frame();
    in.pointerMove(c.to.x, c.to.y);
    frame();
    in.pointerRelease(c.to.x, c.to.y);
    frame();
    frame();
    EXPECT_TRUE(engine->dialogs().anyOpen());
    EXPECT_TRUE(a->heard.empty());
  }
  // A press held when the dialog opened does not answer it either.
  engine->dialogs().answerOldest(false);
  frame();
  a->heard.clear();
  a->voidedReleases = 0;
  in.pointerPress(yes.x + 5, yes.y + 5);
  frame();
  engine->dialogs().ask("Now?");
  frame();
  frame();
  in.pointerRelease(yes.x + 5, yes.y + 5);
  frame();
  EXPECT_TRUE(engine->dialogs().anyOpen());
  // For the game that press ended when the dialog took it: no hold, and a release that acts nowhere.
  EXPECT_EQ(a->actingReleases, 0);
  EXPECT_EQ(a->voidedReleases, 1);
}

TEST_F(DialogsFixture, TheBackKeyAnswersNoAndCancelsAndTheGameNeverSeesIt) {
  Input& in = engine->input();
  auto stroke = [&](Key k) {
    in.keyPress(k);
    frame();
    in.keyRelease(k);
    frame();
    frame();
  };
  int q = engine->dialogs().ask("Restart ?");
  frame();
  stroke(Key::Backspace);
  ASSERT_EQ(a->heard.size(), 1u);
  EXPECT_EQ(a->heard[0].id, q);
  EXPECT_EQ(a->heard[0].status, 0);
  q = engine->dialogs().ask("End Game?", "Quit", "Stay");
  frame();
  stroke(Key::Escape);
  ASSERT_EQ(a->heard.size(), 2u);
  EXPECT_EQ(a->heard[1].status, 0);
  // A message has one button; back answers as that button.
  int m = engine->dialogs().message("requires a restart!");
  frame();
  stroke(Key::Backspace);
  ASSERT_EQ(a->heard.size(), 3u);
  EXPECT_EQ(a->heard[2].id, m);
  EXPECT_EQ(a->heard[2].status, 1);
  // In a prompt Backspace edits the text and Escape cancels.
  std::string got = "untouched";
  engine->dialogs().prompt("Command: ", "abc", [&](const std::string& t) { got = t; });
  frame();
  stroke(Key::Backspace);
  ASSERT_TRUE(engine->dialogs().anyOpen());
  EXPECT_EQ(engine->dialogs().open()[0].value, "ab");
  stroke(Key::Escape);
  EXPECT_FALSE(engine->dialogs().anyOpen());
  EXPECT_EQ(got, "untouched");
  EXPECT_EQ(a->keysSeen, 0);  // not one of these strokes reached the game
  // A stroke that began before the question opened does not answer it.
  in.keyPress(Key::Backspace);
  frame();
  engine->dialogs().ask("Sure?");
  frame();
  in.keyRelease(Key::Backspace);
  frame();
  EXPECT_TRUE(engine->dialogs().anyOpen());
}

TEST_F(DialogsFixture, ModalDialogsPauseTheGameAndThePromptReturnsTypedText) {
  frame();
  int before = a->mains;
  engine->dialogs().blockingMessage("Developer guard");
  frame();
  frame();
  EXPECT_EQ(a->mains, before);
  engine->dialogs().answerOldest(true);
  frame();
  EXPECT_EQ(a->mains, before + 1);
  EXPECT_TRUE(a->heard.empty());  // blocking kinds have no asynchronous answer

  std::string got = "untouched";
  engine->dialogs().prompt("Command: ", "", [&](const std::string& t) { got = t; });
  engine->input().text("spawn");
  engine->input().keyPress(Key::Backspace);
  frame();
  engine->input().keyPress(Key::Enter);
  frame();
  EXPECT_EQ(got, "spaw");
  std::string cancelled = "none";
  engine->dialogs().prompt("Command: ", "x", [&](const std::string& t) { cancelled = t; });
  engine->dialogs().answerOldest(false);
  EXPECT_EQ(cancelled, "none");
}

TEST(Services, AnalyticsGoesToTheLogAndALocalFileAndOnlyWebAddressesOpen) {
  setLogToStderr(false);
  test::TempDir dir;
  Services s;
  s.setDryRun(true);
  s.setAnalyticsFile(dir.file("analytics.log"));
  s.analyticsEvent("Tessaly", "Tessaly_GameStart");
  s.analyticsScreenView("tessaly_room_sandbox");
  std::ifstream f(dir.file("analytics.log"));
  std::string l1, l2;
  std::getline(f, l1);
  std::getline(f, l2);
  EXPECT_EQ(l1, "analytics event Tessaly Tessaly_GameStart");
  EXPECT_EQ(l2, "analytics screen tessaly_room_sandbox");
  EXPECT_TRUE(s.openUrl("https://example.org/imprint"));
  for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "/bin/sh", "https://x.org/a b", ""})
    EXPECT_FALSE(s.openUrl(bad)) << bad;
  setLogToStderr(true);
}

TEST(Services, TheAnalyticsFileStaysUnderItsLimitAndKeepsOneOlderFile) {
  setLogToStderr(false);
  test::TempDir dir;
  const std::string log = dir.file("analytics.log"), older = dir.file("analytics.log.1");
  auto slurp = [](const std::string& p) {
    std::ifstream f(p);
    return std::string(std::istreambuf_iterator<char>(f), {});
  };
  // A file a few bytes short of the limit (years of starts), and an older one from before.
  const std::string full(Services::kMaxAnalyticsBytes - 10, 'x');
  { std::ofstream(log) << full; }
  { std::ofstream(older) << "oldest\n"; }
  Services s;
  s.setAnalyticsFile(log);
  s.analyticsEvent("Tessaly", "Tessaly_GameStart");  // would take it past the limit
  EXPECT_EQ(slurp(older), full);
  EXPECT_EQ(slurp(log), "analytics event Tessaly Tessaly_GameStart\n");
  s.analyticsScreenView("tessaly_room_sandbox");
  EXPECT_EQ(slurp(log), "analytics event Tessaly Tessaly_GameStart\nanalytics screen tessaly_room_sandbox\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
  setLogToStderr(true);
}

TEST(Services, TheAnalyticsFileIsOnlyEverARegularFileOfItsOwn) {
  // A link planted at the file's name is not written through (nor is what it points to renamed);
  // a pipe or a folder there neither holds the game up nor takes a line. The events still reach
  // the log.
  setLogToStderr(false);
  test::TempDir dir;
  const std::string log = dir.file("analytics.log"), victim = dir.file("victim.txt");
  const std::string huge(Services::kMaxAnalyticsBytes + 1, 'v');
  struct Case {
    const char* name;
    std::string victimText;
    void (*make)(const std::string& at, const std::string& to);
  };
  const Case cases[] = {
      {"a link", "precious\n", [](const std::string& at, const std::string& to) { std::filesystem::create_symlink(to, at); }},
      {"a link to a file over the limit", huge,
       [](const std::string& at, const std::string& to) { std::filesystem::create_symlink(to, at); }},
      {"a pipe", "", [](const std::string& at, const std::string&) { mkfifo(at.c_str(), 0600); }},
      {"a folder", "", [](const std::string& at, const std::string&) { std::filesystem::create_directory(at); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    { std::ofstream(victim, std::ios::binary) << c.victimText; }
    c.make(log, victim);
    Services s;
    s.setAnalyticsFile(log);
    takeLogLines();
    s.analyticsEvent("Tessaly", "Tessaly_GameStart");
    EXPECT_EQ(takeLogLines(), std::vector<std::string>{"analytics event Tessaly Tessaly_GameStart"});
    std::ifstream f(victim, std::ios::binary);
    EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(f), {}) == c.victimText);  // not printed: it may be huge
    EXPECT_FALSE(std::filesystem::exists(log + ".1"));
    std::filesystem::remove_all(log);
  }
  setLogToStderr(true);
}

}  // namespace
}  // namespace tess
