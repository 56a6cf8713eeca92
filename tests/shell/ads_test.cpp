// The ad controller over the local ad service: when a routine ad is due, that it is shown within a
// second of a scene start only when one is cached, the lost routine ad, the failed-load reports
// from the sixth in a row, and the analytics lines in the local log. A scripted ad supply plays
// the network.
#include <deque>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/scenes/MainMenu.h"
#include "shell/Ads.h"
#include "support/RunnerFixture.h"

namespace tess::test {
namespace {

/// The network as the test wants it: each kind answers its loads from a queue, then by a default.
class ScriptedSupply : public AdSupply {
 public:
  std::deque<int> video, inter;
  int videoDefault = -1, interDefault = -1;  ///< -1: no answer (pending)
  bool click = false;
  int answerLoad(AdKind k) override {
    std::deque<int>& q = k == AdKind::Video ? video : inter;
    if (q.empty()) return k == AdKind::Video ? videoDefault : interDefault;
    const int a = q.front();
    q.pop_front();
    return a;
  }
  bool clickShown(AdKind) override { return click; }
};

class Ads : public RunnerFixture {
 protected:
  ScriptedSupply supply;
  int seconds = 0;  ///< wall clock: seconds after the controller was made

  void SetUp() override {
    writeSettings("[settings]\nperformance_question=0\n");
    start();
    // The controller recorded the runner's clock at its creation; the test's clock carries on
    // from that moment.
    logic_ads& a = ads();
    const int base = ads_secondsOfDay(a.lastHour, a.lastMin, a.lastSec);
    runner->engine().services().setWallClock([this, base] {
      const int s = (base + seconds) % (24 * 3600);
      return WallTime{s / 3600, s / 60 % 60, s % 60};
    });
    service().setSupply(&supply);
    dump();  // the log from here on
  }
  void TearDown() override { service().setSupply(nullptr); }

  logic_ads& ads() { return *runner->engine().world().first<logic_ads>(); }
  AdService& service() { return runner->engine().services().ads(); }
  /// Debug lines since the last call.
  std::vector<std::string> log() { return dump()["log"].get<std::vector<std::string>>(); }
  static int count(const std::vector<std::string>& lines, const std::string& line) {
    return int(std::count(lines.begin(), lines.end(), line));
  }
  /// A scene change the way a person makes one: into the sandbox from the menu by a held press
  /// on its button, or back to the menu by the back key and a yes.
  void changeScene() {
    Engine& e = runner->engine();
    if (e.sceneName() == kSceneMainMenu) {
      gui_button* b = e.world().first<gui_general_bStartSandbox>();
      ASSERT_NE(b, nullptr);
      const Vec2 d = runner->worldToDisplay(Vec2{b->x, b->y}, -1);
      const std::string at = std::to_string(d.x) + " " + std::to_string(d.y);
      run("press " + at + "\nframes 3\nmove " + at + "\nframes 1\nrelease\nframes 1");
      ASSERT_EQ(e.sceneName(), kSceneSandbox);
    } else {
      run("key Backspace press\nframes 2\nkey Backspace release\nframes 1\nanswer yes\nframes 1");
      ASSERT_EQ(e.sceneName(), kSceneMainMenu);
    }
  }
  std::vector<std::string> analyticsFile() {
    std::ifstream f(dir.file("analytics.log"));
    std::vector<std::string> out;
    for (std::string l; std::getline(f, l);) out.push_back(l);
    return out;
  }
};

TEST_F(Ads, AtCreationTheControllerStartsTheServiceAndNothingIsDue) {
  const logic_ads& a = ads();
  EXPECT_TRUE(a.persistent);
  EXPECT_TRUE(service().started());
  EXPECT_EQ(a.adTimer, 250);
  EXPECT_EQ(a.adTimerOffset, -170);
  EXPECT_EQ(a.cycleAdShow, 1);
  EXPECT_EQ(a.showRoutineAd, 0);
  EXPECT_EQ(a.video_loadState + a.inter_loadState + a.errorVideo + a.errorInter, 0);
  // The same controller lives on across scenes.
  const Handle h = a.handle();
  changeScene();
  EXPECT_EQ(ads().handle(), h);
  EXPECT_EQ(count(log(), "Timer: 0 Wahr?: 0"), 1);
}

TEST_F(Ads, ARoutineAdIsDueMoreThanEightySecondsAfterStartUpByTheRunnersOwnClock) {
  // The runner's clock is its frames: 80 s is 80·R frames after the controller was made.
  service().setSupply(nullptr);
  runner->engine().services().setWallClock(nullptr);
  Runner& r = *runner;
  r.engine().services().setWallClock([&r] {
    const uint64_t s = 12 * 3600 + r.engine().frameCount() / R;
    return WallTime{int(s / 3600 % 24), int(s / 60 % 60), int(s % 60)};
  });
  r.frames(80 * R + 10 - int(r.engine().frameCount()));
  changeScene();  // at 80 s: not yet
  auto lines = log();
  EXPECT_EQ(count(lines, "Timer: 80 Wahr?: 0"), 1);
  EXPECT_EQ(count(lines, "Lost Routine Ad..."), 0);
  r.frames(R);
  changeScene();  // at 81 s: due, and nothing is cached (no ad network here): dropped
  lines = log();
  EXPECT_EQ(count(lines, "Lost Routine Ad..."), 1);
  EXPECT_EQ(count(lines, "analytics event Tessaly Tessaly_Lost Routine Ad"), 1);
  EXPECT_EQ(count(lines, "Timer: 81 Wahr?: 0"), 1);  // dropped before the line is written
  EXPECT_EQ(ads().showRoutineAd, 0);
  // Written to the local analytics log, never sent anywhere.
  EXPECT_EQ(count(analyticsFile(), "analytics event Tessaly Tessaly_Lost Routine Ad"), 1);
}

TEST_F(Ads, ACachedAdIsShownWithinASecondOfTheSceneStartWhereAdsCanShow) {
  service().setCanShow(true);
  supply.videoDefault = 1;
  supply.click = true;
  run("frames 1");
  auto lines = log();
  EXPECT_EQ(count(lines, "Video cached...1"), 1);
  EXPECT_EQ(ads().video_loadState, 1);
  EXPECT_EQ(ads().inter_loadState, 0);

  seconds = 100;
  changeScene();
  EXPECT_EQ(count(log(), "Timer: 100 Wahr?: 1"), 1);
  EXPECT_EQ(ads().showRoutineAd, 1);
  int frames = 0;
  std::vector<std::string> seen;
  while (ads().showRoutineAd && frames < 2 * R) {
    run("frames 1");
    ++frames;
  }
  EXPECT_LE(frames, R);  // the check runs once a second
  seen = log();
  run("frames 1");  // the service's reports of the show arrive at the next poll
  for (const std::string& l : log()) seen.push_back(l);
  EXPECT_EQ(count(seen, "Ad"), 1);
  EXPECT_EQ(count(seen, "analytics event Tessaly Tessaly_RoutineAdd"), 1);
  EXPECT_EQ(count(seen, "Video shown..."), 1);
  EXPECT_EQ(count(seen, "Video clicked..."), 1);
  EXPECT_EQ(count(seen, "Video hidden..."), 1);
  EXPECT_EQ(count(seen, "Video cached...1"), 1);  // the service loaded the next one
  EXPECT_EQ(ads().adTimerOffset, 10);
  EXPECT_EQ(ads().lastMin * 60 + ads().lastSec, (ads_secondsOfDay(12, 0, 0) + 100) % 3600);

  // From now on an ad is due more than 260 s after the last one.
  seconds = 100 + 260;
  changeScene();
  EXPECT_EQ(ads().showRoutineAd, 0);
  seconds = 100 + 261;
  changeScene();
  EXPECT_EQ(ads().showRoutineAd, 1);
  run("frames " + std::to_string(R + 1));
  EXPECT_EQ(count(log(), "Ad"), 1);
}

TEST_F(Ads, WithOnlyAnInterstitialCachedTheInterstitialIsShown) {
  service().setCanShow(true);
  supply.interDefault = 1;
  run("frames 1");
  ASSERT_EQ(ads().inter_loadState, 1);
  seconds = 90;
  changeScene();
  run("frames " + std::to_string(R + 2));
  auto lines = log();
  EXPECT_EQ(count(lines, "Inter shown..."), 1);
  EXPECT_EQ(count(lines, "Inter hidden..."), 1);
  EXPECT_EQ(count(lines, "Video shown..."), 0);
  EXPECT_EQ(count(lines, "analytics event Tessaly Tessaly_RoutineAdd"), 1);
}

TEST_F(Ads, ADueAdWithNothingCachedIsDroppedAndALaterCacheShowsNothing) {
  service().setCanShow(true);
  seconds = 85;
  changeScene();
  EXPECT_EQ(ads().showRoutineAd, 0);
  EXPECT_EQ(count(log(), "Lost Routine Ad..."), 1);
  supply.videoDefault = 1;  // cached just after the scene start: too late for it
  run("frames " + std::to_string(2 * R));
  EXPECT_EQ(ads().video_loadState, 1);
  auto lines = log();
  EXPECT_EQ(count(lines, "Ad"), 0);
  EXPECT_EQ(count(lines, "Video shown..."), 0);
  EXPECT_TRUE(service().cached(AdKind::Video));
}

TEST_F(Ads, WhereAdsCannotShowADueAdIsNeverShown) {
  ASSERT_FALSE(service().canShow());  // not Android
  supply.videoDefault = 1;
  run("frames 1");
  seconds = 200;
  changeScene();
  run("frames " + std::to_string(R + 2));
  EXPECT_EQ(count(log(), "Video shown..."), 0);
  EXPECT_TRUE(service().cached(AdKind::Video));
}

TEST_F(Ads, TheTimeSinceTheLastAdRunsOnAcrossMidnight) {
  logic_ads& a = ads();
  a.lastHour = 23;
  a.lastMin = 59;
  a.lastSec = 30;
  runner->engine().services().setWallClock([] { return WallTime{0, 0, 20}; });
  EXPECT_EQ(a.elapsedSeconds(), 50);  // not the 86350 of the plain difference
  changeScene();
  EXPECT_EQ(a.showRoutineAd, 0);
  EXPECT_EQ(count(log(), "Lost Routine Ad..."), 0);
  runner->engine().services().setWallClock([] { return WallTime{0, 1, 41}; });
  EXPECT_EQ(a.elapsedSeconds(), 131);
  changeScene();
  EXPECT_EQ(count(log(), "Lost Routine Ad..."), 1);  // 131 s: due (80 after start-up)
}

TEST_F(Ads, FailedLoadsAreReportedFromTheSixthInARow) {
  service().setRetryPolls(1);  // the service tries again at once: one failure a frame
  struct Kind {
    AdKind kind;
    std::deque<int> ScriptedSupply::*queue;
    const char* event;
    const char* line;
    int logic_ads::*errors;
  } kinds[] = {{AdKind::Video, &ScriptedSupply::video, "analytics event Tessaly Tessaly_Video load fail", "Video cached...0",
                &logic_ads::errorVideo},
               {AdKind::Interstitial, &ScriptedSupply::inter, "analytics event Tessaly Tessaly_Inter load fail", "Inter cached...0",
                &logic_ads::errorInter}};
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.event);
    // Eight failures, a success, then six more failures.
    std::deque<int>& q = supply.*k.queue;
    q = {0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0};
    std::vector<int> reportedAfter;
    int failures = 0;
    while (!q.empty()) {
      const bool fails = q.front() == 0;
      run("frames 1");
      const auto lines = log();
      if (fails) {
        ++failures;
        EXPECT_EQ(count(lines, k.line), 1);
        if (count(lines, k.event) == 1) reportedAfter.push_back(failures);
      } else {
        failures = 0;
        EXPECT_EQ(ads().*k.errors, 0);
        // A cached ad stops the loads until it is shown; showing it starts the next.
        EXPECT_TRUE(service().show(k.kind));
      }
    }
    EXPECT_EQ(reportedAfter, (std::vector<int>{6, 7, 8, 6}));
    EXPECT_EQ(ads().*k.errors, 6);
  }
  EXPECT_EQ(count(analyticsFile(), "analytics event Tessaly Tessaly_Video load fail"), 4);
}

}  // namespace
}  // namespace tess::test
