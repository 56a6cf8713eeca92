#pragma once
// Platform services: analytics (events and screen views go to the debug log and a local file,
// never to the network), the advertising service (a local stand-in, see AdService.h), the wall
// clock, and opening a web address in the system browser. The local analytics file stays under
// kMaxAnalyticsBytes: a line that would take it past goes to a fresh file, and the full one
// becomes the file's name + ".1" (replacing the one before), so two files at most are kept. Only
// a regular file of that name is written: a link, a pipe or a folder there takes no line.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/services/AdService.h"

namespace tess {

/// A time of day on the wall clock.
struct WallTime {
  int hour = 0, minute = 0, second = 0;
};

class Services {
 public:
  /// The advertising service.
  AdService& ads() { return ads_; }
  /// The local time of day; a test can put a clock of its own in place (nullptr: the real one).
  WallTime wallClock() const;
  void setWallClock(std::function<WallTime()> clock) { clock_ = std::move(clock); }

  /// Largest size of the analytics file, bytes.
  static constexpr uintmax_t kMaxAnalyticsBytes = 1 << 20;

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
  AdService ads_;
  std::function<WallTime()> clock_;
  std::vector<std::string> reported_;
  bool dryRun_ = false;
};

}  // namespace tess
