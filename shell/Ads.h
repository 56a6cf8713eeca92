#pragma once
// logic_ads: the ad controller. Created once at start-up, it lives across scene changes. It
// follows the advertising service's reports (which ad kinds are cached, how many loads failed in
// a row), decides at every scene start whether a routine ad is due (more than 80 seconds after
// start-up at first, then more than 260 seconds after the last ad), and within about a second of
// that scene start shows one if one is cached. A due ad with nothing cached is dropped and
// reported. Ads appear only where the platform can show them (Android).
#include "core/GameObject.h"
#include "platform/services/AdService.h"

namespace tess {

/// The ad controller singleton.
class logic_ads : public GameObject {
 public:
  int video_loadState = 0;  ///< 1: a video ad is cached and ready
  int inter_loadState = 0;  ///< 1: an interstitial ad is cached and ready
  int cycleAdShow = 1;      ///< seconds between two checks whether a due ad can be shown
  int lastSec = 0, lastMin = 0, lastHour = 0;  ///< wall-clock time of the last ad (or of creation)
  int showRoutineAd = 0;    ///< 1: a routine ad is due
  int adTimer = 250;        ///< base interval between routine ads, seconds
  int adTimerOffset = 80 - 250;  ///< added to adTimer; 10 once an ad has been shown
  int errorVideo = 0, errorInter = 0;  ///< consecutive failed loads of each kind

  void onCreate() override;
  void onBegin() override;
  void onTimer(int index) override;
  void onSceneStart() override;
  void dump(nlohmann::json& out) const override;

  /// At every scene start: is a routine ad due, and can it be shown at all?
  void checkRoutineAd();
  /// Handles one report of the advertising service.
  void handleNotification(const AdNotification& n);
  /// Seconds on the wall clock since the last ad (or creation), at most half a day apart.
  int elapsedSeconds() const;

 private:
  void recordNow();
  void event(const char* action);
  std::vector<AdNotification> notes_;
};

/// Shows a cached ad where the platform can (a video first, else an interstitial) and marks it
/// used; nothing elsewhere.
void ads_showAd(logic_ads& ads);

/// Seconds into the day of a wall-clock time.
inline int ads_secondsOfDay(int hour, int minute, int second) { return hour * 60 * 60 + minute * 60 + second; }

}  // namespace tess
