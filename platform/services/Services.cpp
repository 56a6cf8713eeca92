#include "platform/services/Services.h"

#include <SDL.h>

#include <ctime>
#include <filesystem>
#include <fstream>

#include "platform/core/Log.h"

namespace tess {

void Services::record(const std::string& line) {
  debugLog(line);
  if (reported_.size() < 1000) reported_.push_back(line);
  if (analyticsFile_.empty()) return;
  std::error_code ec;
  const uintmax_t size = std::filesystem::file_size(analyticsFile_, ec);
  if (!ec && size + line.size() + 1 > kMaxAnalyticsBytes) std::filesystem::rename(analyticsFile_, analyticsFile_ + ".1", ec);
  std::ofstream f(analyticsFile_, std::ios::app);
  if (f) f << line << '\n';
}

WallTime Services::wallClock() const {
  if (clock_) return clock_();
  const std::time_t now = std::time(nullptr);
  std::tm local{};
#ifdef _WIN32
  if (localtime_s(&local, &now) != 0) return {};
#else
  if (!localtime_r(&now, &local)) return {};
#endif
  return WallTime{local.tm_hour, local.tm_min, local.tm_sec};
}

void Services::analyticsInit(const std::string& trackingId) { record("analytics init " + trackingId); }

void Services::analyticsEvent(const std::string& category, const std::string& action) {
  record("analytics event " + category + " " + action);
}

void Services::analyticsScreenView(const std::string& name) { record("analytics screen " + name); }

bool Services::openUrl(const std::string& url) {
  // Only web addresses: a setting must not be able to start a program or open a local file.
  bool web = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
  if (!web || url.find_first_of(" \n\r\t\"'") != std::string::npos) {
    debugLog("refusing to open address: " + url);
    return false;
  }
  record("open url " + url);
  if (dryRun_) return true;
  return SDL_OpenURL(url.c_str()) == 0;
}

}  // namespace tess
