#include "platform/services/AdService.h"

#include <cctype>

#include "platform/core/Log.h"

namespace tess {

bool ad_validPublisherId(const std::string& id) {
  if (id.size() != 32) return false;
  for (unsigned char c : id)
    if (!std::isxdigit(c)) return false;
  return true;
}

void AdService::init(const std::string& publisherId, int flag) {
  if (!ad_validPublisherId(publisherId)) {
    debugLog("ads: refusing publisher id " + publisherId);
    return;
  }
  debugLog("ads init " + publisherId + " " + std::to_string(flag));
  started_ = true;
  // The service fetches one ad of each kind as soon as it runs.
  video_.loading = inter_.loading = true;
}

bool AdService::show(AdKind kind) {
  Slot& s = slot(kind);
  if (!started_ || !s.cached) return false;
  s.cached = false;
  pending_.push_back({kind, AdEvent::Shown, 1});
  if (supply_ && supply_->clickShown(kind)) pending_.push_back({kind, AdEvent::Clicked, 1});
  // The stand-in draws nothing, so the viewer "closes" it at once; then the next one loads.
  pending_.push_back({kind, AdEvent::Hidden, 1});
  s.loading = true;
  return true;
}

void AdService::settle(AdKind kind) {
  Slot& s = slot(kind);
  if (s.retryIn > 0 && --s.retryIn == 0) s.loading = true;
  if (!s.loading || !supply_) return;
  const int answer = supply_->answerLoad(kind);
  if (answer < 0) return;
  s.loading = false;
  s.cached = answer == 1;
  if (!s.cached) s.retryIn = retryPolls_;
  pending_.push_back({kind, AdEvent::Cached, answer == 1 ? 1 : 0});
}

void AdService::poll(std::vector<AdNotification>& out) {
  out.clear();
  if (started_) {
    settle(AdKind::Video);
    settle(AdKind::Interstitial);
  }
  out.swap(pending_);
}

}  // namespace tess
