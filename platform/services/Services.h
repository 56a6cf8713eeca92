#pragma once
// Platform services: analytics (events and screen views go to the debug log and a local file,
// never to the network) and opening a web address in the system browser.
#include <string>
#include <vector>

namespace tess {

class Services {
 public:
  /// Where analytics lines are appended (empty: log only).
  void setAnalyticsFile(std::string path) { analyticsFile_ = std::move(path); }
  void analyticsInit(const std::string& trackingId);
  void analyticsEvent(const std::string& category, const std::string& action);
  void analyticsScreenView(const std::string& name);
  /// Opens an http(s) address; anything else is refused (logged). `dryRun` only records it.
  bool openUrl(const std::string& url);
  void setDryRun(bool on) { dryRun_ = on; }
  /// What was reported, in order (for tests and the dump).
  const std::vector<std::string>& reported() const { return reported_; }

 private:
  void record(const std::string& line);
  std::string analyticsFile_;
  std::vector<std::string> reported_;
  bool dryRun_ = false;
};

}  // namespace tess
