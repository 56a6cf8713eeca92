/*
 * Turns the advertising service's reports into one load flag per ad kind and uses them to place
 * routine ads. onBegin() polls the service and updates the flags and failure counts. A scene start
 * compares the wall clock with the last recorded time and raises showRoutineAd, or drops it again
 * when neither flag is set. Timer 1 then acts on what is left: it calls ads_showAd(), lowers
 * showRoutineAd and restarts the interval.
 */
#include "shell/Ads.h"

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"

// The publisher id of the advertising service is a setting of the build.
#ifndef TESSALY_AD_PUBLISHER_ID
#define TESSALY_AD_PUBLISHER_ID "0123456789abcdef0123456789abcdef"
#endif

namespace tess {

namespace {
constexpr const char* kCategory = "Tessaly";
constexpr int kDaySeconds = 24 * 60 * 60;
/// Failed loads in a row that go unreported; the next ones are reported each time.
constexpr int kQuietFailures = 5;
}  // namespace

void logic_ads::onCreate() {
  GameObject::onCreate();
  persistent = true;
  video_loadState = inter_loadState = 0;
  cycleAdShow = 1;
  showRoutineAd = 0;
  adTimer = 250;
  adTimerOffset = 80 - 250;
  errorVideo = errorInter = 0;
  recordNow();
  // poll() swaps this vector with the service's pending list, so the two buffers change places at
  // each poll and the reserved room passes to the service at the first one.
  notes_.reserve(16);
  engine().services().ads().init(TESSALY_AD_PUBLISHER_ID, 0);
  timer[1] = cycleAdShow * R;
}

void logic_ads::recordNow() {
  const WallTime t = engine().services().wallClock();
  lastHour = t.hour;
  lastMin = t.minute;
  lastSec = t.second;
}

void logic_ads::event(const char* action) { engine().services().analyticsEvent(kCategory, action); }

int logic_ads::elapsedSeconds() const {
  const WallTime t = engine().services().wallClock();
  // Times of day: a span that crosses midnight is the difference the other way round the clock.
  const int d = std::abs(ads_secondsOfDay(t.hour, t.minute, t.second) - ads_secondsOfDay(lastHour, lastMin, lastSec));
  // Last ad at 23:59:50 and now 00:00:20: the seconds of day are 86390 and 20, d is 86370, and
  // 86400 - 86370 gives the true 30.
  return std::min(d, kDaySeconds - d);
}

// --- the service's reports ------------------------------------------------------------------

void logic_ads::onBegin() {
  GameObject::onBegin();
  engine().services().ads().poll(notes_);
  for (const AdNotification& n : notes_) handleNotification(n);
}

void logic_ads::handleNotification(const AdNotification& n) {
  const bool video = n.kind == AdKind::Video;
  const char* kind = video ? "Video" : "Inter";
  switch (n.event) {
    case AdEvent::Cached: {
      int& loaded = video ? video_loadState : inter_loadState;
      int& errors = video ? errorVideo : errorInter;
      // Only a success resets the count, so failures 1 to 5 in a row stay quiet and the 6th and
      // later ones send an event. A failure leaves the loaded flag alone.
      if (n.value == 1) {
        loaded = 1;
        errors = 0;
      } else if (++errors > kQuietFailures) {
        event(video ? "Tessaly_Video load fail" : "Tessaly_Inter load fail");
      }
      debugLog(std::string(kind) + " cached..." + std::to_string(n.value));
      break;
    }
    case AdEvent::Shown: debugLog(std::string(kind) + " shown..."); break;
    case AdEvent::Hidden: debugLog(std::string(kind) + " hidden..."); break;
    case AdEvent::Clicked: debugLog(std::string(kind) + " clicked..."); break;
  }
}

// --- routine ads ------------------------------------------------------------------------------

void logic_ads::onSceneStart() {
  GameObject::onSceneStart();
  checkRoutineAd();
}

void logic_ads::checkRoutineAd() {
  const int elapsed = elapsedSeconds();
  // The comparison is strict: at first the sum is 250 - 170 = 80, so 81 seconds are needed. Once
  // raised, the flag stays up until an ad is handled or dropped.
  if (elapsed > adTimer + adTimerOffset) showRoutineAd = 1;
  if (showRoutineAd == 1 && !video_loadState && !inter_loadState) {
    event("Tessaly_Lost Routine Ad");
    debugLog("Lost Routine Ad...");
    // The recorded time is not renewed here, so the next scene start measures from the same moment
    // and can find an ad due again at once.
    showRoutineAd = 0;
  }
  debugLog("Timer: " + std::to_string(elapsed) + " Wahr?: " + std::to_string(showRoutineAd));
}

void logic_ads::onTimer(int index) {
  GameObject::onTimer(index);
  if (index != 1) return;
  // Set again before the early return; otherwise the checks would end at the first one that finds
  // nothing to do.
  timer[1] = cycleAdShow * R;
  if (showRoutineAd != 1 || (!video_loadState && !inter_loadState)) return;
  ads_showAd(*this);
  showRoutineAd = 0;
  recordNow();
  adTimerOffset = 10;
  event("Tessaly_RoutineAdd");
  debugLog("Ad");
}

void ads_showAd(logic_ads& ads) {
  AdService& service = ads.engine().services().ads();
  if (!service.canShow()) return;
  if (ads.video_loadState) {
    // Stays 0 until a later Cached report with value 1; the Shown and Hidden reports that follow
    // do not touch it.
    ads.video_loadState = 0;
    service.show(AdKind::Video);
  } else if (ads.inter_loadState) {
    ads.inter_loadState = 0;
    service.show(AdKind::Interstitial);
  }
}

void logic_ads::dump(nlohmann::json& out) const {
  GameObject::dump(out);
  out["video_loadState"] = video_loadState;
  out["inter_loadState"] = inter_loadState;
  out["cycleAdShow"] = cycleAdShow;
  out["lastSec"] = lastSec;
  out["lastMin"] = lastMin;
  out["lastHour"] = lastHour;
  out["showRoutineAd"] = showRoutineAd;
  out["adTimer"] = adTimer;
  out["adTimerOffset"] = adTimerOffset;
  out["errorVideo"] = errorVideo;
  out["errorInter"] = errorInter;
}

}  // namespace tess
