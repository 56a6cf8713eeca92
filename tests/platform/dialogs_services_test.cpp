// In-game dialogs (asynchronous answers reach every entity with their id; modal ones pause the
// game; a tap on a button answers) and the services (analytics to a local file, web addresses only).
#include <gtest/gtest.h>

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
  void onDialog(const DialogAnswer& a) override { heard.push_back(a); }
  void onMain() override { ++mains; }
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

}  // namespace
}  // namespace tess
