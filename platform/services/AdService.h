#pragma once
// The advertising service: interstitial and video ads that the service loads by itself, that the
// game shows when one is cached, and that report back asynchronously with a notification kind
// and a value. This build has no advertising network: the service is a local stand-in with the
// interface of the real one. Its loads are answered by an ad supply; with none installed (the
// desktop game) a load stays pending for ever, as an offline device's would, so nothing is ever
// cached and nothing is shown. Tests and developer tools install a supply to play the network.
// Nothing here touches the network.
#include <string>
#include <vector>

#include "platform/core/Types.h"

namespace tess {

/// The two kinds of full-screen ad.
enum class AdKind { Video, Interstitial };

/// What the service reports.
enum class AdEvent { Cached, Shown, Hidden, Clicked };

/// One report of the service: about which kind, what happened and its value (for Cached:
/// 1 = an ad is ready, anything else = the load failed).
struct AdNotification {
  AdKind kind = AdKind::Video;
  AdEvent event = AdEvent::Cached;
  int value = 0;
};

/// Plays the ad network for the stand-in: answers its load requests.
class AdSupply {
 public:
  virtual ~AdSupply() = default;
  /// Answer to a pending load of `kind`, asked once a poll: 1 filled, 0 failed, -1 no answer yet.
  virtual int answerLoad(AdKind kind) = 0;
  /// An ad of `kind` is on screen; true when the viewer clicks it (asked once, at the show).
  virtual bool clickShown(AdKind /*kind*/) { return false; }
};

/// The advertising service (local stand-in).
class AdService {
 public:
  /// Starts the service with the publisher id (32 hexadecimal digits) and a flag; it then loads
  /// one ad of each kind by itself. A malformed id is logged and the service stays off.
  void init(const std::string& publisherId, int flag);
  bool started() const { return started_; }
  /// True when an ad of `kind` is cached and ready to show.
  bool cached(AdKind kind) const { return slot(kind).cached; }
  /// Shows the cached ad of `kind`: it reports shown and, when the viewer closes it, hidden; then
  /// the service loads the next one. Nothing (false) when none is cached.
  bool show(AdKind kind);
  /// True where full-screen ads can be shown at all (Android); the stand-in can be told so.
  bool canShow() const { return canShow_; }
  void setCanShow(bool on) { canShow_ = on; }
  /// Who answers the loads (nullptr: nobody, loads stay pending). Not owned.
  void setSupply(AdSupply* supply) { supply_ = supply; }

  /// Once a frame: settles pending loads with the supply and hands over, in order, everything
  /// reported since the last poll. `out` is cleared first.
  void poll(std::vector<AdNotification>& out);

  /// A failed load is tried again after this many polls, by default half a minute of frames
  /// (the real service retries by itself); at least 1.
  void setRetryPolls(int polls) { retryPolls_ = polls < 1 ? 1 : polls; }
  static constexpr int kRetryPolls = 30 * R;

 private:
  struct Slot {
    bool cached = false;
    bool loading = false;
    int retryIn = 0;  ///< polls until the next load after a failure (0: none scheduled)
  };
  Slot& slot(AdKind k) { return k == AdKind::Video ? video_ : inter_; }
  const Slot& slot(AdKind k) const { return k == AdKind::Video ? video_ : inter_; }
  void settle(AdKind k);

  Slot video_, inter_;
  bool started_ = false;
#ifdef __ANDROID__
  bool canShow_ = true;
#else
  bool canShow_ = false;
#endif
  AdSupply* supply_ = nullptr;
  int retryPolls_ = kRetryPolls;
  std::vector<AdNotification> pending_;
};

/// True when `id` is a publisher id as the service takes it: 32 hexadecimal digits.
bool ad_validPublisherId(const std::string& id);

}  // namespace tess
