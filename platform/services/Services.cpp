#include "platform/services/Services.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <filesystem>

#include "platform/core/Log.h"

namespace tess {

namespace {

// The analytics file opened to append, or -1: only ever a regular file of that name, never what a
// link there points to, and never waiting for a reader of a pipe.
int openAnalytics(const std::string& path, uintmax_t& size) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  size = uintmax_t(st.st_size);
  return fd;
}

}  // namespace

void Services::record(const std::string& line) {
  debugLog(line);
  if (reported_.size() < 1000) reported_.push_back(line);
  if (analyticsFile_.empty()) return;
  const std::string text = line + '\n';
  uintmax_t size = 0;
  int fd = openAnalytics(analyticsFile_, size);
  if (fd >= 0 && size + text.size() > kMaxAnalyticsBytes) {
    ::close(fd);
    std::error_code ec;
    std::filesystem::rename(analyticsFile_, analyticsFile_ + ".1", ec);
    fd = openAnalytics(analyticsFile_, size);
    if (fd >= 0 && size + text.size() > kMaxAnalyticsBytes) {  // it could not be moved aside: no line more
      ::close(fd);
      fd = -1;
    }
  }
  if (fd < 0) return;
  for (size_t done = 0; done < text.size();) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // a full disk: the line is in the log all the same
    done += size_t(n);
  }
  ::close(fd);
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
